// What the service pushes reaches the viewer at once, through the program's own realtime client over a real
// socket to the stand-in: another device of the account taking the stream over stops this one's player, and
// a reply to the viewer's comment brings the unread badge and a toast without waiting for the minute's poll.
// The virtual clock never moves, so neither the heartbeat nor the periodic poll can be what told the page.

#include "../notifications/notifications_screen_stand.h"
#include "../player/watch_screen_stand.h"
#include "core/realtime/system_notifications.h"
#include "features/realtime/live_system_notifier.h"
#include "features/realtime/realtime_controller.h"
#include "screenshot.h"
#include "task_wait.h"

#include <QtCore/QJsonDocument>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// The title's alias in its address. The watch page opens by it, and the second test looks up the
// title's id with it.
const QString kSeries = u"dau-pha-thuong-khung"_s;

// Sends a request as somebody else: the token is passed in and the network manager is its own, so
// the session of the program under test is neither used nor changed. It returns when the answer
// has arrived.
HttpResult post(DevServer& server, const QString& token, const QString& path, const QJsonObject& body) {
    QNetworkAccessManager net;
    QNetworkRequest request = server.request(path);
    request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    return sendAndWait(net, request, "POST", QJsonDocument(body).toJson(QJsonDocument::Compact));
}

// Can be asked again and again from QTRY: while there is no client it gives false instead of
// failing.
bool subscribed(ProviderScope& scope) {
    realtime::PusherClient* client = scope.read(realtime::pusherClientProvider);
    return client && client->state() == realtime::PusherConnectionState::subscribed;
}

}  // namespace

// The limits of 15 seconds are real time for sockets and page loading, and a step ends as soon as
// its condition holds.
class TestRealtimePushesGui : public QObject {
    Q_OBJECT

private slots:
    void anotherDeviceTakingOverStopsThePlayerAtOnce() {
        WatchScreenStand stand(WatchScreenStand::kFreeEmail, WatchScreenStand::kFreePassword, nullptr,
                               WatchScreenStand::Pushes::fromStandIn);
        DevServer& server = stand.session.s.server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        const QString episodeId = stand.firstEpisode(kSeries)[u"id"].toString();
        stand.openWatch(kSeries, episodeId);
        // Held to the end of the test, because dropping the subscription could let the controller
        // and its socket go.
        const ProviderSubscription controller =
            stand.scope->listen(realtime::realtimeControllerProvider, [](realtime::RealtimeController*) {});
        // The phase alone is not enough, as the player is used further down and must exist too.
        QTRY_VERIFY_WITH_TIMEOUT(stand.phase() == u"playing" && stand.player(), 15000);
        // The take-over is pushed once, so the channel must be subscribed before the other device
        // acts.
        QTRY_VERIFY_WITH_TIMEOUT(subscribed(*stand.scope), 15000);

        // The same account on a TV: refused while this device plays, then it stops this one.
        const QString tv = server.mintTokens(DevServer::freeUserId, {{"deviceType", "tv"}})[u"accessToken"].toString();
        const QJsonObject play{{"episodeId", episodeId}, {"caps", QJsonObject{{"hdr", false}}}};
        // The refusal proves that this device holds the stream. It must not disturb the playing
        // one, so the engine has had no stop yet.
        QCOMPARE(post(server, tv, u"/api/v1/play"_s, play).errorCode(), u"TOO_MANY_STREAMS"_s);
        QCOMPARE(stand.engine.count(u"stop"_s), 0);
        QCOMPARE(post(server, tv, u"/api/v1/play/take-over"_s, {{"episodeId", episodeId}}).status, 200);

        // Exactly one stop, and it follows from the push: the virtual clock stands still, so no
        // heartbeat could have reported the loss.
        QTRY_COMPARE_WITH_TIMEOUT(stand.engine.count(u"stop"_s), 1, 15000);
        QTRY_VERIFY(!stand.model()->session()->isActive());
        // Leaving the player ends the phase, and only then does the page show which device took
        // over.
        stand.player()->exit();
        QTRY_COMPARE_WITH_TIMEOUT(stand.phase(), u"stopped"_s, 15000);
        QTRY_VERIFY(stand.find(u"other-device-title"_s));
        QCOMPARE(stand.text(u"other-device-title"_s), u"Tài khoản đang xem trên thiết bị khác"_s);
        QVERIFY(stand.text(u"other-device-body"_s).contains(u"Dừng máy kia và xem ở đây"_s));
        // The page stays at its address, so the viewer can take the stream back from where they
        // are.
        QVERIFY(stand.appRouter->location().startsWith(u"/xem"));
        QTest::qWait(300);  // the view's fade
        QVERIFY(!saveScreenshot(stand.view.get(), u"realtime_takeover"_s).isEmpty());
    }

