// The playback session against the stand-in over real sockets with a recording engine and the virtual
// clock: starting once, refusals that leave the session new, a declined or interrupted start that stops
// its stream, take-over, source switches, engine events and the end.

#include "core/player/variant_selection.h"
#include "playback_stand.h"

using namespace tavirelo;
using namespace tavirelo::player;
using namespace Qt::StringLiterals;
using test::PlaybackStand;
using test::waitForTask;

// Drives sessions against one shared service, with a new PlaybackStand for each test. Request
// counts, recorded engine calls and timers are read from that stand, so the exact numbers below
// refer to a single session.
class TestPlaybackSession : public QObject {
    Q_OBJECT
    std::unique_ptr<test::PlaybackService> service;

private slots:
    void initTestCase() { service = std::make_unique<test::PlaybackService>(); }

    void startsOnceAndOpensTheGrant() {
        PlaybackStand stand(*service);
        auto session = stand.session();
        // Not awaited yet, so the second call meets a start still under way. The same refusal is
        // checked again once the first has finished, and for takeOverAndPlay() too.
        QCoro::Task<PlayStartResult> first = session->start();
        QCOMPARE(test::stateErrorOf(session->start()), PlaybackSession::kStartedMessage);
        const PlayStartResult result = waitForTask(std::move(first));
        const PlayGrant grant = std::get<PlayStartOk>(result).grant;
        QCOMPARE(test::stateErrorOf(session->start()), PlaybackSession::kStartedMessage);
        QCOMPARE(test::stateErrorOf(session->takeOverAndPlay(OtherDevice{})), PlaybackSession::kStartedMessage);
        QVERIFY(session->isActive());
        QCOMPARE(session->grant(), std::optional(grant));

        const QJsonObject asked = stand.lastBody(PlaybackStand::kPlayPath);
        QCOMPARE(asked[u"episodeId"].toString(), stand.episodeId);
        QCOMPARE(asked[u"caps"].toObject(), defaultDisplayCaps.toApiJson());
        // The refused calls must not have reached the service: a second play request would have
        // opened another stream.
        QCOMPARE(stand.count(PlaybackStand::kPlayPath), 1);
        QCOMPARE(stand.engine.opened.size(), 1);
        const PlaybackRequest& opened = stand.engine.opened.first();
        QCOMPARE(opened.url, grant.url);
        QCOMPARE(opened.sourceId, grant.source.id);
        QCOMPARE(opened.subtitleUrl, grant.subtitleUrl);
        QCOMPARE(opened.mirrors, grant.mirrors);
        QCOMPARE(opened.bitrateKbps, int(grant.source.bitrateAvgKbps));
        QCOMPARE(opened.headers, stand.setup().headers);
        QCOMPARE(opened.variant, variantLabelWithFps(grant.source));
        QCOMPARE(stand.clock.activeTimers(), 1);  // the heartbeat

        waitForTask(session->close());
        QCOMPARE(session->endReason(), std::optional(SessionEndReason::closed));
        QCOMPARE(stand.clock.activeTimers(), 0);
        // Compares the whole body, so the last heartbeat carries the stop and nothing else.
        QCOMPARE(stand.lastBody(PlaybackStand::kHeartbeatPath), QJsonObject({{"stop", true}}));
        QVERIFY(stand.streams().isEmpty());
    }

    void startPosition_data() {
        QTest::addColumn<int>("saved");
        QTest::addColumn<bool>("skipIntro");
        QTest::addColumn<int>("expected");
        // With skipping on, the start is the later of the saved position and the intro's end at
        // 85: 30 becomes 85, while 120 stays 120. With skipping off, the saved 30 is used as it
        // is.
        QTest::newRow("skips the intro") << 30 << true << 85;
        QTest::newRow("intro kept") << 30 << false << 30;
        QTest::newRow("past the intro") << 120 << true << 120;
    }
    void startPosition() {
        QFETCH(int, saved);
        QFETCH(bool, skipIntro);
        QFETCH(int, expected);
        PlaybackStand stand(*service);
        const QJsonObject progress{{"episodeId", stand.episodeId}, {"positionSec", saved}, {"durationSec", 1400}};
        // Saves the position at the service before the session exists, so the session has to learn
        // it from there.
        waitForTask(stand.api.put(QStringLiteral("/progress"), progress));
        PlaybackSessionSetup setup = stand.setup();
        setup.target.skipIntro = skipIntro;
        setup.target.skipIntroSec = 85;
        PlaybackSession session(setup);
        waitForTask(session.start());
        // Holds before the engine has reported any position: the session takes the start position
        // as its own at once.
        QCOMPARE(session.positionSec(), double(expected));
        QCOMPARE(stand.engine.opened.first().resumeSec, expected);
        waitForTask(session.close());
    }

