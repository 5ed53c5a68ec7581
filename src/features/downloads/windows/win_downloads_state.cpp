/*
 * Turns the record list, live progress, signed-in user and download folder into the rows and texts
 * of the Windows downloads page, and runs its buttons. Subscriptions made in `attach` store what
 * they hear in members; news of records, user, progress or queue wait then rebuilds both row lists
 * from scratch. Button methods start detached coroutines that call the Windows actions, after a
 * question where files would be deleted, and turn failures into a notice. The page can be
 * destroyed during any await, so a coroutine checks its life token before it touches members
 * again. Deletions do not edit the rows: these follow when the record stream delivers a new list.
 */
#include "features/downloads/windows/win_downloads_state.h"

#include "core/offline/download_engine.h"
#include "core/offline/record_helpers.h"
#include "core/offline/win_download_folder.h"
#include "features/downloads/phone_download_rows.h"
#include "features/downloads/plain_folder.h"
#include "features/downloads/qml_downloads_view.h"
#include "toolkit/async/detached.h"
#include "toolkit/router/router.h"

#include <QtCore/QJsonValue>
#include <QtQml/QJSEngine>

#include <algorithm>
#include <cmath>

namespace tavirelo::downloads::win {

using offline::OfflineStatus;

namespace {

const QString kNextDownloadsThere = QStringLiteral("Tập tải sau sẽ lưu vào thư mục mới.");
const QString kNotRemoved = QStringLiteral("Không xóa được tập này. Thử lại.");

qint64 completedCount(const QList<OfflineItem>& items) {
    return std::count_if(items.cbegin(), items.cend(), [](const OfflineItem& item) { return item.status == OfflineStatus::completed; });
}

// The switch has no default label, so a compiler that warns about unhandled enumerators can point
// out a newly added action. `pause` leaves the switch and shares the final return.
QString actionKey(QueueAction action) {
    switch (action) {
    case QueueAction::resume: return QStringLiteral("resume");
    case QueueAction::retry: return QStringLiteral("retry");
    case QueueAction::prioritize: return QStringLiteral("prioritize");
    case QueueAction::pause: break;
    }
    return QStringLiteral("pause");
}

QString actionLabel(QueueAction action) {
    switch (action) {
    case QueueAction::resume: return QStringLiteral("Tiếp tục");
    case QueueAction::retry: return QStringLiteral("Thử lại");
    case QueueAction::prioritize: return QStringLiteral("Tải trước");
    case QueueAction::pause: break;
    }
    return QStringLiteral("Tạm dừng");
}

// The request of a finished record opened as `session`: its own titles, resume second and variant, the
// session's file addresses, nothing of the service.
player::PlaybackRequest offlineRequest(const OfflineItem& record, const WinOfflineSession& session) {
    // Keeps a missing subtitle missing instead of turning it into an empty address.
    const auto text = [](const std::optional<QUrl>& url) { return url ? std::optional(url->toString()) : std::nullopt; };
    const QJsonValue skipIntro = record.meta.value(QStringLiteral("skipIntroSec"));
    const QJsonValue episodeTitle = record.meta.value(QStringLiteral("episodeTitle"));
    player::PlaybackRequest request;
    request.movieId = offline::metaString(record, QStringLiteral("movieId"));
    request.episodeId = record.episodeId;
    request.sourceId = record.sourceId;
    request.kind = player::SourceKind::mkv;
    request.url = session.video.toString();
    request.subtitleUrl = text(session.subtitle);
    request.dialogSubtitleUrl = text(session.dialogue);
    request.infoSubtitleUrl = text(session.info);
    request.title = offline::metaString(record, QStringLiteral("movieTitle"));
    // An episode title stored as a string is taken even when empty; only a missing or non-string
    // value falls back to the record's title.
    request.episodeTitle = episodeTitle.isString() ? episodeTitle.toString() : itemTitle(record);
    request.resumeSec = win::resumeSecOf(record);  // not the offline records' rule of the same name
    // Fractions are cut, not rounded: 85.9 gives 85. A missing or non-numeric value gives 0.
    request.skipIntroSec = skipIntro.isDouble() ? int(std::trunc(skipIntro.toDouble())) : 0;
    request.variant = offline::metaString(record, QStringLiteral("variant"));
    return request;
}

// The offline player page on the router; the episode is released here when no page took it.
QCoro::Task<> showOnRouter(QPointer<router::Router> router, WinOfflinePlayerInputs inputs) {
    const auto args = std::make_unique<WinOfflinePlayerArgs>(std::move(inputs));
    // The object has no parent and is handed to QML, whose engine could otherwise garbage-collect
    // it while the unique pointer still owns it.
    QJSEngine::setObjectOwnership(args.get(), QJSEngine::CppOwnership);
    if (router) {
        const QVariantMap properties{{QStringLiteral("args"), QVariant::fromValue<QObject*>(args.get())}};
        co_await router->push(kWinOfflinePlayerPath, properties);
    }
    // `taken` tells whether a page took over the episode and with it the duty to close it. Without
    // a router nothing was pushed, so the close happens here.
    if (!args->taken && args->inputs.close) {
        QCoro::Task<> closing = args->inputs.close();
        co_await std::move(closing);
    }
    // Thrown only after the release above, so a missing router does not leave the episode open.
    if (!router) throw Exception(QStringLiteral("Không mở được trình phát."));
}

}  // namespace

WinDownloadsState::WinDownloadsState(QObject* parent) : DownloadsPageState(parent), queueRows_(this), doneRows_(this) {}

WinDownloadsState::~WinDownloadsState() = default;

// The host holds the router weakly: if it is destroyed before an episode is opened, the pointer
// reads null and `showOnRouter` reports the failure.
void WinDownloadsState::attachToPage(ProviderScope& scope, router::Router* router) {
    attach(scope, std::make_shared<QmlDownloadsView>(viewItem_, router, QStringLiteral("desktop")),
           [router = QPointer<router::Router>(router)](WinOfflinePlayerInputs inputs) { return showOnRouter(router, std::move(inputs)); });
}

void WinDownloadsState::attach(ProviderScope& scope, std::shared_ptr<DownloadsView> view, WinPlayerHost host) {
    // When `begin` refuses, the host and the subscriptions stay as they were.
    if (!begin(scope, std::move(view))) return;
    host_ = std::move(host);
    emptyDetail_ = plainDownloadsNote(plainFolderTextOf(scope));
    follow(downloadsUserProvider, [this](const std::optional<DownloadsUser>& user) { onUser(user); });
    // Without a value the folder counts as unset, and `describedFolder` falls back to the records.
    // The space subscription is then checked, as the described folder may have changed.
    follow(offline::winDownloadFolderProvider, [this](const AsyncValue<std::optional<QString>>& folder) {
        folder_ = folder.valueOr(std::nullopt);
        followSpace();
        emit changed();
    });
    follow(downloadProgressProvider, [this](const ProgressById& progress) {
        progress_ = progress;
        rebuildRows();
    });
    follow(queueWaitProvider, [this](const AsyncValue<QueueWait>& wait) {
        wait_ = wait.valueOr(QueueWait::none);
        rebuildRows();
    });
    follow(winOfflineItemsProvider, [this](const AsyncValue<QList<OfflineItem>>& items) { onItems(items); });
}

// Switching from one account to another keeps the engine subscription; only signing out closes it.
// The listener callback is empty because the subscription itself is what is wanted. The rows are
// rebuilt since ownership depends on the user.
void WinDownloadsState::onUser(const std::optional<DownloadsUser>& user) {
    user_ = user;
    // The download engine runs while a signed-in user looks at the page.
    if (user && !bootstrap_.isActive())
        bootstrap_ = scope_->listen(downloadsBootstrapProvider, [](DownloadsBootstrap*) {}, true);
    else if (!user)
        bootstrap_.close();
    rebuildRows();
}

// A failed read leaves `items_` alone, so the page keeps showing the last list. The first list
// asks for no refresh, having nothing to be compared with. Later, going from five records with two
// completed to five with three does, while a mere status change from queued to paused does not.
void WinDownloadsState::onItems(const AsyncValue<QList<OfflineItem>>& items) {
    if (items.hasValue()) {
        const QList<OfflineItem>& next = items.value();
        // A record more or less, or one finished, changes what the drive holds; progress does not.
        const bool refresh = items_ && (items_->size() != next.size() || completedCount(*items_) != completedCount(next));
        // Replaced only after the comparison above, which needs the old list.
        items_ = next;
        if (refresh && spaceFolder_) scope_->invalidate(winDiskSpaceProvider(*spaceFolder_));
    }
    // An error that is already being loaded again does not count as failed, so a retry shows
    // loading instead of the old error.
    listFailed_ = items.hasError() && !items.isLoading();
    followSpace();
    rebuildRows();
}

// The saved folder comes first, then the folder of the first record, whichever account owns it.
// With neither, the page has no drive to describe.
std::optional<QString> WinDownloadsState::describedFolder() const {
    if (folder_) return folder_;
    if (items_ && !items_->isEmpty()) return items_->constFirst().dirPath;
    return std::nullopt;
}

// Keeps the disk space subscription on the described folder. An unchanged folder, including none
// to none, keeps the subscription and its last value. No signal is emitted for the reset, because
// both callers emit `changed` afterwards.
void WinDownloadsState::followSpace() {
    const std::optional<QString> folder = describedFolder();
    if (folder == spaceFolder_) return;
    spaceFolder_ = folder;
    // Cleared before the new subscription, so the free space of the old volume is never shown
    // beside the new folder.
    disk_.reset();
    space_.close();
    if (!folder) return;
    space_ = scope_->listen(winDiskSpaceProvider(*folder), [this](const AsyncValue<std::optional<offline::DiskSpace>>& space) {
        disk_ = space.valueOr(std::nullopt);
        emit changed();
    }, true);
}

// Uses the same ownership test that `others` negates, so a record falls into exactly one of the
// two lists. Signed out, the test is made with an empty user id; before the first list has
// arrived, both are empty.
QList<OfflineItem> WinDownloadsState::own() const {
    QList<OfflineItem> mine;
    const QString userId = user_ ? user_->id : QString();
    for (const OfflineItem& item : items_.value_or(QList<OfflineItem>()))
        if (offline::ownedBy(item, userId)) mine.append(item);
    return mine;
}

QList<OfflineItem> WinDownloadsState::others() const {
    QList<OfflineItem> theirs;
    const QString userId = user_ ? user_->id : QString();
    for (const OfflineItem& item : items_.value_or(QList<OfflineItem>()))
        if (!offline::ownedBy(item, userId)) theirs.append(item);
    return theirs;
}

// Searches the records of all accounts. It returns a copy, which callers can hold across an await
// while `items_` is replaced.
std::optional<OfflineItem> WinDownloadsState::record(const QString& id) const {
    for (const OfflineItem& item : items_.value_or(QList<OfflineItem>()))
        if (item.id() == id) return item;
    return std::nullopt;
}

// Splits the user's own records into queue rows and finished rows, keeping their order in the
// list. The key prefix differs between the two, so an episode that finishes gets a new row
// identity when it changes lists.
void WinDownloadsState::rebuildRows() {
    const QList<OfflineItem> mine = own();
    QList<QVariantMap> queue;
    QList<QVariantMap> done;
    for (const OfflineItem& item : mine) {
        const QString id = item.id();
        const QString title = itemTitle(item);
        if (isQueueItem(item)) {
            // Records without live progress pass none, so that the helpers can tell this from a
            // progress of zero.
            const std::optional<DownloadProgress> progress =
                progress_.contains(id) ? std::optional(progress_.value(id)) : std::nullopt;
            // Receives the user's whole list as well as the record; `runQueueAction` decides with
            // the same inputs, so button and action follow one rule.
            const QueueAction action = queueActionOf(item, mine);
            const double fraction = queueFraction(item, progress);
            // The percentage is the bar's fraction rounded to a whole number: 0.456 becomes 46%. A
            // paused record is marked as a problem only when it carries an error code; a failed
            // one is marked in any case.
            queue.append({{QStringLiteral("key"), QStringLiteral("queue-") + id},
                          {QStringLiteral("id"), id},
                          {QStringLiteral("title"), title},
                          {QStringLiteral("image"), itemImage(item).value_or(QString())},
                          {QStringLiteral("fraction"), fraction},
                          {QStringLiteral("percent"), QString::number(std::lround(fraction * 100)) + QLatin1Char('%')},
                          {QStringLiteral("meta"), queueMeta(item, progress, wait_)},
                          {QStringLiteral("problem"), item.status == OfflineStatus::failed ||
                                                          (item.status == OfflineStatus::paused && item.errorCode)},
                          {QStringLiteral("action"), actionKey(action)},
                          {QStringLiteral("actionLabel"), actionLabel(action)}});
        } else {
            // The `opening` flag compares against `openingId_`, so `runPlay` must rebuild the rows
            // whenever it changes that id.
            done.append({{QStringLiteral("key"), QStringLiteral("done-") + id},
                         {QStringLiteral("id"), id},
                         {QStringLiteral("title"), title},
                         {QStringLiteral("image"), itemImage(item).value_or(QString())},
                         {QStringLiteral("meta"), doneMeta(item)},
                         {QStringLiteral("opening"), id == openingId_}});
        }
    }
    queueRows_.setRows(queue);
    doneRows_.setRows(done);
    // Emitted after both models are filled, so totals and texts read in response match the new
    // rows.
    emit changed();
}

// A list once received outranks a later failure: the state stays "ready", and an error shows only
// while no list has ever arrived.
QString WinDownloadsState::status() const {
    if (items_) return QStringLiteral("ready");
    return listFailed_ ? QStringLiteral("error") : QStringLiteral("loading");
}

// Pausing wins over resuming: with one active and three paused records the button says pause.
// Failed records alone give an empty string, which `runBulk` takes as nothing to do.
QString WinDownloadsState::bulkAction() const {
    const QList<OfflineItem> mine = own();
    if (std::any_of(mine.cbegin(), mine.cend(), isActive)) return QStringLiteral("pause");
    if (std::any_of(mine.cbegin(), mine.cend(), [](const OfflineItem& item) { return item.status == OfflineStatus::paused; }))
        return QStringLiteral("resume");
    return {};
}

QString WinDownloadsState::totalText() const { return formatGb(computeStats(own()).totalBytes); }

// The count covers the user's own records, while drive and free space belong to the described
// folder, which may come from another account's record.
QString WinDownloadsState::subline() const {
    const std::optional<QString> folder = describedFolder();
    const std::optional<qint64> free = disk_ ? std::optional(disk_->free) : std::nullopt;
    return statsSubline(computeStats(own()).count, folder ? offline::driveOf(*folder) : std::nullopt, free);
}

QString WinDownloadsState::othersText() const {
    const QList<OfflineItem> theirs = others();
    if (theirs.isEmpty()) return {};
    return QStringLiteral("Có %1 tập của tài khoản khác trên máy (").arg(theirs.size()) + formatGb(totalOf(theirs)) +
           QStringLiteral("). Chỉ tài khoản đó xem được.");
}

void WinDownloadsState::setNotice(const QString& text, bool error) {
    notice_ = text;
    noticeError_ = error;
    emit changed();
}

// Like the other button methods, does nothing until a scope is attached. Invalidating the provider
// starts the stream afresh; the list already held is kept meanwhile.
void WinDownloadsState::retry() {
    if (scope_) scope_->invalidate(winOfflineItemsProvider);
}

void WinDownloadsState::bulk() {
    if (scope_) runDetached(runBulk());
}

void WinDownloadsState::queueAction(const QString& id) {
    if (scope_) runDetached(runQueueAction(id));
}

void WinDownloadsState::cancel(const QString& id) {
    if (scope_) runDetached(runCancel(id));
}

void WinDownloadsState::remove(const QString& id) {
    if (scope_) runDetached(runRemove(id));
}

void WinDownloadsState::play(const QString& id) {
    if (scope_) runDetached(runPlay(id));
}

void WinDownloadsState::removeOthers() {
    if (scope_) runDetached(runRemoveOthers());
}

void WinDownloadsState::changeFolder() {
    if (scope_) runDetached(runChangeFolder());
}

// Remembers the action chosen at the start, since the statuses change while it runs and
// `bulkAction` would then answer differently. The failure text must name what was attempted.
QCoro::Task<> WinDownloadsState::runBulk() {
    const QString action = bulkAction();
    if (bulkBusy_ || action.isEmpty()) co_return;
    const AliveToken alive = life_.alive();
    // Turns a second press away until this run is over; the signal lets the page show it.
    bulkBusy_ = true;
    emit changed();
    const QList<OfflineItem> mine = own();
    WinDownloadsActions* actions = scope_->read(winDownloadsActionsProvider);
    bool failed = false;
    try {
        if (action == u"pause")
            co_await actions->pauseAll(mine);
        else
            co_await actions->resumeAll(mine);
    } catch (...) {
        failed = true;
    }
    // The object is gone, so its busy flag must not be touched.
    if (!alive) co_return;
    bulkBusy_ = false;
    emit changed();
    if (failed)
        setNotice(action == u"pause" ? QStringLiteral("Không tạm dừng được các tập đang tải. Thử lại.")
                                     : QStringLiteral("Không tải tiếp được các tập đã dừng. Thử lại."),
                  true);
}

// Works out the action again from the current record rather than taking it from the row, which may
// be older than the last change. An id no longer in the list is ignored.
QCoro::Task<> WinDownloadsState::runQueueAction(QString id) {
    const std::optional<OfflineItem> item = record(id);
    if (!item) co_return;
    const AliveToken alive = life_.alive();
    const QueueAction action = queueActionOf(*item, own());
    WinDownloadsActions* actions = scope_->read(winDownloadsActionsProvider);
    // Doubles as the result: set before each call and cleared only when the call returns. If the
    // call throws, the text survives and becomes the notice.
    QString failure;
    try {
        switch (action) {
        case QueueAction::pause:
            failure = QStringLiteral("Không tạm dừng được tập này. Thử lại.");
            co_await actions->pause(id);
            break;
        case QueueAction::resume:
        case QueueAction::retry:
            failure = QStringLiteral("Không tải tiếp được tập này. Thử lại.");
            co_await actions->resume(id);
            break;
        case QueueAction::prioritize:
            failure = QStringLiteral("Không đưa được tập này lên trước. Thử lại.");
            co_await actions->prioritize(id);
            break;
        }
        failure.clear();
    } catch (...) {
    }
    if (alive && !failure.isEmpty()) setNotice(failure, true);
}

// Differs from `runRemove` only in its wording; both end in the same `remove` action, which deals
// with running and stored records alike.
QCoro::Task<> WinDownloadsState::runCancel(QString id) {
    const std::optional<OfflineItem> item = record(id);
    if (!item) co_return;
    const DownloadsQuestion question{QStringLiteral("Hủy tải tập này?"), itemTitle(*item) + QStringLiteral(": phần đã tải sẽ bị xóa."),
                                     QStringLiteral("Hủy tải"), QStringLiteral("Tải tiếp"), true};
    co_await removeIfConfirmed(id, question, QStringLiteral("Không hủy tải được tập này. Thử lại."));
}

QCoro::Task<> WinDownloadsState::runRemove(QString id) {
    const std::optional<OfflineItem> item = record(id);
    if (!item) co_return;
    const DownloadsQuestion question{QStringLiteral("Xóa tập đã tải?"),
                                     itemTitle(*item) + QStringLiteral(" (") + formatGb(item->sizeBytes) +
                                         QStringLiteral(") sẽ bị xóa khỏi máy. Muốn xem offline lại thì phải tải lại."),
                                     QStringLiteral("Xóa"), QStringLiteral("Hủy"), true};
    co_await removeIfConfirmed(id, question, kNotRemoved);
}

// Asks first, then deletes; shared by cancelling, deleting and the offer after a failed opening.
// Declining or dismissing does nothing. On success there is no notice, as the row disappears with
// the next list.
QCoro::Task<> WinDownloadsState::removeIfConfirmed(QString id, DownloadsQuestion question, QString failure) {
    const AliveToken alive = life_.alive();
    // Held locally so the view outlives its open question even if the page is destroyed meanwhile.
    const std::shared_ptr<DownloadsView> view = view_;
    const bool confirmed = co_await view->confirm(question);
    // The question can stay open for long, so the token is checked before `scope_` is read.
    if (!confirmed || !alive) co_return;
    bool failed = false;
    try {
        co_await scope_->read(winDownloadsActionsProvider)->remove(id);
    } catch (...) {
        failed = true;
    }
    if (failed && alive) setNotice(failure, true);
}

QCoro::Task<> WinDownloadsState::runPlay(QString id) {
    const std::optional<OfflineItem> item = record(id);
    // Only one episode is opened at a time: while `openingId_` is set, further presses are
    // ignored.
    if (!item || !openingId_.isEmpty()) co_return;
    const AliveToken alive = life_.alive();
    const std::shared_ptr<DownloadsView> view = view_;
    // Copied out of the page because the player's position callback below can run after the page
    // is gone.
    const QPointer<ProviderScope> scope = scope_;
    openingId_ = id;
    rebuildRows();
    std::optional<WinOfflineSession> session;
    std::exception_ptr failure;
    try {
        session = co_await scope_->read(winDownloadsActionsProvider)->open(*item);
    } catch (...) {
        // Kept for later because the error dialog has to be awaited, which a catch handler does
        // not allow.
        failure = std::current_exception();
    }
    if (!alive || !view->mounted()) {
        // Nobody will play it: the episode is let go at once.
        if (session) co_await session->close();
        co_return;
    }
    // Cleared before the dialog or the player comes up, so the row does not look busy behind it.
    openingId_.clear();
    rebuildRows();
    if (failure) {
        co_await showOpenError(*item, describeOpenError(failure));
        co_return;
    }
    // Looked up again so the request uses what was stored during the opening, such as a newer
    // watch position. The earlier copy serves when the record has left the list.
    const OfflineItem fresh = record(id).value_or(*item);
    WinOfflinePlayerInputs inputs{
        .request = offlineRequest(fresh, *session),
        .close = session->close,
        .onPosition = [scope, id = fresh.id()](double positionSec, double durationSec) {
            // Saving is started without waiting, so the player is not held up. Once the scope is
            // destroyed, positions are dropped.
            if (scope) runDetached(scope->read(winDownloadsActionsProvider)->savePosition(id, positionSec, durationSec));
        }};
    // A local copy keeps the function and its captures alive while it is awaited, even if this
    // object is destroyed.
    const WinPlayerHost host = host_;
    co_await host(std::move(inputs));
}

// Only errors marked `offerDelete` lead to a question; the others are just explained. An accepted
// deletion takes the usual path, including its failure notice.
QCoro::Task<> WinDownloadsState::showOpenError(OfflineItem item, OpenErrorInfo info) {
    if (!info.offerDelete) {
        const std::shared_ptr<DownloadsView> view = view_;
        co_await view->notice(info.title, info.message);
        co_return;
    }
    const DownloadsQuestion question{info.title, info.message, QStringLiteral("Xóa tập này"), QStringLiteral("Để sau"), true};
    co_await removeIfConfirmed(item.id(), question, kNotRemoved);
}

QCoro::Task<> WinDownloadsState::runRemoveOthers() {
    // Fixed before the question, so the count and size the user agrees to are those of the records
    // that are removed.
    const QList<OfflineItem> theirs = others();
    if (theirs.isEmpty()) co_return;
    const AliveToken alive = life_.alive();
    const std::shared_ptr<DownloadsView> view = view_;
    const DownloadsQuestion question{QStringLiteral("Xóa tập của tài khoản khác?"),
                                     QStringLiteral("Xóa %1 tập (").arg(theirs.size()) + formatGb(totalOf(theirs)) +
                                         QStringLiteral(") do tài khoản khác tải trên máy này để lấy lại chỗ trống."),
                                     QStringLiteral("Xóa"), QStringLiteral("Hủy"), true};
    const bool confirmed = co_await view->confirm(question);
    if (!confirmed || !alive) co_return;
    WinDownloadsActions* actions = scope_->read(winDownloadsActionsProvider);
    int failed = 0;
    // One that cannot be removed does not keep the others.
    for (const OfflineItem& item : theirs) {
        try {
            co_await actions->removeLocal(item.id());
        } catch (...) {
            ++failed;
        }
    }
    if (failed > 0 && alive) setNotice(QStringLiteral("Không xóa được %1 tập của tài khoản khác.").arg(failed), true);
}

// `folderFlow_` covers the whole run, including the picker and the question, and blocks a second
// one. `folderBusy_` marks only the stretches of actual work. Both are reset here, so the flow can
// return or throw at any point without cleaning up.
QCoro::Task<> WinDownloadsState::runChangeFolder() {
    if (folderFlow_) co_return;
    const AliveToken alive = life_.alive();
    folderFlow_ = true;
    bool failed = false;
    try {
        co_await changeFolderFlow(items_.value_or(QList<OfflineItem>()), folder_);
    } catch (...) {
        failed = true;
    }
    if (!alive) co_return;
    folderFlow_ = false;
    folderBusy_ = false;
    emit changed();
    if (failed) setNotice(QStringLiteral("Không đổi được thư mục tải. Thử lại."), true);
}

// Picks a folder, checks that it can be written, saves it, and only then offers to move existing
// episodes. The life token is checked after each await, before members or the scope are used.
QCoro::Task<> WinDownloadsState::changeFolderFlow(QList<OfflineItem> records, std::optional<QString> saved) {
    const AliveToken alive = life_.alive();
    const std::shared_ptr<DownloadsView> view = view_;
    ProviderScope& scope = *scope_;
    const std::shared_ptr<offline::FolderPicker> picker = scope.read(offline::folderPickerProvider);
    const std::optional<QString> chosen = co_await picker->pick(saved);
    // Cancelling the picker changes nothing; even an earlier notice stays, since it is cleared
    // only once a folder is chosen.
    if (!chosen || !alive || !view->mounted()) co_return;
    notice_.clear();
    folderBusy_ = true;
    emit changed();

    const offline::FolderWritableCheck check = scope.read(offline::folderWritableCheckProvider);
    // The check answers with the reason for refusing, or none when the folder is fine. A refusal
    // ends the flow before saving, so the former folder stays in force.
    const std::optional<QString> refused = co_await check(*chosen);
    if (!alive) co_return;
    if (refused) {
        setNotice(*refused, true);
        co_return;
    }
    // Saved before the move is offered: whoever declines the move still gets the next downloads in
    // the new folder.
    co_await scope.notifier(offline::winDownloadFolderProvider)->set(*chosen);
    if (!alive) co_return;
    // Not busy while the question is open; the flag is raised again for the move itself.
    folderBusy_ = false;
    emit changed();

    // Counts the records of all accounts that lie outside the chosen folder. Of three records
    // counted as 1, 2 and 3 GB with the last already there, the question names two episodes and 3
    // GB.
    QList<OfflineItem> elsewhere;
    qint64 bytes = 0;
    for (const OfflineItem& item : records)
        if (!offline::sameDir(item.dirPath, *chosen)) {
            elsewhere.append(item);
            bytes += sizeForTotals(item);
        }
    // With nothing to move, or no view left to ask in, only the saved folder is reported.
    if (elsewhere.isEmpty() || !view->mounted()) {
        setNotice(kNextDownloadsThere);
        co_return;
    }
    const DownloadsQuestion question{QStringLiteral("Chuyển tập đã tải sang thư mục mới?"),
                                     QStringLiteral("Có %1 tập (").arg(elsewhere.size()) + formatGb(bytes) +
                                         QStringLiteral(") đang ở thư mục cũ. Tập đang tải sẽ tạm dừng trong lúc chuyển rồi tải tiếp."),
                                     QStringLiteral("Chuyển"), QStringLiteral("Để ở thư mục cũ"), false};
    const bool move = co_await view->confirm(question);
    if (!alive) co_return;
    if (!move) {
        setNotice(QStringLiteral("Tập tải sau sẽ lưu vào thư mục mới. Tập cũ vẫn ở thư mục cũ."));
        co_return;
    }
    folderBusy_ = true;
    emit changed();
    // Gets the full list rather than `elsewhere`, because active downloads must be paused wherever
    // they lie. What has to be moved is found from the store.
    QCoro::Task<MoveReport> moving = scope.read(winDownloadsActionsProvider)->moveAll(*chosen, records);
    const MoveReport report = co_await std::move(moving);
    if (!alive) co_return;
    // Failed and skipped records both stayed behind and are reported as one number: seven moved,
    // one failed and two skipped reads as seven and three. An error of the move as a whole takes
    // precedence over these counts.
    const int left = int(report.failed.size() + report.skipped.size());
    if (report.error)
        setNotice(*report.error, true);
    else if (left == 0)
        setNotice(QStringLiteral("Đã chuyển %1 tập sang thư mục mới.").arg(report.moved.size()));
    else
        setNotice(QStringLiteral("Đã chuyển %1 tập; %2 tập chưa chuyển được, vẫn xem được ở thư mục cũ.")
                      .arg(report.moved.size())
                      .arg(left),
                  true);
}

}  // namespace tavirelo::downloads::win
