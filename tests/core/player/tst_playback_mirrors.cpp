// The playback session's mirrors against the stand-in with a recording engine on the virtual clock: the
// remembered and the probed start mirror, switches on a long opening, on stalls, on a full server and on
// the viewer's wish, each reopening at the position with every address moved, and a refreshed link that
// stays on the mirror.

#include "playback_stand.h"

using namespace tavirelo;
using namespace tavirelo::player;
using test::PlaybackStand;
using test::waitForTask;

namespace {

// One call of onMirrorSwitched, kept by the mirror's id so that a test can compare it with a plain
// string.
struct Switch {
    QString mirrorId;
    MirrorSwitchReason reason;
};

// The tests pair these with mirror ids: "hn" lies on mainHost and "hcm" on mirrorHost, so a check
// of the host also tells which mirror was used.
const char* mainHost = test::DevServer::mainHost;
const char* mirrorHost = test::DevServer::mirrorHost;

// Compares the host alone; port, path and query may differ without failing the check.
bool isOn(const QString& address, const char* host) {
    return QUrl(address).host() == QLatin1String(host);
}

// Every remote address of the request lies on the host.
void verifyAllOn(const PlaybackRequest& request, const char* host) {
    // The subtitle, the thumbnails and the first mirror are read without a check, so the request
    // must carry all three. A failed QVERIFY returns from this helper only, and the calling test
    // runs on with the failure recorded.
    QVERIFY2(isOn(request.url, host), qPrintable(request.url));
    QVERIFY2(isOn(*request.subtitleUrl, host), qPrintable(*request.subtitleUrl));
    QVERIFY(isOn(request.thumbnails->sprite, host));
    QVERIFY(isOn(request.thumbnails->vtt, host));
    // The mirror in use has to stand first in the request's own list, not merely be somewhere in
    // it.
    QVERIFY(isOn(request.mirrors.first().base, host));
}

// Takes the id by value, so it lives in the coroutine's frame and not in the closure that made the
// call.
QCoro::Task<std::optional<QString>> answer(std::optional<QString> id) {
    co_return id;
}

// A stand whose sessions follow mirrors on one switcher and record their switches.
struct MirrorStand {
    // Must stay declared before setup: members are built in this order, and the constructor makes
    // setup from the finished stand.
    PlaybackStand stand;
    MirrorSwitcher switcher;
    QList<Switch> switches;
    PlaybackSessionSetup setup;

    explicit MirrorStand(test::PlaybackService& service) : stand(service), setup(stand.setup()) {
        // From here on setup points into this object, through the switcher's address and the
        // captured this. A MirrorStand must therefore not be copied or moved, and the tests
        // declare it before their sessions so that it outlives them.
        setup.mirrorSwitcher = &switcher;
        setup.onMirrorSwitched = [this](const PlayMirror& mirror, MirrorSwitchReason reason) {
            switches.append({mirror.id, reason});
        };
    }
};

}  // namespace

// Runs sessions that share one service, while each test builds its own MirrorStand. Blocks and
// switch counts live in that stand's switcher, so they pass between sessions of one test but not
// from test to test.
class TestPlaybackMirrors : public QObject {
    Q_OBJECT
    std::unique_ptr<test::PlaybackService> service;

    // Stands in for the viewer's stored mirror. The lambda is no coroutine itself; it passes a
    // copy of the id on to answer().
    static std::function<QCoro::Task<std::optional<QString>>()> remembered(const QString& id) {
        return [id] { return answer(id); };
    }
    // Stands in for a speed probe that has already decided: it looks the id up among the grant's
    // mirrors and gives nullopt when the grant does not list it. It finishes without suspending,
    // so the captured id is read while the closure is still there.
    static std::function<QCoro::Task<std::optional<PlayMirror>>(PlayGrant)> probed(const QString& id) {
        return [id](PlayGrant grant) -> QCoro::Task<std::optional<PlayMirror>> {
            for (const PlayMirror& mirror : grant.mirrors)
                if (mirror.id == id)
                    co_return mirror;
            co_return std::nullopt;
        };
    }

private slots:
    // Qt Test calls this once before the first test, so every test finds the service running.
    void initTestCase() { service = std::make_unique<test::PlaybackService>(); }

