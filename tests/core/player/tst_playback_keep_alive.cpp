// What keeps a playing session alive, against the stand-in over real sockets on the virtual clock:
// heartbeats and their watched seconds, progress saves, link refreshes, the end on take-over, the
// statistics, and failures that must not stop the end.

#include "playback_stand.h"

using namespace tavirelo;
using namespace tavirelo::player;
using namespace std::chrono_literals;
using test::PlaybackStand;
using test::waitForTask;

namespace {

// Reported through the stand's engine to make the session fetch a new link, as if playback had
// found the address expired.
const PlayerError kExpiredLink{QStringLiteral("LINK_EXPIRED"), QStringLiteral("Link hết hạn"), true, false};

}  // namespace

// Each test builds its own stand, so faults, request counts and virtual time start fresh, while
// the service behind them is shared. A test reports engine events by hand, moves the clock with
// advance, and then reads what reached the server through count and lastBody. Time moves only when
// a test says so, but the requests travel over real sockets, so a test waits with awaitRequests or
// settle before it counts something an event set off.
class TestPlaybackKeepAlive : public QObject {
    Q_OBJECT
    std::unique_ptr<test::PlaybackService> service;

private slots:
    // Qt Test runs this once before the first test.
    void initTestCase() { service = std::make_unique<test::PlaybackService>(); }

    // Refused beats keep their seconds; the backlog goes out at most 45 s a beat, also while paused.
    void heartbeatsReportTheWatchedSeconds() {
        PlaybackStand stand(*service);
        auto session = stand.playing();
        stand.engine.report(PlayerStateChanged{PlayerState::playing});
        // Stays in force until clearFaults, so the first three beats are refused. Their bodies are
        // still recorded, which is how the test can read them.
        stand.server.addFault({{"path", PlaybackStand::kHeartbeatPath}, {"kind", "status"}, {"status", 503}});
        QList<int> sent;
        // Moves the clock and notes the seconds sent by the latest beat; a failed advance returns
        // false and so fails the test at the calling line.
        const auto beat = [&](std::chrono::milliseconds after) {
            if (!stand.advance(after))
                return false;
            sent << stand.lastBody(PlaybackStand::kHeartbeatPath)[u"playedSec"].toInt();
            return true;
        };
        QVERIFY(beat(30s));
        QVERIFY(beat(30s));
        QVERIFY(beat(30s));
        QVERIFY(stand.advance(10s));
        stand.engine.report(PlayerStateChanged{PlayerState::paused});  // 100 s watched, none reported
        QVERIFY(stand.settle());
        stand.server.clearFaults();
        // Only 20 s, because 10 s of this interval had already passed before the pause; the beat
        // falls 30 s after the previous one.
        QVERIFY(beat(20s));
        QVERIFY(beat(30s));
        QVERIFY(beat(30s));
        QVERIFY(beat(30s));
        // The first three beats find 30, 60 and 90 s waiting and send 30, 45 and 45, but nothing
        // is taken off because they are refused. After the pause 100 s are waiting: 45 goes and
        // leaves 55, 45 more leaves 10, then 10, then 0.
        QCOMPARE(sent, QList<int>({30, 45, 45, 45, 45, 10, 0}));
        // The service adds up only the accepted beats: 45 + 45 + 10 = 100.
        QCOMPARE(stand.streams()[0][u"playedSec"].toInt(), 100);
        waitForTask(session->close());
        // The 110 s spent paused are not in the total.
        QCOMPARE(stand.lastBody(PlaybackStand::kStatsPath)[u"watchedSec"].toInt(), 100);
    }

    void progressIsSavedEvery15sAndForcedByAPause() {
        PlaybackStand stand(*service);
        auto session = stand.playing();
        stand.engine.report(PlayerStateChanged{PlayerState::playing});
        stand.engine.report(PlayerPosition{100.7, 1400.9});
        QVERIFY(stand.advance(15s));
        QCOMPARE(stand.count(PlaybackStand::kProgressPath), 1);
        // Position and duration are cut to whole seconds: 100.7 gives 100 and 1400.9 gives 1400.
        QCOMPARE(stand.lastBody(PlaybackStand::kProgressPath),
                 QJsonObject({{"episodeId", stand.episodeId}, {"positionSec", 100}, {"durationSec", 1400}}));
        QVERIFY(stand.advance(15s));
        // The position has not changed since the last save, so the second interval sends nothing.
        QCOMPARE(stand.count(PlaybackStand::kProgressPath), 1);
        // A pause saves at once, even though the position is the one already saved.
        stand.engine.report(PlayerStateChanged{PlayerState::paused});
        QVERIFY(stand.awaitRequests(PlaybackStand::kProgressPath, 2));
        QVERIFY(stand.settle());
        QCOMPARE(stand.lastBody(PlaybackStand::kProgressPath)[u"positionSec"].toInt(), 100);
        QVERIFY(stand.advance(15s));
        QCOMPARE(stand.count(PlaybackStand::kProgressPath), 2);
        waitForTask(session->close());
    }

