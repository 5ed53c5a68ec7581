// A playback session driving the libmpv engine end to end against the stand-in: a granted episode plays and
// closes with its progress, stop heartbeat and statistics; a VIP refusal never opens the engine; a refused
// segment reaches the session as an expired link.

#include "core/player/mpv_player_engine.h"
#include "playback_stand.h"

using namespace tavirelo;
using namespace tavirelo::player;
using tavirelo::test::PlaybackService;
using tavirelo::test::PlaybackStand;
using tavirelo::test::waitForTask;

namespace {

constexpr int kPlayTimeoutMs = 20000;

// The stand with the real engine in place of the recording one; the engine runs on the session's clock.
struct EngineStand {
    PlaybackStand stand;
    MpvPlayerEngine engine{
        MpvEngineOptions{.clock = SessionClock(stand.clock, stand.clock), .audioOutput = QStringLiteral("null")}};
    QList<PlayerError> errors;

    explicit EngineStand(PlaybackService& service, const QString& user = QLatin1String(test::DevServer::vipUserId))
        : stand(service, user) {
        QObject::connect(&engine, &PlayerEngine::event, &engine, [this](const PlayerEvent& event) {
            if (const auto* error = std::get_if<PlayerError>(&event))
                errors.append(*error);
        });
    }
    std::unique_ptr<PlaybackSession> session() {
        PlaybackSessionSetup setup = stand.setup();
        setup.engine = &engine;
        return std::make_unique<PlaybackSession>(setup);
    }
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
};

QTEST_MAIN(TestPlaybackEngineSession)
#include "tst_playback_engine_session.moc"
