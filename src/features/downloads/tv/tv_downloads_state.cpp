/*
 * Keeps the TV downloads page's state in step with the providers it depends on. Each followed
 * provider stores its latest value in a member, or leaves it to be read on demand, and calls
 * rebuild, which works out the status and, once records and locations are both there, the
 * location, space summary, warning and rows before it emits changed. Side effects of a build, such
 * as measuring free space again or offering help with a full disk, are put off to the event loop.
 * User actions run as detached coroutines that write to the services and settings, and take a life
 * token or their own copies before they suspend wherever they need them afterwards.
 */
#include "features/downloads/tv/tv_downloads_state.h"

#include "core/offline/download_engine.h"
#include "core/offline/record_helpers.h"
#include "core/settings/app_settings_store.h"
#include "features/downloads/offline_player_providers.h"
#include "features/downloads/qml_downloads_view.h"
#include "features/downloads/tv/qml_tv_downloads_dialogs.h"
#include "toolkit/async/detached.h"

#include <QtCore/QTimer>

#include <algorithm>
#include <functional>

namespace tavirelo::downloads::tv {

using offline::OfflineStatus;
using offline::formatSize;
using offline::fullTitleOf;

namespace {

const QString kQueueFailed = QStringLiteral("Chưa làm được. Thử lại sau.");

}  // namespace

TvDownloadsState::TvDownloadsState(QObject* parent) : DownloadsPageState(parent), rows_(this) {}

TvDownloadsState::~TvDownloadsState() = default;

void TvDownloadsState::attachToPage(ProviderScope& scope, router::Router* router) {
    attach(scope, std::make_shared<QmlDownloadsView>(viewItem_, router, QStringLiteral("tv")),
           std::make_shared<QmlTvDownloadsDialogs>(viewItem_, router));
}

void TvDownloadsState::attach(ProviderScope& scope, std::shared_ptr<DownloadsView> view,
                              std::shared_ptr<TvDownloadsDialogs> dialogs) {
    // begin has to succeed first: the callbacks below end in rebuild, which does nothing without a
    // scope, and the deferred work uses the view handed over here.
    if (!begin(scope, std::move(view))) return;
    dialogs_ = std::move(dialogs);
    // The engine runs while the page is open.
    follow(downloadsBootstrapProvider, [](DownloadsBootstrap*) {});
    // Followed without a callback because no row depends on the player; runPlay and runDelete read
    // it from the scope later.
    follow(offlinePlayerProvider, [](OfflinePlayer*) {});
    follow(downloadsFeaturesProvider, [this](const DownloadsFeatures& features) {
        enabled_ = features.offlineEnabled;
        rebuild();
    });
    follow(downloadsUserProvider, [this](const std::optional<DownloadsUser>& user) {
        user_ = user;
        rebuild();
    });
    follow(downloadProgressProvider, [this](const ProgressById& progress) {
        progress_ = progress;
        rebuild();
    });
    follow(queueWaitProvider, [this](const AsyncValue<QueueWait>& wait) {
        // A wait without a value, as during a reload or after an error, leaves the last known
        // reason in place, so the queue's rows don't flicker back to none.
        if (wait.hasValue()) wait_ = wait.value();
        rebuild();
    });
    follow(offline::downloadSettingsProvider, [this](const AsyncValue<offline::DownloadSettings>& settings) {
        // Unlike the wait and the locations, settings without a value fall back to the defaults.
        settings_ = settings.valueOr({});
        rebuild();
    });
    // The value isn't stored: autoDelete() reads it from the scope, so a rebuild is enough to
    // carry a change into the rows and the switch.
    follow(settings::appSettingsValueProvider, [this](const settings::AppSettings&) { rebuild(); });
    follow(offline::storageLocationsProvider, [this](const AsyncValue<QList<StorageLocation>>& listed) {
        // The last list is kept while a new one is read. Without that, measuring the free space
        // again would drop the page from "ready" to "loading".
        if (listed.hasValue()) listed_ = listed.value();
        rebuild();
    });
    follow(offlineSnapshotProvider, [this](const AsyncValue<OfflineSnapshot>& snapshot) {
        // Stored whole, error included, since rebuild tells "error" from "loading" by it.
        snapshot_ = snapshot;
        rebuild();
    });
}

// Filters the snapshot by owner at each call, keeping store order. Signed out, the owner compared
// with is an empty id; without a snapshot value the list is empty.
QList<OfflineItem> TvDownloadsState::visible() const {
    const QString userId = user_ ? user_->id : QString();
    QList<OfflineItem> mine;
    if (snapshot_.hasValue())
        for (const OfflineItem& item : snapshot_.value().items)
            if (offline::ownedBy(item, userId)) mine.append(item);
    return mine;
}

// Searches the visible records alone, so an id belonging to another account, or one that has just
// gone, gives none and the calling action ends quietly. The result is a copy, which lets callers
// keep it across a co_await while snapshot_ is replaced.
std::optional<OfflineItem> TvDownloadsState::record(const QString& id) const {
    for (const OfflineItem& item : visible())
        if (item.id() == id) return item;
    return std::nullopt;
}

// Derives everything shown from the stored values. The first matching status wins: off beats all,
// and a snapshot with a value is tried before its error. A snapshot that has arrived while no
// locations are listed yet, and that has no error, still counts as "loading".
void TvDownloadsState::rebuild() {
    if (!scope_) return;
    if (!enabled_)
        status_ = QStringLiteral("off");
    else if (snapshot_.hasValue() && listed_)
        status_ = QStringLiteral("ready");
    else if (snapshot_.hasError())
        status_ = QStringLiteral("error");
    else
        status_ = QStringLiteral("loading");
    // Rows, summary and warning stay as the last ready build left them; the view has to go by the
    // status.
    if (status_ != QStringLiteral("ready")) {
        emit changed();
        return;
    }
    const QList<OfflineItem> mine = visible();
    refreshStorageIfChanged(mine);
    maybeNotifyNoSpace(mine);
    locations_ = *listed_;
    // Picked anew from the current list at each build, so location_ carries the free space just
    // measured. With no location the summary is reset and the warning cleared, leaving no figures
    // from a location that is gone.
    location_ = offline::pickLocation(locations_, settings_.dir, settings_.storageId);
    summary_ = location_ ? tvSpaceSummary(mine, *location_) : TvSpaceSummary();
    alert_ = location_ ? tvSpaceAlert(summary_, *location_, locations_.size() > 1) : std::nullopt;
    rows_.setRows(tvDownloadRows({.visible = mine,
                                  .locations = locations_,
                                  .progress = progress_,
                                  .wait = wait_,
                                  .window = settings_.night,
                                  .autoDelete = autoDelete()}));
    emit changed();
}

// Compares the records' signature with that of the previous build. Say a record goes from queued
// to completed: the signature differs, the locations are invalidated, the new list triggers
// another build, and that one finds the signature equal and stops. Progress from 40 to 41 percent
// changes nothing here.
void TvDownloadsState::refreshStorageIfChanged(const QList<OfflineItem>& visible) {
    const QString signature = tvStorageSignature(visible);
    // Read again after this build, never on the first one: progress leaves the signature as it is.
    if (signature_ && *signature_ != signature)
        QTimer::singleShot(0, this, [this] {
            if (view_->mounted()) scope_->invalidate(offline::storageLocationsProvider);
        });
    // Stored before the timer fires, so the build caused by the new list sees no difference and
    // the reading doesn't repeat itself.
    signature_ = signature;
}

void TvDownloadsState::maybeNotifyNoSpace(const QList<OfflineItem>& visible) {
    const auto paused = std::find_if(visible.cbegin(), visible.cend(), isNoSpacePause);
    if (paused == visible.cend() || scope_->read(tvNoSpaceNotifiedProvider).contains(paused->id())) return;
    // The record is copied into the callback because the iterator points into a list that is gone
    // when the timer fires. With this as context, the callback is dropped if the state is
    // destroyed first.
    QTimer::singleShot(0, this, [this, record = *paused] {
        // The shell's listener may have offered it meanwhile: the set decides who does.
        if (!view_->mounted() || !scope_->notifier(tvNoSpaceNotifiedProvider)->mark(record.id())) return;
        // Runs after mark has succeeded, so builds that happen while the offer is open find the id
        // in the set and don't start a second one. A failure is dropped without a message, as the
        // user didn't ask for this.
        runDetached(offerNoSpace(record), [](std::exception_ptr) {});
    });
}

// Tries the automatic deletion first and opens the dialog only if that didn't resume the record.
// The dialogs are held by a local pointer, since the state may be gone after the first co_await
// and its members can't be read then.
QCoro::Task<> TvDownloadsState::offerNoSpace(OfflineItem record) {
    const std::shared_ptr<TvDownloadsDialogs> dialogs = dialogs_;
    ProviderScope& scope = *scope_;
    const bool freed = co_await tvAutoFreeForItem(scope, record);
    if (freed || !dialogs->mounted()) co_return;
    co_await showTvNoSpaceForItem(*dialogs, scope, record);
}

QString TvDownloadsState::locationName() const {
    return location_ ? tvLocationName(*location_, removableIndexOf(locations_, *location_)) : QString();
}

QString TvDownloadsState::locationShort() const {
    return location_ ? tvLocationShort(*location_, removableIndexOf(locations_, *location_)) : QStringLiteral("Chưa có");
}

QString TvDownloadsState::usedText() const { return QStringLiteral("Phim đã tải ") + formatSize(summary_.usedBytes); }

// Empty while the free space is unknown, which differs from a known 0; freeKnown tells the view
// which one it is.
QString TvDownloadsState::freeText() const { return summary_.freeBytes ? formatSize(*summary_.freeBytes) : QString(); }

QString TvDownloadsState::episodesText() const { return QString::number(summary_.episodes) + QStringLiteral(" tập"); }

bool TvDownloadsState::spaceTight() const {
    return summary_.level == TvSpaceLevel::low || summary_.level == TvSpaceLevel::full;
}

QVariant TvDownloadsState::alert() const {
    if (!alert_) return QVariant();
    return QVariantMap{{QStringLiteral("title"), alert_->title},
                       {QStringLiteral("body"), alert_->body},
                       {QStringLiteral("severe"), alert_->severe}};
}

bool TvDownloadsState::autoDelete() const {
    // The scope is tested first because the property can be read before attach; the answer is
    // false until then.
    return scope_ && scope_->read(settings::appSettingsValueProvider).autoDeleteWatched();
}

QString TvDownloadsState::locationNote() const {
    return locations_.size() < 2 ? QStringLiteral("Chỉ có bộ nhớ trong. Cắm ổ USB hoặc thẻ nhớ để có thêm nơi lưu.")
                                 : QStringLiteral("Tập tải mới sẽ lưu vào nơi này. Tập đã tải vẫn ở chỗ cũ.");
}

// Reads the member view_, so a coroutine has to check its life token before calling this after a
// co_await.
void TvDownloadsState::toast(const QString& message) {
    if (view_->mounted()) view_->showToast(message);
}

// Only the snapshot is read again, since its error is the one that leads to the "error" status.
void TvDownloadsState::retry() {
    if (scope_) scope_->invalidate(offlineSnapshotProvider);
}

// Words not matched here go on to runQueueAction, which takes anything but "prioritize" and
// "pause" as resume. A new chip action therefore needs its own branch.
void TvDownloadsState::act(const QString& action, const QString& id) {
    if (!scope_) return;
    if (action == QStringLiteral("play"))
        runDetached(runPlay(id));
    else if (action == QStringLiteral("delete"))
        runDetached(runDelete(id));
    else if (action == QStringLiteral("cancel"))
        runDetached(runCancel(id));
    else if (action == QStringLiteral("free"))
        runDetached(runFreeSpace(id));
    else
        runDetached(runQueueAction(action, id));
}

void TvDownloadsState::toggleAutoDelete() {
    if (scope_)
        runDetached(scope_->notifier(settings::appSettingsProvider)->set(settings::settingKeys::autoDeleteWatched, !autoDelete()));
}

void TvDownloadsState::chooseLocation(const QString& id) {
    if (scope_) runDetached(runChooseLocation(id));
}

void TvDownloadsState::pickNight() {
    if (scope_) runDetached(runPickNight());
}

void TvDownloadsState::chooseNight(int start, int end) {
    // The pair (-1, -1) of the off option becomes no window, while a start of 0 is still a real
    // window.
    if (scope_) runDetached(runChooseNight(start < 0 ? std::nullopt : std::optional(DownloadWindow{start, end})));
}

void TvDownloadsState::openExactAlarmSettings() {
    if (scope_) runDetached(scope_->read(offline::downloadServiceChannelProvider)->openExactAlarmSettings());
}

QCoro::Task<> TvDownloadsState::runPlay(QString id) {
    const std::optional<OfflineItem> item = record(id);
    if (!item) co_return;
    // Taken before the co_await: afterwards it is the token, not a member, that tells whether this
    // object still exists.
    const AliveToken alive = life_.alive();
    OfflinePlayer* player = scope_->read(offlinePlayerProvider);
    std::optional<QString> failure;
    try {
        co_await player->play(*item);
    } catch (const OfflinePlayException& refused) {
        // A refusal by the player carries its own text for the user; any other exception gets the
        // general one below.
        failure = refused.message();
    } catch (...) {
        failure = QStringLiteral("Không mở được tập đã tải.");
    }
    if (failure && alive) toast(*failure);
}

QCoro::Task<> TvDownloadsState::runDelete(QString id) {
    const std::optional<OfflineItem> item = record(id);
    if (!item) co_return;
    DownloadsService* service = scope_->read(downloadsServiceProvider);
    // An unfinished record is counted by what is on disk: with 300 MB fetched of 700 MB, the
    // question says 300 MB.
    const qint64 size = item->status == OfflineStatus::completed ? item->sizeBytes : item->downloadedBytes;
    const DownloadsQuestion question{QStringLiteral("Xóa tập đã tải?"),
                                     fullTitleOf(*item) + QStringLiteral(" (") + formatSize(size) +
                                         QStringLiteral(") sẽ bị xóa khỏi máy."),
                                     QStringLiteral("Xóa"), QStringLiteral("Hủy"), true};
    OfflinePlayer* player = scope_->read(offlinePlayerProvider);
    // Captures the pointers and the id by value, not this, because it runs after the user has
    // answered and the page may have closed by then.
    const std::function<QCoro::Task<>()> remove = [service, player, id] { return player->deleteRecord(*service, id); };
    const QString failure = QStringLiteral("Chưa xóa được. Thử lại sau.");
    co_await removeIfConfirmed(question, remove, failure);
}

QCoro::Task<> TvDownloadsState::runCancel(QString id) {
    const std::optional<OfflineItem> item = record(id);
    if (!item) co_return;
    DownloadsService* service = scope_->read(downloadsServiceProvider);
    const DownloadsQuestion question{QStringLiteral("Hủy tải tập này?"),
                                     QStringLiteral("Phần đã tải của ") + fullTitleOf(*item) + QStringLiteral(" sẽ bị xóa."),
                                     QStringLiteral("Hủy tải"), QStringLiteral("Không"), true};
    const std::function<QCoro::Task<>()> remove = [service, id] { return service->cancel(id); };
    const QString failure = QStringLiteral("Chưa hủy được. Thử lại sau.");
    co_await removeIfConfirmed(question, remove, failure);
}

// Shared by delete and cancel. The parameters are taken by value so that they live in the
// coroutine's frame across both awaits. Once confirmed, the removal goes ahead even if the state
// has gone meanwhile; only the failure message depends on the life token.
QCoro::Task<> TvDownloadsState::removeIfConfirmed(DownloadsQuestion question, std::function<QCoro::Task<>()> remove,
                                                  QString failure) {
    const AliveToken alive = life_.alive();
    const std::shared_ptr<DownloadsView> view = view_;
    const bool confirmed = co_await view->confirm(question);
    if (!confirmed) co_return;
    bool failed = false;
    try {
        co_await remove();
    } catch (...) {
        failed = true;
    }
    if (failed && alive) toast(failure);
}

// Passes the id straight to the service without looking the record up, unlike the other row
// actions.
QCoro::Task<> TvDownloadsState::runQueueAction(QString action, QString id) {
    const AliveToken alive = life_.alive();
    DownloadsService* service = scope_->read(downloadsServiceProvider);
    bool failed = false;
    try {
        if (action == QStringLiteral("prioritize"))
            co_await service->prioritize(id);
        else if (action == QStringLiteral("pause"))
            co_await service->pause(id);
        else
            co_await service->resume(id);
    } catch (...) {
        failed = true;
    }
    if (failed && alive) toast(kQueueFailed);
}

QCoro::Task<> TvDownloadsState::runFreeSpace(QString id) {
    const std::optional<OfflineItem> item = record(id);
    if (!item) co_return;
    const std::shared_ptr<TvDownloadsDialogs> dialogs = dialogs_;
    // Goes straight to the dialog without the automatic deletion that offerNoSpace tries first:
    // here the user pressed the chip to choose.
    co_await showTvNoSpaceForItem(*dialogs, *scope_, *item);
}

QCoro::Task<> TvDownloadsState::runPickNight() {
    const AliveToken alive = life_.alive();
    const std::shared_ptr<offline::DownloadServiceChannel> channel = scope_->read(offline::downloadServiceChannelProvider);
    const bool allowed = co_await channel->exactAlarmAllowed();
    // The picker is asked for whether or not exact alarms are allowed; the answer only travels
    // along for the view to show.
    if (alive && view_->mounted()) emit nightPickerWanted(allowed);
}

QCoro::Task<> TvDownloadsState::runChooseNight(std::optional<DownloadWindow> window) {
    // Picking the current window again writes nothing.
    if (window == settings_.night) co_return;
    const AliveToken alive = life_.alive();
    ProviderScope& scope = *scope_;
    bool failed = false;
    try {
        // The setting is saved before the service is told. If saving throws, the service isn't
        // called, and either failure leads to the same message.
        co_await scope.notifier(offline::downloadSettingsProvider)->setNightWindow(window);
        co_await scope.read(downloadsServiceProvider)->setDownloadWindow(window);
    } catch (...) {
        failed = true;
    }
    if (failed && alive) toast(QStringLiteral("Chưa lưu được. Thử lại sau."));
}

QCoro::Task<> TvDownloadsState::runChooseLocation(QString id) {
    // Nothing is saved for the current location, nor while there is none. An id missing from the
    // list, such as a drive pulled out while the picker was open, also ends here quietly below.
    if (!location_ || location_->id == id) co_return;
    const auto chosen = std::find_if(locations_.cbegin(), locations_.cend(),
                                     [&id](const StorageLocation& location) { return location.id == id; });
    if (chosen == locations_.cend()) co_return;
    // Episodes already downloaded stay where they are.
    co_await scope_->notifier(offline::downloadSettingsProvider)->setLocation(chosen->path, chosen->id);
}

}  // namespace tavirelo::downloads::tv
