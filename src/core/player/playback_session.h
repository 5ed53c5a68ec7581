#pragma once

// One watch of one episode. The session asks the service for a play grant, lets the caller confirm it,
// opens it in an engine, follows the engine's events, switches sources, takes the stream over from another
// device, and ends with the last progress, the stop heartbeat and the statistics. While it plays it keeps
// the stream alive: heartbeats with the watched seconds, progress every 15 s, refreshed links, and an end
// when another device takes the stream over. With a mirror switcher it starts on the probed or remembered
// mirror and moves to another one when its mirror stalls, keeps the viewer waiting or is full, or when the
// viewer asks.
//
//     PlaybackSession session(setup);
//     const PlayStartResult started = co_await session.start(confirm);
//     ...
//     co_await session.close(positionSec);   // or dispose(); the watch screen owns its session

#include "core/layout/app_layout.h"
#include "core/network/api_client.h"
#include "core/network/latch.h"
#include "core/player/display_caps.h"
#include "core/player/mirror_switcher.h"
#include "core/player/open_playback_sessions.h"
#include "core/player/play_grant.h"
#include "core/player/session_clock.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/life_guard.h"

#include <QtCore/QPointer>

#include <functional>
#include <memory>

namespace tavirelo::player {

// The quality menu of a grant.
struct VariantMenu {
    QList<PlayerVariantOption> options;
    std::optional<QString> selectedId;
};

// What a session is built with, fixed for its life. An action left empty does nothing (the request is
// opened unprepared, the menu is empty, the network counts as "other").
struct PlaybackSessionSetup {
    network::ApiClient* api = nullptr;
    DisplayCaps caps;  // sent with every /play request
    SessionClock clock = SessionClock::system();
    layout::DeviceKind deviceKind = layout::DeviceKind::desktop;
    PlayerEngine* engine = nullptr;  // owned by the caller
    QMap<QString, QString> headers;  // carried by every media request
    PlaybackTarget target;
    bool reopenOnSourceSwitch = false;  // for engines that cannot swap an address in place
    std::function<QString()> networkName;  // the current network kind's key, for the statistics
    std::function<VariantMenu(const PlayGrant&)> variantMenu;
    // The caller's last adjustment of every request before it is opened.
    std::function<QCoro::Task<PlaybackRequest>(PlaybackRequest)> prepareRequest;
    std::function<void()> onDecodeError;  // a decoder failure that is not an expired link
    std::function<void(const QString& episodeId)> onEpisodeRequested;
    std::function<void(bool automatic)> onNextEpisodeRequested;
    std::function<void(const QString& sourceId)> onVariantRequested;
    // Mirrors: none without a switcher (shared by the run's sessions, owned by the caller). The start probe
    // gets at most 5 s; the preferred mirror is the one remembered for this network.
    MirrorSwitcher* mirrorSwitcher = nullptr;
    std::function<QCoro::Task<std::optional<PlayMirror>>(PlayGrant)> pickStartMirror;
    std::function<QCoro::Task<std::optional<QString>>()> preferMirror;
    std::function<void(const PlayMirror& mirror, MirrorSwitchReason reason)> onMirrorSwitched;
    // Where the session lists itself for the end of the program (owned by the caller); none: not listed.
    OpenPlaybackSessions* openSessions = nullptr;
};

// Misuse of a session: "Phiên xem đã bắt đầu", "Chưa phát".
class PlaybackStateError : public Exception {
public:
    using Exception::Exception;
};

class PlaybackSession : public QObject {
    Q_OBJECT
public:
    // Gets the grant before it is opened; gives the grant to open (another resume position, say) or none to
    // decline it.
    using BeforeOpen = std::function<QCoro::Task<std::optional<PlayGrant>>(PlayGrant)>;

