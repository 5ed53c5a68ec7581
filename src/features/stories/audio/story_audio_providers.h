#pragma once

// What a reader reads once when it makes its narration controller: the engine factory and the keep-alive.

#include "features/stories/audio/mpv_story_audio_engine.h"
#include "toolkit/scope/provider.h"

namespace tavirelo {

inline const auto storyAudioEngineFactoryProvider = Provider<StoryAudioEngineFactory>(
    QStringLiteral("storyAudioEngineFactoryProvider"), [](Ref&) -> StoryAudioEngineFactory {
        return [] { return std::make_unique<MpvStoryAudioEngine>(); };
    });

inline const auto storyAudioKeepAliveProvider = Provider<StoryAudioKeepAlive*>(
    QStringLiteral("storyAudioKeepAliveProvider"), [](Ref&) -> StoryAudioKeepAlive* {
        static NoopStoryAudioKeepAlive keepAlive;
        return &keepAlive;
    });

}  // namespace tavirelo