    void theRememberedMirrorIsAskedFor() {
        MirrorStand m(*service);
        PlaybackStand& stand = m.stand;
        PlaybackSessionSetup& setup = m.setup;
        setup.preferMirror = remembered(QStringLiteral("hcm"));
        PlaybackSession session(setup);
        waitForTask(session.start());
        // The wish goes out in the body of the play request, so the service itself can put the
        // mirror first and nothing has to be moved afterwards.
        QCOMPARE(stand.lastBody(PlaybackStand::kPlayPath)[u"prefer"].toString(), QStringLiteral("hcm"));
        QCOMPARE(session.activeMirror()->id, QStringLiteral("hcm"));
        // The session and the shared switcher must name the same mirror, because later sessions on
        // that switcher build on what it knows.
        QCOMPARE(m.switcher.current(), session.activeMirror());
        verifyAllOn(stand.engine.opened.first(), mirrorHost);
        waitForTask(session.close());

        // Without a switcher the service still hears the wish, but no mirror is followed.
        PlaybackSessionSetup plain = stand.setup();
        plain.preferMirror = remembered(QStringLiteral("hcm"));
        // The probe names another mirror than the wish on purpose. The service hears "hcm", the
        // probe says "hn", and the host of the opened request then shows that the probe had the
        // last word.
        plain.pickStartMirror = probed(QStringLiteral("hn"));
        PlaybackSession unmirrored(plain);
        waitForTask(unmirrored.start());
        QCOMPARE(stand.lastBody(PlaybackStand::kPlayPath)[u"prefer"].toString(), QStringLiteral("hcm"));
        QCOMPARE(unmirrored.activeMirror(), std::nullopt);
        verifyAllOn(stand.engine.opened.last(), mainHost);  // the probe's start mirror still counts
        // With no switcher there is nothing to switch on, so no target is offered even while the
        // session plays.
        QCOMPARE(unmirrored.manualMirrorTarget(), std::nullopt);
        waitForTask(unmirrored.close());
    }

    void theProbedMirrorMovesTheWholeRequest() {
        MirrorStand m(*service);
        PlaybackStand& stand = m.stand;
        PlaybackSessionSetup& setup = m.setup;
        setup.pickStartMirror = probed(QStringLiteral("hcm"));
        PlaybackSession session(setup);
        const PlayGrant grant = std::get<PlayStartOk>(waitForTask(session.start())).grant;
        // With no remembered mirror the key is left out altogether, not sent empty.
        QVERIFY(!stand.lastBody(PlaybackStand::kPlayPath).contains(u"prefer"));
        QVERIFY(isOn(grant.url, mainHost));  // the service's choice
        const PlaybackRequest& opened = stand.engine.opened.first();
        verifyAllOn(opened, mirrorHost);
        // Moving to a mirror changes where the address points but keeps its path: the grant's
        // address on mainHost and the opened one on mirrorHost name the same file.
        QCOMPARE(QUrl(opened.url).path(), QUrl(grant.url).path());
        // The move drops no mirror; the one left behind stays in the list as a place to go back
        // to.
        QCOMPARE(opened.mirrors.size(), 2);
        QCOMPARE(session.activeMirror()->id, QStringLiteral("hcm"));
        waitForTask(session.close());
    }

    // A probe that does not answer within 5 s, or fails, leaves the service's mirror.
    void aSilentOrFailingProbeIsPassedOver() {
        MirrorStand m(*service);
        PlaybackStand& stand = m.stand;
        PlaybackSessionSetup& setup = m.setup;
        const network::Latch late;
        setup.pickStartMirror = [late](PlayGrant grant) -> QCoro::Task<std::optional<PlayMirror>> {
            co_await late.wait();
            // The last mirror differs from the active "hn", so the check after late.open() would
            // notice if the late answer were still taken up.
            co_return grant.mirrors.last();
        };
        PlaybackSession session(setup);
        QCoro::Task<PlayStartResult> starting = session.start();
        // Lets the play request over the real socket finish first, so that the start is waiting
        // for the probe alone when the virtual clock moves.
        QVERIFY(stand.settle());
        QVERIFY(stand.engine.opened.isEmpty());
        // Tests both sides of the limit: at 4999 ms the engine is still not opened, and one
        // millisecond more lets the start go on without the probe.
        stand.clock.advance(std::chrono::milliseconds(4999));
        QVERIFY(stand.engine.opened.isEmpty());
        stand.clock.advance(std::chrono::milliseconds(1));
        QVERIFY(std::holds_alternative<PlayStartOk>(waitForTask(std::move(starting))));
        verifyAllOn(stand.engine.opened.first(), mainHost);
        late.open();  // the late answer changes nothing
        QCOMPARE(session.activeMirror()->id, QStringLiteral("hn"));
        waitForTask(session.close());

        setup.pickStartMirror = [](PlayGrant) -> QCoro::Task<std::optional<PlayMirror>> {
            throw std::runtime_error("the probe broke");
            // Never reached, but it makes the lambda a coroutine. Without it the exception would
            // leave the call itself instead of being carried by the task.
            co_return std::nullopt;
        };
        PlaybackSession failing(setup);
        QVERIFY(std::holds_alternative<PlayStartOk>(waitForTask(failing.start())));
        QCOMPARE(failing.activeMirror()->id, QStringLiteral("hn"));
        waitForTask(failing.close());
    }

