// A playback session driving the libmpv engine end to end against the stand-in: a granted episode plays and
// closes with its progress, stop heartbeat and statistics; a VIP refusal never opens the engine; a refused
// segment reaches the session as an expired link; a mirror that stalls mid-stream is left for the other one,
// which plays on from the same position.

#include "core/player/mpv_player_engine.h"
#include "playback_stand.h"

using namespace tavirelo;
using namespace tavirelo::player;
using tavirelo::test::PlaybackService;
using tavirelo::test::PlaybackStand;
using tavirelo::test::waitForTask;

namespace {

constexpr int kPlayTimeoutMs = 20000;

// The stand with the real engine in place of the recording one; the engine runs on the session's clock, the
// stand's virtual one unless another is given.
struct EngineStand {
    PlaybackStand stand;
    SessionClock clock;
    MpvPlayerEngine engine{MpvEngineOptions{.clock = clock, .audioOutput = QStringLiteral("null")}};
    QList<PlayerError> errors;

    explicit EngineStand(PlaybackService& service, const QString& user = QLatin1String(test::DevServer::vipUserId),
                         std::optional<SessionClock> ownClock = std::nullopt)
        : stand(service, user), clock(ownClock.value_or(SessionClock(stand.clock, stand.clock))) {
        QObject::connect(&engine, &PlayerEngine::event, &engine, [this](const PlayerEvent& event) {
            if (const auto* error = std::get_if<PlayerError>(&event))
                errors.append(*error);
        });
    }
    PlaybackSessionSetup setup() {
        PlaybackSessionSetup setup = stand.setup();
        setup.engine = &engine;
        setup.clock = clock;
        return setup;
    }
    std::unique_ptr<PlaybackSession> session() { return std::make_unique<PlaybackSession>(setup()); }
    ~EngineStand() { waitForTask(engine.dispose()); }
};

// What the engine shows, for a failure message.
QByteArray describe(const DesktopPlayerStatus& status) {
    return QStringLiteral("state %1, position %2 s, buffered to %3 s, duration %4 s, stalls %5, error %6")
        .arg(int(status.state))
        .arg(status.positionSec)
        .arg(status.bufferedToSec)
        .arg(status.durationSec)
        .arg(status.stats ? status.stats->stallCount : -1)
        .arg(status.error ? status.error->message : QStringLiteral("none"))
        .toUtf8();
}

// How many media requests reached the host.
int mediaRequests(test::DevServer& server, const char* host) {
    int count = 0;
    const QJsonArray requests = server.admin("GET", QStringLiteral("/__admin/requests")).json()[u"requests"].toArray();
    for (const QJsonValue& entry : requests) {
        if (entry[u"host"].toString() == QLatin1String(host) && entry[u"path"].toString().startsWith(u"/media/"))
            count += entry[u"count"].toInt();
    }
    return count;
}

}  // namespace

class TestPlaybackEngineSession : public QObject {
    Q_OBJECT

    std::unique_ptr<PlaybackService> service;

private slots:
    void initTestCase() { service = std::make_unique<PlaybackService>(); }

    void aGrantPlaysAndClosesWithItsReports() {
        EngineStand run(*service);
        auto session = run.session();
        QVERIFY(std::holds_alternative<PlayStartOk>(waitForTask(session->start())));
        QTRY_COMPARE_WITH_TIMEOUT(run.engine.status().state, PlayerState::playing, kPlayTimeoutMs);
        QTRY_VERIFY2_WITH_TIMEOUT(run.engine.status().positionSec >= 1, describe(run.engine.status()).constData(),
                                  kPlayTimeoutMs);
        QVERIFY(run.stand.advance(std::chrono::seconds(2)));  // a position and a statistics sample reach the session
        QVERIFY(session->positionSec() >= 1);

        waitForTask(session->close());
        QVERIFY(run.stand.settle());
        QVERIFY(run.stand.count(PlaybackStand::kProgressPath) >= 1);
        QVERIFY(run.stand.lastBody(PlaybackStand::kProgressPath)[u"positionSec"].toInt() >= 1);
        QCOMPARE(run.stand.lastBody(PlaybackStand::kHeartbeatPath)[u"stop"].toBool(), true);
        QCOMPARE(run.stand.count(PlaybackStand::kStatsPath), 1);
        QVERIFY(run.stand.lastBody(PlaybackStand::kStatsPath).contains(u"stallCount"));
        QCOMPARE(waitForTask(session->ended()), SessionEndReason::closed);
    }

    void aVipRefusalNeverOpensTheEngine() {
        EngineStand run(*service, QLatin1String(test::DevServer::freeUserId));
        auto session = run.session();
        const PlayStartResult result = waitForTask(session->start({}, std::nullopt, run.stand.fileSourceId));
        QVERIFY(std::holds_alternative<PlayStartVipRequired>(result));
        QVERIFY(!run.engine.status().request);
        waitForTask(session->close());
    }

