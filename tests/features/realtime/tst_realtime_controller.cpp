// The realtime controller and its providers in one scope against the stand-in: who gets a socket and a
// poller, the poll that every event brings, and what going to the background does on TV and desktop.

#include "core/db/app_database.h"
#include "core/db/app_database_provider.h"
#include "core/layout/layout_providers.h"
#include "core/network/api_providers.h"
#include "core/realtime/realtime_providers.h"
#include "data/notifications/notification_poller_providers.h"
#include "features/realtime/realtime_controller.h"
#include "stand_in_api.h"
#include "stand_in_realtime.h"
#include "toolkit/async/clock_providers.h"
#include "toolkit/async/virtual_clock.h"

#include <QtCore/QJsonArray>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::realtime;
using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;
using test::DevServer;

namespace {

const QString kPollPath = u"/api/v1/notifications/poll"_s;

struct Rig {
    test::StandInApi stand;
    VirtualClock clock;
    QTemporaryDir folder;
    // The path is asked for through this, so folder has to be declared before database.
    db::AppDatabase database{[this] { return folder.filePath(u"tavirelo.sqlite"_s); }, clock};
    std::unique_ptr<ProviderScope> scope;
    ProviderSubscription controller;

    // The two flags are independent: signedIn sets both the api's session and the user id that the
    // providers see, while realtimeOn decides whether there are any socket settings. Without
    // settings there is no client, even for a signed-in user.
    Rig(bool signedIn, bool realtimeOn, layout::DeviceKind kind = layout::DeviceKind::desktop) {
        const QString user = QString::fromLatin1(DevServer::freeUserId);
        if (signedIn) stand.signIn(user);
        realtime::PusherClientOptions socket = test::standInPusherOptions(stand.server, clock);
        // The same clock serves as time source and as timer factory, and the socket options use it
        // too. If one of them kept real time, advance() would leave its timers behind.
        scope = std::make_unique<ProviderScope>(std::vector<ProviderOverride>{
            network::apiClientProvider.overrideWithValue(&stand.api),
            db::appDatabaseProvider.overrideWithValue(&database),
            clockProvider.overrideWithValue(&clock),
            timerFactoryProvider.overrideWithValue(&clock),
            layout::deviceKindProvider.overrideWithValue(kind),
            pusherSettingsProvider.overrideWithValue(realtimeOn ? std::optional(test::standInPusherSettings()) : std::nullopt),
            realtimeUserIdProvider.overrideWithValue(signedIn ? std::optional(user) : std::nullopt),
            pusherEndpointProvider.overrideWithValue(socket.endpoint),
            pusherSocketConnectorProvider.overrideWithValue(socket.connector),
        });
        // Listening creates the controller and keeps it alive. No page is there to do so, and in
        // these tests the socket and the poller start because of this line.
        controller = scope->listen(realtimeControllerProvider, [](RealtimeController*) {});
    }
    ~Rig() {
        // The subscription is released while its scope still exists, and the scope goes before the
        // database, clock and stand that its overrides point to.
        controller = {};
        scope.reset();
    }
    RealtimeController* realtimeController() { return scope->read(realtimeControllerProvider); }
    // Null when nobody is signed in or realtime is off, so tests compare the pointer before they
    // use it in those cases.
    PusherClient* client() { return scope->read(pusherClientProvider); }
    int polls() { return stand.server.requestCount(kPollPath, "GET"); }
    // Counts the connections made so far, closed ones included, whereas socketOpen() asks about
    // the present. After a stop and a restart this is 2 with one socket open.
    int connections() { return stand.server.realtimeStatus().value("connections").toInt(); }
    bool socketOpen() { return !stand.server.realtimeStatus().value("sockets").toArray().isEmpty(); }
    // The badge: the unread count, 0 while there is none.
    qint64 badge() {
        const AsyncValue<qint64> unread = scope->read(unreadNotificationsProvider);
        return unread.hasValue() ? unread.value() : 0;
    }
};

}  // namespace

