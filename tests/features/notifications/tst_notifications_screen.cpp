// The notifications page against the local stand-in: opening a row, mark-all and its failure, paging near
// the end, pull-to-refresh, the preferences dialog, the paths of every kind, and the TV layout's focus.

#include "notifications_screen_stand.h"

#include "snippet_view.h"
#include "toolkit/router/route_path.h"

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::DevServer;
using test::NotificationsScreenStand;

namespace {

// Desktop and phone tests use the same default stand, so the window size alone tells them apart.
// The TV tests also pass the tv device kind.
const QSize kDesktop{1300, 900};
const QSize kPhone{420, 800};
const QSize kTv{1280, 720};
// The page a comment reply opens: luong carries the thread id and bl the comment id, as the routes
// test shows with its own values.
const QString kReplyRoute = u"/phim/tien-nghich/binh-luan?luong=6650a1b2c3d4e5f600000011&bl=6650a1b2c3d4e5f600000012"_s;

// An unread notice as the service sends it. Items made here share one date and one type, so only
// id and message tell them apart.
QJsonObject itemJson(const QString& id, const QString& message = u"Tiên Nghịch vừa ra Tập 41."_s) {
    return {{u"id"_s, id}, {u"type"_s, u"movie_updated"_s}, {u"message"_s, message}, {u"read"_s, false},
            {u"createdAt"_s, u"2026-12-15T08:00:00.000Z"_s}};
}

// A button counts as on when its action property holds something; an undefined or null action
// means off. A null item also gives false, so a negated check alone doesn't show that the button
// exists.
bool enabled(QQuickItem* item) { return item && item->property("action").isValid() && !item->property("action").isNull(); }

}  // namespace

// Each slot builds its own stand, signs in, and sets up refusals or served pages before openPage,
// because opening the page already sends the first GET. Most results arrive through the event
// loop, hence the QTRY checks; a plain QVERIFY marks a state that must hold at that very moment.
class TestNotificationsScreen : public QObject {
    Q_OBJECT

private slots:
    void routes_data() {
        QTest::addColumn<QVariantMap>("row");
        QTest::addColumn<QString>("path");
        const auto row = [](const QString& type, const QString& alias, const QString& thread = {}, const QString& comment = {}) {
            return QVariantMap{{u"typeCode"_s, type}, {u"alias"_s, alias}, {u"threadId"_s, thread}, {u"commentId"_s, comment}};
        };
        // An empty path means that there is no page to open. A reply needs the alias, so the
        // thread and comment ids alone aren't enough.
        QTest::newRow("reply without alias") << row(u"comment_reply"_s, {}, u"t"_s, u"c"_s) << QString();
        // The ids hold characters with a meaning in a URL. Unescaped, the & would start another
        // query item and the # would cut the rest off as a fragment.
        QTest::newRow("reply") << row(u"comment_reply"_s, u"tien-nghich"_s, u"a&b"_s, u"c#d"_s)
                               << u"/phim/tien-nghich/binh-luan?luong=a%26b&bl=c%23d"_s;
        QTest::newRow("schedule without title") << row(u"schedule_reminder"_s, {}) << u"/lich-chieu"_s;
        QTest::newRow("schedule") << row(u"schedule_reminder"_s, u"pham-nhan-tu-tien"_s) << u"/phim/pham-nhan-tu-tien"_s;
        // The alias is ignored here: a password notice goes to the security page even when it
        // carries a title.
        QTest::newRow("password with a title") << row(u"password_changed"_s, u"tien-nghich"_s) << u"/bao-mat"_s;
        QTest::newRow("vip") << row(u"vip_expired"_s, {}) << u"/mua-vip"_s;
        QTest::newRow("order") << row(u"order_approved"_s, {}) << u"/tu-bao-cac"_s;
        QTest::newRow("episode") << row(u"movie_updated"_s, u"dau pha"_s) << u"/phim/dau%20pha"_s;
        QTest::newRow("unknown without title") << row(u"gift_received"_s, {}) << QString();
    }
    void routes() {
        QFETCH(QVariantMap, row);
        QFETCH(QString, path);
        // NotificationActions is a QML type, so a small wrapper item exposes its route function
        // for a call from C++.
        test::SnippetView snippet("import QtQuick\nimport Tavirelo\nItem { function route(row) { return actions.route(row) }\n"
                                  "NotificationActions { id: actions } }",
                                  {});
        QVariant answer;
        // An untyped QML function takes and returns QVariant, so both the argument and the answer
        // have to be passed as one.
        QVERIFY(QMetaObject::invokeMethod(snippet.root(), "route", Q_RETURN_ARG(QVariant, answer), Q_ARG(QVariant, row)));
        QCOMPARE(answer.toString(), path);
        // Reads the path back with the router's own parser: a%26b must come out as a&b and c%23d
        // as c#d, so that the writer and the reader of the query agree.
        if (row.value(u"typeCode"_s) == u"comment_reply"_s && !path.isEmpty()) {
            const router::QueryItems query = router::parseQuery(router::splitLocation(path).query);
            QCOMPARE(query, router::QueryItems({{u"luong"_s, u"a&b"_s}, {u"bl"_s, u"c#d"_s}}));
        }
    }

