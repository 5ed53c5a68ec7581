#pragma once

// The narration engine over libmpv: an audio-only player, made anew for each file, one address at a time.
// Addresses are https (or http to this machine's loopback server) and every stream is checked against the
// media roots; files, UDP and the like are refused before libmpv sees them. Errors are libmpv's error lines
// of the file, decoder and player modules, ffmpeg's connection failures, and the reason of an open that
// failed; a file that cannot start for want of a sound device is told apart (audioOutputFailed).

#include "core/player/mpv_player.h"
#include "features/stories/audio/story_audio_engine.h"

#include <optional>

namespace tavirelo {

struct MpvStoryAudioOptions {
    QString audioOutput;   // libmpv's "ao"; empty for its default ("null" where no sound is wanted)
    QString tlsRootsFile;  // PEM roots media servers are checked against; empty: mediaTlsRootsFile()
};

class MpvStoryAudioEngine final : public StoryAudioEngine {
    Q_OBJECT
public:
    // Throws player::MpvFailure when libmpv cannot be opened or started.
    explicit MpvStoryAudioEngine(MpvStoryAudioOptions options = {}, QObject* parent = nullptr);
    ~MpvStoryAudioEngine() override;

    QCoro::Task<> open(QString url, bool play, std::chrono::microseconds start) override;
    QCoro::Task<> play() override;
    QCoro::Task<> pause() override;
    QCoro::Task<> seek(std::chrono::microseconds offset) override;
    QCoro::Task<> setRate(double rate) override;
    QCoro::Task<> dispose() override;

    // The libmpv player, for tests that read what it holds; none once disposed.
    player::MpvPlayer* player() const { return player_.get(); }

signals:
    // An open ended: loaded, or failed with libmpv's reason.
    void loadSettled(quint64 load, bool failed, const QString& reason);

private:
    std::unique_ptr<player::MpvPlayer> makePlayer();
    void retire(std::unique_ptr<player::MpvPlayer> player);
    void release();
    player::MpvPlayer& live() const;
    void settle(bool failed, const QString& reason);
    void onLogLine(const QString& prefix, const QString& level, const QString& text);
    void sendPosition(double seconds);
    void sendDuration(double seconds);
    void sendPlaying(bool playing);
    void sendCompleted(bool completed);

    QList<QPair<QString, QString>> creation_;
    std::unique_ptr<player::MpvPlayer> player_;
    quint64 lastLoad_ = 0;
    std::optional<quint64> pendingLoad_;
    std::optional<qint64> position_;
    std::optional<qint64> duration_;
    std::optional<bool> playing_;
    std::optional<bool> completed_;
};

}  // namespace tavirelo