    void aVipRefusalLeavesTheSessionNew() {
        // A free user asking for the file source is what draws the VIP refusal.
        PlaybackStand stand(*service, QLatin1String(test::DevServer::freeUserId));
        auto session = stand.session();
        const PlayStartResult result = waitForTask(session->start({}, std::nullopt, stand.fileSourceId));
        QVERIFY(std::holds_alternative<PlayStartVipRequired>(result));
        QVERIFY(!session->isActive());
        // No end reason means the session is neither running nor over. A refusal leaves it as it
        // was before start().
        QVERIFY(!session->endReason());
        QVERIFY(stand.engine.opened.isEmpty());
        QCOMPARE(stand.clock.activeTimers(), 0);

        // Closing a session that never played still completes ended(), but there is no stream to
        // stop and no progress or stats to send, so the service hears nothing.
        waitForTask(session->close());
        QCOMPARE(waitForTask(session->ended()), SessionEndReason::closed);
        QCOMPARE(stand.count(PlaybackStand::kHeartbeatPath), 0);
        QCOMPARE(stand.count(PlaybackStand::kProgressPath), 0);
        QCOMPARE(stand.count(PlaybackStand::kStatsPath), 0);
    }

    void aDeclinedGrantStopsItsStream() {
        PlaybackStand stand(*service);
        auto session = stand.session();
        int asked = 0;
        // Called with the grant before the engine opens. Returning nullopt declines it, and by
        // then the service has already opened a stream that must be given back.
        const auto decline = [&asked](PlayGrant) -> QCoro::Task<std::optional<PlayGrant>> {
            ++asked;
            co_return std::nullopt;
        };
        const PlayStartResult result = waitForTask(session->start(decline));
        QVERIFY(std::holds_alternative<PlayStartCancelled>(result));
        QCOMPARE(asked, 1);
        // Unlike a refusal by the service, declining ends the session.
        QCOMPARE(session->endReason(), std::optional(SessionEndReason::closed));
        // The one heartbeat is the stop itself; the regular timer was never started.
        QCOMPARE(stand.count(PlaybackStand::kHeartbeatPath), 1);
        QCOMPARE(stand.lastBody(PlaybackStand::kHeartbeatPath), QJsonObject({{"stop", true}}));
        QCOMPARE(stand.count(PlaybackStand::kProgressPath), 0);
        QCOMPARE(stand.count(PlaybackStand::kStatsPath), 0);
        QVERIFY(stand.engine.opened.isEmpty());
        QVERIFY(stand.streams().isEmpty());
        QCOMPARE(stand.clock.activeTimers(), 0);
    }

    // The grant of a start that was closed meanwhile opened a stream at the service: it is stopped, and
    // nothing of the session starts.
    void closingDuringStartStopsTheStreamOnceGranted() {
        PlaybackStand stand(*service);
        // Holds back the answer for 400 ms of real time, which leaves room to close the session
        // while the grant is on its way.
        stand.server.addFault({{"path", PlaybackStand::kPlayPath}, {"kind", "delay"}, {"delayMs", 400}});
        auto session = stand.session();
        QCoro::Task<PlayStartResult> starting = session->start();
        // Makes sure the request is at the service before the close, so that a stream does get
        // opened and has to be stopped.
        QVERIFY(stand.awaitRequests(PlaybackStand::kPlayPath, 1));
        waitForTask(session->close());
        QCOMPARE(session->endReason(), std::optional(SessionEndReason::closed));
        // No grant has arrived, so there is nothing to stop yet. The stop follows when the held
        // answer comes in.
        QCOMPARE(stand.count(PlaybackStand::kHeartbeatPath), 0);

        QVERIFY(std::holds_alternative<PlayStartCancelled>(waitForTask(std::move(starting))));
        QVERIFY(stand.settle());
        QCOMPARE(stand.count(PlaybackStand::kHeartbeatPath), 1);
        QCOMPARE(stand.lastBody(PlaybackStand::kHeartbeatPath), QJsonObject({{"stop", true}}));
        QVERIFY(stand.streams().isEmpty());
        QVERIFY(stand.engine.opened.isEmpty());
        // An engine event arriving after the end must not wake the session: no timer and no stats
        // may follow.
        stand.engine.report(PlayerStateChanged{PlayerState::playing});
        QCOMPARE(stand.clock.activeTimers(), 0);
        QCOMPARE(stand.count(PlaybackStand::kStatsPath), 0);
    }