    // Position 0, no duration reported and a source without one: there is nothing to save.
    void noProgressWithoutPositionOrDuration() {
        PlaybackStand stand(*service);
        const QString base = stand.server.httpsBase().toString() + QStringLiteral("/media");
        // The source carries no durationSec, so the session has no duration to fall back on.
        const QJsonObject grant{{"source", QJsonObject{{"id", stand.streamSourceIds.first()}, {"kind", "hls"}}},
                                {"url", base + QStringLiteral("/hls/master.m3u8")}};
        // A fault with status 200 and a body replaces the answer of the play request, so it has to
        // be in place before playing() starts the session.
        stand.server.addFault({{"path", PlaybackStand::kPlayPath}, {"kind", "status"}, {"status", 200}, {"body", grant}});
        auto session = stand.playing();
        stand.engine.report(PlayerStateChanged{PlayerState::playing});
        // A pause normally forces a save, which makes this the strongest case for sending none.
        stand.engine.report(PlayerStateChanged{PlayerState::paused});
        waitForTask(session->close());
        QCOMPARE(stand.count(PlaybackStand::kProgressPath), 0);
        // Compares the whole body: the clock never moved, so the stop beat has no watched seconds
        // to carry.
        QCOMPARE(stand.lastBody(PlaybackStand::kHeartbeatPath), QJsonObject({{"stop", true}}));
        QCOMPARE(stand.count(PlaybackStand::kStatsPath), 1);
    }

    void aBeatAnsweredNotOkEndsAsTakenOver() {
        PlaybackStand stand(*service);
        auto session = stand.playing();
        stand.takeOverFromAnotherDevice();
        // The take-over is learned from the answer to the beat, so the session has to reach its
        // first one at 30 s.
        QVERIFY(stand.advance(30s));
        QCOMPARE(waitForTask(session->ended()), SessionEndReason::takenOver);
        QCOMPARE(stand.engine.stops, (QList<std::optional<QString>>{PlaybackSession::kTakenOverMessage}));
        QVERIFY(!session->isActive());
        // An ended session must leave no timer behind, or it would go on sending beats.
        QCOMPARE(stand.clock.activeTimers(), 0);
    }

    // A signed address refreshes 120 s before it expires, at the beat; an unsigned one only after the
    // engine found it expired.
    void anExpiringSignedLinkIsRefreshedAtTheBeat_data() {
        QTest::addColumn<bool>("isSigned");
        QTest::newRow("signed") << true;
        QTest::newRow("unsigned") << false;
    }
    void anExpiringSignedLinkIsRefreshedAtTheBeat() {
        QFETCH(bool, isSigned);
        PlaybackStand stand(*service);
        // Has to come before the start, which fetches the link. With a lifetime of 100 s the link
        // is inside the 120 s window from the beginning, so the first beat, with about 70 s left,
        // already refreshes it.
        stand.settings({{"signedLinks", isSigned}, {"linkTtlSec", 100}});
        auto session = stand.playing();
        stand.engine.report(PlayerPosition{42, 1400});
        QVERIFY(stand.advance(30s));
        // Waits only in the signed case; in the other one no second request is expected.
        QVERIFY(!isSigned || stand.awaitRequests(PlaybackStand::kPlayPath, 2));
        QVERIFY(stand.settle());
        // The start accounts for one play request and the refresh for the other.
        QCOMPARE(stand.count(PlaybackStand::kPlayPath), isSigned ? 2 : 1);
        QCOMPARE(stand.engine.replaced.size(), isSigned ? 1 : 0);
        // The list is empty for an unsigned link, and first() must not be called on an empty list.
        // The new address is handed over with the reported position, 42 s, so playback goes on
        // from there.
        if (isSigned)
            QCOMPARE(stand.engine.replaced.first(), qMakePair(session->grant()->url, 42.0));
        QVERIFY(session->isActive());
        waitForTask(session->close());
    }