    void aTapMarksTheRowReadAndOpensItsPage() {
        NotificationsScreenStand stand;
        stand.signIn();
        stand.openPage(kDesktop);
        QTRY_VERIFY(stand.find(u"notifications-list"_s));
        QTRY_VERIFY(stand.find(u"notification-tile-6651f0a00000000000000002"_s));
        QQuickItem* tile = stand.find(u"notification-tile-6651f0a00000000000000002"_s);
        QVERIFY(tile->property("unread").toBool());
        // Holds back the answer to the POST for half a second. The check right after the click
        // therefore sees the row change on its own, not as a result of the answer.
        test::delayNext(stand.server(), NotificationsScreenStand::kPath, "POST", 500);
        stand.click(tile->objectName());
        QVERIFY(!tile->property("unread").toBool());  // before the service answers
        QTRY_COMPARE(stand.appRouter->location(), kReplyRoute);
        stand.appRouter->pop();
        // The tile is looked up again, since the one found earlier may have been rebuilt while the
        // other page was open.
        QTRY_VERIFY(stand.find(u"notification-tile-6651f0a00000000000000002"_s));
        QVERIFY(!stand.find(u"notification-tile-6651f0a00000000000000002"_s)->property("unread").toBool());
    }

    // One stand goes through the states in turn: first load running, load refused, list loaded,
    // mark-all running, mark-all refused, and nothing left unread. The button is on only after the
    // load and after the refusal.
    void markAllIsOffWhileLoadingInErrorAtZeroAndWhileRunning() {
        NotificationsScreenStand stand;
        stand.signIn();
        stand.refuse("GET", 400);
        stand.openPage(kDesktop);
        QTRY_VERIFY(stand.find(u"notifications-mark-all"_s));
        QVERIFY(stand.find(u"notifications-loading"_s)->property("active").toBool());
        QVERIFY(!enabled(stand.find(u"notifications-mark-all"_s)));
        QTRY_VERIFY(stand.find(u"kx-retry"_s));
        QVERIFY(!enabled(stand.find(u"notifications-mark-all"_s)));
        // The refusal set above covers one request, so this retry gets the list.
        stand.click(u"kx-retry"_s);
        QTRY_VERIFY(enabled(stand.find(u"notifications-mark-all"_s)));

        stand.admin({{"refuseMarkAll", true}});
        // Without the delay the refusal could arrive before the running state is seen.
        test::delayNext(stand.server(), NotificationsScreenStand::kPath, "POST", 400);
        stand.click(u"notifications-mark-all"_s);
        QTRY_VERIFY(!enabled(stand.find(u"notifications-mark-all"_s)));  // running
        QTRY_VERIFY(stand.find(u"kx-snack-bar"_s));
        QCOMPARE(stand.find(u"kx-snack-bar"_s)->property("text").toString(), u"Không đánh dấu được. Thử lại sau."_s);
        // The failed run leaves unread notices behind, so the button has to come back for another
        // try.
        QVERIFY(enabled(stand.find(u"notifications-mark-all"_s)));

        stand.admin({{"refuseMarkAll", false}});
        stand.click(u"notifications-mark-all"_s);
        // The refused request counts too: one refused and one accepted make two.
        QTRY_COMPARE(stand.server().requestCount(NotificationsScreenStand::kPath, "POST"), 2);
        QTRY_COMPARE(stand.find(u"notifications-screen"_s)->property("notifications").value<QObject*>()->property("unread").toLongLong(), 0);
        QVERIFY(!enabled(stand.find(u"notifications-mark-all"_s)));  // unread 0
    }

