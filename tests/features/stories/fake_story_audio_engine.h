// A narration engine for tests: records every call, completes opens at once or when the test lets them go,
// and sends the events the test asks for.
#pragma once

#include "features/stories/audio/story_audio_engine.h"
#include "toolkit/async/errors.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QStringList>

#include <memory>

namespace tavirelo::test {

class FakeStoryAudioEngine final : public StoryAudioEngine {
    Q_OBJECT
public:
    // "open <url> <play> <start ms>", "play", "pause", "seek <ms>", "rate <r>", "dispose"; kept past the engine.
    std::shared_ptr<QStringList> calls = std::make_shared<QStringList>();
    bool holdOpens = false;     // opens wait for release()
    bool failOpens = false;
    bool noSoundDevice = false;  // opens fail as on a machine without a sound device
    bool failPauses = false;

    QCoro::Task<> open(QString url, bool play, std::chrono::microseconds start) override {
        calls->append(QStringLiteral("open %1 %2 %3").arg(url).arg(play).arg(start.count() / 1000));
        const bool fail = failOpens;
        const bool silent = noSoundDevice;
        if (holdOpens)
            co_await qCoro(this, &FakeStoryAudioEngine::released);
        if (silent)
            throw StoryAudioOutputFailure(QStringLiteral("audio output initialization failed"));
        if (fail)
            throw Exception(QStringLiteral("không mở được"));
    }
    QCoro::Task<> play() override {
        calls->append(QStringLiteral("play"));
        co_return;
    }
    QCoro::Task<> pause() override {
        calls->append(QStringLiteral("pause"));
        if (failPauses)
            throw Exception(QStringLiteral("không dừng được"));
        co_return;
    }
    QCoro::Task<> seek(std::chrono::microseconds offset) override {
        calls->append(QStringLiteral("seek %1").arg(offset.count() / 1000));
        co_return;
    }
    QCoro::Task<> setRate(double rate) override {
        calls->append(QStringLiteral("rate %1").arg(rate));
        co_return;
    }
    QCoro::Task<> dispose() override {
        calls->append(QStringLiteral("dispose"));
        emit released();  // opens in flight end
        co_return;
    }

    void release() { emit released(); }
    void sendPosition(qint64 ms) { emit positionChanged(ms * 1000); }
    void sendDuration(qint64 ms) { emit durationChanged(ms * 1000); }
    void sendPlaying(bool playing) { emit playingChanged(playing); }
    void sendCompleted(bool completed) { emit completedChanged(completed); }
    void sendError(const QString& text) { emit errorOccurred(text); }
    void sendAudioOutputFailed() { emit audioOutputFailed(); }

signals:
    void released();
};

}  // namespace tavirelo::test
