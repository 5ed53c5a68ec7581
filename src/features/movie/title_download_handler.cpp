/*
 * Decides how a request to download episodes is carried out and runs it to its end.
 * onDownloadEpisodes() first puts the user through the account and VIP gate, then picks a road by
 * layout and episode count: the external-player sheet, a batch of plain files, the TV dialogs or
 * the confirm sheet. These are coroutines that wait on dialogs, disk queries and downloads while
 * the page may disappear, so items are held by QPointer and the view is asked whether it is still
 * mounted before it is used again. The batch moves its panel and last message to an item that
 * outlasts the page.
 */
#include "features/movie/title_download_handler.h"

#include "core/external/external_providers.h"
#include "core/layout/layout_providers.h"
#include "data/downloads/downloads_bootstrap.h"
#include "features/auth/auth_redirect.h"
#include "features/downloads/confirm_download_flow.h"
#include "features/downloads/downloads_dialogs.h"
#include "features/downloads/qml_downloads_view.h"
#include "features/downloads/plain_folder.h"
#include "features/downloads/tv/qml_tv_downloads_dialogs.h"
#include "features/downloads/tv/tv_confirm_download.h"
#include "features/movie/plain_batch.h"
#include "features/movie/title_providers.h"
#include "toolkit/router/routes.h"

#include <QtQml/QJSEngine>
#include <QtQuick/QQuickWindow>

