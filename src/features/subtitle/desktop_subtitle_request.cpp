/*
 * Points a playback request at files the styler generates before an engine opens it. A split pair
 * is merged first, because the merge is cached under the combined address and the calls made later
 * with that address then work from it. The plan then picks one transform, and the resulting paths
 * go to holdFiles last, replacing the set held for the previous request.
 */
#include "features/subtitle/desktop_subtitle_request.h"

#include "features/subtitle/subtitle_source_plan.h"

namespace tavirelo::subtitle {

using player::PlaybackRequest;

QCoro::Task<PlaybackRequest> prepareDesktopSubtitleRequest(PlaybackRequest request, player::SubtitleStyle style,
                                                           HlsSubtitleStyler& styler) {
    // Leaving before holdFiles keeps the current held set, so files this request may already refer
    // to are not released.
    if (request.subtitleInfoOnly || request.subtitleStyled)
        co_return request;
    if (!request.subtitleUrl || request.subtitleUrl->isEmpty()) {
        styler.holdFiles({});  // the request that plays now refers to no generated file
        co_return request;
    }
    const QString url = *request.subtitleUrl;
    bool merged = false;
    if (request.dialogSubtitleUrl && request.infoSubtitleUrl &&
        co_await styler.prepareSplit(url, *request.dialogSubtitleUrl, *request.infoSubtitleUrl, request.headers)) {
        const QString alwaysOn = co_await styler.infoOnlyPath(url, request.headers, style.timeOffsetSec);
        // The styler gives back the same address when it fails, so only a different value is a
        // generated file.
        if (alwaysOn != url)
            request.alwaysOnSubtitleUrl = alwaysOn;
        merged = true;
    }
    switch (subtitleSourcePlan(request.kind, style)) {
        case SubtitleSourcePlan::infoOnly: {
            const QString path = co_await styler.infoOnlyPath(url, request.headers, style.timeOffsetSec);
            if (path != url) {
                request.subtitleUrl = path;
                request.subtitleInfoOnly = true;
            }
            break;
        }
        case SubtitleSourcePlan::styled: {
            const QString path = co_await styler.styledPath(url, style, request.headers);
            if (path != url) {
                request.subtitleUrl = path;
                request.subtitleStyled = true;
            }
            break;
        }
        case SubtitleSourcePlan::external:
            // The merged script exists only in the styler: the engine gets it as a file.
            if (merged) {
                const QString path = co_await styler.rawPath(url, request.headers);
                if (path != url) {
                    request.subtitleUrl = path;
                    // Set although the text is not restyled: it makes a second pass over this
                    // request return at the top.
                    request.subtitleStyled = true;
                }
            }
            break;
    }
    QStringList held;
    for (const std::optional<QString>& path : {request.subtitleUrl, request.alwaysOnSubtitleUrl}) {
        if (path && *path != url)
            held.append(*path);
    }
    // One pass writes at most two files and clean-up spares the two newest, so the first outlives
    // the second's write until both are held here.
    styler.holdFiles(held);
    co_return request;
}

}  // namespace tavirelo::subtitle