    void aRateLimitedRefreshIsTriedAgainAtTheNextBeat() {
        PlaybackStand stand(*service);
        auto session = stand.playing();
        // Applies to one request only, so the next attempt is granted.
        stand.refusePlay({{"code", "RATE_LIMITED"}, {"status", 429}, {"times", 1}});
        QVERIFY(!waitForTask(session->refreshLink()));
        QVERIFY(session->isActive());
        QVERIFY(stand.engine.replaced.isEmpty());
        QVERIFY(stand.advance(30s));
        // Three play requests: the start, the refused refresh and the retry at the beat.
        QVERIFY(stand.awaitRequests(PlaybackStand::kPlayPath, 3));
        QVERIFY(stand.settle());
        QCOMPARE(stand.engine.replaced.size(), 1);
        waitForTask(session->close());
    }

    void aRefusedRefreshEndsTheWatch() {
        PlaybackStand stand(*service);
        auto session = stand.playing();
        // Unlike a rate limit, this refusal is final: the session ends as failed and the engine is
        // stopped with the service's own message.
        stand.refusePlay({{"code", "EPISODE_REMOVED"}, {"status", 410}, {"message", "Tập phim đã bị gỡ."}});
        QVERIFY(!waitForTask(session->refreshLink()));
        QCOMPARE(waitForTask(session->ended()), SessionEndReason::failed);
        QCOMPARE(stand.engine.stops, (QList<std::optional<QString>>{QStringLiteral("Tập phim đã bị gỡ.")}));
    }

    void theFourthExpiredLinkWithin120sEndsTheWatch() {
        PlaybackStand stand(*service);
        auto session = stand.playing();
        // The expired links come at 0, 39 and 78 s, and each is answered with a refresh. The
        // fourth comes at 117 s, when the first still counts.
        for (int refreshed = 1; refreshed <= 3; ++refreshed) {
            stand.engine.report(kExpiredLink);
            QVERIFY(stand.awaitRequests(PlaybackStand::kPlayPath, 1 + refreshed));
            QVERIFY(stand.settle());
            QCOMPARE(stand.engine.replaced.size(), refreshed);
            QVERIFY(stand.advance(39s));
        }
        stand.engine.report(kExpiredLink);
        QCOMPARE(waitForTask(session->ended()), SessionEndReason::failed);
        QCOMPARE(stand.engine.stops, (QList<std::optional<QString>>{PlaybackSession::kLinkFailedMessage}));
        // The start and three refreshes: the fourth expired link ends the watch without another
        // request.
        QCOMPARE(stand.count(PlaybackStand::kPlayPath), 4);
    }

    void anOldExpiredLinkNoLongerCounts() {
        PlaybackStand stand(*service);
        auto session = stand.playing();
        // With 41 s between them the fourth expired link comes at 123 s. The first has then left
        // the 120 s window, so only three count and the refresh goes ahead.
        for (int refreshed = 1; refreshed <= 4; ++refreshed) {
            stand.engine.report(kExpiredLink);
            QVERIFY(stand.awaitRequests(PlaybackStand::kPlayPath, 1 + refreshed));
            QVERIFY(stand.settle());
            QVERIFY(stand.advance(41s));
        }
        QCOMPARE(stand.engine.replaced.size(), 4);
        QVERIFY(session->isActive());
        waitForTask(session->close());
    }

