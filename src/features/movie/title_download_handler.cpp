#include "features/movie/title_download_handler.h"

#include "core/external/external_providers.h"
#include "core/layout/layout_providers.h"
#include "data/downloads/downloads_bootstrap.h"
#include "features/auth/auth_redirect.h"
#include "features/downloads/confirm_download_flow.h"
#include "features/downloads/downloads_dialogs.h"
#include "features/downloads/qml_downloads_view.h"
#include "features/downloads/tv/qml_tv_downloads_dialogs.h"
#include "features/downloads/tv/tv_confirm_download.h"
#include "features/movie/title_providers.h"
#include "toolkit/router/routes.h"

namespace tavirelo::movie {

namespace {

using downloads::tv::TvDownloadOutcome;

QString fileTitleOf(const MovieDetail& detail, const Episode& episode) {
    return detail.card.title + QStringLiteral(" - ") + episode.title;
}

// Saves the episodes as plain MKV files, each to its end before the next starts.
QCoro::Task<> downloadPlainFiles(ProviderScope& scope, downloads::DownloadsView& view, MovieDetail detail,
                                 QList<Episode> episodes) {
    external::PlainDownloadController* plain = scope.read(external::plainDownloadProvider);
    view.showToast(plainBatchMessage(episodes.size()));
    for (const Episode& episode : episodes) {
        const QString fileTitle = fileTitleOf(detail, episode);
        const QString episodeId = episode.id;
        co_await plain->start(fileTitle, episodeId);
    }
}

QCoro::Task<> downloadOnTv(ProviderScope& scope, QPointer<QQuickItem> context, router::Router* router,
                           downloads::DownloadsView& view, MovieDetail detail, Episode episode) {
    player::DisplayCaps caps = player::defaultDisplayCaps;
    try {
        caps = co_await scope.read(player::displayCapsSourceProvider)->read();
    } catch (...) {
    }
    if (!view.mounted()) co_return;
    const std::optional<std::pair<QString, EpisodeSource>> chosen = tvDownloadSourceOf(episode, caps);
    if (!chosen) {
        view.showToast(QStringLiteral("Tập này chưa có bản tải về được"));
        co_return;
    }
    downloads::tv::QmlTvDownloadsDialogs dialogs(context, router);
    const TvDownloadOutcome outcome =
        co_await downloads::tv::showTvConfirmDownload(dialogs, scope, episode, detail, chosen->second, chosen->first);
    if (!view.mounted()) co_return;
    switch (outcome) {
    case TvDownloadOutcome::queued:
        view.showToast(QStringLiteral("Đã thêm ") + episode.title + QStringLiteral(" vào hàng đợi tải"));
        break;
    case TvDownloadOutcome::watchOnline:
        view.push(Routes::watchEpisode(detail.card.alias, episode.id));
        break;
    case TvDownloadOutcome::cancelled:
        break;
    case TvDownloadOutcome::needsSignIn:
        view.push(QStringLiteral("/dang-nhap"));
        break;
    case TvDownloadOutcome::needsVip:
        view.push(QStringLiteral("/mua-vip?from=movie"));
        break;
    case TvDownloadOutcome::unavailable:
        view.showToast(QStringLiteral("Tải offline đang tạm tắt hoặc tập này không tải được"));
        break;
    case TvDownloadOutcome::alreadyDownloaded:
        view.showToast(QStringLiteral("Tập này đã có trong mục Đã tải"));
        break;
    }
}

}  // namespace

QCoro::Task<> showExternalPlayerSheet(QPointer<QQuickItem> context, MovieDetail detail, Episode episode) {
    const std::unique_ptr<QObject> dialogs = downloads::makeDownloadsDialogs(context);
    const QVariantList arguments{episode.id, detail.card.title + QStringLiteral(" · ") + episodeInlineTitle(episode),
                                 fileTitleOf(detail, episode)};
    co_await downloads::askDownloadsDialogs(dialogs.get(), context, "showExternalPlayerSheet", arguments);
}

QString plainBatchMessage(qsizetype count) {
    return QStringLiteral("Đang tải %1 tập về dạng .mkv, lần lượt từng tập").arg(count);
}

QCoro::Task<> TitleDownloadHandler::onDownloadEpisodes(QQuickItem* context, MovieDetail detail, QList<Episode> episodes) {
    const QPointer<QQuickItem> item(context);
    ProviderScope* scope = ProviderScope::ofQmlObject(context);
    if (episodes.isEmpty() || !scope) co_return;
    const layout::AppLayout layout = layout::kxLayoutOf(context);
    downloads::QmlDownloadsView view(context, router_, layout::layoutName(layout));

    // Every road needs an account with VIP: the external-player sheet and the plain downloads check nothing.
    const std::optional<downloads::DownloadsUser> user = scope->read(downloads::downloadsUserProvider);
    switch (downloadGate(user && user->vip, user.has_value())) {
    case PlayGate::login:
        view.push(auth::pathWithFrom(QStringLiteral("/dang-nhap"), router_ ? std::optional(router_->location()) : std::nullopt));
        co_return;
    case PlayGate::vip:
        co_await downloads::showVipInvite(view, *scope);
        co_return;
    case PlayGate::allowed:
        break;
    }

    const bool lonePlainOnPhone =
        layout == layout::AppLayout::phone && episodes.size() == 1 && isHlsOnlyEpisode(episodes.first());
    const Episode first = episodes.first();
    if (layout == layout::AppLayout::desktop || lonePlainOnPhone) {
        if (episodes.size() == 1) co_await showExternalPlayerSheet(item, detail, first);
        else co_await downloadPlainFiles(*scope, view, detail, episodes);
    } else if (layout == layout::AppLayout::tv) {
        co_await downloadOnTv(*scope, item, router_, view, detail, first);
    } else {
        co_await downloads::showConfirmDownload(view, *scope, detail, episodes);
    }
}

}  // namespace tavirelo::movie
