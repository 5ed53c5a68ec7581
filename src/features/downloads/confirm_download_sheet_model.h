#pragma once

// What the confirm-download sheet shows and does: the episodes it offers with their states, the variant
// chips, the chosen location with the space verdict, the network note and buttons, and the submit that
// queues the picks (once, however often it is pressed). Made by the confirm flow with what was read when the
// sheet opened; it does not follow later changes.

#include "core/offline/network_kind.h"
#include "data/downloads/downloads_service.h"
#include "features/downloads/confirm_download_rules.h"
#include "features/downloads/downloads_list_rules.h"
#include "toolkit/async/life_guard.h"

#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace tavirelo::downloads {

struct ConfirmDownloadInputs {
    MovieDetail detail;
    QList<Episode> episodes;
    QList<offline::StorageLocation> locations;
    QString initialLocationId;
    offline::NetworkKind network = offline::NetworkKind::other;
    bool wifiOnly = true;
    player::DisplayCaps caps = player::defaultDisplayCaps;
    layout::DeviceKind deviceKind = layout::DeviceKind::desktop;
    QList<OfflineItem> ownRecords;
    QList<OfflineItem> allRecords;  // every account's
    QString userId;
};

struct ConfirmDownloadActions {
    std::function<QCoro::Task<>(QString folder, QString storageId)> saveLocation;
    std::function<QCoro::Task<int>(QString folder, MovieDetail detail, QList<DownloadPick> picks, QString userId,
                                   bool allowCellular)>
        enqueue;
};

class ConfirmDownloadSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Tạo bởi luồng tải về")
    Q_PROPERTY(QString titleName READ titleName CONSTANT)
    Q_PROPERTY(QVariantList variantChips READ variantChips NOTIFY changed)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(int pickCount READ pickCount NOTIFY changed)
    Q_PROPERTY(QString needText READ needText NOTIFY changed)
    Q_PROPERTY(QVariantList locations READ locations NOTIFY changed)
    Q_PROPERTY(bool freeKnown READ freeKnown NOTIFY changed)
    Q_PROPERTY(QString freeText READ freeText NOTIFY changed)
    Q_PROPERTY(QString afterText READ afterText NOTIFY changed)
    Q_PROPERTY(QString verdictMessage READ verdictMessage NOTIFY changed)
    Q_PROPERTY(QString verdictTone READ verdictTone NOTIFY changed)
    Q_PROPERTY(QString note READ note NOTIFY changed)
    Q_PROPERTY(QString noteIcon READ noteIcon CONSTANT)
    Q_PROPERTY(QString bigLabel READ bigLabel NOTIFY changed)
    Q_PROPERTY(QString outlineLabel READ outlineLabel NOTIFY changed)
    Q_PROPERTY(bool buttonsEnabled READ buttonsEnabled NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)

public:
    static inline const QString kQueueFailed = QStringLiteral("Không thêm được vào hàng đợi tải. Thử lại.");

    ConfirmDownloadSheetModel(ConfirmDownloadInputs inputs, ConfirmDownloadActions actions, QObject* parent = nullptr);

    QString titleName() const { return inputs_.detail.card.title; }
    QVariantList variantChips() const;
    QVariantList rows() const;
    int pickCount() const { return int(picks().size()); }
    QString needText() const;
    QVariantList locations() const;
    bool freeKnown() const { return location().freeBytes.has_value(); }
    QString freeText() const;
    QString afterText() const;
    QString verdictMessage() const { return verdict().message; }
    QString verdictTone() const;
    QString note() const;
    QString noteIcon() const;
    QString bigLabel() const;
    QString outlineLabel() const;
    bool buttonsEnabled() const { return !busy_ && !verdict().blocks; }
    bool busy() const { return busy_; }
    QString error() const { return error_; }

    QList<DownloadPick> picks() const;
    StorageVerdict verdict() const;
    offline::StorageLocation location() const;
    bool metered() const;

    // Selects or clears an enabled episode.
    Q_INVOKABLE void toggle(const QString& episodeId);
    // -1: automatic; else the index among the variant chips after "Tự động".
    Q_INVOKABLE void chooseVariant(int index);
    Q_INVOKABLE void chooseLocation(const QString& id);
    // The big button submits without mobile data; the outline button, when shown, with it.
    Q_INVOKABLE void submitBig() { submit(false); }
    Q_INVOKABLE void submitOutline() { submit(true); }
    void submit(bool allowCellular);
    // The sheet goes: a submit still running closes nothing.
    Q_INVOKABLE void dismiss() { shown_ = false; }

signals:
    void changed();
    // Closes the sheet with the number of queued episodes.
    void finished(int count);

private:
    QCoro::Task<> runSubmit(bool allowCellular);
    std::optional<EpisodeSource> sourceOf(const Episode& episode) const;
    EpisodeDownloadState stateOf(const Episode& episode) const;
    qint64 perEpisode(const QList<DownloadPick>& picks) const;
    qint64 need(const QList<DownloadPick>& picks) const;

    ConfirmDownloadInputs inputs_;
    ConfirmDownloadActions actions_;
    QList<QPair<player::SourceVariant, QString>> variants_;
    QHash<QString, EpisodeDownloadState> states_;
    QString locationId_;
    QSet<QString> selected_;
    player::VariantChoice choice_;
    bool busy_ = false;
    bool shown_ = true;
    QString error_;
    LifeGuard life_;
};

}  // namespace tavirelo::downloads
