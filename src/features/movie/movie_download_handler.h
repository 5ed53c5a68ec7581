#pragma once

// The one way a download starts from a title, for the title page and for screens that offer to download the
// episode they show (the watch screen does when the viewer leaves to download it). The app installs
// TitleDownloadHandler.

#include "data/catalog/movie_detail.h"
#include "toolkit/scope/scope.h"

#include <QCoro/QCoroTask>

class QQuickItem;

namespace tavirelo {

class MovieDownloadHandler {
public:
    virtual ~MovieDownloadHandler() = default;
    // Runs the download flow of those episodes over the view `context` (gate, choices, prompts, queueing);
    // completes once the sheet, dialog or downloads it opened have finished.
    virtual QCoro::Task<> onDownloadEpisodes(QQuickItem* context, MovieDetail detail, QList<Episode> episodes) = 0;
    QCoro::Task<> onDownloadEpisode(QQuickItem* context, MovieDetail detail, Episode episode) {
        return onDownloadEpisodes(context, std::move(detail), QList<Episode>{std::move(episode)});
    }
};

inline const auto movieDownloadHandlerProvider =
    Provider<MovieDownloadHandler*>("movieDownloadHandlerProvider", mustOverride);

}  // namespace tavirelo
