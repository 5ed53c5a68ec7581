#pragma once

// The state behind the phone layout of the downloads page ("/da-tai"): the signed-in account's queue and
// finished downloads as rows, the storage summary and location, the VIP notice, the Wi-Fi-only switch, and
// the actions of each row (pause, resume, download first, cancel, play, delete), the location change that
// moves the old episodes along, and the removal of other accounts' episodes. Made by its view, it finds the
// view's provider scope when complete.
//
//     PhoneDownloadsState { id: state; view: page; router: page.router }
//     ListView { model: state.rows; delegate: ... row.kind ... }

#include "core/offline/download_settings.h"
#include "data/downloads/downloads_bootstrap.h"
#include "features/downloads/download_rows_model.h"
#include "features/downloads/downloads_list_rules.h"
#include "features/downloads/downloads_page_state.h"
#include "toolkit/async/life_guard.h"

#include <memory>

namespace tavirelo::downloads {

class PhoneDownloadsState : public DownloadsPageState {
    Q_OBJECT
    QML_ELEMENT
    // "loading", "error" or "ready".
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(QString errorDetail READ errorDetail NOTIFY changed)
    Q_PROPERTY(tavirelo::downloads::DownloadRowsModel* rows READ rows CONSTANT)
    Q_PROPERTY(QString usedText READ usedText NOTIFY changed)
    Q_PROPERTY(QString freeText READ freeText NOTIFY changed)
    Q_PROPERTY(double usedFraction READ usedFraction NOTIFY changed)
    Q_PROPERTY(QString storageLabel READ storageLabel NOTIFY changed)
    Q_PROPERTY(QString locationLabel READ locationLabel NOTIFY changed)
    Q_PROPERTY(bool locationEnabled READ locationEnabled NOTIFY changed)
    Q_PROPERTY(QString moveStatus READ moveStatus NOTIFY changed)
    Q_PROPERTY(bool vipNotice READ vipNotice NOTIFY changed)
    Q_PROPERTY(bool paymentsEnabled READ paymentsEnabled NOTIFY changed)
    Q_PROPERTY(bool wifiOnly READ wifiOnly NOTIFY changed)
    Q_PROPERTY(bool cellularAllowedOnce READ cellularAllowedOnce NOTIFY changed)
    Q_PROPERTY(QString openingId READ openingId NOTIFY changed)

public:
    static inline const QString kPlayFailedTitle = QStringLiteral("Không mở được tập này");
    static inline const QString kPlayFailedMessage = QStringLiteral("Có lỗi khi mở tập này. Thử lại sau.");

    explicit PhoneDownloadsState(QObject* parent = nullptr);
    ~PhoneDownloadsState() override;

    // Starts over this scope and view instead of the page's (tests).
    void attach(ProviderScope& scope, std::shared_ptr<DownloadsView> view);

    QString status() const { return status_; }
    QString errorDetail() const { return errorDetail_; }
    DownloadRowsModel* rows() { return &rows_; }
    QString usedText() const;
    QString freeText() const;
    double usedFraction() const;
    QString storageLabel() const;
    QString locationLabel() const;
    bool locationEnabled() const { return location().has_value() && moveStatus_.isEmpty(); }
    QString moveStatus() const { return moveStatus_; }
    bool vipNotice() const { return user_ && !user_->vip; }
    bool paymentsEnabled() const;
    bool wifiOnly() const;
    bool cellularAllowedOnce() const;
    QString openingId() const { return openingId_; }

    Q_INVOKABLE void retry();
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void pause(const QString& id);
    Q_INVOKABLE void prioritize(const QString& id);
    Q_INVOKABLE void resume(const QString& id);
    Q_INVOKABLE void cancel(const QString& id);
    Q_INVOKABLE void play(const QString& id);
    Q_INVOKABLE void remove(const QString& id);
    Q_INVOKABLE void removeOthers();
    Q_INVOKABLE void pickLocation();
    Q_INVOKABLE void setWifiOnly(bool on);
    Q_INVOKABLE void buyVip();
    Q_INVOKABLE void findTitles();

    // The flows behind the actions, for tests that await them.
    QCoro::Task<> runResume(QString id);
    QCoro::Task<> runCancel(QString id);
    QCoro::Task<> runPlay(QString id);
    QCoro::Task<> runRemove(QString id);
    QCoro::Task<> runRemoveOthers();
    QCoro::Task<> runPickLocation();
    QCoro::Task<> runSetWifiOnly(bool on);

signals:
    void changed();

private:
    void onSnapshot(const AsyncValue<OfflineSnapshot>& snapshot);
    void rebuildRows();
    std::optional<OfflineItem> record(const QString& id) const;
    QList<OfflineItem> own() const;
    QList<OfflineItem> others() const;
    std::optional<offline::StorageLocation> location() const;
    QList<offline::StorageLocation> shownLocations() const;
    void runAction(QCoro::Task<> action, QString failure);
    void attachToPage(ProviderScope& scope, router::Router* router) override;

    DownloadRowsModel rows_;
    QString status_ = QStringLiteral("loading");
    QString errorDetail_;
    QList<OfflineItem> items_;
    std::optional<DownloadsUser> user_;
    ProgressById progress_;
    std::optional<QueueWait> wait_;
    QList<offline::StorageLocation> locations_;
    offline::DownloadSettings settings_;
    std::optional<qint64> savedFolderFree_;
    qint64 signature_ = -1;
    QString openingId_;
    QString moveStatus_;
    LifeGuard life_;
};

}  // namespace tavirelo::downloads