    void fifteenSecondsOfOpeningMoveToTheOtherMirror() {
        MirrorStand m(*service);
        PlaybackStand& stand = m.stand;
        PlaybackSession session(m.setup);
        waitForTask(session.start());
        // Gives the session a position while no playing state has been reported, so it still
        // counts as opening. The reopened request must resume at these 42 seconds.
        stand.engine.report(PlayerPosition{42, 1400});
        stand.clock.advance(std::chrono::milliseconds(14999));
        // Each step of the clock is followed by a stats report, which gives the session an
        // occasion to judge the wait. At 14999 ms it must hold still; at 15000 ms the same report
        // leads to the switch.
        stand.engine.report(PlayerStats{0, 0, 0, 0, {}});
        QCOMPARE(stand.engine.opened.size(), 1);
        stand.clock.advance(std::chrono::milliseconds(1));
        stand.engine.report(PlayerStats{0, 0, 0, 0, {}});
        QVERIFY(stand.settle());
        QCOMPARE(stand.engine.opened.size(), 2);
        const PlaybackRequest& reopened = stand.engine.opened.last();
        verifyAllOn(reopened, mirrorHost);
        QCOMPARE(reopened.resumeSec, 42);
        // A switch changes the mirror only; episode and source remain those of the first opening.
        QCOMPARE(reopened.episodeId, stand.engine.opened.first().episodeId);
        QCOMPARE(reopened.sourceId, stand.engine.opened.first().sourceId);
        QCOMPARE(m.switches.size(), 1);
        QCOMPARE(m.switches.first().mirrorId, QStringLiteral("hcm"));
        QCOMPARE(m.switches.first().reason, MirrorSwitchReason::automatic);
        QCOMPARE(m.switcher.switchCount(), 1);

        // The opening of the new mirror starts the wait over, and a switch so soon is not repeated.
        stand.clock.advance(std::chrono::seconds(16));
        stand.engine.report(PlayerStats{0, 0, 0, 0, {}});
        QCOMPARE(stand.engine.opened.size(), 2);
        waitForTask(session.close());
    }

    void aThirdStallWithinThreeMinutesSwitches() {
        MirrorStand m(*service);
        PlaybackStand& stand = m.stand;
        PlaybackSession session(m.setup);
        waitForTask(session.start());
        // Ends the opening, so that what follows is judged by its stalls and not by the 15 seconds
        // of waiting.
        stand.engine.report(PlayerStateChanged{PlayerState::playing});
        // The third field is a running total, not a count per report. It reads 0, 1 and 2 after 2,
        // 4 and 6 seconds, and nothing moves; the report of 3 at 8 seconds brings the switch.
        for (int stalls : {0, 1, 2}) {
            stand.clock.advance(std::chrono::seconds(2));
            stand.engine.report(PlayerStats{3000, 4, stalls, 0, {}});
        }
        QCOMPARE(stand.engine.opened.size(), 1);
        stand.clock.advance(std::chrono::seconds(2));
        stand.engine.report(PlayerStats{3000, 4, 3, 0, {}});
        QVERIFY(stand.settle());
        QCOMPARE(stand.engine.opened.size(), 2);
        QCOMPARE(session.activeMirror()->id, QStringLiteral("hcm"));
        waitForTask(session.close());
    }

