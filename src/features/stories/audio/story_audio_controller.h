#pragma once

// The narration of one reader screen: turns a chapter's recordings into one timeline per voice, plays the
// parts one after another, seeks across part borders, switches voice at the same place in the chapter,
// keeps the speed, runs the sleep timer and reports the end of the chapter. It owns its engine, made when
// first needed. Late results of superseded opens are dropped by a generation counter; after dispose()
// nothing reaches the engine or the listeners.
//
//     StoryAudioController audio(factory, keepAlive);
//     audio.onChapterEnd = [this] { if (autoNext) openNext(); };
//     co_await audio.loadChapter(chapter.audio, listen, story.defaultVoice, storedVoice);

#include "core/player/session_clock.h"
#include "data/story/story_chapter.h"
#include "features/stories/audio/story_audio_engine.h"

#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tavirelo {

class Timer;

class StoryAudioController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the reader")
    // Milliseconds in the whole chapter.
    Q_PROPERTY(qint64 position READ position NOTIFY changed)
    Q_PROPERTY(qint64 total READ total NOTIFY changed)
    Q_PROPERTY(bool playing READ playing NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool ready READ ready NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorTextOrEmpty NOTIFY changed)
    Q_PROPERTY(double rate READ rate NOTIFY changed)
    Q_PROPERTY(int sleepMinutes READ sleepMinutesOrZero NOTIFY changed)
    Q_PROPERTY(bool hasAudio READ hasAudio NOTIFY changed)
    Q_PROPERTY(QString currentVoice READ currentVoice NOTIFY changed)
    // The current recording's name, else its voice key; "" without one.
    Q_PROPERTY(QString currentLabel READ currentLabel NOTIFY changed)
    // The recordings that can play, in order: [{ voice, label }].
    Q_PROPERTY(QVariantList voices READ voiceEntries NOTIFY changed)
    Q_PROPERTY(bool onLastPart READ onLastPart NOTIFY changed)

public:
    static inline const QString kPlayFailed = QStringLiteral("Không phát được audio. Kiểm tra mạng rồi thử lại.");
    static inline const QString kNoPlayer = QStringLiteral("Thiết bị này chưa hỗ trợ phát audio.");
    static inline const QString kNoSoundDevice =
        QStringLiteral("Máy chưa có loa hay tai nghe nào dùng được. Kiểm tra thiết bị âm thanh rồi thử lại.");

    StoryAudioController(StoryAudioEngineFactory engineFactory, StoryAudioKeepAlive& keepAlive,
                         player::SessionClock clock = player::SessionClock::system(), QObject* parent = nullptr);
    ~StoryAudioController() override;

    // Called when the last part has played to its end.
    std::function<void()> onChapterEnd;

    void setNowPlaying(const QString& title, const QString& subtitle);
    QCoro::Task<> loadChapter(QList<ChapterAudio> audios, bool autoplay, std::optional<QString> defaultVoice,
                              std::optional<QString> voice);
    QCoro::Task<> togglePlay();
    QCoro::Task<> seekTo(std::chrono::milliseconds target);
    QCoro::Task<> seekBy(std::chrono::milliseconds delta);
    QCoro::Task<> selectVoice(QString voice);
    QCoro::Task<> setRate(double rate);
    QCoro::Task<> retry();
    // Minutes above 0 start (or restart) the timer; none cancels it.
    void setSleepTimer(std::optional<int> minutes);
    void dispose();

    // What the audio bar calls; each runs on by itself.
    Q_INVOKABLE void playOrPause();
    Q_INVOKABLE void seekToMs(double ms);
    Q_INVOKABLE void seekByMs(double ms);
    Q_INVOKABLE void retryPart();
    // 0 cancels.
    Q_INVOKABLE void startSleepTimer(int minutes);
    // Time left to the sleep end, 0 without a timer.
    Q_INVOKABLE qint64 sleepLeftMs() const;

    qint64 position() const;
    qint64 total() const;
    bool onLastPart() const;
    bool playing() const { return playing_; }
    bool loading() const { return loading_; }
    bool ready() const { return ready_; }
    const std::optional<QString>& errorText() const { return error_; }
    double rate() const { return rate_; }
    const std::optional<QDateTime>& sleepEnd() const { return sleepEnd_; }
    const std::optional<int>& sleepMinutes() const { return sleepMinutes_; }
    const QList<ChapterAudio>& chapterAudios() const { return audios_; }
    const std::optional<ChapterAudio>& currentAudio() const { return current_; }
    qsizetype partIndex() const { return partIndex_; }
    qint64 partPosition() const { return partPosition_; }
    bool isDisposed() const { return disposed_; }

signals:
    void changed();

private:
    StoryAudioEngine* ensureEngine();
    QCoro::Task<> openPart(qsizetype index, qint64 startMs);
    QCoro::Task<> guard(std::function<QCoro::Task<>(StoryAudioEngine&)> action);
    QCoro::Task<> pauseQuietly();
    void notify();
    void fail(const QString& text);
    void onPosition(qint64 micros);
    void onDuration(qint64 micros);
    void onPlaying(bool playing);
    void onCompleted(bool completed);
    void onError(const QString& text);
    void onAudioOutputFailed();
    void cancelSleepTimer();
    double secondsBeforePart() const;
    bool hasAudio() const { return current_.has_value(); }
    QString errorTextOrEmpty() const { return error_.value_or(QString()); }
    int sleepMinutesOrZero() const { return sleepMinutes_.value_or(0); }
    QString currentVoice() const { return current_ ? current_->voice : QString(); }
    QString currentLabel() const;
    QVariantList voiceEntries() const;

    StoryAudioEngineFactory engineFactory_;
    StoryAudioKeepAlive* keepAlive_;
    player::SessionClock clock_;
    QString title_;
    QString subtitle_;
    std::unique_ptr<StoryAudioEngine> engine_;
    QList<QMetaObject::Connection> subscriptions_;
    bool disposed_ = false;
    QList<ChapterAudio> audios_;
    std::optional<ChapterAudio> current_;
    qsizetype partIndex_ = 0;
    qint64 partPosition_ = 0;  // ms
    qint64 partDuration_ = 0;  // ms, as the engine reported it
    bool playing_ = false;
    bool loading_ = false;
    bool ready_ = false;
    std::optional<QString> error_;
    double rate_ = 1.0;
    QPointer<Timer> sleepTimer_;
    std::optional<QDateTime> sleepEnd_;
    std::optional<int> sleepMinutes_;
    quint64 generation_ = 0;
};

}  // namespace tavirelo
