#pragma once

// The "resumed from" notice: shown once per title and episode on an engine, in whichever view of that
// engine sees the request first, so moving between the inline and the full-screen view does not repeat it.
//
//     if (const auto sec = claimResumeNotice(engine, engine.status().request)) showResumeNotice(*sec);

#include "core/player/desktop_player_engine.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>

namespace tavirelo::player {

// Per engine, the "<movieId>/<episodeId>" last claimed on it. An entry goes with its engine; the memory
// never keeps an engine alive.
class ResumeNoticeMemory : public QObject {
public:
    using QObject::QObject;

    // The resume second to announce, or none: without a request, for the key last claimed on this engine,
    // and for a request that starts at 0 (which still records its key).
    std::optional<int> claim(const QObject& engine, const std::optional<PlaybackRequest>& request);
    qsizetype size() const { return lastClaimed_.size(); }

private:
    QHash<const QObject*, QString> lastClaimed_;
};

// Claims on the run's one memory.
std::optional<int> claimResumeNotice(const DesktopPlayerEngine& engine, const std::optional<PlaybackRequest>& request);

}  // namespace tavirelo::player