    void scrollingNearTheEndLoadsTheNextPage() {
        NotificationsScreenStand stand;
        stand.signIn();
        stand.openPage(kPhone);
        QTRY_VERIFY(stand.find(u"notifications-list"_s));
        QQuickItem* list = stand.find(u"notifications-list"_s);
        // One page holds 20 items; a second one makes the 40 expected below.
        QTRY_COMPARE(list->property("count").toInt(), 20);
        QObject* model = stand.find(u"notifications-screen"_s)->property("notifications").value<QObject*>();
        // Down 20 at a time: the next page is asked for at the first step that ends within 300 of the end.
        qreal distance = 1e9;
        // Positions are taken from originY, since a ListView may move its origin while it lays out
        // rows. The loop ends when the model starts loading, and the limit of 20000 ends it if
        // that doesn't happen. Events run before each measurement so that the content height is up
        // to date.
        for (qreal y = list->property("originY").toReal(); !model->property("loadingMore").toBool() && y < 20000; y += 20) {
            QCoreApplication::processEvents();
            distance = list->property("contentHeight").toReal() - list->height() - (y - list->property("originY").toReal());
            list->setProperty("contentY", y);
        }
        // With steps of 20 and a steady content height, the first position under 300 leaves 280 to
        // 300. If loading only shows while the next step handles its events, one more step has
        // been taken, which leaves 260 to 280. Anything lower means that the page was asked for
        // late.
        QVERIFY2(distance < 300 && distance >= 260, qPrintable(QString::number(distance)));
        QTRY_COMPARE(list->property("count").toInt(), 40);
        // The first page and one more: staying near the end while the next page loads must not ask
        // for it again.
        QCOMPARE(stand.server().requestCount(NotificationsScreenStand::kPath, "GET"), 2);
    }

    void anEmptyListPullsToRefresh() {
        NotificationsScreenStand stand;
        stand.signIn();
        // The empty page answers the first GET only. The refresh gets the ordinary list, which is
        // why the count goes from 0 to 20.
        stand.servePage({}, 0);
        stand.openPage(kPhone);
        QTRY_VERIFY(stand.find(u"kx-empty-state"_s) || stand.find(u"notifications-prefs-link"_s));
        QQuickItem* list = stand.find(u"notifications-list"_s);
        QVERIFY(list);
        QCOMPARE(list->property("count").toInt(), 0);
        const QPoint from = list->mapToScene(QPointF(list->width() / 2, 40)).toPoint();
        QTest::mousePress(stand.view.get(), Qt::LeftButton, {}, from);
        // Twelve moves of 20 make a pull of 240, with 16 ms between events. A Flickable takes a
        // drag from moves past its threshold, so a press and a release alone wouldn't pull the
        // list.
        for (int step = 1; step <= 12; ++step) QTest::mouseMove(stand.view.get(), from + QPoint(0, step * 20), 16);
        QTest::mouseRelease(stand.view.get(), Qt::LeftButton, {}, from + QPoint(0, 240), 16);
        // The opening load is the first request and the pull the second. An empty list has no rows
        // to drag, so this shows that the list area itself takes the gesture.
        QTRY_COMPARE(stand.server().requestCount(NotificationsScreenStand::kPath, "GET"), 2);
        QTRY_COMPARE(list->property("count").toInt(), 20);
    }

    void aRefusedPreferenceTurnsBackUntilTheNextSuccess() {
        NotificationsScreenStand stand;
        stand.signIn();
        stand.servePage({itemJson(u"one"_s)}, 1);
        stand.openPage(kDesktop);
        stand.openPrefs();
        QQuickItem* vip = stand.find(u"notification-pref-vip"_s);
        QVERIFY(vip->property("checked").toBool());

        // Only the vip switch is refused. It has to return to on, the value it had before the
        // click.
        stand.admin({{"refusePrefs", QJsonArray{"vip"}}});
        stand.click(vip->objectName());
        QTRY_VERIFY(stand.find(u"notification-prefs-failed"_s));
        QCOMPARE(stand.find(u"notification-prefs-failed"_s)->property("text").toString(), u"Không lưu được. Thử lại sau."_s);
        QVERIFY(vip->property("checked").toBool());

        stand.admin({});
        stand.click(vip->objectName());
        QTRY_VERIFY(!vip->property("checked").toBool());
        // The failure text stays until a later save succeeds; that success removes it.
        QTRY_VERIFY(!stand.find(u"notification-prefs-failed"_s));
        // The body names only the switch that was changed, so a save doesn't write the other
        // preferences.
        QCOMPARE(stand.server().lastRequestBody(u"/api/v1/me/notification-prefs"_s, "PATCH"), QJsonObject({{"vip", false}}));
    }

    void aSaveRunningWhenTheDialogClosesIsNotApplied() {
        NotificationsScreenStand stand;
        stand.signIn();
        stand.servePage({itemJson(u"one"_s)}, 1);
        stand.openPage(kDesktop);
        stand.openPrefs();
        // The delay keeps the save unanswered while Escape closes the panel.
        test::delayNext(stand.server(), u"/api/v1/me/notification-prefs"_s, "PATCH", 400);
        stand.click(u"notification-pref-reply"_s);
        QTest::keyClick(stand.view.get(), Qt::Key_Escape);
        QTRY_VERIFY(!stand.find(u"notification-prefs-panel"_s));
        // Closing the panel neither holds the request back nor sends it twice.
        QTRY_COMPARE(stand.server().requestCount(u"/api/v1/me/notification-prefs"_s, "PATCH"), 1);
        // 600 ms is longer than the 400 ms delay, so the answer has come by the time the list is
        // checked.
        QTest::qWait(600);  // the answer arrives for a panel that is gone
        QVERIFY(stand.find(u"notifications-list"_s));
    }

