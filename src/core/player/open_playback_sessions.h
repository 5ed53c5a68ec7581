#pragma once

// The run's playback sessions, so that the end of the program can close the ones still playing: their last
// progress, stop heartbeat and statistics reach the service before the event loop ends.
//
//     setup.openSessions = scope.read(openPlaybackSessionsProvider);   // the session lists itself
//     co_await scope.read(openPlaybackSessionsProvider)->closeAll();    // an orderly end of the program

#include "toolkit/scope/provider.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QPointer>

namespace tavirelo::player {

class PlaybackSession;

class OpenPlaybackSessions {
public:
    // Listed until it is destroyed.
    void add(PlaybackSession* session);
    // Closes every listed session side by side and waits until each has ended; a session already ending is
    // waited for.
    QCoro::Task<> closeAll();

private:
    QList<QPointer<PlaybackSession>> sessions_;
};

inline const auto openPlaybackSessionsProvider = Provider<OpenPlaybackSessions*>(
    "openPlaybackSessionsProvider", [](Ref&) { return std::make_unique<OpenPlaybackSessions>(); });

}  // namespace tavirelo::player
