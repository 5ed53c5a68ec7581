// The watch page in the routed application, in a window, signed in against the local stand-in: the page is
// pushed over the home page, its engine records what it is asked (the test publishes its status and events),
// the metered warning answers as the test says (at once, or when released), the download flow is recorded,
// the start mirror is the service's first, the test sends the take-over pushes (or the stand-in does, over the
// realtime socket, when asked), and the session's timers run on the stand's virtual clock. The gui test gives
// it a real engine instead.
#pragma once

#include "../auth/login_screen_stand.h"
#include "core/network/latch.h"
#include "core/player/playback_session.h"
#include "core/realtime/realtime_providers.h"
#include "core/settings/app_settings_store.h"
#include "fake_desktop_engine.h"
#include "stand_in_realtime.h"
#include "features/player/watch_metered_prompt.h"
#include "features/player/watch_providers.h"
#include "features/player/watch_screen_model.h"
#include "features/player/windows/win_player_screen_model.h"

namespace tavirelo::test {

struct WatchScreenStand : LoginScreenStand {
    static inline const QString kPlayPath = QStringLiteral("/api/v1/play");
    static inline const QString kVipEmail = QStringLiteral("minhkhang.tran@tavirelo.test");
    static inline const QString kVipPassword = QStringLiteral("KhangXemPhim2024");
    static inline const QString kFreeEmail = QStringLiteral("thuha.le@tavirelo.test");
    static inline const QString kFreePassword = QStringLiteral("ThuHa@Sakura99");

    FakeDesktopEngine engine;
    // The warning's questions, and its answer: none is a dismissal. Held answers wait for release().
    QList<player::MeteredPromptRequest> prompts;
    std::optional<netquality::MeteredDecision> answer = netquality::MeteredDecision{};
    bool holdAnswer = false;
    std::shared_ptr<network::Latch> held;
    QStringList downloads;  // "<title id>/<episode id>"
    // The realtime channel's take-over pushes, once the page listens; none when the stand-in pushes them.
    std::optional<StreamSink<realtime::PlayTakenOverEvent>> takeOverPushes;
    enum class Pushes { fromTest, fromStandIn };

    // The page plays in the recording engine, or in the given one. With the stand-in's pushes, the signed-in
    // user's realtime client connects to the stand-in's realtime service; the test keeps
    // realtimeControllerProvider watched, as the configuration gate does in the program.
    WatchScreenStand(const QString& email, const QString& password, player::PlayerEngine* playIn = nullptr,
                     Pushes pushes = Pushes::fromTest) {
        waitForTask(session.s.auth.login(email, password));
        extraOverrides = {
            player::watchPlayerEngineProvider.overrideWithValue(playIn ? playIn : static_cast<player::PlayerEngine*>(&engine)),
            player::watchSessionClockProvider.overrideWithValue(player::SessionClock(session.s.clock, session.s.clock)),
            player::watchMirrorStartProvider.overrideWithValue(
                player::MirrorStartPick([](player::PlayGrant) -> QCoro::Task<std::optional<player::PlayMirror>> {
                    co_return std::nullopt;
                })),
            player::watchMeteredPromptProvider.overrideWithValue(player::MeteredPrompt(
                [this](QQuickItem*, player::MeteredPromptRequest request)
                    -> QCoro::Task<std::optional<netquality::MeteredDecision>> {
                    prompts.append(request);
                    if (holdAnswer) {
                        const std::shared_ptr<network::Latch> latch = held = std::make_shared<network::Latch>();
                        co_await latch->wait();
                    }
                    co_return answer;
                })),
            player::watchDownloadPromptProvider.overrideWithValue(
                player::DownloadPrompt([this](QQuickItem*, MovieDetail detail, Episode episode) -> QCoro::Task<> {
                    downloads.append(detail.card.id + u'/' + episode.id);
                    co_return;
                }))};
        if (pushes == Pushes::fromTest) {
            extraOverrides.push_back(realtime::playTakenOverProvider.overrideWith(
                [this](Ref&, StreamSink<realtime::PlayTakenOverEvent> sink) { takeOverPushes = sink; }));
            return;
        }
        const std::vector<ProviderOverride> live = standInRealtimeOverrides(session.s.server, session.s.clock);
        extraOverrides.insert(extraOverrides.end(), live.begin(), live.end());
    }

    // The home page, then the watch page over it.
    void openWatch(const QString& alias, const std::optional<QString>& episodeId, QSize size = {1280, 720}) {
        if (!scope) open(QStringLiteral("/"), size);
        QString location = QStringLiteral("/xem?phim=") + alias;
        if (episodeId) location += QStringLiteral("&tap=") + *episodeId;
        appRouter->push(location, QJSValue());
    }
    void release(std::optional<netquality::MeteredDecision> decision) {
        answer = decision;
        holdAnswer = false;
        if (held) std::exchange(held, nullptr)->open();
    }

    player::WatchScreenModel* model() const {
        QQuickItem* page = find(QStringLiteral("watch-screen"));
        return page ? page->findChild<player::WatchScreenModel*>(QStringLiteral("watch-screen-model")) : nullptr;
    }
    QString phase() const { return model() ? model()->phaseName() : QString(); }
    player::WinPlayerScreenModel* player() const {
        QQuickItem* screen = find(QStringLiteral("win-player-screen"));
        return screen ? screen->findChild<player::WinPlayerScreenModel*>(QStringLiteral("win-player-screen-model")) : nullptr;
    }
    QJsonObject lastPlay() { return session.s.server.lastRequestBody(kPlayPath); }
    int plays() { return session.s.server.requestCount(kPlayPath); }

    // The first episode of a title of the stand-in, with its sources.
    QJsonObject firstEpisode(const QString& alias) {
        QNetworkAccessManager net;
        const QJsonObject page = sendAndWait(net, session.s.server.request(QStringLiteral("/api/v1/movies/") + alias)).json();
        return page[u"episodes"][0].toObject();
    }
    QString titleId(const QString& alias) {
        QNetworkAccessManager net;
        return sendAndWait(net, session.s.server.request(QStringLiteral("/api/v1/movies/") + alias)).json()[u"id"].toString();
    }
    void setSetting(const settings::SettingKey& key, settings::SettingValue value) {
        waitForTask(scope->notifier(settings::appSettingsProvider)->set(key, value));
    }
};

}  // namespace tavirelo::test