    static inline const QString kTakenOverMessage = QStringLiteral("Tài khoản đang xem trên thiết bị khác");
    static inline const QString kLinkFailedMessage = QStringLiteral("Không tải được phim. Kiểm tra mạng rồi thử lại.");
    static inline const QString kStartedMessage = QStringLiteral("Phiên xem đã bắt đầu");
    static inline const QString kNotPlayingMessage = QStringLiteral("Chưa phát");

    explicit PlaybackSession(PlaybackSessionSetup setup, QObject* parent = nullptr);
    ~PlaybackSession() override;

    // Asks for a grant and opens it. Refusals of the service are results and leave the session new, so it
    // may take the stream over or be closed. Only once: a second call fails with "Phiên xem đã bắt đầu".
    QCoro::Task<PlayStartResult> start(BeforeOpen beforeOpen = {}, std::optional<SourceKind> preferKind = std::nullopt,
                                       std::optional<QString> sourceId = std::nullopt);
    // Takes the stream over from the device of a TOO_MANY_STREAMS result, then starts with the arguments of
    // the last start.
    QCoro::Task<PlayStartResult> takeOverAndPlay(OtherDevice otherDevice);
    // Plays another source of the episode from the current position; a refusal keeps the old source.
    QCoro::Task<PlayStartResult> switchSource(QString sourceId);
    // Opens the current grant again at the current position.
    QCoro::Task<> reopen();
    // Ends the session as closed; the position, when given, is the last one to save.
    QCoro::Task<> close(std::optional<double> positionSec = std::nullopt);
    // Closes the session unless it has ended, and stops following the engine.
    QCoro::Task<> dispose();

    // Asks for a fresh address of the current source and swaps it in; true when it plays. Calls while a
    // refresh runs share it.
    QCoro::Task<bool> refreshLink();
    // A take-over push of the realtime channel; true when it ended this session.
    QCoro::Task<bool> onPlayTakenOver(std::optional<QString> stoppedDeviceRowId, std::optional<QString> byDeviceRowId,
                                      std::optional<QString> currentDeviceRowId);

    // Where the viewer's mirror switch would go; none without a switcher, an active mirror or while not active.
    std::optional<PlayMirror> manualMirrorTarget() const;
    // Reopens the stream on that mirror at the current position, when there is one.
    QCoro::Task<> switchMirrorManually();

    const std::optional<PlayGrant>& grant() const { return grant_; }
    const std::optional<PlayMirror>& activeMirror() const { return activeMirror_; }
    // Opened and not ending.
    bool isActive() const { return opened_ && !finishing_; }
    double positionSec() const { return positionSec_; }
    // Completes once, with the first reason the session ended for.
    QCoro::Task<SessionEndReason> ended() const;
    std::optional<SessionEndReason> endReason() const { return end_->reason; }

private:
    struct End {
        network::Latch latch;
        std::optional<SessionEndReason> reason;

        void complete(SessionEndReason why);
    };
    struct RefreshFlight {
        network::Latch done;
        bool playing = false;
    };
    struct StartArguments {
        BeforeOpen beforeOpen;
        std::optional<SourceKind> preferKind;
        std::optional<QString> sourceId;
    };

    // Session (playback_session.cpp).
    void refuseUnlessNew() const;
    QCoro::Task<PlayStartResult> requestPlay(std::optional<QString> sourceId, std::optional<SourceKind> preferKind);
    QCoro::Task<> open(PlayGrant grant);
    PlaybackRequest requestFor(const PlayGrant& grant, double positionSec) const;
    QCoro::Task<PlaybackRequest> prepared(PlaybackRequest request) const;
    // Prepares the request for the grant at that position and, while still active, opens it; true when opened.
    QCoro::Task<bool> openEngine(PlayGrant grant, double positionSec);
    void handleEvent(const PlayerEvent& event);
    // Starts the finishing sequence once (the first reason wins) and waits for the end.
    QCoro::Task<> finish(SessionEndReason reason);
    QCoro::Task<> finishSequence(SessionEndReason reason);
    // Ends the session for a reason the viewer must be told: the engine stops with the message.
    QCoro::Task<> kick(SessionEndReason reason, QString message);
    static void cancel(Timer*& timer);

