#pragma once

// The state behind the TV layout of the downloads page ("/da-tai"): the signed-in account's records as the
// finished and queued rows, the download location with its storage summary and space warning, the three
// settings (location, automatic deletion of watched episodes, night window) and their pickers, and the
// actions of each row. Free space is read again only when a record comes, goes or changes status or error,
// and a record paused for lack of space is offered the no-space handling once per run. Made by its view, it
// finds the view's provider scope when complete.
//
//     TvDownloadsState { id: state; view: page; router: page.router }
//     ListView { model: state.rows; delegate: ... row.kind ... }

#include "core/offline/download_settings.h"
#include "data/downloads/downloads_bootstrap.h"
#include "features/downloads/download_rows_model.h"
#include "features/downloads/downloads_page_state.h"
#include "features/downloads/tv/tv_download_rows.h"
#include "features/downloads/tv/tv_no_space.h"
#include "toolkit/async/life_guard.h"
#include "toolkit/scope/provider_scope.h"

#include <QtCore/QPointer>
#include <QtQml/QQmlParserStatus>
#include <QtQuick/QQuickItem>

#include <functional>
#include <memory>

namespace tavirelo::downloads::tv {

class TvDownloadsState : public DownloadsPageState {
    Q_OBJECT
    QML_ELEMENT
    // "off" (downloads switched off), "loading", "error" (no list of records could be read) or "ready".
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(tavirelo::downloads::DownloadRowsModel* rows READ rows CONSTANT)
    Q_PROPERTY(bool hasLocation READ hasLocation NOTIFY changed)
    Q_PROPERTY(QString locationName READ locationName NOTIFY changed)
    // The short name, or "Chưa có" without a location.
    Q_PROPERTY(QString locationShort READ locationShort NOTIFY changed)
    Q_PROPERTY(QString usedText READ usedText NOTIFY changed)
    // The whole free-space line; with the free space known also its two figures, shown in bold.
    Q_PROPERTY(QString freeLine READ freeLine NOTIFY changed)
    Q_PROPERTY(bool freeKnown READ freeKnown NOTIFY changed)
    Q_PROPERTY(QString freeText READ freeText NOTIFY changed)
    Q_PROPERTY(QString episodesText READ episodesText NOTIFY changed)
    // The location is low on space or full: the figures in gold.
    Q_PROPERTY(bool spaceTight READ spaceTight NOTIFY changed)
    // {title, body, severe}, or null without a warning.
    Q_PROPERTY(QVariant alert READ alert NOTIFY changed)
    Q_PROPERTY(bool autoDelete READ autoDelete NOTIFY changed)
    Q_PROPERTY(QString nightValue READ nightValue NOTIFY changed)
    Q_PROPERTY(bool nightOn READ nightOn NOTIFY changed)
    Q_PROPERTY(QVariantList locationOptions READ locationOptions NOTIFY changed)
    Q_PROPERTY(QString locationNote READ locationNote NOTIFY changed)
    Q_PROPERTY(QVariantList nightOptions READ nightOptions NOTIFY changed)

public:
    explicit TvDownloadsState(QObject* parent = nullptr);
    ~TvDownloadsState() override;

    // Starts over this scope and these views instead of the page's (tests).
    void attach(ProviderScope& scope, std::shared_ptr<DownloadsView> view, std::shared_ptr<TvDownloadsDialogs> dialogs);

    QString status() const { return status_; }
    DownloadRowsModel* rows() { return &rows_; }
    bool hasLocation() const { return location_.has_value(); }
    QString locationName() const;
    QString locationShort() const;
    QString usedText() const;
    QString freeLine() const { return summary_.freeLine(); }
    bool freeKnown() const { return summary_.freeBytes.has_value(); }
    QString freeText() const;
    QString episodesText() const;
    bool spaceTight() const;
    QVariant alert() const;
    bool autoDelete() const;
    QString nightValue() const { return tvNightValue(settings_.night); }
    bool nightOn() const { return settings_.night.has_value(); }
    QVariantList locationOptions() const { return tvLocationOptions(locations_, location_); }
    QString locationNote() const;
    QVariantList nightOptions() const { return tvNightOptions(settings_.night); }

    Q_INVOKABLE void retry();
    // A row's chip: "play", "delete", "cancel", "pause", "resume", "prioritize" or "free".
    Q_INVOKABLE void act(const QString& action, const QString& id);
    Q_INVOKABLE void toggleAutoDelete();
    // Saves the picked location when it is another one.
    Q_INVOKABLE void chooseLocation(const QString& id);
    // Asks whether exact alarms are allowed, then asks the view for the night picker (nightPickerWanted).
    Q_INVOKABLE void pickNight();
    // The window picked, start below 0 for none; saved when it differs from the current one.
    Q_INVOKABLE void chooseNight(int start, int end);
    Q_INVOKABLE void openExactAlarmSettings();

    // The flows behind the actions, for tests that await them.
    QCoro::Task<> runPlay(QString id);
    QCoro::Task<> runDelete(QString id);
    QCoro::Task<> runCancel(QString id);
    QCoro::Task<> runQueueAction(QString action, QString id);
    QCoro::Task<> runFreeSpace(QString id);
    QCoro::Task<> runPickNight();
    QCoro::Task<> runChooseNight(std::optional<DownloadWindow> window);
    QCoro::Task<> runChooseLocation(QString id);

signals:
    void changed();
    void nightPickerWanted(bool exactAlarmAllowed);

private:
    void rebuild();
    QList<OfflineItem> visible() const;
    std::optional<OfflineItem> record(const QString& id) const;
    void refreshStorageIfChanged(const QList<OfflineItem>& visible);
    void maybeNotifyNoSpace(const QList<OfflineItem>& visible);
    QCoro::Task<> offerNoSpace(OfflineItem record);
    // Runs `remove` once the question is confirmed; its failure is said while the page is shown.
    QCoro::Task<> removeIfConfirmed(DownloadsQuestion question, std::function<QCoro::Task<>()> remove, QString failure);
    void toast(const QString& message);
    void attachToPage(ProviderScope& scope, router::Router* router) override;

    std::shared_ptr<TvDownloadsDialogs> dialogs_;
    DownloadRowsModel rows_;
    QString status_ = QStringLiteral("loading");
    bool enabled_ = true;
    AsyncValue<OfflineSnapshot> snapshot_;
    std::optional<QList<StorageLocation>> listed_;  // none until the first list
    QList<StorageLocation> locations_;
    offline::DownloadSettings settings_;
    std::optional<DownloadsUser> user_;
    ProgressById progress_;
    QueueWait wait_ = QueueWait::none;
    std::optional<StorageLocation> location_;
    TvSpaceSummary summary_;
    std::optional<TvSpaceAlert> alert_;
    // The records' signature at the last build; none before the first.
    std::optional<QString> signature_;
    LifeGuard life_;
};

}  // namespace tavirelo::downloads::tv
