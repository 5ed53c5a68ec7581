#pragma once

// The state of the watch page "/xem": loads the title, works out the sources the viewer may play and the
// variant that suits the display, asks about a metered network, starts one playback session for the episode
// and acts on its result (play, VIP needed, hand over to the other-device page, failure); while an episode
// plays it drives the player screen's inputs and answers the session's and the player's requests (variants,
// episodes, decoder fallbacks, mirrors, audio, up-next, subtitles, metered switches, download, speed test).
//
//     WatchScreenModel { episodeId: root.episodeId; titleAlias: root.titleAlias; router: root.router
//                        titleLocation: Routes.movie(root.titleAlias); view: root }
//     // while playing: model.attachPlayer(playerScreen.model)
//
// Every start takes a new generation: a start that finds a newer one (or the page gone) after a wait stops
// without any effect, and only the current session's results reach the page.
//
// The in-page player's host builds the same page `embedded`: it plays in the shared engine, publishes what
// the frames show (`sharedPlaybackViewProvider`) instead of showing its views unless in `fullscreen`,
// restarts only for a new `serial` or title, and closes the shared player where the route form would leave.

#include "core/netquality/network_info.h"
#include "core/network/latch.h"
#include "core/player/display_caps.h"
#include "core/player/playback_session.h"
#include "core/player/subtitle_style.h"
#include "core/player/variant_selection.h"
#include "core/player/video_output.h"
#include "core/realtime/play_taken_over.h"
#include "core/settings/app_settings.h"
#include "data/catalog/movie_detail.h"
#include "features/player/shared/up_next_controller.h"
#include "features/player/shared_player/shared_playback_view.h"
#include "toolkit/async/life_guard.h"
#include "toolkit/scope/provider_scope.h"

#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include <memory>
#include <optional>

namespace tavirelo::router {
class Router;
}

namespace tavirelo::player {

class DesktopPlayerEngine;
class SharedPlayerController;
class WinPlayerScreenModel;
struct WinPlayerScreenInputs;

// How a watch starts: on a given source, at a given position, without the metered question.
struct WatchStartOptions {
    std::optional<QString> forcedSourceId;
    std::optional<double> resumeAt;
    bool skipMetered = false;
};

class WatchScreenModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString episodeId READ episodeId WRITE setEpisodeId NOTIFY changed)
    Q_PROPERTY(QString titleAlias READ titleAlias WRITE setTitleAlias NOTIFY changed)
    // Set once, before the page starts: built by the in-page player's host.
    Q_PROPERTY(bool embedded MEMBER embedded_)
    // The in-page player fills the window: the page shows its views and the player screen.
    Q_PROPERTY(bool fullscreen READ fullscreen WRITE setFullscreen NOTIFY changed)
    // The in-page player's playback: a new one starts the page again.
    Q_PROPERTY(int serial READ serial WRITE setSerial NOTIFY changed)
    Q_PROPERTY(QObject* router READ routerObject WRITE setRouter NOTIFY changed)
    // Where leaving goes when there is no page to go back to: the title's page.
    Q_PROPERTY(QString titleLocation MEMBER titleLocation_)
    // The page: the context of the prompts it shows.
    Q_PROPERTY(QQuickItem* view MEMBER view_)
    // "loading", "playing", "vip", "failed", "stopped".
    Q_PROPERTY(QString phase READ phaseName NOTIFY changed)
    // Playing in the desktop engine with a grant: the player screen shows.
    Q_PROPERTY(bool showsPlayer READ showsPlayer NOTIFY changed)
    Q_PROPERTY(QString failedCode READ failedCode NOTIFY changed)
    Q_PROPERTY(QString failedMessage READ failedMessage NOTIFY changed)
    Q_PROPERTY(bool retryable READ retryable NOTIFY changed)
    Q_PROPERTY(QString vipMessage READ vipMessage NOTIFY changed)
    Q_PROPERTY(QVariant vipExpiry READ vipExpiry NOTIFY changed)  // a date-time, or null
    Q_PROPERTY(bool paymentsEnabled READ paymentsEnabled NOTIFY changed)

