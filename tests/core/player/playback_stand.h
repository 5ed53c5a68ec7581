// The playback session tests' stand: the stand-in over real sockets, the session on a virtual clock the
// test moves, an ApiClient on a second virtual clock that never moves (so every request in flight holds a
// time-out timer there until its answer arrives, and none times out), a signed-in fixture user, an episode
// that offers the 4K file, and an engine that records what it is asked and reports the events the test
// gives it.
#pragma once

#include "core/network/api_client.h"
#include "core/network/network_transport.h"
#include "core/player/playback_session.h"
#include "memory_secure_store.h"
#include "stand_in_api.h"
#include "test_identity.h"
#include "toolkit/async/virtual_clock.h"

#include <QtCore/QJsonArray>
#include <QtTest/QtTest>

#include <stdexcept>

namespace tavirelo::test {

class FakeEngine final : public player::PlayerEngine {
public:
    QList<player::PlaybackRequest> opened;
    QList<QPair<QString, double>> replaced;  // address and position
    QList<std::optional<QString>> stops;
    bool failStop = false;

    QCoro::Task<> open(player::PlaybackRequest request) override {
        opened.append(request);
        co_return;
    }
    QCoro::Task<> replaceUrl(QString url, double positionSec) override {
        replaced.append({url, positionSec});
        co_return;
    }
    QCoro::Task<> pause() override { co_return; }
    QCoro::Task<> stop(std::optional<QString> message) override {
        stops.append(message);
        if (failStop)
            throw std::logic_error("the engine broke while stopping");
        co_return;
    }
    QCoro::Task<> dispose() override { co_return; }

    void report(const player::PlayerEvent& reported) { emit event(reported); }
};

// One stand-in for a whole test run (each start of it is slow under the sanitizers) and the episode the tests
// play: one of a title that also offers the 4K file.
struct PlaybackService {
    DevServer server;
    QString episodeId;
    QString fileSourceId;
    QStringList streamSourceIds;  // the HLS variants, best first

    PlaybackService() {
        if (!server.isRunning())
            throw std::runtime_error(server.errorString().toStdString());
        QNetworkAccessManager net;
        const QJsonArray popular = sendAndWait(net, server.request(QStringLiteral("/api/v1/home"))).json()[u"popular"].toArray();
        for (const QJsonValue& card : popular) {
            const QJsonObject page =
                sendAndWait(net, server.request(QStringLiteral("/api/v1/movies/") + card[u"alias"].toString())).json();
            const QJsonObject episode = page[u"episodes"][0].toObject();
            streamSourceIds.clear();
            for (const QJsonValue& source : episode[u"sources"].toArray()) {
                if (source[u"kind"].toString() == u"mkv")
                    fileSourceId = source[u"id"].toString();
                else
                    streamSourceIds.append(source[u"id"].toString());
            }
            if (!fileSourceId.isEmpty()) {
                episodeId = episode[u"id"].toString();
                return;
            }
        }
        throw std::runtime_error("no episode offers the 4K file");
    }
};

struct PlaybackStand {
    static inline const QString kPlayPath = QStringLiteral("/api/v1/play");
    static inline const QString kHeartbeatPath = QStringLiteral("/api/v1/play/heartbeat");
    static inline const QString kTakeOverPath = QStringLiteral("/api/v1/play/take-over");
    static inline const QString kProgressPath = QStringLiteral("/api/v1/progress");
    static inline const QString kStatsPath = QStringLiteral("/api/v1/stats/playback");

    DevServer& server;
    VirtualClock clock{QDateTime::currentDateTimeUtc()};
    VirtualClock requestClock{QDateTime::currentDateTimeUtc()};
    MemorySecureStore secure;
    std::shared_ptr<network::TokenStore> tokens = std::make_shared<network::TokenStore>(secure);
    network::ApiClient api{[this] { return server.httpsBase().toString(); }, testDeviceIdentity().deviceId, tokens,
                           testDeviceIdentity().userAgent(),
                           network::ApiClientOptions{std::make_shared<network::NetworkTransport>(
                                                         server.sslConfiguration(), network::NetworkTransport::CertificateCheck(), requestClock),
                                                     false, &requestClock, &requestClock}};
    FakeEngine engine;
    QString userId;
    QString episodeId;
    QString fileSourceId;
    QStringList streamSourceIds;

