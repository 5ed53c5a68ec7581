/*
 * Keeps the phone downloads page in step with the app's providers and runs the viewer's actions
 * against the downloads service. attach() subscribes to the providers; the callbacks store what
 * arrives, then either rebuild the rows or only emit changed(), after which the storage texts are
 * computed afresh from the stored fields. Rows are built only while the status is "ready", which a
 * snapshot with a value sets. Most actions start a detached coroutine that takes its own copy of
 * the view pointer before the first wait, because the page may be gone when the wait ends.
 */
#include "features/downloads/phone_downloads_state.h"

#include "core/offline/download_engine.h"
#include "core/offline/download_settings.h"
#include "core/offline/win_download_folder.h"
#include "core/offline/record_helpers.h"
#include "core/settings/app_settings_store.h"
#include "features/downloads/confirm_download_flow.h"
#include "features/downloads/offline_player_providers.h"
#include "features/downloads/phone_download_rows.h"
#include "features/downloads/qml_downloads_view.h"
#include "toolkit/async/detached.h"

#include <algorithm>
#include <functional>

namespace tavirelo::downloads {

using offline::OfflineStatus;
using offline::formatSize;
using offline::fullTitleOf;

namespace {

const QString kUnderstood = QStringLiteral("Đã hiểu");
const QString kClose = QStringLiteral("Đóng");

// Turns a throw into false, so that runRemoveOthers() can count the failure and go on with the
// next episode. The id is taken by value because the coroutine needs its own copy across the wait.
QCoro::Task<bool> removedLocally(DownloadsService* service, QString id) {
    try {
        co_await service->deleteLocal(id);
    } catch (...) {
        co_return false;
    }
    co_return true;
}

// A cheap number that moves when finished episodes come or go. Three records, two of them
// completed with 100 and 200 bytes, give 303; when the third completes with 50 bytes it becomes
// 353. Bytes arriving for an unfinished record leave it alone, so progress does not cause the
// storage to be read again.
qint64 signatureOf(const QList<OfflineItem>& items) {
    qint64 signature = items.size();
    for (const OfflineItem& item : items)
        if (item.status == OfflineStatus::completed) signature += item.sizeBytes;
    return signature;
}

}  // namespace

PhoneDownloadsState::PhoneDownloadsState(QObject* parent) : DownloadsPageState(parent), rows_(this) {}

PhoneDownloadsState::~PhoneDownloadsState() = default;

void PhoneDownloadsState::attachToPage(ProviderScope& scope, router::Router* router) {
    attach(scope, std::make_shared<QmlDownloadsView>(viewItem_, router));
}

void PhoneDownloadsState::attach(ProviderScope& scope, std::shared_ptr<DownloadsView> view) {
    // When begin() refuses, nothing is followed and the state stays as it was.
    if (!begin(scope, std::move(view))) return;
    // The page takes nothing from this value; only the subscription is wanted, as with the player
    // further down.
    follow(downloadsBootstrapProvider, [](DownloadsBootstrap*) {});
    // The user's id decides which records are own and which are others', so a change of account
    // needs new rows and not only a signal.
    follow(downloadsUserProvider, [this](const std::optional<DownloadsUser>& user) {
        user_ = user;
        rebuildRows();
    });
    follow(downloadProgressProvider, [this](const ProgressById& progress) {
        progress_ = progress;
        rebuildRows();
    });
    follow(queueWaitProvider, [this](const AsyncValue<QueueWait>& wait) {
        // An update without a value, such as a reload, keeps the last known wait instead of
        // clearing it from the rows.
        if (wait.hasValue()) wait_ = wait.value();
        rebuildRows();
    });
    follow(offline::storageLocationsProvider, [this](const AsyncValue<QList<offline::StorageLocation>>& listed) {
        locations_ = listed.valueOr({});
        emit changed();
    });
    follow(offline::downloadSettingsProvider, [this](const AsyncValue<offline::DownloadSettings>& settings) {
        settings_ = settings.valueOr({});
        // The former measure belongs to the folder saved before. It is dropped ahead of changed(),
        // so the free space of one folder is not shown for another while the new measure runs.
        savedFolderFree_.reset();
        emit changed();
        // The measure is started here, while the scope lives; the page may be gone when it answers.
        QCoro::Task<std::optional<qint64>> measuring =
            savedFolderFreeBytes(scope_->read(offline::freeSpaceProvider), settings_);
        // The lambda captures nothing and takes what it needs as parameters. Parameters are kept
        // in the coroutine's frame, while captures would die with the temporary lambda at the end
        // of this statement, before the measure answers.
        runDetached([](PhoneDownloadsState* self, AliveToken alive, QCoro::Task<std::optional<qint64>> measuring) -> QCoro::Task<> {
            const std::optional<qint64> free = co_await std::move(measuring);
            // The token is tested before self is touched. A measure without an answer leaves
            // savedFolderFree_ empty, which means unknown and not zero.
            if (!alive || !free) co_return;
            self->savedFolderFree_ = free;
            emit self->changed();
        }(this, life_.alive(), std::move(measuring)));
    });
    // Feature flags and app settings are not stored here: their getters read the scope each time,
    // so the signal is enough.
    follow(downloadsFeaturesProvider, [this](const DownloadsFeatures&) { emit changed(); });
    follow(settings::appSettingsValueProvider, [this](const settings::AppSettings&) { emit changed(); });
    follow(offlinePlayerProvider, [](OfflinePlayer*) {});
    follow(offlineSnapshotProvider, [this](const AsyncValue<OfflineSnapshot>& snapshot) { onSnapshot(snapshot); });
}

// Without a value the function returns early and leaves items_, signature_ and the rows from the
// last good snapshot in place; only the status and the error text change.
void PhoneDownloadsState::onSnapshot(const AsyncValue<OfflineSnapshot>& snapshot) {
    if (!snapshot.hasValue()) {
        // An error that is still carried along while a new read runs counts as loading, so a retry
        // leaves the error state at once.
        if (snapshot.hasError() && !snapshot.isLoading()) {
            status_ = QStringLiteral("error");
            // A text containing "Exception" is taken as technical and dropped, leaving the detail
            // empty; other texts are passed on as they are.
            errorDetail_ = snapshot.errorText().contains(QLatin1String("Exception")) ? QString() : snapshot.errorText();
        } else {
            status_ = QStringLiteral("loading");
        }
        emit changed();
        return;
    }
    items_ = snapshot.value().items;
    const qint64 signature = signatureOf(items_);
    // The value -1 means that no snapshot has come yet, so the first one is only remembered. Later
    // a different signature means finished episodes were added or removed, and the free space has
    // to be read again.
    if (signature_ != -1 && signature != signature_) scope_->invalidate(offline::storageLocationsProvider);
    signature_ = signature;
    // This must be set before rebuildRows(), which leaves the rows untouched in any other status.
    status_ = QStringLiteral("ready");
    errorDetail_.clear();
    rebuildRows();
}

// own() and others() apply the same ownership test, one of them negated, so each record lands in
// exactly one of the two lists.
QList<OfflineItem> PhoneDownloadsState::own() const {
    const QString userId = user_ ? user_->id : QString();
    QList<OfflineItem> mine;
    for (const OfflineItem& item : items_)
        if (offline::ownedBy(item, userId)) mine.append(item);
    return mine;
}

QList<OfflineItem> PhoneDownloadsState::others() const {
    const QString userId = user_ ? user_->id : QString();
    QList<OfflineItem> theirs;
    for (const OfflineItem& item : items_)
        if (!offline::ownedBy(item, userId)) theirs.append(item);
    return theirs;
}

// Returns a copy, so a flow can hold the record across a wait while a newer snapshot replaces
// items_.
std::optional<OfflineItem> PhoneDownloadsState::record(const QString& id) const {
    for (const OfflineItem& item : items_)
        if (item.id() == id) return item;
    return std::nullopt;
}

// Both paths emit changed(), so callers that altered a field need not emit it themselves. The
// running id is not followed but read from the queue at each rebuild.
void PhoneDownloadsState::rebuildRows() {
    if (!scope_ || status_ != QStringLiteral("ready")) {
        emit changed();
        return;
    }
    rows_.setRows(phoneDownloadRows({.own = own(),
                                     .others = others(),
                                     .progress = progress_,
                                     .wait = wait_,
                                     .runningId = scope_->read(offline::downloadQueueProvider)->runningId(),
                                     .openingId = openingId_}));
    emit changed();
}

// Puts together the three stored parts: the listed places, the saved settings and the separately
// measured free space of the saved folder. The storage texts and the picker's fallback all go
// through here.
QList<offline::StorageLocation> PhoneDownloadsState::shownLocations() const {
    return downloadLocations(locations_, settings_, savedFolderFree_);
}

std::optional<offline::StorageLocation> PhoneDownloadsState::location() const {
    return offline::pickLocation(shownLocations(), settings_.dir, settings_.storageId);
}

QString PhoneDownloadsState::usedText() const { return QStringLiteral("Phim đã tải: ") + formatSize(totalOf(own())); }

QString PhoneDownloadsState::freeText() const {
    const std::optional<offline::StorageLocation> place = location();
    if (!place || !place->freeBytes) return QStringLiteral("Không rõ chỗ trống");
    return QStringLiteral("Còn trống ") + formatSize(*place->freeBytes);
}

// The share of the episodes in the episodes plus the free space, not in the whole disk: 3 GB of
// episodes with 9 GB free give 0.25, whatever else the disk holds. With nothing used and nothing
// free the sum is below 1, and 0 is returned instead of dividing by zero.
double PhoneDownloadsState::usedFraction() const {
    const std::optional<offline::StorageLocation> place = location();
    if (!place || !place->freeBytes) return 0;
    const double used = double(totalOf(own()));
    const double whole = used + double(*place->freeBytes);
    return whole < 1 ? 0 : used / whole;
}

QString PhoneDownloadsState::storageLabel() const {
    const std::optional<offline::StorageLocation> place = location();
    QString label = QStringLiteral("Phim đã tải ") + formatSize(totalOf(own()));
    if (place && place->freeBytes) label += QStringLiteral(", còn trống ") + formatSize(*place->freeBytes);
    return label;
}

QString PhoneDownloadsState::locationLabel() const {
    const std::optional<offline::StorageLocation> place = location();
    return place ? place->label() : QStringLiteral("Đang đọc…");
}

bool PhoneDownloadsState::paymentsEnabled() const { return scope_ && scope_->read(downloadsFeaturesProvider).paymentsEnabled; }

// Before a scope is attached the answer is true, the stricter choice.
bool PhoneDownloadsState::wifiOnly() const {
    return !scope_ || scope_->read(settings::appSettingsValueProvider).wifiOnlyDownloads();
}

// True when the saved setting still asks for Wi-Fi only while the queue itself runs without that
// limit.
bool PhoneDownloadsState::cellularAllowedOnce() const {
    return scope_ && wifiOnly() && !scope_->read(offline::downloadQueueProvider)->isWifiOnly();
}

// The failure handler holds the view and the text but not this, so it can run after the page is
// destroyed. The toast is shown only while the view is in place.
void PhoneDownloadsState::runAction(QCoro::Task<> action, QString failure) {
    const std::shared_ptr<DownloadsView> view = view_;
    runDetached(std::move(action), [view, failure](std::exception_ptr) {
        if (view->mounted()) view->showToast(failure);
    });
}

void PhoneDownloadsState::retry() {
    if (scope_) scope_->invalidate(offlineSnapshotProvider);
}

void PhoneDownloadsState::refresh() {
    if (scope_) scope_->invalidate(offline::storageLocationsProvider);
}

void PhoneDownloadsState::pause(const QString& id) {
    if (scope_) runAction(scope_->read(downloadsServiceProvider)->pause(id), QStringLiteral("Không tạm dừng được tập này."));
}

void PhoneDownloadsState::prioritize(const QString& id) {
    if (scope_)
        runAction(scope_->read(downloadsServiceProvider)->prioritize(id), QStringLiteral("Không đưa được tập này lên trước."));
}

void PhoneDownloadsState::resume(const QString& id) {
    if (scope_) runAction(runResume(id), QStringLiteral("Không tải tiếp được tập này."));
}

void PhoneDownloadsState::cancel(const QString& id) {
    if (scope_) runDetached(runCancel(id));
}

void PhoneDownloadsState::play(const QString& id) {
    if (scope_) runDetached(runPlay(id));
}

void PhoneDownloadsState::remove(const QString& id) {
    if (scope_) runDetached(runRemove(id));
}

void PhoneDownloadsState::removeOthers() {
    if (scope_) runDetached(runRemoveOthers());
}

// locationEnabled() is false while moveStatus_ holds a text, so a second change of place cannot
// start during a move.
void PhoneDownloadsState::pickLocation() {
    if (scope_ && locationEnabled()) runDetached(runPickLocation());
}

void PhoneDownloadsState::setWifiOnly(bool on) {
    if (scope_) runAction(runSetWifiOnly(on), QStringLiteral("Không lưu được cài đặt. Thử lại."));
}

void PhoneDownloadsState::buyVip() {
    if (view_) view_->push(QStringLiteral("/mua-vip"));
}

void PhoneDownloadsState::findTitles() {
    if (view_) view_->go(QStringLiteral("/tim-kiem"));
}

// A viewer without VIP gets the invitation instead of the download. The local view pointer keeps
// the view alive while the invitation is open, even if the page lets go of its own.
QCoro::Task<> PhoneDownloadsState::runResume(QString id) {
    if (!user_) co_return;
    if (user_->vip) {
        co_await scope_->read(downloadsServiceProvider)->resume(id);
        co_return;
    }
    const std::shared_ptr<DownloadsView> view = view_;
    co_await showVipInvite(*view, *scope_);
}

// The record, the view and the service are fetched before the question is asked. After the answer
// no member of this object is used, so the flow can finish once the page is gone.
QCoro::Task<> PhoneDownloadsState::runCancel(QString id) {
    const std::optional<OfflineItem> item = record(id);
    if (!item) co_return;
    const std::shared_ptr<DownloadsView> view = view_;
    DownloadsService* service = scope_->read(downloadsServiceProvider);
    const DownloadsQuestion cancelQuestion{QStringLiteral("Hủy tải tập này?"),
                                           fullTitleOf(*item) + QStringLiteral(": phần đã tải sẽ bị xóa."),
                                           QStringLiteral("Hủy tải"), QStringLiteral("Không"), true};
    const bool confirmed = co_await view->confirm(cancelQuestion);
    if (!confirmed) co_return;
    bool failed = false;
    try {
        co_await service->cancel(id);
    } catch (...) {
        failed = true;
    }
    if (failed && view->mounted()) view->showToast(QStringLiteral("Không hủy tải được tập này. Thử lại."));
}

QCoro::Task<> PhoneDownloadsState::runPlay(QString id) {
    const std::optional<OfflineItem> item = record(id);
    // One episode opens at a time: while openingId_ is set, further requests to play are ignored.
    if (!item || !openingId_.isEmpty()) co_return;
    const AliveToken alive = life_.alive();
    const std::shared_ptr<DownloadsView> view = view_;
    OfflinePlayer* player = scope_->read(offlinePlayerProvider);
    // Set and shown before the wait, so the rows can mark the episode while the player opens it.
    openingId_ = id;
    rebuildRows();
    // The message is kept for later because co_await is not allowed inside a catch handler, and
    // the question below has to be awaited.
    std::optional<QString> failure;
    try {
        co_await player->play(*item);
    } catch (const OfflinePlayException& refused) {
        failure = refused.message();
    } catch (...) {
        failure = kPlayFailedMessage;
    }
    if (!alive) co_return;
    // Cleared after success and failure alike; if it stayed set, the check at the top would refuse
    // every later play.
    openingId_.clear();
    rebuildRows();
    if (!failure || !view->mounted()) co_return;
    const DownloadsQuestion playFailed{kPlayFailedTitle, *failure, kUnderstood, kClose};
    co_await view->confirm(playFailed);
}

// Like runCancel(), it gathers all it needs before the question. The player carries out the
// deletion and is handed the service for it.
QCoro::Task<> PhoneDownloadsState::runRemove(QString id) {
    const std::optional<OfflineItem> item = record(id);
    if (!item) co_return;
    const std::shared_ptr<DownloadsView> view = view_;
    DownloadsService* service = scope_->read(downloadsServiceProvider);
    OfflinePlayer* player = scope_->read(offlinePlayerProvider);
    const DownloadsQuestion deleteQuestion{QStringLiteral("Xóa tập đã tải?"),
                                           fullTitleOf(*item) + QStringLiteral(" (") + formatSize(item->sizeBytes) +
                                               QStringLiteral(") sẽ bị xóa khỏi máy. Muốn xem offline lại phải tải lại."),
                                           QStringLiteral("Xóa"), QStringLiteral("Hủy"), true};
    const bool confirmed = co_await view->confirm(deleteQuestion);
    if (!confirmed) co_return;
    bool failed = false;
    try {
        co_await player->deleteRecord(*service, id);
    } catch (...) {
        failed = true;
    }
    if (failed && view->mounted()) view->showToast(QStringLiteral("Không xóa được tập này. Thử lại."));
}

QCoro::Task<> PhoneDownloadsState::runRemoveOthers() {
    // The list is fixed before the question, so the episodes deleted are the ones counted in its
    // text, even if a new snapshot arrives meanwhile.
    const QList<OfflineItem> theirs = others();
    if (theirs.isEmpty()) co_return;
    const std::shared_ptr<DownloadsView> view = view_;
    DownloadsService* service = scope_->read(downloadsServiceProvider);
    const DownloadsQuestion othersQuestion{QStringLiteral("Xóa tập của tài khoản khác?"),
                                           QStringLiteral("Xóa %1 tập (").arg(theirs.size()) + formatSize(totalOf(theirs)) +
                                               QStringLiteral(") do tài khoản khác tải trên máy này để lấy lại chỗ trống."),
                                           QStringLiteral("Xóa"), QStringLiteral("Hủy"), true};
    const bool confirmed = co_await view->confirm(othersQuestion);
    if (!confirmed) co_return;
    int failed = 0;
    // Episodes are deleted one after another, and a failure does not stop the rest: with five
    // records of which two throw, three are deleted and the toast reports 2.
    for (const OfflineItem& item : theirs) {
        const bool removed = co_await removedLocally(service, item.id());
        if (!removed) ++failed;
    }
    if (failed > 0 && view->mounted()) view->showToast(QStringLiteral("Không xóa được %1 tập của tài khoản khác.").arg(failed));
}

// Runs in stages: read the places again, let the viewer pick, save the choice, offer to move the
// old episodes, check the space, move. Each stage can end the flow, and the page is checked again
// after the waits because it may have closed meanwhile.
QCoro::Task<> PhoneDownloadsState::runPickLocation() {
    const AliveToken alive = life_.alive();
    const std::shared_ptr<DownloadsView> view = view_;
    ProviderScope& scope = *scope_;
    const std::optional<offline::StorageLocation> current = location();
    if (!current) co_return;
    // Stays empty when the new reading throws; the places already known are then offered instead.
    QList<offline::StorageLocation> fresh;
    try {
        // Invalidated first, so the future below waits for a new reading rather than giving the
        // cached list with old free space.
        scope.invalidate(offline::storageLocationsProvider);
        const QList<offline::StorageLocation> listed = co_await scope.future(offline::storageLocationsProvider);
        fresh = co_await readDownloadLocations(scope, listed, settings_);
    } catch (...) {
    }
    if (!alive || !view->mounted()) co_return;
    // Named before the wait: GCC 12 destroys a temporary chosen inside an awaited call twice, releasing what it
    // holds once too often.
    const QList<offline::StorageLocation> offered = fresh.isEmpty() ? shownLocations() : fresh;
    const std::optional<offline::StorageLocation> chosen = co_await view->pickStorage(offered, *current, QStringLiteral("Lưu ở đây"));
    // No choice, or the place already in use, ends here with the settings untouched.
    if (!chosen || chosen->path == current->path || !alive || !view->mounted()) co_return;

    // Saved before the move is offered, so new episodes go to the new place even when the viewer
    // leaves the old ones where they are.
    co_await scope.notifier(offline::downloadSettingsProvider)->setLocation(chosen->path, chosen->id);
    if (!alive) co_return;
    QList<OfflineItem> moving;
    qint64 bytes = 0;
    // own() is read after the waits, so it reflects the latest snapshot. Other accounts' episodes
    // are not moved.
    for (const OfflineItem& item : own())
        if (item.dirPath != chosen->path) {
            moving.append(item);
            bytes += sizeForTotals(item);
        }
    if (moving.isEmpty()) co_return;
    const QString count = QString::number(moving.size());
    const DownloadsQuestion moveQuestion{QStringLiteral("Chuyển các tập cũ sang ") + chosen->name + QLatin1Char('?'),
                                         QStringLiteral("Có ") + count + QStringLiteral(" tập (") + formatSize(bytes) +
                                             QStringLiteral(") ở nơi lưu cũ. Tập mới sẽ tải vào ") + chosen->name + QLatin1Char('.'),
                                         QStringLiteral("Chuyển ") + count + QStringLiteral(" tập"), QStringLiteral("Để nguyên")};
    const bool move = co_await view->confirm(moveQuestion);
    if (!move || !alive || !view->mounted()) co_return;
    // The kept reserve comes on top of the episodes. With the 1 GB named in the message, moving 5
    // GB is refused at 5.5 GB free and goes ahead at 6 GB. When the free space is unknown the
    // check is passed over.
    if (chosen->freeBytes && *chosen->freeBytes < bytes + kKeptFreeBytes) {
        const DownloadsQuestion noSpace{QStringLiteral("Không đủ chỗ để chuyển"),
                                        chosen->name + QStringLiteral(" chỉ còn ") + formatSize(*chosen->freeBytes) +
                                            QStringLiteral(", cần ") + formatSize(bytes) + QStringLiteral(" và giữ lại 1 GB cho máy."),
                                        kUnderstood, kClose};
        co_await view->confirm(noSpace);
        co_return;
    }
    // Besides showing progress, this text switches locationEnabled() off until it is cleared.
    moveStatus_ = QStringLiteral("Đang chuyển 0/") + count + QStringLiteral(" tập…");
    emit changed();
    // Named before the wait, as the offered list is: a callback built inside the awaited call is destroyed twice.
    const std::function<void(int, int)> report = [this, alive, view](int done, int total) {
        // Progress may be reported after the page has closed, so the captured token is tested
        // before any member is touched.
        if (!alive || !view->mounted()) return;
        moveStatus_ = QStringLiteral("Đang chuyển %1/%2 tập…").arg(done).arg(total);
        emit changed();
    };
    std::optional<MoveSummary> summary;
    try {
        QCoro::Task<MoveSummary> move = scope.read(downloadsServiceProvider)->moveItems(moving, chosen->path, report);
        summary = co_await std::move(move);
    } catch (...) {
    }
    if (!alive || !view->mounted()) co_return;
    // Cleared whether the move succeeded or threw, as otherwise the location would stay disabled.
    // The places are read again because the move changes their free space.
    moveStatus_.clear();
    scope.invalidate(offline::storageLocationsProvider);
    emit changed();
    // An empty summary means the move threw as a whole; otherwise the failed list tells a full
    // move from a partial one.
    if (!summary)
        view->showToast(QStringLiteral("Không chuyển được các tập đã tải. Thử lại."));
    else if (summary->failed.isEmpty())
        view->showToast(QStringLiteral("Đã chuyển %1 tập sang ").arg(summary->moved) + chosen->name);
    else
        view->showToast(QStringLiteral("Đã chuyển %1 tập, %2 tập lỗi").arg(summary->moved).arg(summary->failed.size()));
}

// The setting is saved first and then applied. If saving throws, applying is skipped and the error
// reaches runAction(), which shows the toast.
QCoro::Task<> PhoneDownloadsState::runSetWifiOnly(bool on) {
    const AliveToken alive = life_.alive();
    ProviderScope& scope = *scope_;
    co_await scope.notifier(settings::appSettingsProvider)->set(settings::settingKeys::wifiOnlyDownloads, on);
    const offline::WifiOnlyApplier apply = scope.read(offline::wifiOnlyApplierProvider);
    co_await apply(on);
    // Emitted by hand because cellularAllowedOnce() also reads the queue's own limit, which this
    // state does not follow.
    if (alive) emit changed();
}

}  // namespace tavirelo::downloads
