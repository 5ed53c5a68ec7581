#pragma once

// The player behind a chapter's narration: one address at a time, audio only. Events arrive on the UI thread;
// position, duration, playing and completed are sent only when they change, every error is sent.

#include "toolkit/async/errors.h"

#include <QCoro/QCoroTask>
#include <QtCore/QObject>

#include <chrono>
#include <functional>
#include <memory>

namespace tavirelo {

// The machine has no sound device the engine could open: the file was there, nothing can be heard.
class StoryAudioOutputFailure : public Exception {
public:
    using Exception::Exception;
};

class StoryAudioEngine : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Replaces what is loaded by the address, from `start`, playing at once when `play`; completes when the
    // file is loaded and fails when it cannot be (with StoryAudioOutputFailure when no sound device opens).
    virtual QCoro::Task<> open(QString url, bool play, std::chrono::microseconds start) = 0;
    virtual QCoro::Task<> play() = 0;
    virtual QCoro::Task<> pause() = 0;
    // An absolute place in the loaded file.
    virtual QCoro::Task<> seek(std::chrono::microseconds offset) = 0;
    // A speed factor above 0.
    virtual QCoro::Task<> setRate(double rate) = 0;
    // Stops and releases the player; nothing is sent afterwards.
    virtual QCoro::Task<> dispose() = 0;

signals:
    void positionChanged(qint64 micros);
    void durationChanged(qint64 micros);
    void playingChanged(bool playing);
    // The loaded file played to its end; false again after an open, a seek or a play.
    void completedChanged(bool completed);
    void errorOccurred(const QString& text);
    // A loaded file could not start because no sound device opens.
    void audioOutputFailed();
};

using StoryAudioEngineFactory = std::function<std::unique_ptr<StoryAudioEngine>()>;

// Would keep narration going while the app is in the background, told what plays. This platform has nothing
// of the kind: NoopStoryAudioKeepAlive.
class StoryAudioKeepAlive {
public:
    virtual ~StoryAudioKeepAlive() = default;
    virtual void nowPlaying(const QString& title, const QString& subtitle) = 0;
};

class NoopStoryAudioKeepAlive final : public StoryAudioKeepAlive {
public:
    void nowPlaying(const QString&, const QString&) override {}
};

}  // namespace tavirelo
