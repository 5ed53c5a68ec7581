/*
 * Lays the parts of one recording end to end as a single timeline in milliseconds and drives one
 * engine through them. Chapter loads, voice changes, seeks into another part, retries and the end
 * of a part all lead to openPart(), where a generation number decides whether a finished open
 * still counts. The loading and ready flags decide which engine signals are believed, and
 * togglePlay() chooses between pausing, resuming and reopening. Coroutines that write members
 * after a co_await first check a QPointer and disposed_, since the controller may have gone
 * meanwhile. Listeners learn of changes through the one changed signal.
 */
#include "features/stories/audio/story_audio_controller.h"

#include "features/stories/story_logic.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/timer_factory.h"

#include <cmath>

namespace tavirelo {

using namespace Qt::StringLiterals;
using std::chrono::microseconds;
using std::chrono::milliseconds;

namespace {

qint64 toMs(double seconds) {
    return std::llround(seconds * 1000);
}

// For detached engine calls whose failure should not show as a playback error: the first speed
// setting and the shutdown.
void ignoreFailure(std::exception_ptr) {}

}  // namespace

StoryAudioController::StoryAudioController(StoryAudioEngineFactory engineFactory, StoryAudioKeepAlive& keepAlive,
                                           player::SessionClock clock, QObject* parent)
    : QObject(parent), engineFactory_(std::move(engineFactory)), keepAlive_(&keepAlive), clock_(clock) {}

StoryAudioController::~StoryAudioController() {
    dispose();
}

void StoryAudioController::setNowPlaying(const QString& title, const QString& subtitle) {
    title_ = title;
    subtitle_ = subtitle;
    keepAlive_->nowPlaying(title, subtitle);
}

// Adds up the parts before the current one: with parts of 60, 45 and 30 seconds and partIndex_ 2
// the result is 105.
double StoryAudioController::secondsBeforePart() const {
    double seconds = 0;
    if (current_)
        for (qsizetype i = 0; i < partIndex_ && i < current_->parts.size(); ++i)
            seconds += current_->parts[i].duration;
    return seconds;
}

// With 105 seconds before the part and 2500 ms played in it, the chapter position is 107500.
qint64 StoryAudioController::position() const {
    return toMs(secondsBeforePart()) + partPosition_;
}

// The larger of the recording's own total and the end of the current part: 105 seconds before it
// and a reported 31000 ms give at least 136000.
qint64 StoryAudioController::total() const {
    if (!current_)
        return 0;
    // Without the server's lengths the total grows part by part, as the engine reports each one.
    return std::max(toMs(current_->totalSeconds()), toMs(secondsBeforePart() + partDuration_ / 1000.0));
}

bool StoryAudioController::onLastPart() const {
    // The size is signed, so an empty part list gives -1 here, and index 0 counts as the last
    // part.
    return current_ && partIndex_ >= current_->parts.size() - 1;
}

QString StoryAudioController::currentLabel() const {
    if (!current_)
        return {};
    return current_->name.isEmpty() ? current_->voice : current_->name;
}

QVariantList StoryAudioController::voiceEntries() const {
    QVariantList entries;
    for (const ChapterAudio& audio : audios_)
        if (!audio.parts.isEmpty())
            entries.append(QVariantMap{{u"voice"_s, audio.voice},
                                       {u"label"_s, audio.name.isEmpty() ? audio.voice : audio.name}});
    return entries;
}

void StoryAudioController::notify() {
    if (!disposed_)
        emit changed();
}

// ready_ is left alone: the error by itself makes togglePlay() reopen the part at its last place
// instead of resuming it.
void StoryAudioController::fail(const QString& text) {
    playing_ = false;
    error_ = text;
    notify();
}

// Makes the engine on first need. A factory that throws or returns null shows kNoPlayer, and as
// engine_ stays empty the next call tries again. After dispose() the result is null.
StoryAudioEngine* StoryAudioController::ensureEngine() {
    if (engine_ || disposed_)
        return engine_.get();
    try {
        std::unique_ptr<StoryAudioEngine> engine = engineFactory_();
        if (!engine)
            throw std::runtime_error("no engine");
        StoryAudioEngine* raw = engine.get();
        subscriptions_ = {
            connect(raw, &StoryAudioEngine::positionChanged, this, &StoryAudioController::onPosition),
            connect(raw, &StoryAudioEngine::durationChanged, this, &StoryAudioController::onDuration),
            connect(raw, &StoryAudioEngine::playingChanged, this, &StoryAudioController::onPlaying),
            connect(raw, &StoryAudioEngine::completedChanged, this, &StoryAudioController::onCompleted),
            connect(raw, &StoryAudioEngine::errorOccurred, this, &StoryAudioController::onError),
            connect(raw, &StoryAudioEngine::audioOutputFailed, this, &StoryAudioController::onAudioOutputFailed)};
        engine_ = std::move(engine);
        // The speed may have been chosen before there was an engine, when setRate() could only
        // store it.
        runDetached(raw->setRate(rate_), ignoreFailure);
    } catch (...) {
        fail(kNoPlayer);
        return nullptr;
    }
    return engine_.get();
}

QCoro::Task<> StoryAudioController::openPart(qsizetype index, qint64 startMs) {
    if (!current_ || index < 0 || index >= current_->parts.size())
        co_return;
    StoryAudioEngine* engine = ensureEngine();
    if (!engine)
        co_return;
    // From here on every older open is out of date: if part 1 is loading as generation 4 and part
    // 2 opens as 5, the first resumes, finds 5 and leaves the state alone.
    const quint64 generation = ++generation_;
    partIndex_ = index;
    partPosition_ = startMs;
    partDuration_ = 0;
    // While loading_ is set, positions and ends reported by the engine are ignored, so
    // partPosition_ keeps the wanted start and a retry after a failure begins there.
    loading_ = true;
    ready_ = false;
    error_.reset();
    notify();
    const QString url = current_->parts[index].url;
    const QPointer<StoryAudioController> self(this);
    // The handlers only note the failure; whether it still concerns anyone is known after the
    // generation check.
    std::optional<QString> failure;
    try {
        co_await engine->open(url, true, milliseconds(startMs));
    } catch (const StoryAudioOutputFailure&) {
        failure = kNoSoundDevice;
    } catch (...) {
        failure = kPlayFailed;
    }
    if (!self || disposed_ || generation != generation_)
        co_return;  // superseded: a later open, chapter or voice owns the state
    loading_ = false;
    if (failure) {
        fail(*failure);
        co_return;
    }
    ready_ = true;
    playing_ = true;
    notify();
}

// Runs one engine call and shows its failure as kPlayFailed. The action is taken by value, so the
// lambda lives in the coroutine's frame until the call has ended.
QCoro::Task<> StoryAudioController::guard(std::function<QCoro::Task<>(StoryAudioEngine&)> action) {
    StoryAudioEngine* engine = ensureEngine();
    if (!engine)
        co_return;
    const QPointer<StoryAudioController> self(this);
    try {
        co_await action(*engine);
    } catch (...) {
        if (self && !disposed_)
            fail(kPlayFailed);
    }
}

QCoro::Task<> StoryAudioController::pauseQuietly() {
    // guard() would make an engine just to pause it; here no engine means nothing to do.
    if (!engine_)
        co_return;
    try {
        co_await engine_->pause();
    } catch (...) {
        // The next open replaces what was loaded anyway.
    }
}

QCoro::Task<> StoryAudioController::loadChapter(QList<ChapterAudio> audios, bool autoplay,
                                                std::optional<QString> defaultVoice, std::optional<QString> voice) {
    if (disposed_)
        co_return;
    // Raised before the pause, so an open in flight is dropped when it returns, even if no new
    // open follows because autoplay is off.
    ++generation_;
    const QPointer<StoryAudioController> self(this);
    if (playing_ || ready_ || loading_)
        co_await pauseQuietly();
    if (!self || disposed_)
        co_return;
    audios_ = std::move(audios);
    current_ = pickAudio(audios_, voice, defaultVoice);
    partIndex_ = 0;
    partPosition_ = 0;
    partDuration_ = 0;
    playing_ = loading_ = ready_ = false;
    error_.reset();
    notify();
    if (autoplay && current_)
        co_await openPart(0, 0);
}

// Pauses what plays and resumes a loaded part without error. Anything else reopens at
// partPosition_: a part not loaded yet, one that failed, or a place chosen by a seek while
// stopped. The pause and resume branches do not set playing_ themselves; it follows the engine's
// report in onPlaying().
QCoro::Task<> StoryAudioController::togglePlay() {
    if (disposed_ || !current_ || loading_)
        co_return;
    if (playing_)
        co_await guard([](StoryAudioEngine& engine) { return engine.pause(); });
    else if (ready_ && !error_)
        co_await guard([](StoryAudioEngine& engine) { return engine.play(); });
    else
        co_await openPart(partIndex_, partPosition_);
}

QCoro::Task<> StoryAudioController::seekTo(milliseconds target) {
    if (disposed_ || !current_)
        co_return;
    // In a chapter of 136000 ms a target of -500 becomes 0 and one of 140000 becomes 136000. A
    // total of 0 means the length is unknown and sets no upper limit.
    qint64 ms = std::max<qint64>(target.count(), 0);
    if (const qint64 end = total(); end > 0)
        ms = std::min(ms, end);
    const PartPlace place = locateInParts(current_->parts, ms / 1000.0);
    const qint64 offset = toMs(place.seconds);
    // The loaded part can be sought within directly. The position is stored first, so listeners
    // see the new place without waiting for the engine.
    if (place.index == partIndex_ && ready_) {
        partPosition_ = offset;
        notify();
        co_await guard([offset](StoryAudioEngine& engine) { return engine.seek(milliseconds(offset)); });
        co_return;
    }
    // The loaded part is no longer the one to resume; an open in flight loads what is no longer wanted.
    partIndex_ = place.index;
    partPosition_ = offset;
    ready_ = false;
    notify();
    // When stopped, only the place is kept, and the next togglePlay() opens it.
    if (playing_ || loading_)
        co_await openPart(place.index, offset);
}

QCoro::Task<> StoryAudioController::seekBy(milliseconds delta) {
    // The sum may fall below 0 or past the end; seekTo() brings it back into range.
    return seekTo(milliseconds(position()) + delta);
}

QCoro::Task<> StoryAudioController::selectVoice(QString voice) {
    if (disposed_)
        co_return;
    const std::optional<ChapterAudio> next = pickAudio(audios_, voice, std::nullopt);
    if (!next || (current_ && next->voice == current_->voice))
        co_return;
    // The place in the chapter follows time, not the part number.
    const qint64 at = position();
    // Read before the pause below, while which the engine's own report can already clear playing_.
    const bool wasPlaying = playing_;
    ++generation_;
    const QPointer<StoryAudioController> self(this);
    if (ready_ || loading_)
        co_await pauseQuietly();
    if (!self || disposed_)
        co_return;
    current_ = next;
    ready_ = false;
    playing_ = false;
    loading_ = false;  // an open in flight was for the other voice
    error_.reset();
    const PartPlace place = locateInParts(current_->parts, at / 1000.0);
    partIndex_ = place.index;
    partPosition_ = toMs(place.seconds);
    partDuration_ = 0;
    notify();
    if (wasPlaying)
        co_await openPart(partIndex_, partPosition_);
}

QCoro::Task<> StoryAudioController::setRate(double rate) {
    if (disposed_)
        co_return;
    rate_ = rate;
    notify();
    if (engine_)
        co_await guard([rate](StoryAudioEngine& engine) { return engine.setRate(rate); });
}

QCoro::Task<> StoryAudioController::retry() {
    return openPart(partIndex_, partPosition_);
}

// Does not notify: setSleepTimer() does so once its new state is complete, and dispose() must stay
// silent.
void StoryAudioController::cancelSleepTimer() {
    if (sleepTimer_) {
        sleepTimer_->stop();
        sleepTimer_->dispose();
    }
    sleepTimer_ = nullptr;
    sleepEnd_.reset();
    sleepMinutes_.reset();
}

void StoryAudioController::setSleepTimer(std::optional<int> minutes) {
    if (disposed_)
        return;
    cancelSleepTimer();
    if (minutes && *minutes > 0) {
        // 15 minutes become 900000 ms, used both for the timer and for the end time shown to the
        // user.
        const milliseconds length = std::chrono::minutes(*minutes);
        sleepMinutes_ = minutes;
        sleepEnd_ = clock_.now().addMSecs(length.count()).toLocalTime();
        sleepTimer_ = clock_.timers().singleShot(length, this, [this] {
            // Cleared by hand, because cancelSleepTimer() would stop and dispose the timer whose
            // callback is running.
            sleepTimer_ = nullptr;
            sleepEnd_.reset();
            sleepMinutes_.reset();
            if (engine_ && playing_)
                runDetached(guard([](StoryAudioEngine& engine) { return engine.pause(); }));
            notify();
        });
    }
    notify();
}

void StoryAudioController::dispose() {
    if (disposed_)
        return;
    // Set before everything else, so that notify() is silent and any coroutine resuming from now
    // on turns back.
    disposed_ = true;
    cancelSleepTimer();
    // Disconnected before the engine is shut down, so its last reports no longer arrive here.
    for (const QMetaObject::Connection& subscription : std::as_const(subscriptions_))
        disconnect(subscription);
    subscriptions_.clear();
    if (std::unique_ptr<StoryAudioEngine> engine = std::move(engine_)) {
        // The engine goes on a later turn: an open it let go resumes through a queued signal, which must still
        // find the engine there, or that open's coroutine would never end.
        runDetached([](std::unique_ptr<StoryAudioEngine> engine) -> QCoro::Task<> {
            // The task owns the engine through its parameter and uses nothing of the controller,
            // which may be destroyed during this wait.
            co_await engine->dispose();
            engine.release()->deleteLater();
        }(std::move(engine)), ignoreFailure);
    }
}

void StoryAudioController::onPosition(qint64 micros) {
    if (!ready_ || loading_)
        return;
    // The engine counts microseconds, the timeline milliseconds: 1234567 becomes 1235.
    partPosition_ = std::llround(micros / 1000.0);
    notify();
}

void StoryAudioController::onDuration(qint64 micros) {
    // Unlike positions, a duration is accepted during loading: it can arrive before open()
    // returns, and dropping it would leave partDuration_ at the 0 set by openPart().
    if (!ready_ && !loading_)
        return;
    partDuration_ = std::llround(micros / 1000.0);
    notify();
}

void StoryAudioController::onPlaying(bool playing) {
    // Until a part is ready, openPart() decides playing_, so reports from the engine are left out.
    if (!ready_ || playing == playing_)
        return;
    playing_ = playing;
    notify();
}

void StoryAudioController::onError(const QString&) {
    // Errors during a load are left to the outcome of open(), which throws if the load failed.
    if (!loading_)
        fail(kPlayFailed);
}

void StoryAudioController::onAudioOutputFailed() {
    // As in onError(), a load in progress reports a missing device through its own exception.
    if (!loading_)
        fail(kNoSoundDevice);
}

void StoryAudioController::onCompleted(bool completed) {
    if (!completed || !ready_ || loading_ || !current_)
        return;
    if (partIndex_ + 1 < current_->parts.size()) {
        // The task runs at once up to its first wait, so loading_ is already set on return and a
        // repeated end report is ignored.
        runDetached(openPart(partIndex_ + 1, 0));
        return;
    }
    playing_ = false;
    partPosition_ = 0;
    // The finished part no longer counts as loaded, so pressing play reopens the last part from
    // its start.
    ready_ = false;
    notify();
    // Called last, because the callback may load the next chapter, whose state must not be
    // overwritten here.
    if (onChapterEnd)
        onChapterEnd();
}

void StoryAudioController::playOrPause() {
    runDetached(togglePlay());
}

void StoryAudioController::seekToMs(double ms) {
    runDetached(seekTo(milliseconds(std::llround(ms))));
}

void StoryAudioController::seekByMs(double ms) {
    runDetached(seekBy(milliseconds(std::llround(ms))));
}

void StoryAudioController::retryPart() {
    runDetached(retry());
}

void StoryAudioController::startSleepTimer(int minutes) {
    setSleepTimer(minutes > 0 ? std::optional(minutes) : std::nullopt);
}

qint64 StoryAudioController::sleepLeftMs() const {
    // Never negative, even if the end has passed and the timer has yet to fire.
    return sleepEnd_ ? std::max<qint64>(clock_.now().msecsTo(*sleepEnd_), 0) : 0;
}

}  // namespace tavirelo