class TestRealtimeController : public QObject {
    Q_OBJECT

private slots:
    void signedOutThereIsNoSocketNoPollAndNoBadge() {
        Rig rig(false, true);
        QVERIFY2(rig.stand.server.isRunning(), qPrintable(rig.stand.server.errorString()));
        QVERIFY(rig.realtimeController());
        QVERIFY(!rig.client());
        QVERIFY(!rig.scope->read(notificationPollerProvider));
        QCOMPARE(rig.badge(), 0);
        QVERIFY(!rig.scope->read(playTakenOverProvider).hasValue());
        // A whole poll interval passes, so a poller started by mistake would have sent its request
        // by now. The controller itself exists all the same; it just has nothing to run.
        rig.clock.advance(60s);
        QCOMPARE(rig.polls(), 0);
        QCOMPARE(rig.connections(), 0);
    }

    void withRealtimeOffThePollerStillPollsEveryMinute() {
        Rig rig(true, false);
        QVERIFY2(rig.stand.server.isRunning(), qPrintable(rig.stand.server.errorString()));
        QTRY_COMPARE(rig.polls(), 1);
        QVERIFY(!rig.client());
        // The timer is set only after the first answer has been handled. Moving the clock before
        // that would let the minute pass with no timer waiting, and the second poll would not
        // come.
        QTRY_COMPARE(rig.clock.nextDueIn(), std::optional<std::chrono::milliseconds>(60s));  // the poll's timer
        rig.clock.advance(60s);
        QTRY_COMPARE(rig.polls(), 2);
        QCOMPARE(rig.connections(), 0);
        QVERIFY(!rig.scope->read(playTakenOverProvider).hasValue());
    }

    void aBadgeMadeAfterTheFirstPollShowsTheCount() {
        Rig rig(true, false);
        QVERIFY2(rig.stand.server.isRunning(), qPrintable(rig.stand.server.errorString()));
        // Waits for the poller to have its answer before anything reads the badge's provider. The
        // provider then cannot have seen the poll happen and must start from the poller's last
        // count.
        QTRY_VERIFY(rig.scope->read(notificationPollerProvider)->lastUnread());
        const qint64 unread = *rig.scope->read(notificationPollerProvider)->lastUnread();
        QVERIFY(unread > 0);  // the fixture viewer has unread notifications
        QVERIFY(rig.scope->read(unreadNotificationsProvider).hasValue());  // first read only now
        QCOMPARE(rig.badge(), unread);
    }

    void everyEventPollsAtOnceAndATakeOverReachesTheWatchScreen() {
        Rig rig(true, true);
        QVERIFY2(rig.stand.server.isRunning(), qPrintable(rig.stand.server.errorString()));
        // An event published before the subscription stands would reach no one, so both the socket
        // and the first poll are awaited. The count of 1 is the base for the ones below.
        QTRY_COMPARE(rig.client()->state(), PusherConnectionState::subscribed);
        QTRY_COMPARE(rig.polls(), 1);
        QList<PlayTakenOverEvent> takeOvers;
        // Listening comes before the publish, as the watch screen's would, and only values are
        // kept, so a loading state adds nothing to the list.
        auto listening = rig.scope->listen(playTakenOverProvider, [&](const AsyncValue<PlayTakenOverEvent>& next) {
            if (next.hasValue()) takeOvers.append(next.value());
        });

        rig.stand.server.realtimeAdmin(u"publish"_s, {{"userId", DevServer::freeUserId}, {"event", "account-notice"},
                                                      {"data", QJsonObject{{"kind", "comment_reply"}}}});
        QTRY_COMPARE(rig.polls(), 2);  // no clock moved: the event asked for it
        rig.stand.server.realtimeAdmin(u"publish"_s, {{"userId", DevServer::freeUserId}, {"event", "play-taken-over"},
                                                      {"data", QJsonObject{{"stoppedDeviceRowId", "row-9"}}}});
        QTRY_COMPARE(takeOvers.size(), 1);
        QCOMPARE(takeOvers.first().stoppedDeviceRowId, std::optional<QString>(u"row-9"_s));
        // The take-over asks for a poll like any other event, besides being passed on: 1 at the
        // start, 2 after the notice, 3 now.
        QTRY_COMPARE(rig.polls(), 3);
    }