    void aRefusedSegmentIsAnExpiredLink() {
        EngineStand run(*service);
        for (const char* variant : {"480p", "720p", "1080p"})
            run.stand.server.addFault({{"path", QStringLiteral("/media/hls/%1/seg*").arg(QLatin1String(variant))},
                                       {"kind", "status"},
                                       {"status", 403}});
        auto session = run.session();
        QVERIFY(std::holds_alternative<PlayStartOk>(waitForTask(session->start())));
        QTRY_VERIFY_WITH_TIMEOUT(!run.errors.isEmpty(), kPlayTimeoutMs);
        QCOMPARE(run.errors.first().code, QStringLiteral("LINK_EXPIRED"));
        QVERIFY(run.errors.first().linkExpired);
        run.stand.server.clearFaults();
        waitForTask(session->dispose());
        QVERIFY(run.stand.settle());
    }

    // In real time: the engine reads the short clip ahead at once, so the first mirror is slowed to 20 KB/s
    // from the fifth segment on before the start; the picture stops there while the first four play. The
    // wait that follows (or the stalls, as data trickles in) moves the session to the other mirror, which
    // plays on from where the picture stopped.
    void aStallingMirrorIsLeftAtThePosition() {
        EngineStand run(*service, QLatin1String(test::DevServer::vipUserId), SessionClock::system());
        for (const char* variant : {"480p", "720p", "1080p"}) {
            for (const char* segment : {"seg004", "seg005"})
                run.stand.server.addFault(
                    {{"path", QStringLiteral("/media/hls/%1/%2.ts").arg(QLatin1String(variant), QLatin1String(segment))},
                     {"host", test::DevServer::mainHost},
                     {"kind", "throttle"},
                     {"bytesPerSec", 20000}});
        }
        MirrorSwitcher switcher;
        QList<QPair<QString, MirrorSwitchReason>> switches;
        PlaybackSessionSetup setup = run.setup();
        setup.mirrorSwitcher = &switcher;
        setup.onMirrorSwitched = [&](const PlayMirror& mirror, MirrorSwitchReason reason) {
            switches.append({mirror.id, reason});
        };
        PlaybackSession session(setup);
        double shownOnFirstMirrorSec = 0;
        QList<PlayerState> statesOnFirstMirror;
        QObject::connect(&run.engine, &PlayerEngine::event, &run.engine, [&](const PlayerEvent& event) {
            if (!session.activeMirror() || session.activeMirror()->id != u"hn")
                return;
            if (const auto* position = std::get_if<PlayerPosition>(&event))
                shownOnFirstMirrorSec = position->positionSec;
            else if (const auto* changed = std::get_if<PlayerStateChanged>(&event))
                statesOnFirstMirror.append(changed->state);
        });
        QVERIFY(std::holds_alternative<PlayStartOk>(waitForTask(session.start())));
        QCOMPARE(session.activeMirror()->id, QStringLiteral("hn"));
        QTRY_COMPARE_WITH_TIMEOUT(run.engine.status().state, PlayerState::playing, kPlayTimeoutMs);
        QCOMPARE(mediaRequests(run.stand.server, test::DevServer::mirrorHost), 0);

        QTRY_COMPARE_WITH_TIMEOUT(switches.size(), 1, 60000);
        QVERIFY(statesOnFirstMirror.contains(PlayerState::buffering));
        QCOMPARE(switches.first().first, QStringLiteral("hcm"));
        QCOMPARE(switches.first().second, MirrorSwitchReason::automatic);
        const PlaybackRequest reopened = *run.engine.status().request;
        QCOMPARE(QUrl(reopened.url).host(), QLatin1String(test::DevServer::mirrorHost));
        QVERIFY2(shownOnFirstMirrorSec >= 2 && std::abs(reopened.resumeSec - shownOnFirstMirrorSec) <= 1.5,
                 qPrintable(QStringLiteral("%1 / %2").arg(reopened.resumeSec).arg(shownOnFirstMirrorSec)));

        // It plays on from there: playing a second past the resume position.
        QTRY_VERIFY_WITH_TIMEOUT(run.engine.status().state == PlayerState::playing &&
                                     run.engine.status().positionSec >= reopened.resumeSec + 1,
                                 kPlayTimeoutMs);
        QVERIFY(mediaRequests(run.stand.server, test::DevServer::mirrorHost) > 0);
        QVERIFY(session.positionSec() >= reopened.resumeSec);
        QCOMPARE(session.activeMirror()->id, QStringLiteral("hcm"));
        QVERIFY(run.errors.isEmpty());

        run.stand.server.clearFaults();
        waitForTask(session.close());
        QVERIFY(run.stand.settle());
    }
};

QTEST_MAIN(TestPlaybackEngineSession)
#include "tst_playback_engine_session.moc"