public:
    struct Loading {};
    struct Playing {};
    struct Stopped {};
    struct Vip {
        QString message;
        std::optional<QDateTime> expiry;
    };
    struct Failed {
        QString code;
        QString message;
        bool retryable = false;
    };
    using Phase = std::variant<Loading, Playing, Stopped, Vip, Failed>;

    static inline const QString kNotInTitleMessage = QStringLiteral("Tập này không còn trong phim.");
    static inline const QString kUnknownMessage = QStringLiteral("Có lỗi xảy ra, thử lại sau.");
    static inline const QString kVipEndedMessage = QStringLiteral("Gói VIP đã hết hạn nên phim đã dừng.");
    static inline const QString kPlaybackFailedMessage = QStringLiteral("Không tải được phim. Kiểm tra mạng rồi thử lại.");
    static inline const QString kSwitchFailedPrefix = QStringLiteral("Không đổi được bản phát: ");
    static inline const QString kServerLabel = QStringLiteral("NAS (trực tiếp)");
    static constexpr int kNoticeMs = 4000;
    static constexpr int kMirrorNoticeMs = 3000;
    static constexpr int kMaxDecodeFallbacks = 3;

    explicit WatchScreenModel(QObject* parent = nullptr);
    ~WatchScreenModel() override;

    void classBegin() override {}
    void componentComplete() override;
    // Starts the page in that scope (the QML engine's at completion).
    void attach(ProviderScope& scope);

    QString episodeId() const { return given_.episodeId; }
    void setEpisodeId(const QString& episodeId);
    QString titleAlias() const { return given_.alias; }
    void setTitleAlias(const QString& alias);
    bool embedded() const { return embedded_; }
    bool fullscreen() const { return fullscreen_; }
    void setFullscreen(bool fullscreen);
    int serial() const { return given_.serial; }
    void setSerial(int serial);
    QObject* routerObject() const;
    void setRouter(QObject* router);
    QString phaseName() const;
    const Phase& phase() const { return phase_; }
    bool showsPlayer() const;
    QString failedCode() const;
    QString failedMessage() const;
    bool retryable() const;
    QString vipMessage() const;
    QVariant vipExpiry() const;
    bool paymentsEnabled() const { return paymentsEnabled_; }
    PlaybackSession* session() const { return session_.get(); }
    int decodeFallbacks() const { return decodeFallbacks_; }

    // The player screen shown while playing: it gets its inputs now and again whenever what it shows changes.
    Q_INVOKABLE void attachPlayer(QObject* playerModel);
    // "Thử lại", the stopped view's primary action and the return from the VIP purchase: start again.
    Q_INVOKABLE void retry();
    // The back button of the loading, VIP and failure views: out of full screen in the in-page player.
    Q_INVOKABLE void back();
    // Leaves the page at once (the stopped view's secondary action).
    Q_INVOKABLE void exit();
    // "Mua VIP": the purchase page, then start again.
    Q_INVOKABLE void buyVip();

    // What the player screen is given while playing.
    WinPlayerScreenInputs playerInputs();

signals:
    void changed();
    // A short notice for the page to show for that long, in place of the one shown before.
    void snackBarRequested(const QString& message, int durationMs);

