#pragma once

#include "data/library/progress.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QString>

namespace tavirelo {

namespace network {
class ApiClient;
}

// Playback positions per episode on the service. Holds only the client, which outlives it; every failure
// is the call's ApiException.
class ProgressRepository {
public:
    // Position and duration are sent within 0..86400 seconds.
    static constexpr qint64 kLongestSec = 86400;

    struct Update {
        QString episodeId;
        qint64 positionSec = 0;
        qint64 durationSec = 0;
    };

    explicit ProgressRepository(network::ApiClient& api) : api_(&api) {}

    // Gives whether the service now counts the episode as completed.
    QCoro::Task<bool> put(Update update);
    // The positions of a title's episodes, without entries that name no episode.
    QCoro::Task<QList<ProgressItem>> forMovie(QString movieId);

private:
    network::ApiClient* api_;
};

}  // namespace tavirelo