    void aFullServerMovesOnlyWhenTheMirrorWasChosen_data() {
        QTest::addColumn<QStringList>("mirrorIds");
        QTest::addColumn<QString>("prefer");  // remembered mirror, empty: none
        QTest::addColumn<QString>("probe");   // probed start mirror, empty: none
        QTest::addColumn<QString>("movesTo"); // empty: stays
        QTest::newRow("the service's primary stays") << QStringList{"hn", "hcm"} << "" << "" << "";
        // The wish makes "hcm" the service's first mirror, yet the session still leaves it for
        // "hn": being asked for counts as chosen. The row above has the same list without a wish
        // and stays on "hn".
        QTest::newRow("the primary asked for moves") << QStringList{"hn", "hcm"} << "hcm" << "" << "hn";
        QTest::newRow("a probed mirror that is not primary moves") << QStringList{"hn", "hcm"} << "" << "hcm" << "hn";
        // "oracle" was asked for just like "hcm" two rows up, and "hcm" is there to move to, but
        // the session stays.
        QTest::newRow("the origin mirror is never left") << QStringList{"oracle", "hcm"} << "oracle" << "" << "";
    }
    void aFullServerMovesOnlyWhenTheMirrorWasChosen() {
        QFETCH(QStringList, mirrorIds);
        QFETCH(QString, prefer);
        QFETCH(QString, probe);
        QFETCH(QString, movesTo);
        MirrorStand m(*service);
        PlaybackStand& stand = m.stand;
        PlaybackSessionSetup& setup = m.setup;
        // Has to come before the start, because the grant lists the mirrors set here.
        stand.settings({{"mirrorIds", QJsonArray::fromStringList(mirrorIds)}});
        if (!prefer.isEmpty())
            setup.preferMirror = remembered(prefer);
        if (!probe.isEmpty())
            setup.pickStartMirror = probed(probe);
        PlaybackSession session(setup);
        waitForTask(session.start());
        const QString before = session.activeMirror()->id;
        stand.engine.report(PlayerError{QStringLiteral("HTTP_503"), QStringLiteral("Máy chủ đang quá tải"), false, false});
        QVERIFY(stand.settle());
        if (movesTo.isEmpty()) {
            QCOMPARE(stand.engine.opened.size(), 1);
            QCOMPARE(session.activeMirror()->id, before);
            // Staying must not block the mirror either, or the next session would avoid a mirror
            // this one is still using. The time comes from the stand's virtual clock, as
            // milliseconds since the epoch.
            QVERIFY(!m.switcher.isBlocked(*session.activeMirror(), stand.clock.nowUtc().toMSecsSinceEpoch()));
            waitForTask(session.close());
            return;
        }
        QCOMPARE(stand.engine.opened.size(), 2);
        QCOMPARE(session.activeMirror()->id, movesTo);
        QCOMPARE(m.switches.size(), 1);
        QCOMPARE(m.switches.first().reason, MirrorSwitchReason::full);
        // Both rows that move go from "hcm" to "hn", so the expected host can be fixed here.
        verifyAllOn(stand.engine.opened.last(), mainHost);
        waitForTask(session.close());

        // The next episode within 15 minutes does not start on the full mirror, even when it is remembered.
        stand.clock.advance(std::chrono::minutes(14));
        setup.preferMirror = remembered(before);
        // Removes the probe of the "probed" row, which would name "hcm" again. What keeps the next
        // session off that mirror is then the block in the shared switcher.
        setup.pickStartMirror = {};
        PlaybackSession next(setup);
        waitForTask(next.start());
        QCOMPARE(next.activeMirror()->id, movesTo);
        verifyAllOn(stand.engine.opened.last(), mainHost);
        waitForTask(next.close());
    }

    void theViewerSwitchesAndARefreshStaysThere() {
        MirrorStand m(*service);
        PlaybackStand& stand = m.stand;
        PlaybackSession session(m.setup);
        QCOMPARE(session.manualMirrorTarget(), std::nullopt);  // not playing yet
        waitForTask(session.start());
        stand.engine.report(PlayerPosition{300.5, 1400});
        // The target is the mirror not in use: "hcm" while "hn" plays, and "hn" again after the
        // switch.
        QCOMPARE(session.manualMirrorTarget()->id, QStringLiteral("hcm"));
        waitForTask(session.switchMirrorManually());
        QCOMPARE(stand.engine.opened.size(), 2);
        verifyAllOn(stand.engine.opened.last(), mirrorHost);
        // Reopening takes whole seconds, so 300.5 becomes 300. The refresh below replaces the
        // address in place and keeps 300.5.
        QCOMPARE(stand.engine.opened.last().resumeSec, 300);
        QCOMPARE(m.switches.first().reason, MirrorSwitchReason::manual);
        QCOMPARE(session.manualMirrorTarget()->id, QStringLiteral("hn"));

        QVERIFY(waitForTask(session.refreshLink()));
        // No remembered mirror was set up here, so this wish comes from the session's own active
        // mirror. Without it the service would answer with its first choice and the refresh would
        // move the viewer back to "hn".
        QCOMPARE(stand.lastBody(PlaybackStand::kPlayPath)[u"prefer"].toString(), QStringLiteral("hcm"));
        QCOMPARE(session.activeMirror()->id, QStringLiteral("hcm"));
        QVERIFY(isOn(stand.engine.replaced.last().first, mirrorHost));
        QCOMPARE(stand.engine.replaced.last().second, 300.5);
        QCOMPARE(m.switcher.switchCount(), 1);  // a refresh is no switch

        // A change of source asks for a new grant too, and its address must also end up on the
        // viewer's mirror.
        const PlayStartResult switched = waitForTask(session.switchSource(stand.streamSourceIds.last()));
        QVERIFY(std::holds_alternative<PlayStartOk>(switched));
        QVERIFY(isOn(stand.engine.replaced.last().first, mirrorHost));
        waitForTask(session.close());
        QCOMPARE(session.manualMirrorTarget(), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestPlaybackMirrors)
#include "tst_playback_mirrors.moc"