    void aReplyBringsTheBadgeAndAToastAtOnce() {
        NotificationsScreenStand stand(layout::DeviceKind::handheld);
        DevServer& server = stand.server();
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        stand.signIn(QString::fromLatin1(DevServer::freeUserId));
        const std::vector<ProviderOverride> live = standInRealtimeOverrides(server, stand.session.s.clock);
        stand.extraOverrides.insert(stand.extraOverrides.end(), live.begin(), live.end());
        stand.extraOverrides.push_back(realtime::systemNotifierPlatformProvider.overrideWithValue(&stand.notifier));
        stand.open(u"/"_s, {420, 860});
        const ProviderSubscription controller =
            stand.scope->listen(realtime::realtimeControllerProvider, [](realtime::RealtimeController*) {});
        // Toasts come from a bootstrap separate from the controller, so it needs a subscription of
        // its own.
        const ProviderSubscription toasts =
            stand.scope->listen(realtime::systemNotifyBootstrapProvider, [](realtime::Started) {});
        QTRY_VERIFY_WITH_TIMEOUT(subscribed(*stand.scope), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(stand.find(u"kx-home-bell"_s), 15000);
        // Looks the bell up at each call, so a bell that was built anew is read correctly.
        const auto badge = [&] { return stand.find(u"kx-home-bell"_s)->property("label").toString(); };
        QTRY_VERIFY_WITH_TIMEOUT(badge().contains(u"chưa đọc"_s), 15000);
        // Taken once the badge shows a count, so the poll that filled it is already included and
        // one more can be told apart.
        const int polls = server.requestCount(u"/api/v1/notifications/poll"_s);
        const QString before = badge();
        // Takes the number out of the label: "Thông báo, 5 chưa đọc" leaves "5 chưa đọc" after the
        // comma and then 5. A label of another form would give 0, which the next check refuses.
        const qint64 unread = before.section(u", "_s, 1).section(u' ', 0, 0).toLongLong();
        QVERIFY(unread > 0);

        // The viewer's comment, and another viewer's reply to it.
        QNetworkAccessManager net;
        // Comments are attached to the title's id and not to its alias, so the id is fetched
        // first.
        const QString titleId = sendAndWait(net, server.request(u"/api/v1/movies/"_s + kSeries)).json()[u"id"].toString();
        const QString mine = server.mintTokens(DevServer::freeUserId)[u"accessToken"].toString();
        const QString root = post(server, mine, u"/api/v1/comments"_s, {{"movieId", titleId}, {"content", "Tập này hay quá"}}).json()[u"id"].toString();
        QVERIFY(!root.isEmpty());
        const QString theirs = server.mintTokens(DevServer::vipUserId)[u"accessToken"].toString();
        // parentId makes this a reply to the viewer's comment, and it is written by a different
        // user, so the notice goes to the viewer.
        QCOMPARE(post(server, theirs, u"/api/v1/comments"_s, {{"movieId", titleId}, {"parentId", root}, {"content", "Chuẩn luôn!"}}).status, 200);

        // The new count comes from the poll that the push set off; with 5 unread before, the label
        // now says 6.
        QTRY_COMPARE_WITH_TIMEOUT(badge(), u"Thông báo, %1 chưa đọc"_s.arg(unread + 1), 15000);
        // One reply gives one toast: the notifications that were unread before must not be shown
        // again as new.
        QTRY_COMPARE(stand.notifier.shown.size(), 1);
        QVERIFY(stand.notifier.shown.first().body.contains(u"đã trả lời bình luận của bạn"_s));
        QCOMPARE(server.requestCount(u"/api/v1/notifications/poll"_s), polls + 1);  // the push's poll, not the minute's
        QTest::qWait(300);
        QVERIFY(!saveScreenshot(stand.view.get(), u"realtime_notification"_s).isEmpty());
    }
};

QTEST_MAIN(TestRealtimePushesGui)
#include "tst_realtime_pushes_gui.moc"