namespace tavirelo::movie {

namespace {

// The batch and the external-player sheet both use this title, so a file is named alike on either
// road.
QString fileTitleOf(const MovieDetail& detail, const Episode& episode) {
    return detail.card.title + QStringLiteral(" - ") + episode.title;
}

// The free bytes of the folder's drive; none when they cannot be read.
QCoro::Task<std::optional<qint64>> freeBytesOf(ProviderScope& scope, QString folder) {
    // The shared pointer stays in the coroutine's frame, which keeps the disk source alive until
    // the query answers.
    const std::shared_ptr<const offline::DiskSpaceSource> disk = scope.read(offline::windowsDiskSpaceProvider);
    const std::optional<offline::DiskSpace> space = co_await disk->query(std::move(folder));
    co_return space ? std::optional(space->free) : std::nullopt;
}

// The item that holds the context in its window: it stays while pages come and go.
QQuickItem* windowRootOf(QQuickItem* context) {
    QQuickItem* item = context;
    // Climbs until the parent is the window's content item, so the result is the content item's
    // direct child above the context. Without a window it ends at the topmost item, and a null
    // context gives null.
    while (item && item->parentItem() && item->parentItem() != (item->window() ? item->window()->contentItem() : nullptr))
        item = item->parentItem();
    return item;
}

// Asks first (how many, about how much, the free space), then saves as plain MKV files the episodes the free
// space holds beside the reserve, each to its end before the next starts, in a panel over the window that shows
// the progress and can stop the run; the free space is read again before each episode. The run outlives the
// page: its panel and its last message belong to the window.
QCoro::Task<> downloadPlainFiles(ProviderScope& scope, QPointer<QQuickItem> context, router::Router* router,
                                 downloads::DownloadsView& view, MovieDetail detail, QList<Episode> episodes) {
    const QString folder = scope.read(external::plainDirectoryProvider)();
    const QString folderText = downloads::plainFolderText(folder);
    const std::optional<qint64> freeBytes = co_await freeBytesOf(scope, folder);
    // The page may have closed during the disk query; then nobody is left to ask.
    if (!view.mounted()) co_return;
    const PlainBatchPlan plan = planPlainBatch(episodes, freeBytes, folderText);
    if (plan.fitting == 0) {
        co_await view.notice(plan.title, plan.message);
        co_return;
    }
    const downloads::DownloadsQuestion question{.title = plan.title, .message = plan.message, .confirmLabel = plan.confirmLabel};
    if (!co_await view.confirm(question)) co_return;
    // From here on the list holds just the episodes that fit, so the panel and the closing message
    // count those and not all that were asked for.
    episodes = episodes.first(plan.fitting);

    external::PlainDownloadController* plain = scope.read(external::plainDownloadProvider);
    PlainBatch batch(*plain, int(episodes.size()));
    // The batch lives in this coroutine's frame. Without explicit C++ ownership the QML engine
    // could come to treat it as its own and delete it.
    QJSEngine::setObjectOwnership(&batch, QJSEngine::CppOwnership);
    // From here the run uses the window's item instead of the page's view. The layout name can be
    // fixed because only the desktop road leads here: a phone reaches the sheet with a single
    // episode.
    const QPointer<QQuickItem> root(windowRootOf(context));
    downloads::QmlDownloadsView window(root, router, QStringLiteral("desktop"));
    const std::unique_ptr<QObject> dialogs = downloads::makeDownloadsDialogs(root);
    const QVariantList arguments{QVariant::fromValue<QObject*>(&batch)};
    // Not awaited yet: a QCoro task starts at once, so the panel is open while the loop below
    // works. Its dialogs object, arguments and batch are locals of this frame and stay until the
    // panel is awaited.
    QCoro::Task<QVariant> panel = downloads::askDownloadsDialogs(dialogs.get(), root, "showPlainBatch", arguments);

    PlainBatchEnd end = PlainBatchEnd::finished;
    int saved = 0;
    for (int i = 0; i < episodes.size(); ++i) {
        const Episode& episode = episodes.at(i);
        const std::optional<qint64> freeNow = co_await freeBytesOf(scope, folder);
        // Checks this episode alone, because the files already saved have lowered the free space
        // just read. The plan's total would count them twice.
        if (!plainFits(plainSizeEstimate(episode), freeNow)) {
            end = PlainBatchEnd::outOfSpace;
            break;
        }
        // Stop may have been pressed during the disk query, when there was possibly no download to
        // cancel; without this check the next episode would still start.
        if (batch.stopping()) break;
        batch.begin(i, episode.id, episode.title);
        co_await plain->start(fileTitleOf(detail, episode), episode.id);
        const std::optional<external::PlainDownloadState> state = plain->state(episode.id);
        // Only a finished file counts. A failed episode does not end the run; the loop goes on to
        // the next, and the closing message gives the difference.
        if (state && state->status == external::PlainDownloadStatus::done) ++saved;
        if (batch.stopping()) break;
    }
    // Stopping wins over lack of space: if both happen during the same query, the message says the
    // user stopped it.
    if (batch.stopping()) end = PlainBatchEnd::stopped;
    // Tells the panel the run is over before waiting for it. The toast comes only after the
    // panel's task has completed.
    batch.end();
    co_await std::move(panel);
    window.showToast(plainBatchEndText(end, saved, int(episodes.size()), folderText));
}

QCoro::Task<> downloadOnTv(ProviderScope& scope, QPointer<QQuickItem> context, router::Router* router,
                           downloads::DownloadsView& view, MovieDetail detail, Episode episode) {
    // If reading the display's abilities throws, these defaults stay and the source is chosen by
    // them, so the failure does not block the download.
    player::DisplayCaps caps = player::defaultDisplayCaps;
    try {
        caps = co_await scope.read(player::displayCapsSourceProvider)->read();
    } catch (...) {
    }
    if (!view.mounted()) co_return;
    // The pair holds a text and the source; the dialog takes them in the opposite order.
    const std::optional<std::pair<QString, EpisodeSource>> chosen = tvDownloadSourceOf(episode, caps);
    if (!chosen) {
        view.showToast(QStringLiteral("Tập này chưa có bản tải về được"));
        co_return;
    }
    downloads::tv::QmlTvDownloadsDialogs dialogs(context, router);
    const TvDownloadOutcome outcome =
        co_await downloads::tv::showTvConfirmDownload(dialogs, scope, episode, detail, chosen->second, chosen->first);
    // The dialog may have been open for long, so the view is checked again before a toast or a new
    // page.
    if (!view.mounted()) co_return;
    const TvDownloadStep step = tvDownloadStep(outcome, detail, episode);
    // An empty field means nothing to do; a cancelled dialog leaves both empty, and the method
    // ends silently.
    if (!step.toast.isEmpty()) view.showToast(step.toast);
    if (!step.push.isEmpty()) view.push(step.push);
}

}  // namespace

// The unique pointer in this frame keeps the dialogs object alive until the sheet has answered, so
// callers have to await the task or keep it.
QCoro::Task<> showExternalPlayerSheet(QPointer<QQuickItem> context, MovieDetail detail, Episode episode) {
    const std::unique_ptr<QObject> dialogs = downloads::makeDownloadsDialogs(context);
    const QVariantList arguments{episode.id, detail.card.title + QStringLiteral(" · ") + episodeInlineTitle(episode),
                                 fileTitleOf(detail, episode)};
    co_await downloads::askDownloadsDialogs(dialogs.get(), context, "showExternalPlayerSheet", arguments);
}

// Turns an outcome into data without touching a view, so the mapping can be checked by itself.
// Each outcome gives a toast, a route or neither, and a value outside the enum gives neither.
TvDownloadStep tvDownloadStep(TvDownloadOutcome outcome, const MovieDetail& detail, const Episode& episode) {
    switch (outcome) {
    case TvDownloadOutcome::queued:
        return {.toast = QStringLiteral("Đã thêm ") + episode.title + QStringLiteral(" vào hàng đợi tải")};
    case TvDownloadOutcome::watchOnline:
        return {.push = Routes::watchEpisode(detail.card.alias, episode.id)};
    case TvDownloadOutcome::cancelled:
        return {};
    case TvDownloadOutcome::needsSignIn:
        return {.push = QStringLiteral("/dang-nhap")};
    case TvDownloadOutcome::needsVip:
        return {.push = QStringLiteral("/mua-vip?from=movie")};
    case TvDownloadOutcome::unavailable:
        return {.toast = QStringLiteral("Tải offline đang tạm tắt hoặc tập này không tải được")};
    case TvDownloadOutcome::alreadyDownloaded:
        return {.toast = QStringLiteral("Tập này đã có trong mục Đã tải")};
    }
    return {};
}

QString plainBatchMessage(qsizetype count) {
    return QStringLiteral("Đang tải %1 tập về dạng .mkv, lần lượt từng tập").arg(count);
}

// The view is a local passed by reference to the flows below. Each is awaited here, which keeps
// the view alive until the flow is over.
QCoro::Task<> TitleDownloadHandler::onDownloadEpisodes(QQuickItem* context, MovieDetail detail, QList<Episode> episodes) {
    // Taken before the first wait, so that later steps see null instead of a dangling pointer if
    // the page's item is destroyed.
    const QPointer<QQuickItem> item(context);
    ProviderScope* scope = ProviderScope::ofQmlObject(context);
    if (episodes.isEmpty() || !scope) co_return;
    const layout::AppLayout layout = layout::kxLayoutOf(context);
    downloads::QmlDownloadsView view(context, router_, layout::layoutName(layout));

    // Every road needs an account with VIP: the external-player sheet and the plain downloads check nothing.
    const std::optional<downloads::DownloadsUser> user = scope->read(downloads::downloadsUserProvider);
    // Without a user the first argument is false and vip is never read. Only the allowed case
    // leaves the switch; login and VIP end the request, and the download does not resume by itself
    // afterwards.
    switch (downloadGate(user && user->vip, user.has_value())) {
    case PlayGate::login:
        // The current location goes along when there is a router, so that the sign-in route knows
        // where the user came from.
        view.push(auth::pathWithFrom(QStringLiteral("/dang-nhap"), router_ ? std::optional(router_->location()) : std::nullopt));
        co_return;
    case PlayGate::vip:
        co_await downloads::showVipInvite(view, *scope);
        co_return;
    case PlayGate::allowed:
        break;
    }

    // A single HLS-only episode on a phone takes the desktop's external-player sheet; two such
    // episodes go to the confirm sheet.
    const bool lonePlainOnPhone =
        layout == layout::AppLayout::phone && episodes.size() == 1 && isHlsOnlyEpisode(episodes.first());
    const Episode first = episodes.first();
    if (layout == layout::AppLayout::desktop || lonePlainOnPhone) {
        if (episodes.size() == 1) co_await showExternalPlayerSheet(item, detail, first);
        else co_await downloadPlainFiles(*scope, item, router_, view, detail, episodes);
    } else if (layout == layout::AppLayout::tv) {
        // The TV road handles one episode: of a longer list only the first is offered.
        co_await downloadOnTv(*scope, item, router_, view, detail, first);
    } else {
        co_await downloads::showConfirmDownload(view, *scope, detail, episodes);
    }
}

}  // namespace tavirelo::movie