    void theStatisticsOfTheWatch_data() {
        QTest::addColumn<QList<double>>("samples");
        QTest::addColumn<QString>("network");
        QTest::addColumn<double>("avgMbps");
        QTest::addColumn<QString>("reported");
        // A network name of "none" is reported as "other".
        QTest::newRow("no samples") << QList<double>{} << "none" << 0.0 << "other";
        // The sample of 0 is left out of the average: (4000 + 6000) / 2 = 5000 kbps, or 5 Mbps.
        // Counting it would give about 3.3.
        QTest::newRow("two samples") << QList<double>{4000, 0, 6000} << "ethernet" << 5.0 << "ethernet";
    }
    void theStatisticsOfTheWatch() {
        QFETCH(QList<double>, samples);
        QFETCH(QString, network);
        QFETCH(double, avgMbps);
        QFETCH(QString, reported);
        PlaybackStand stand(*service);
        PlaybackSessionSetup setup = stand.setup();
        setup.networkName = [network] { return network; };
        setup.deviceKind = layout::DeviceKind::handheld;
        PlaybackSession session(setup);
        waitForTask(session.start());
        // Each sample repeats the same running totals, 2 stalls and 1500 ms. The report must show
        // those figures, not the sums over three samples, 6 and 4500.
        for (double kbps : samples)
            stand.engine.report(PlayerStats{kbps, 12, 2, 1500, std::nullopt});
        stand.engine.report(PlayerStateChanged{PlayerState::playing});
        // Shorter than the 30 s beat interval, so the watched time reaches the statistics without
        // any beat before the close.
        QVERIFY(stand.advance(20s));
        waitForTask(session.close());
        const QJsonObject stats = stand.lastBody(PlaybackStand::kStatsPath);
        QCOMPARE(stats[u"episodeId"].toString(), stand.episodeId);
        QCOMPARE(stats[u"sourceId"].toString(), session.grant()->source.id);
        QCOMPARE(stats[u"deviceType"].toString(), QStringLiteral("phone"));
        QCOMPARE(stats[u"avgMbps"].toDouble(), avgMbps);
        QCOMPARE(stats[u"stallCount"].toInt(), samples.isEmpty() ? 0 : 2);
        QCOMPARE(stats[u"waitMs"].toInt(), samples.isEmpty() ? 0 : 1500);
        QCOMPARE(stats[u"watchedSec"].toInt(), 20);
        QCOMPARE(stats[u"network"].toString(), reported);
    }

    // The engine fails to stop and the network name cannot be read: both are printed, and the session
    // still ends with its last requests sent.
    void aThrowingStepIsCaughtAndTheSessionStillEnds() {
        PlaybackStand stand(*service);
        PlaybackSessionSetup setup = stand.setup();
        setup.networkName = []() -> QString { throw std::runtime_error("no network probe"); };
        PlaybackSession session(setup);
        waitForTask(session.start());
        stand.engine.failStop = true;
        stand.takeOverFromAnotherDevice();
        // The expected warnings have to be announced before the step that prints them. Qt Test
        // also fails the test if one never appears, so these two lines prove that both failures
        // are reported.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^playback: network name failed: no network probe$"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^playback: heartbeat failed: the engine broke while stopping$"));
        QVERIFY(stand.advance(30s));
        QCOMPARE(waitForTask(session.ended()), SessionEndReason::takenOver);
        // The failed stop is not tried again.
        QCOMPARE(stand.engine.stops.size(), 1);
        QCOMPARE(stand.lastBody(PlaybackStand::kHeartbeatPath), QJsonObject({{"stop", true}}));
        // A name that cannot be read is reported like an unknown one, and the statistics still go
        // out.
        QCOMPARE(stand.lastBody(PlaybackStand::kStatsPath)[u"network"].toString(), QStringLiteral("other"));
        QCOMPARE(stand.clock.activeTimers(), 0);
    }

    void aTakeOverPushStopsOnlyThisDevice() {
        PlaybackStand stand(*service);
        auto session = stand.playing();
        const QString self = QStringLiteral("may-nay");
        // The first and the last argument must both be present and equal for this device to stop.
        // Here the middle one equals self, which does not count; the next two calls give a
        // different id and a missing own id.
        QVERIFY(!waitForTask(session->onPlayTakenOver(std::nullopt, self, self)));
        QVERIFY(!waitForTask(session->onPlayTakenOver(QStringLiteral("may-khac"), QStringLiteral("tv"), self)));
        QVERIFY(!waitForTask(session->onPlayTakenOver(self, QStringLiteral("tv"), std::nullopt)));
        QVERIFY(session->isActive());
        // The push ends the session at once, without the clock moving to a beat.
        QVERIFY(waitForTask(session->onPlayTakenOver(self, QStringLiteral("tv"), self)));
        QCOMPARE(session->endReason(), std::optional(SessionEndReason::takenOver));
        QCOMPARE(stand.engine.stops, (QList<std::optional<QString>>{PlaybackSession::kTakenOverMessage}));
        // The same push again finds the session already ended and reports that it stopped nothing.
        QVERIFY(!waitForTask(session->onPlayTakenOver(self, QStringLiteral("tv"), self)));
    }
};

// The engine is replaced by a recording one, so an application without a GUI is enough.
QTEST_GUILESS_MAIN(TestPlaybackKeepAlive)
#include "tst_playback_keep_alive.moc"