    void onTvGoingToTheBackgroundStopsBothAndComingBackStartsThem() {
        Rig rig(true, true, layout::DeviceKind::tv);
        QVERIFY2(rig.stand.server.isRunning(), qPrintable(rig.stand.server.errorString()));
        QTRY_COMPARE(rig.client()->state(), PusherConnectionState::subscribed);
        QTRY_COMPARE(rig.polls(), 1);

        rig.realtimeController()->didChangeAppLifecycleState(AppLifecycle::hidden);
        // Waits for the server's side to see the socket closed, not just for the client to call
        // itself disconnected.
        QTRY_VERIFY(!rig.socketOpen());
        QCOMPARE(rig.client()->state(), PusherConnectionState::disconnected);
        // Five poll intervals in one step. The polls stay at 1 and the connections at 1, so
        // neither the poller nor a reconnect timer has survived.
        rig.clock.advance(300s);
        QCOMPARE(rig.polls(), 1);
        QCOMPARE(rig.connections(), 1);

        rig.realtimeController()->didChangeAppLifecycleState(AppLifecycle::resumed);
        QTRY_COMPARE(rig.client()->state(), PusherConnectionState::subscribed);
        // The clock has not moved since resuming, so this poll is the restart's own and not a
        // timer's. The socket is a new one as well, which makes 2 connections.
        QTRY_COMPARE(rig.polls(), 2);
        QCOMPARE(rig.connections(), 2);
    }

    // The states that must leave everything running: hidden and paused on a desktop, and on a TV
    // inactive, which unlike hidden is no departure to the background.
    void goingToTheBackgroundChangesNothingElsewhere_data() {
        QTest::addColumn<layout::DeviceKind>("kind");
        QTest::addColumn<AppLifecycle>("state");
        QTest::newRow("desktop hidden") << layout::DeviceKind::desktop << AppLifecycle::hidden;
        QTest::newRow("desktop paused") << layout::DeviceKind::desktop << AppLifecycle::paused;
        QTest::newRow("TV inactive") << layout::DeviceKind::tv << AppLifecycle::inactive;
    }
    void goingToTheBackgroundChangesNothingElsewhere() {
        QFETCH(layout::DeviceKind, kind);
        QFETCH(AppLifecycle, state);
        Rig rig(true, true, kind);
        QVERIFY2(rig.stand.server.isRunning(), qPrintable(rig.stand.server.errorString()));
        QTRY_COMPARE(rig.client()->state(), PusherConnectionState::subscribed);
        QTRY_COMPARE(rig.polls(), 1);
        rig.realtimeController()->didChangeAppLifecycleState(state);
        rig.realtimeController()->didChangeAppLifecycleState(AppLifecycle::resumed);
        // The poll's timer still stands at its full minute, since the virtual clock has not moved
        // through either change of state.
        QTRY_COMPARE(rig.clock.nextDueIn(), std::optional<std::chrono::milliseconds>(60s));  // the poll's timer
        rig.clock.advance(60s);
        QTRY_COMPARE(rig.polls(), 2);  // the minute's poll, and no extra one on resuming
        QCOMPARE(rig.client()->state(), PusherConnectionState::subscribed);
        // Still the first connection: the socket was kept open through the change and not closed
        // and opened again.
        QCOMPARE(rig.connections(), 1);
    }

    // Needs no rig, as both functions depend on their argument alone. Suspended becomes paused,
    // and of the two device kinds checked TV stops in the background while the handheld keeps
    // everything.
    void qtStatesMapToLifecycleStates() {
        QCOMPARE(lifecycleOf(Qt::ApplicationActive), AppLifecycle::resumed);
        QCOMPARE(lifecycleOf(Qt::ApplicationInactive), AppLifecycle::inactive);
        QCOMPARE(lifecycleOf(Qt::ApplicationHidden), AppLifecycle::hidden);
        QCOMPARE(lifecycleOf(Qt::ApplicationSuspended), AppLifecycle::paused);
        QCOMPARE(realtimeBackgroundModeFor(layout::DeviceKind::tv), RealtimeBackgroundMode::stop);
        QCOMPARE(realtimeBackgroundModeFor(layout::DeviceKind::handheld), RealtimeBackgroundMode::keepAll);
    }
};

// The controller follows the application's state, whose type belongs to Qt GUI, so this test runs
// with a GUI application although it opens no window.
QTEST_MAIN(TestRealtimeController)
#include "tst_realtime_controller.moc"