    void messagesShowTheirMarkupAsText() {
        NotificationsScreenStand stand;
        stand.signIn();
        stand.servePage({itemJson(u"markup"_s, u"<b>x</b>"_s)}, 1);
        stand.openPage(kPhone);
        QTRY_VERIFY(stand.find(u"notification-tile-markup"_s));
        QQuickItem* title = test::findVisibleItem(stand.find(u"notification-tile-markup"_s), u"notification-title"_s);
        QCOMPARE(title->property("text").toString(), u"<b>x</b>"_s);
        // The text property returns the raw string whatever the format, so the check above can't
        // tell whether the tags are drawn as bold. Plain text format is what keeps them visible.
        QCOMPARE(title->property("textFormat").toInt(), int(Qt::PlainText));
    }

    // TV: an empty list holds the choice of kinds; a refresh that brings items moves to the first tile.
    void tvFocusFollowsTheState() {
        NotificationsScreenStand stand(layout::DeviceKind::tv);
        stand.signIn();
        stand.servePage({}, 0);
        stand.openPage(kTv);
        QTRY_COMPARE(stand.focusedName(), u"tv-noti-prefs"_s);
        QVERIFY(!enabled(stand.find(u"tv-noti-markall"_s)));
        stand.servePage({itemJson(u"first"_s), itemJson(u"second"_s)}, 2);
        // The refresh is called on the model itself, so the focus has to follow the change of
        // state with no key pressed.
        QMetaObject::invokeMethod(stand.find(u"notifications-screen"_s)->property("notifications").value<QObject*>(), "refresh");
        QTRY_COMPARE(stand.focusedName(), u"tv-noti-first"_s);
        QTRY_VERIFY(enabled(stand.find(u"tv-noti-markall"_s)));
        // The label begins with the unread mark, which is ten characters long with its full stop
        // and space.
        QCOMPARE(stand.focused()->property("semanticLabel").toString().left(10), u"Chưa đọc. "_s);
    }

    void tvErrorFocusesItsRetry() {
        NotificationsScreenStand stand(layout::DeviceKind::tv);
        stand.signIn();
        // As in the mark-all test, one load is refused, so Return on the retry button brings the
        // list.
        stand.refuse("GET");
        stand.openPage(kTv);
        QTRY_COMPARE(stand.focusedName(), u"kx-retry"_s);
        stand.key(Qt::Key_Return);
        QTRY_COMPARE(stand.focusedName(), u"tv-noti-6651f0a00000000000000005"_s);  // the newest account notice
    }

    void tvPreferencesKeepTheFocus() {
        NotificationsScreenStand stand(layout::DeviceKind::tv);
        stand.signIn();
        stand.openPage(kTv);
        QTRY_VERIFY(stand.find(u"tv-noti-prefs"_s));
        stand.find(u"tv-noti-prefs"_s)->forceActiveFocus();
        stand.key(Qt::Key_Return);
        QTRY_COMPARE(stand.focusedName(), u"tv-prefs-first"_s);
        // Kept as a pointer, because the same row must go from on to off and back on with two
        // presses of Return.
        QQuickItem* first = stand.focused();
        QCOMPARE(first->property("semanticLabel").toString(), u"Tập mới phim yêu thích: bật"_s);
        stand.key(Qt::Key_Return);
        QTRY_COMPARE(first->property("semanticLabel").toString(), u"Tập mới phim yêu thích: tắt"_s);
        stand.key(Qt::Key_Return);
        QTRY_COMPARE(first->property("semanticLabel").toString(), u"Tập mới phim yêu thích: bật"_s);

        QQuickItem* dialog = stand.find(u"tv-notification-prefs"_s);
        // Pressing Up more than once also tries the step past the top row, where the focus could
        // slip to the page behind the dialog.
        for (int step = 0; step < 8; ++step) {
            stand.key(Qt::Key_Up);
            QVERIFY(dialog->isAncestorOf(stand.focused()));
        }
        stand.find(u"tv-noti-back"_s)->forceActiveFocus();  // something outside takes it: the dialog takes it back
        QTRY_VERIFY(dialog->isAncestorOf(stand.focused()));
        // The close button is inside the dialog, so the focus may stay on it and Return can press
        // it.
        stand.find(u"tv-prefs-close"_s)->forceActiveFocus();
        stand.key(Qt::Key_Return);
        QTRY_VERIFY(!stand.find(u"tv-notification-prefs"_s));
    }
};

// The tests show real windows and send mouse and key events, so they need a GUI application
// object.
QTEST_MAIN(TestNotificationsScreen)
#include "tst_notifications_screen.moc"
