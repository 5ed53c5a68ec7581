#pragma once

// The engine of hosts that play video in a native player of their own: each request goes over the method
// channel "vn.tavirelo.app/player" to that player, whose events, heard on "vn.tavirelo.app/player/events",
// become PlayerEvents. Besides them the native player reports suggestions (download the episode, run a speed
// test), subtitle-style changes made in its own menu and mirror changes made there. Both channels use the
// standard codec; any native player that honours the calls and events below can serve them.
//
//     AndroidPlayerEngine engine(messenger, {.loadGestures = readGestures, .onMirrorChanged = remember});
//     connect(&engine, &PlayerEngine::event, session, &PlaybackSession::onEngineEvent);   // starts listening
//     co_await engine.open(request);
//
// Calls: "open" (the request map of requestArguments), "replaceUrl" {url, positionSec}, "pause",
// "stop" {message}, "dispose". Events are maps with a "type" (see readChannelEvent).

#include "core/player/player_contract.h"
#include "core/player/subtitle_style.h"
#include "toolkit/channel/event_channel.h"
#include "toolkit/channel/method_channel.h"

#include <QtCore/QVariantMap>

#include <functional>
#include <optional>
#include <set>
#include <variant>

namespace tavirelo::player {

inline constexpr char16_t kPlayerChannelName[] = u"vn.tavirelo.app/player";
inline constexpr char16_t kPlayerEventsChannelName[] = u"vn.tavirelo.app/player/events";

// What the native player may offer the viewer; sent in this order.
enum class PlayerSuggestion { download, speedTest };

// "download", "speedTest".
QString playerSuggestionName(PlayerSuggestion suggestion);

struct PlayerSuggestionEvent {
    PlayerSuggestion suggestion = PlayerSuggestion::download;
    double positionSec = 0;  // where the viewer was when it was made
    bool operator==(const PlayerSuggestionEvent&) const = default;
};

struct PlayerStyleChanged {
    SubtitleStyle style;
};
struct PlayerMirrorChanged {
    QString mirrorId;
};

// One event of the native player as read: a side event, a player event, or nothing (dropped).
using ChannelPlayerEvent =
    std::variant<std::monostate, PlayerStyleChanged, PlayerMirrorChanged, PlayerSuggestionEvent, PlayerEvent>;

// Reads one event of the events channel. Dropped: anything but a map, an unknown "type", a "state" or "action"
// of an unknown name, an empty id. Real fields read absent (or null) as 0, integer fields are cut toward zero,
// "networkBytes" stays none when absent; a numeric field holding anything but a number throws Exception.
ChannelPlayerEvent readChannelEvent(const QVariant& event);

struct AndroidPlayerEngineOptions {
    // Readers run before every open; one that is missing or fails gives nothing.
    std::function<QCoro::Task<PlayerGestureSettings>()> loadGestures;
    std::function<QCoro::Task<SubtitleStyle>()> loadSubtitleStyle;
    std::function<QCoro::Task<bool>()> matchFrameRate;
    std::function<void(const SubtitleStyle&)> onSubtitleStyleChanged;
    std::function<void(const QString& mirrorId)> onMirrorChanged;
    std::set<PlayerSuggestion> suggestActions;
};

// The arguments of "open": the request's fields (optional ones only when set), the native player's options and
// the gesture settings, which come last and win.
QVariantMap requestArguments(const PlaybackRequest& request, const std::optional<SubtitleStyle>& style,
                             std::optional<bool> matchFrameRate, const std::set<PlayerSuggestion>& suggestActions);

class AndroidPlayerEngine final : public PlayerEngine {
    Q_OBJECT
public:
    static inline const QString kDisposedMessage = QStringLiteral("AndroidPlayerEngine đã dispose");
    static inline const QString kBadUrlMessage = QStringLiteral("Link phát không hợp lệ.");

    // The messenger must outlive the engine.
    explicit AndroidPlayerEngine(channel::BinaryMessenger& messenger, AndroidPlayerEngineOptions options = {},
                                 QObject* parent = nullptr);
    ~AndroidPlayerEngine() override;

    QCoro::Task<> open(PlaybackRequest request) override;
    QCoro::Task<> replaceUrl(QString url, double positionSec) override;
    QCoro::Task<> pause() override;
    QCoro::Task<> stop(std::optional<QString> message = std::nullopt) override;
    QCoro::Task<> dispose() override;

    bool isDisposed() const { return disposed_; }

signals:
    void suggestion(const tavirelo::player::PlayerSuggestionEvent& suggestion);
    // An event that could not be read, or a failure of the stream itself.
    void eventFailed(const QString& message);

protected:
    // The events channel is listened to from the first connection to `event` until dispose.
    void connectNotify(const QMetaMethod& signal) override;

private:
    QCoro::Task<> call(QString method, QVariant arguments = {});
    void listen();
    void onChannelEvent(const QVariant& value);
    void onChannelProblem(const channel::MethodResponse& problem);

    AndroidPlayerEngineOptions options_;
    channel::MethodChannel methods_;
    channel::EventChannel events_;
    std::optional<channel::EventSubscription> subscription_;
    std::optional<SubtitleStyle> lastStyle_;
    bool disposed_ = false;
};

}  // namespace tavirelo::player
