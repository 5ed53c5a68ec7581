#include "core/player/open_playback_sessions.h"

#include "core/player/playback_session.h"

namespace tavirelo::player {

void OpenPlaybackSessions::add(PlaybackSession* session) {
    sessions_.removeAll(nullptr);
    sessions_.append(session);
}

QCoro::Task<> OpenPlaybackSessions::closeAll() {
    sessions_.removeAll(nullptr);
    // Started together, so that one slow answer does not hold up the others' requests.
    std::vector<QCoro::Task<>> closing;
    for (const QPointer<PlaybackSession>& session : std::as_const(sessions_))
        closing.push_back(session->close());
    for (QCoro::Task<>& task : closing)
        co_await std::move(task);
}

}  // namespace tavirelo::player