    // Keep-alive (playback_keep_alive.cpp).
    bool linkExpiresSoon() const;
    void followState(PlayerState state);
    void countWatched(bool keepGoing);
    QCoro::Task<> heartbeat();
    QCoro::Task<> saveProgress(bool force);
    QCoro::Task<bool> refreshOnce();
    QCoro::Task<> runRefresh(std::shared_ptr<RefreshFlight> flight);
    QCoro::Task<> afterExpiredLink();
    QJsonObject statistics() const;
    QString networkKey() const;

    // Mirrors (playback_mirrors.cpp).
    QCoro::Task<std::optional<QString>> preferredMirror() const;
    // The probe's answer for the grant, within its time limit; none on any failure.
    QCoro::Task<std::optional<PlayMirror>> probeStartMirror(PlayGrant grant) const;
    void adoptMirrors(const PlayGrant& grant, bool refresh);
    // An address of the current grant moved onto the active mirror.
    QString onActiveMirror(const QString& address) const;
    std::optional<QString> onActiveMirror(const std::optional<QString>& address) const;
    void checkMirror(const PlayerStats& stats);
    // A 503 of the mirror's server; true when it moved to another mirror.
    bool switchedForFullServer();
    QCoro::Task<> switchMirror(PlayMirror target, MirrorSwitchReason reason);

    // Prints a failure that nothing else handles as one diagnostic line.
    static void printFailure(const char* step, const std::exception_ptr& failure);
    // Sends a request whose refusal changes nothing: an ApiException is dropped, anything else printed.
    static QCoro::Task<> sendQuietly(QCoro::Task<QJsonObject> request, const char* step);
    static QCoro::Task<> sendStop(network::ApiClient& api);
    // Runs a step nobody waits for (a timer tick, an engine event); its failure is printed.
    template <typename T>
    static void detach(QCoro::Task<T> task, const char* step) {
        runDetached(std::move(task), [step](const std::exception_ptr& failure) { printFailure(step, failure); });
    }

    static inline const QString kPlayPath = QStringLiteral("/play");
    static inline const QString kHeartbeatPath = QStringLiteral("/play/heartbeat");
    static inline const QString kTakeOverPath = QStringLiteral("/play/take-over");
    static inline const QString kProgressPath = QStringLiteral("/progress");
    static inline const QString kStatsPath = QStringLiteral("/stats/playback");

    network::ApiClient& api_;
    PlaybackSessionSetup setup_;
    QPointer<PlayerEngine> engine_;

    std::optional<PlayGrant> grant_;
    StartArguments saved_;
    bool requesting_ = false;  // a start or take-over waits for the service
    bool opened_ = false;
    bool finishing_ = false;
    std::shared_ptr<End> end_ = std::make_shared<End>();
    QMetaObject::Connection events_;
    Timer* heartbeatTimer_ = nullptr;
    Timer* progressTimer_ = nullptr;

    double positionSec_ = 0;
    double durationSec_ = 0;  // 0 when unknown
    std::optional<double> lastSavedPosition_;
    PlayerState playerState_ = PlayerState::opening;
    std::optional<qint64> playingSinceMs_;
    qint64 watchedTotalMs_ = 0;
    qint64 watchedUnsentMs_ = 0;
    QList<double> throughputKbps_;
    int stallCount_ = 0;
    qint64 waitMs_ = 0;
    std::shared_ptr<RefreshFlight> refresh_;
    bool refreshNeeded_ = false;
    QList<qint64> linkErrorTimesMs_;

    std::optional<PlayMirror> startMirror_;  // the probe's choice at start
    std::optional<PlayMirror> activeMirror_;
    std::optional<QString> preferredMirrorSent_;  // "prefer" of the last /play request
    std::optional<qint64> openedAtMs_;  // the last engine open
    bool switchingMirror_ = false;
    MirrorStallWindow stallWindow_;

    LifeGuard life_;
};

}  // namespace tavirelo::player