    // The device named by TOO_MANY_STREAMS still plays (one take-over), stopped meanwhile (the take-over is
    // sent again without it) or is this very device: the session takes over and starts again with the
    // arguments of its first start.
    void takeOverContinuesWithTheSavedStart_data() {
        QTest::addColumn<QString>("holder");  // "other", "gone" or "self"
        QTest::addColumn<int>("takeOverRequests");
        QTest::addColumn<bool>("lastNamesTheDevice");
        // "gone" needs two requests: the first names the device, and the repeat leaves deviceRowId
        // out, so the last body lacks it. In the other two rows the first request is enough and
        // names the device, even when that is this very one.
        QTest::newRow("device plays") << u"other"_s << 1 << true;
        QTest::newRow("device gone") << u"gone"_s << 2 << false;
        QTest::newRow("same device") << u"self"_s << 1 << true;
    }
    void takeOverContinuesWithTheSavedStart() {
        QFETCH(QString, holder);
        QFETCH(int, takeOverRequests);
        QFETCH(bool, lastNamesTheDevice);
        PlaybackStand stand(*service);
        const QString holderId = holder == u"self" ? stand.deviceRowId() : QStringLiteral("thiet-bi-phong-khach");
        // Refuses a single play request, so the one sent after the take-over goes through.
        stand.refusePlay({{"code", "TOO_MANY_STREAMS"}, {"times", 1}, {"holderStopped", holder == u"gone"},
                          {"error", QJsonObject{{"otherDevice", QJsonObject{{"id", holderId}, {"type", "tv"}}}}}});
        auto session = stand.session();
        int asked = 0;
        const auto confirm = [&asked](PlayGrant grant) -> QCoro::Task<std::optional<PlayGrant>> {
            ++asked;
            co_return grant;
        };
        // The last source rather than the first, with a kind and a confirm callback, so that a
        // restart falling back to defaults would show in the checks below.
        const QString sourceId = stand.streamSourceIds.last();
        const PlayStartResult refused = waitForTask(session->start(confirm, SourceKind::hls, sourceId));
        const OtherDevice other = std::get<PlayStartTooManyStreams>(refused).otherDevice;
        QCOMPARE(other.id, std::optional(holderId));
        // The refusal brings no grant, so there is nothing to confirm. After the take-over the
        // saved callback is asked exactly once.
        QCOMPARE(asked, 0);

        const PlayStartResult result = waitForTask(session->takeOverAndPlay(other));
        QCOMPARE(std::get<PlayStartOk>(result).grant.source.id, sourceId);
        QCOMPARE(stand.count(PlaybackStand::kTakeOverPath), takeOverRequests);
        const QJsonObject takeOver = stand.lastBody(PlaybackStand::kTakeOverPath);
        QCOMPARE(takeOver[u"episodeId"].toString(), stand.episodeId);
        QCOMPARE(takeOver.contains(u"deviceRowId"), lastNamesTheDevice);
        QCOMPARE(stand.lastBody(PlaybackStand::kPlayPath)[u"sourceId"].toString(), sourceId);
        QCOMPARE(stand.lastBody(PlaybackStand::kPlayPath)[u"preferKind"].toString(), QStringLiteral("hls"));
        QCOMPARE(asked, 1);
        QVERIFY(session->isActive());
        waitForTask(session->close());
    }