private:
    using SessionPtr = std::shared_ptr<PlaybackSession>;
    // What the page is given to play.
    struct Inputs {
        QString alias;
        QString episodeId;
        int serial = 0;
    };

    // Start flow and endings (watch_screen_model.cpp).
    void start(WatchStartOptions options = {});
    QCoro::Task<> startTask(WatchStartOptions options);
    VariantSelection select(const VariantChoice& choice) const;
    QCoro::Task<double> recentBandwidth() const;
    SessionPtr createSession(const PlaybackTarget& target);
    PlaybackSession::BeforeOpen beforeOpen(const WatchStartOptions& options);
    QCoro::Task<std::optional<PlayGrant>> meteredQuestion(PlayGrant grant);
    QCoro::Task<> handle(SessionPtr session, std::optional<PlayStartResult> result);
    QCoro::Task<> askOtherDevice(SessionPtr session, PlayStartTooManyStreams refusal);
    void showEnd(SessionEndReason reason);
    QCoro::Task<> playerClosed();
    QCoro::Task<> leave();
    QCoro::Task<> downloadThenExit();
    void onNetwork(const netquality::NetworkInfo& next);
    void onSubtitleStyle(const SubtitleStyle& next);
    void onTakeOverPush(const realtime::PlayTakenOverEvent& event);
    QCoro::Task<> followEnd(SessionPtr session);
    void setPhase(Phase phase);
    void dispose();

    // The in-page player (watch_shared_player.cpp).
    void attachShared(ProviderScope& scope);
    void setInput(QString Inputs::*field, const QString& value);
    void inputsChanged();
    void applyInputs();
    // What the in-page player's frames are to show now.
    SharedPlaybackView sharedView();
    void publish();
    void releaseShared(QCoro::Task<> disposal);

    // Playback actions (watch_playback_actions.cpp).
    VariantMenu variantMenu() const;
    std::optional<QString> selectedVariantId() const;
    void onVariantRequested(const QString& sourceId);
    QCoro::Task<> selectVariant(PlayerVariantOption option);
    void switchToSource(const PlaySource& source);
    void switchAfterError();
    void onDecodeError();
    void onEpisodeRequested(const QString& episodeId);
    void onNextEpisodeRequested(bool automatic);
    QCoro::Task<> playEpisode(Episode episode);
    void onMirrorSwitched(const PlayMirror& mirror);
    QCoro::Task<> subtitlePanelClosed();
    void onDesktopStatus();
    QCoro::Task<> meteredSwitch();
    void speedTest();
    QCoro::Task<> downloadFromPlayer();
    QCoro::Task<PlaybackRequest> prepareRequest(PlaybackRequest request);
    std::optional<PlaySource> lighterSource() const;
    std::optional<PlaySource> errorFallback() const;
    // Sets the player screen's inputs again, when it shows.
    void rebuild();
    // Runs a step nobody waits for; its failure is printed.
    void detach(QCoro::Task<> task, const char* step);

    bool mounted() const { return scope_ && !life_.isDisposed(); }
    bool sessionActive() const { return session_ && session_->isActive(); }
    DesktopPlayerEngine* desktopEngine() const;
    void storeSetting(const settings::SettingKey& key, settings::SettingValue value);

    ProviderScope* scope_ = nullptr;
    QPointer<router::Router> router_;
    QPointer<QQuickItem> view_;
    QPointer<WinPlayerScreenModel> player_;
    std::unique_ptr<WindowFullscreen> windowFullscreen_;
    QString episodeId_;
    QString alias_;
    QString titleLocation_;
    bool embedded_ = false;
    bool fullscreen_ = false;
    Inputs given_;            // what the properties hold
    Inputs inputs_;           // what the page last acted on; the next inputs are compared with them
    bool inputsPending_ = false;

    Phase phase_ = Loading{};
    SessionPtr session_;
    PlaybackTarget target_;
    QMap<QString, QString> headers_;
    std::optional<MovieDetail> detail_;
    std::optional<Episode> episode_;
    QList<PlaySource> sources_;
    DisplayCaps caps_ = defaultDisplayCaps;
    double bandwidthMbps_ = 0;
    VariantChoice choice_;
    std::optional<VariantSelection> selection_;
    settings::AppSettings settings_;
    std::optional<SubtitleStyle> subtitleStyle_;
    std::optional<QString> audioEpisodeId_;
    UpNextController* upNext_ = nullptr;
    bool endHandled_ = false;
    netquality::NetKind netKind_ = netquality::NetKind::other;
    std::optional<netquality::NetworkInfo> network_;
    std::optional<SubtitleStyle> shownStyle_;  // the style the listener saw last
    std::function<void()> pendingAction_;
    bool exiting_ = false;
    bool switchingEpisode_ = false;
    bool meteredPromptOpen_ = false;
    int decodeFallbacks_ = 0;
    bool paymentsEnabled_ = false;

    PlayerEngine* engine_ = nullptr;
    ProviderSubscription engineSub_;
    ProviderSubscription meterSub_;
    ProviderSubscription networkSub_;
    ProviderSubscription styleSub_;
    ProviderSubscription takeOverSub_;
    ProviderSubscription paymentsSub_;
    QMetaObject::Connection statusConnection_;
    QPointer<SharedPlayerController> sharedCtl_;
    QPointer<SharedPlaybackViews> sharedViews_;
    network::Latch release_;  // held from the start of the embedded page to its session's release
    std::shared_ptr<const SharedPlaybackView> lastView_;
    LifeGuard life_;
};

}  // namespace tavirelo::player
