#pragma once

// The title page's download flow for one episode, for screens that offer to download the episode they show
// (the watch screen does when the viewer leaves to download it). The title page installs its handler.

#include "data/catalog/movie_detail.h"
#include "toolkit/scope/scope.h"

#include <QCoro/QCoroTask>

class QQuickItem;

namespace tavirelo {

class MovieDownloadHandler {
public:
    virtual ~MovieDownloadHandler() = default;
    // Runs the download flow of that episode over the view `context` (choices, prompts, queueing).
    virtual QCoro::Task<> onDownloadEpisode(QQuickItem* context, MovieDetail detail, Episode episode) = 0;
};

inline const auto movieDownloadHandlerProvider =
    Provider<MovieDownloadHandler*>("movieDownloadHandlerProvider", mustOverride);

}  // namespace tavirelo