    // A new device of the user on the shared stand-in, with its playback answers as they come by default.
    explicit PlaybackStand(PlaybackService& service, const QString& user = QLatin1String(DevServer::vipUserId))
        : server(service.server), userId(user), episodeId(service.episodeId), fileSourceId(service.fileSourceId),
          streamSourceIds(service.streamSourceIds) {
        server.clearFaults();
        server.admin("DELETE", QStringLiteral("/__admin/playback/refusals"));
        settings({{"heartbeatSec", 30},
                  {"linkTtlSec", 6 * 3600},
                  {"signedLinks", false},
                  {"streamLimit", QJsonValue()},
                  {"mirrorIds", QJsonArray{"hn", "hcm"}}});
        server.resetRequests();
        const std::optional<network::TokenPair> pair = network::TokenPair::fromApi(server.mintTokens(userId));
        if (!pair)
            throw std::runtime_error("the stand-in minted no token pair");
        waitForTask(tokens->save(*pair));
    }

    player::PlaybackSessionSetup setup() {
        player::PlaybackSessionSetup setup;
        setup.api = &api;
        setup.clock = player::SessionClock(clock, clock);
        setup.engine = &engine;
        setup.headers = {{QStringLiteral("User-Agent"), testDeviceIdentity().userAgent()}};
        setup.target.movieId = QStringLiteral("phim");
        setup.target.episodeId = episodeId;
        setup.target.title = QStringLiteral("Phim thử");
        setup.target.episodeTitle = QStringLiteral("Tập 1");
        setup.networkName = [] { return QStringLiteral("wifi"); };
        return setup;
    }
    std::unique_ptr<player::PlaybackSession> session() { return std::make_unique<player::PlaybackSession>(setup()); }

    // Starts a session on a source (the service's choice without one) and waits until the engine opened it.
    std::unique_ptr<player::PlaybackSession> playing(const std::optional<QString>& sourceId = std::nullopt) {
        auto started = session();
        const player::PlayStartResult result = waitForTask(started->start({}, std::nullopt, sourceId));
        if (!std::holds_alternative<player::PlayStartOk>(result))
            throw std::runtime_error("the session did not start");
        return started;
    }

    // Lets the answers of the requests in flight arrive, and what they started.
    bool settle() {
        int idleTurns = 0;
        for (int turn = 0; turn < 4000 && idleTurns < 2; ++turn) {
            QTest::qWait(requestClock.activeTimers() == 0 ? 1 : 5);
            idleTurns = requestClock.activeTimers() == 0 ? idleTurns + 1 : 0;
        }
        return idleTurns == 2;
    }
    bool awaitRequests(const QString& path, int count) {
        for (int turn = 0; turn < 2000; ++turn) {
            if (server.requestCount(path) >= count)
                return true;
            QTest::qWait(5);
        }
        return false;
    }
    // Moves the session's clock on and lets the requests that its timers sent be answered.
    bool advance(std::chrono::milliseconds duration) {
        clock.advance(duration);
        return settle();
    }

    int count(const QString& path) { return server.requestCount(path); }
    QJsonObject lastBody(const QString& path) { return server.lastRequestBody(path); }
    QString deviceRowId() { return waitForTask(api.get(QStringLiteral("/auth/me")))[u"device"][u"id"].toString(); }
    // The streams of this device at the service.
    QJsonArray streams() {
        const QString device = deviceRowId();
        QJsonArray own;
        for (const QJsonValue& stream : server.admin("GET", QStringLiteral("/__admin/playback/streams")).json()[u"items"].toArray())
            if (stream[u"deviceRowId"].toString() == device)
                own.append(stream);
        return own;
    }
    void settings(const QJsonObject& changes) { server.admin("POST", QStringLiteral("/__admin/playback/settings"), changes); }
    void refusePlay(const QJsonObject& refusal) {
        QJsonObject body = refusal;
        body.insert(QStringLiteral("userId"), userId);
        if (server.admin("POST", QStringLiteral("/__admin/playback/refusals"), body).status != 200)
            throw std::runtime_error("the stand-in took no refusal");
    }

    // Another device of the same user takes the stream over, as its own app would.
    void takeOverFromAnotherDevice() {
        const QString token = server.mintTokens(userId, {{"deviceType", "tv"}})[u"accessToken"].toString();
        QNetworkAccessManager net;
        QNetworkRequest request = server.request(kTakeOverPath);
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        const QJsonObject body{{"episodeId", episodeId}};
        if (sendAndWait(net, request, "POST", QJsonDocument(body).toJson(QJsonDocument::Compact)).status != 200)
            throw std::runtime_error("the other device could not take over");
    }

};

// The message of the state error a call fails with.
template <typename T>
QString stateErrorOf(QCoro::Task<T> call) {
    try {
        waitForTask(std::move(call));
    } catch (const player::PlaybackStateError& error) {
        return error.message();
    }
    return {};
}

}  // namespace tavirelo::test