    void aRefusedTakeOverIsAFailure() {
        PlaybackStand stand(*service);
        stand.server.addFault({{"path", PlaybackStand::kTakeOverPath}, {"kind", "status"}, {"status", 429}});
        auto session = stand.session();
        // Also shows that a take-over may be the first call on a new session. The status 429 comes
        // back as a failed result with the code RATE_LIMITED, and no play request follows.
        const PlayStartResult result = waitForTask(session->takeOverAndPlay(OtherDevice{}));
        QCOMPARE(std::get<PlayStartFailed>(result).code, QStringLiteral("RATE_LIMITED"));
        QCOMPARE(stand.count(PlaybackStand::kPlayPath), 0);
        QVERIFY(!session->isActive());
    }

    // The same kind with the same subtitle swaps the address in place at the current position; another
    // kind reopens the engine there.
    void switchingTheSource_data() {
        QTest::addColumn<bool>("fromFile");
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("hls to hls") << false << true;
        QTest::newRow("mkv to hls") << true << false;
    }
    void switchingTheSource() {
        QFETCH(bool, fromFile);
        QFETCH(bool, inPlace);
        PlaybackStand stand(*service);
        // Playing the file first forces a change of kind, since the target is an HLS stream;
        // starting from the first stream keeps the kind.
        auto session = stand.playing(fromFile ? stand.fileSourceId : stand.streamSourceIds.first());
        stand.engine.report(PlayerPosition{321.5, 1400});
        const QString target = stand.streamSourceIds.last();

        const PlayStartResult result = waitForTask(session->switchSource(target));
        const PlayGrant grant = std::get<PlayStartOk>(result).grant;
        QCOMPARE(session->grant(), std::optional(grant));
        QCOMPARE(grant.source.id, target);
        if (inPlace) {
            QCOMPARE(stand.engine.opened.size(), 1);
            // The in-place swap hands the engine the exact position, 321.5. Reopening goes through
            // resumeSec, which holds whole seconds, so the other branch expects 321.
            QCOMPARE(stand.engine.replaced, (QList<QPair<QString, double>>{{grant.url, 321.5}}));
        } else {
            QCOMPARE(stand.engine.opened.size(), 2);
            QVERIFY(stand.engine.replaced.isEmpty());
            QCOMPARE(stand.engine.opened.last().sourceId, target);
            QCOMPARE(stand.engine.opened.last().kind, SourceKind::hls);
            QCOMPARE(stand.engine.opened.last().resumeSec, 321);
        }
        waitForTask(session->close());
        // The stats sent on closing must name the source switched to, not the one the watch began
        // with.
        QCOMPARE(stand.lastBody(PlaybackStand::kStatsPath)[u"sourceId"].toString(), target);
    }

    void aRefusedSwitchKeepsTheOldSource() {
        PlaybackStand stand(*service);
        auto session = stand.playing();
        const std::optional<PlayGrant> before = session->grant();
        // An id the service does not know, so the switch fails before there is a new grant. Grant,
        // engine and session must all stay as they were.
        const PlayStartResult result = waitForTask(session->switchSource(QStringLiteral("khong-co-nguon-nay")));
        QCOMPARE(std::get<PlayStartFailed>(result).code, QStringLiteral("SOURCE_NOT_FOUND"));
        QCOMPARE(session->grant(), before);
        QCOMPARE(stand.engine.opened.size(), 1);
        QVERIFY(stand.engine.replaced.isEmpty());
        QVERIFY(session->isActive());
        waitForTask(session->close());
        // After the close the same call is a state error instead of a failed result: switching
        // needs a playing session.
        QCOMPARE(test::stateErrorOf(session->switchSource(QStringLiteral("x"))), PlaybackSession::kNotPlayingMessage);
    }

    void aSwitchRefusedForVipEndsTheWatch() {
        PlaybackStand stand(*service, QLatin1String(test::DevServer::freeUserId));
        auto session = stand.playing();
        // A refusal for VIP differs from the unknown source above: the session does not go on with
        // the old source but ends with its own reason.
        QVERIFY(std::holds_alternative<PlayStartVipRequired>(waitForTask(session->switchSource(stand.fileSourceId))));
        QCOMPARE(waitForTask(session->ended()), SessionEndReason::vipRequired);
        // The session stops the engine once and passes it the message for the viewer.
        QCOMPARE(stand.engine.stops, (QList<std::optional<QString>>{QStringLiteral("Bản 4K dành cho thành viên VIP.")}));
    }

