/*
 * Hands out the resume second at most once in a row for the same title and episode on an engine;
 * all callers of claimResumeNotice share one static memory.
 */
#include "features/player/shared/resume_notice.h"

namespace tavirelo::player {

std::optional<int> ResumeNoticeMemory::claim(const QObject& engine, const std::optional<PlaybackRequest>& request) {
    if (!request) return std::nullopt;
    const QString key = request->movieId + QLatin1Char('/') + request->episodeId;
    const auto found = lastClaimed_.constFind(&engine);
    if (found != lastClaimed_.cend() && *found == key) return std::nullopt;
    // Connected only at an engine's first claim, so later episodes add no further handlers.
    if (found == lastClaimed_.cend()) {
        const QObject* gone = &engine;
        connect(&engine, &QObject::destroyed, this, [this, gone] { lastClaimed_.remove(gone); });
    }
    // Recorded before resumeSec is looked at, so a start at 0 also uses up the key.
    lastClaimed_.insert(&engine, key);
    if (request->resumeSec > 0) return request->resumeSec;
    return std::nullopt;
}

std::optional<int> claimResumeNotice(const DesktopPlayerEngine& engine, const std::optional<PlaybackRequest>& request) {
    static ResumeNoticeMemory memory;
    return memory.claim(engine, request);
}

}  // namespace tavirelo::player
