#pragma once

// Plays one episode at a time through libmpv: opens requests (headers, resume position, TLS checked against
// the roots the API client trusts), chooses the audio track and the subtitle, publishes the status and the
// PlayerEvents, and polls the statistics every 2 s. Once disposed, no operation reaches libmpv any more.

#include "core/netquality/network_byte_estimator.h"
#include "core/network/latch.h"
#include "core/player/desktop_player_engine.h"
#include "core/player/media_tls_roots.h"
#include "core/player/mpv_player.h"
#include "core/player/session_clock.h"
#include "core/player/video_output.h"
#include "toolkit/async/life_guard.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace tavirelo::player {

struct MpvEngineOptions {
    SessionClock clock = SessionClock::system();
    std::unique_ptr<DesktopVideoOutput> output;  // a TextureVideoOutput when none
    std::function<void(const QString& message)> onVideoOutputFailed;
    std::function<QCoro::Task<bool>()> audioPassthrough;  // read before every load
    QString audioOutput;  // libmpv's "ao"; empty for its default ("null" where no sound is wanted)
    QString tlsRootsFile;  // PEM roots media servers are checked against; empty: mediaTlsRootsFile()
    // Plays downloaded episodes: the video and subtitle addresses are existing files of this machine, and
    // nothing is read through a network protocol.
    bool localFiles = false;
};

// libmpv's own folder ("config-dir"), private to the app: it holds only "fonts", the app's own fonts (Be Vietnam
// Pro covers Vietnamese), where libass finds them for subtitles. Written once per run, when anything else found
// there is removed; empty when that failed.
QString mpvHomeFolder();

class MpvPlayerEngine final : public SwitchableDesktopPlayerEngine {
    Q_OBJECT
public:
    explicit MpvPlayerEngine(MpvEngineOptions options = {}, QObject* parent = nullptr);
    ~MpvPlayerEngine() override;

    QCoro::Task<> open(PlaybackRequest request) override;
    QCoro::Task<> replaceUrl(QString url, double positionSec) override;
    QCoro::Task<> pause() override;
    QCoro::Task<> stop(std::optional<QString> message = std::nullopt) override;
    QCoro::Task<> dispose() override;
    const DesktopPlayerStatus& status() const override { return status_; }
    QCoro::Task<> resume() override;
    QCoro::Task<> playOrPause() override;
    QCoro::Task<> seekTo(double positionSec) override;
    QCoro::Task<> seekBy(double deltaSec) override;
    QCoro::Task<> setRate(double rate) override;
    QCoro::Task<> setVolume(double volume) override;
    QCoro::Task<> setMuted(bool muted) override;
    QCoro::Task<> selectAudioTrack(QString id) override;
    QCoro::Task<> setSubtitlesEnabled(bool enabled) override;
    QCoro::Task<> reloadSubtitle(QString url, bool generated, bool infoOnly) override;
    QCoro::Task<> skipIntro() override;
    QQuickItem* buildVideo(QQuickItem* parent) override;
    QCoro::Task<> close() override;

    void adoptStatus(const DesktopPlayerStatus& previous) override;
    QCoro::Task<> configured() override;
    bool isDisposed() const { return life_.isDisposed(); }

private:
    void change(const std::function<void(DesktopPlayerStatus&)>& edit);
    void emitEvent(const PlayerEvent& event);
    void handleMapped(const PlayerEvent& event);
    void connectPlayer();
    QCoro::Task<> configure();
    // Runs a libmpv call; a failure is printed after the prefix and goes no further. Whether it went through.
    bool attempt(const QString& failurePrefix, const std::function<void()>& call);
    // Sets an option; a failure is printed and goes no further.
    void setOption(const QString& name, const QString& value);
    // Runs a command; a failure is printed and goes no further.
    void runCommand(const QStringList& arguments);
    QCoro::Task<> load(double startSec);
    [[noreturn]] void rejectArgs(const QString& message);
    void startTimers();
    void stopTimers();
    void pollStats();
    void onTracks(const QList<MpvTrack>& tracks);
    void onOpenFailed(const QString& reason);
    void addSubtitle(const QString& url, const QString& title, const QString& language);
    void subtitleLoaded(const std::optional<QString>& failure);
    void releaseSubtitleLines();
    // Passes the held log lines on once nothing holds them any more.
    void releaseHeldLines();
    void swapSubtitle(const QString& url);
    void onLogLine(const QString& prefix, const QString& level, const QString& text);
    std::optional<double> numberProperty(const QString& name) const;

    SessionClock clock_;
    QFuture<MediaTls> tls_;  // the roots libmpv and the redirect check trust, read off this thread
    bool localFiles_ = false;
    quint64 loadSerial_ = 0;                     // a load that awaited past a newer one goes no further
    std::unique_ptr<DesktopVideoOutput> output_;
    std::function<void(const QString&)> onVideoOutputFailed_;
    std::function<QCoro::Task<bool>()> audioPassthrough_;

    std::unique_ptr<PlaybackStatsTracker> statsTracker_ = std::make_unique<PlaybackStatsTracker>();
    netquality::NetworkByteEstimator byteEstimator_{std::chrono::seconds(10)};
    DesktopPlayerStatus status_;
    std::unique_ptr<MpvPlayer> player_;
    std::unique_ptr<MpvEventMapper> mapper_;
    network::Latch configured_;
    std::exception_ptr configureFailure_;
    Timer* tickTimer_ = nullptr;
    Timer* statsTimer_ = nullptr;

    // Coroutines that resume after the engine was deleted check it before they touch the engine.
    LifeGuard life_;
    bool outputFailureReported_ = false;
    bool audioChosen_ = false;
    bool subtitleApplied_ = false;
    std::optional<AudioTrackInfo> wantedAudio_;
    double lastPositionSent_ = -1;
    // Subtitles libmpv is still loading, whether one of them failed, and the (level, text) log lines held
    // back meanwhile, until libmpv has told everything after the last answer: a subtitle's failures are not
    // the film's.
    int subtitleLoads_ = 0;
    bool subtitleSettling_ = false;  // all answered; their lines are still coming
    bool subtitleLoadFailed_ = false;
    QList<QPair<QString, QString>> heldLines_;
    // The load's address is being checked for redirects: its failure (the address redirected, which libmpv
    // does not follow) and its lines wait for the check.
    bool checking_ = false;
    std::optional<QString> heldFailure_;
};

}  // namespace tavirelo::player