    void engineEventsReachTheCallersOnlyWhileActive() {
        PlaybackStand stand(*service);
        QStringList heard;
        PlaybackSessionSetup setup = stand.setup();
        setup.onVariantRequested = [&heard](const QString& id) { heard << "variant " + id; };
        setup.onEpisodeRequested = [&heard](const QString& id) { heard << "episode " + id; };
        // arg() writes a bool as a number, which is why the list below expects "next 1".
        setup.onNextEpisodeRequested = [&heard](bool automatic) { heard << QStringLiteral("next %1").arg(automatic); };
        setup.onDecodeError = [&heard] { heard << "decoder"; };
        PlaybackSession session(setup);
        waitForTask(session.start());
        stand.engine.report(PlayerVariantRequested{QStringLiteral("720p")});
        stand.engine.report(PlayerEpisodeRequested{QStringLiteral("e2")});
        stand.engine.report(PlayerNextEpisodeRequested{true});
        // The last flag is what sets this error apart from the others reported here and in the
        // mirror tests: it is set, and onDecodeError is called.
        stand.engine.report(PlayerError{QStringLiteral("OPEN_FAILED"), QStringLiteral("Lỗi"), false, true});
        QCOMPARE(heard, QStringList({"variant 720p", "episode e2", "next 1", "decoder"}));
        stand.engine.report(PlayerPosition{100, 1400});
        // A close from the player with no duration keeps the last known one.
        stand.engine.report(PlayerClosed{200, 0});
        QCOMPARE(waitForTask(session.ended()), SessionEndReason::closed);
        QCOMPARE(stand.lastBody(PlaybackStand::kProgressPath),
                 QJsonObject({{"episodeId", stand.episodeId}, {"positionSec", 200}, {"durationSec", 1400}}));
        // The player closed by itself, so the session must not tell it to stop again.
        QVERIFY(stand.engine.stops.isEmpty());

        // Both events come after the end and must be dropped: the list keeps its four entries and
        // the position stays at 200 instead of 900.
        stand.engine.report(PlayerVariantRequested{QStringLiteral("480p")});
        stand.engine.report(PlayerPosition{900, 1400});
        QCOMPARE(heard.size(), 4);
        QCOMPARE(session.positionSec(), 200.0);
    }

    // A session that goes away without being closed, while its start waits for the service or while it plays,
    // still stops its stream at the service, with one stop heartbeat.
    void destroyingStopsTheStream_data() {
        QTest::addColumn<bool>("playing");
        QTest::newRow("while starting") << false;
        QTest::newRow("while playing") << true;
    }
    void destroyingStopsTheStream() {
        QFETCH(bool, playing);
        PlaybackStand stand(*service);
        std::unique_ptr<PlaybackSession> session;
        // Filled in the starting row only; it keeps the unfinished start so that its result can be
        // read after the session is gone.
        std::optional<QCoro::Task<PlayStartResult>> starting;
        if (playing) {
            session = stand.playing();
            QCOMPARE(stand.streams().size(), 1);
        } else {
            // The delay keeps the play request unanswered while the session is destroyed.
            stand.server.addFault({{"path", PlaybackStand::kPlayPath}, {"kind", "delay"}, {"delayMs", 300}});
            session = stand.session();
            starting = session->start();
        }
        // Must be taken before the reset, since there is no session to ask afterwards. The task
        // has to outlive the session and still complete.
        QCoro::Task<SessionEndReason> ended = session->ended();
        session.reset();
        // The start left waiting must not hang or fail; it finishes as cancelled.
        if (starting)
            QVERIFY(std::holds_alternative<PlayStartCancelled>(waitForTask(std::move(*starting))));
        QCOMPARE(waitForTask(std::move(ended)), SessionEndReason::closed);
        // No session is left to wait on, so the test watches for the stop to arrive at the
        // service. Settling afterwards gives a second heartbeat time to show up before the count
        // is checked.
        QVERIFY(stand.awaitRequests(PlaybackStand::kHeartbeatPath, 1));
        QVERIFY(stand.settle());
        QCOMPARE(stand.count(PlaybackStand::kHeartbeatPath), 1);
        QCOMPARE(stand.lastBody(PlaybackStand::kHeartbeatPath), QJsonObject({{"stop", true}}));
        QVERIFY(stand.streams().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestPlaybackSession)
#include "tst_playback_session.moc"
