// The schedule page in the routed application against the local stand-in: the phone's day tabs on
// Vietnam's day, an empty day and the jump to today, the desktop's week buttons, columns and favourites
// filter, the way back, the reminder strip and a refused bell; on the TV layout the first focus and the
// column it scrolls to, the empty week and the labels of Vietnam's week.

#include "schedule_stand.h"

#include <QtCore/QJsonArray>

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::ScheduleStand;

namespace {

// Drives the real page in a window and checks items by object name, the texts they show and the
// requests the local server counted. Each test builds its own stand, sets clock, account, stored
// keys and server answers as it needs, and only then opens the route, so that the page's first
// load already meets them. After that it clicks or sends keys and waits with the QTRY macros,
// which keep the event loop running until the condition holds or time runs out. Plain checks
// follow such a wait, because a missing item proves nothing before the page has loaded.
const QSize kPhone{700, 900};
const QSize kDesktop{1500, 1000};
const QSize kTv{1280, 720};
// Saturday 7 March 2026 in Vietnam.
const QDateTime kSaturdayNoon(QDate(2026, 3, 7), QTime(12, 0), Qt::UTC);

// A week of the service from Monday 2 March 2026 in which Wednesday is today and Tuesday has no show.
QJsonObject weekWithAnEmptyTuesday() {
    // The index i counts days from Monday, as the numbers in the tab and column names do: 0 is 2
    // March, 1 the empty Tuesday, 2 the Wednesday marked as today, 6 Sunday 8 March. Every other
    // day gets exactly one show, which lets a test expect a count of 1.
    QJsonArray days;
    for (int i = 0; i < 7; ++i) {
        QJsonArray items;
        if (i != 1) {
            items.append(QJsonObject{{u"id"_s, u"id-%1"_s.arg(i)}, {u"alias"_s, u"phim-%1"_s.arg(i)},
                                     {u"title"_s, u"Phim %1"_s.arg(i)}, {u"airTime"_s, u"20:00"_s}});
        }
        days.append(QJsonObject{{u"date"_s, QDate(2026, 3, 2).addDays(i).toString(Qt::ISODate)},
                                {u"isToday"_s, i == 2},
                                {u"items"_s, items}});
    }
    // The grouped list "days" stays empty, so whatever shows appear can only come from "calendar".
    return {{u"calendar"_s, days}, {u"week"_s, QJsonObject{{u"offset"_s, 0}}}, {u"days"_s, QJsonArray()}};
}

}  // namespace

// Qt Test runs the private slots one by one, and a slot ending in _data supplies the rows for the
// test of the same name. The tests share no members; what one stores or follows lives in its own
// stand.
class TestScheduleScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerCatalogQmlProviders(); }  // as the program's entry does

    // 00:30 on Sunday in Vietnam is still Saturday in UTC (and on a device elsewhere): the "CN" tab opens.
    void thePhoneOpensOnVietnamsDay() {
        ScheduleStand stand;
        // The QDateTime carries Vietnam's wall clock in fields marked UTC. Vietnam is seven hours
        // ahead, so 00:30 on Sunday 8 March stands for the instant 17:30 on Saturday 7 March in
        // UTC. A page using the UTC date would select tab 5 instead of tab 6.
        stand.setVietnamTime(QDateTime(QDate(2026, 3, 8), QTime(0, 30), Qt::UTC));
        stand.open(u"/lich-chieu"_s, kPhone);
        QTRY_VERIFY(stand.find(u"schedule-day-tab-6"_s));
        QVERIFY(stand.find(u"schedule-day-tab-6"_s)->property("selected").toBool());
        QVERIFY(!stand.find(u"schedule-day-tab-5"_s)->property("selected").toBool());
        QVERIFY(stand.countNamed(u"schedule-show-row"_s) > 0);
    }

    void anEmptyDayOffersToday() {
        ScheduleStand stand;
        // The clock says Tuesday while the served week marks Wednesday as today. The difference
        // tells the two sources apart: the page opens on the clock's day, tab 1, and the button of
        // the empty day leads to the service's, tab 2.
        stand.setVietnamTime(QDateTime(QDate(2026, 3, 3), QTime(12, 0), Qt::UTC));  // a Tuesday
        stand.serveSchedule(weekWithAnEmptyTuesday());
        stand.open(u"/lich-chieu"_s, kPhone);
        QTRY_VERIFY(stand.find(u"schedule-day-empty"_s));
        QVERIFY(stand.find(u"schedule-day-tab-1"_s)->property("selected").toBool());
        QCOMPARE(stand.find(u"schedule-day-empty"_s)->property("title").toString(), u"Chưa có phim chiếu ngày này"_s);
        QCOMPARE(stand.find(u"schedule-day-empty"_s)->property("actionLabel").toString(), u"Xem lịch hôm nay"_s);
        stand.click(u"kx-empty-action"_s);
        QTRY_VERIFY(stand.find(u"schedule-day-tab-2"_s)->property("selected").toBool());  // the service's today
        QVERIFY(!stand.find(u"schedule-day-empty"_s));
        stand.click(u"schedule-day-tab-1"_s);
        QTRY_VERIFY(stand.find(u"schedule-day-empty"_s));
        stand.click(u"schedule-day-tab-2"_s);
        QTRY_VERIFY(!stand.find(u"schedule-day-empty"_s));
        // Wednesday holds a single show, so one row also means that no rows of another day are
        // left on the page.
        QCOMPARE(stand.countNamed(u"schedule-show-row"_s), 1);
    }

    void theDesktopMovesFourWeeksAtMost() {
        ScheduleStand stand;
        stand.open(u"/lich-chieu"_s, kDesktop);
        QTRY_VERIFY(stand.find(u"schedule-week-next"_s));
        // Kept to compare with the range text after the moves, which must have changed along with
        // the week.
        const QString thisWeek = stand.find(u"schedule-range"_s)->property("text").toString();
        for (int week = 1; week <= 4; ++week) {
            QTRY_VERIFY(stand.find(u"schedule-week-next"_s)->isEnabled());
            stand.click(u"schedule-week-next"_s);
            // The whole query is compared, so each click must ask for exactly one week further:
            // week=1, week=2, week=3, week=4. Waiting here also keeps the next click from coming
            // before this request.
            QTRY_COMPARE(stand.server().lastQueryItems(u"/api/v1/schedule"_s), QStringList({u"week=%1"_s.arg(week)}));
        }
        // The server records a request before its answer is on the page, so the buttons are
        // checked only once the week is shown.
        QTRY_VERIFY(stand.find(u"schedule-desktop-week"_s));
        QVERIFY(!stand.find(u"schedule-week-next"_s)->isEnabled());
        QVERIFY(stand.find(u"schedule-week-prev"_s)->isEnabled());
        QVERIFY(stand.find(u"schedule-range"_s)->property("text").toString() != thisWeek);
        QVERIFY(!stand.find(u"schedule-reminder-strip"_s));  // the strip is for the current week only
    }

    // Another week that comes back without a seven-day calendar keeps both week buttons: the way back to this
    // week stays.
    void anotherWeekWithoutACalendarKeepsTheWayBack() {
        ScheduleStand stand;
        stand.open(u"/lich-chieu"_s, kDesktop);
        QTRY_VERIFY(stand.find(u"schedule-week-next"_s));
        // Set only after the current week has shown its buttons, so the changed answer is met by
        // the request for week 1.
        QCOMPARE(stand.server().admin("POST", u"/__admin/schedule"_s, {{u"calendar"_s, u"six"_s}}).status, 200);
        stand.click(u"schedule-week-next"_s);
        QTRY_COMPARE(stand.server().lastQueryItems(u"/api/v1/schedule"_s), QStringList({u"week=1"_s}));
        QTRY_VERIFY(stand.find(u"schedule-unscheduled"_s));  // the grouped week
        QVERIFY(stand.find(u"schedule-week-prev"_s));
        QVERIFY(stand.find(u"schedule-week-next"_s));
        stand.click(u"schedule-week-prev"_s);
        QTRY_COMPARE(stand.find(u"schedule-desktop"_s)->property("week").toInt(), 0);
    }

    void sevenColumnsFrom1100Pixels() {
        ScheduleStand stand;
        stand.open(u"/lich-chieu"_s, kDesktop);
        QTRY_VERIFY(stand.find(u"schedule-desktop-week"_s));
        // Resizes the window by the difference between the wanted and the present width of the
        // week, since the margins around it are not known here. If the week were 1400 wide in a
        // window of 1500, asking for 1099 would give a window of 1199. This needs the week to grow
        // pixel for pixel with the window; the returned width is compared by the caller to prove
        // it did. The item is looked up again after the resize, as the layout may have changed.
        const auto widthFor = [&](int weekWidth) {
            const qreal now = stand.find(u"schedule-desktop-week"_s)->width();
            stand.view->resize(stand.view->width() + int(weekWidth - now), stand.view->height());
            stand.settle();
            return stand.find(u"schedule-desktop-week"_s)->width();
        };
        QCOMPARE(widthFor(1099), 1099.0);
        QTRY_VERIFY(stand.find(u"schedule-day-strip"_s));
        QVERIFY(!stand.find(u"schedule-columns"_s));
        // One pixel more than the check before, so the two together pin the switch to exactly
        // 1100.
        QCOMPARE(widthFor(1100), 1100.0);
        QTRY_VERIFY(stand.find(u"schedule-columns"_s));
        QVERIFY(!stand.find(u"schedule-day-strip"_s));
        // Column 6 is Sunday, the last of the week.
        QCOMPARE(stand.countNamed(u"schedule-day-column-6"_s), 1);
    }

    void theFavouritesFilterWithoutFavouritesEmptiesTheWeek() {
        ScheduleStand stand;
        stand.open(u"/lich-chieu"_s, kDesktop);
        QTRY_VERIFY(stand.countNamed(u"schedule-show-card"_s) > 0);
        QVERIFY(!stand.find(u"schedule-favorites-toggle"_s));  // signed out: no filter

        ScheduleStand signedIn;
        // A new account has no favourites, so the filter has nothing to let through. The session
        // is put in place before the page opens.
        signedIn.session.signedInEarlier(signedIn.session.s.newAccount());
        signedIn.open(u"/lich-chieu"_s, kDesktop);
        QTRY_VERIFY(signedIn.find(u"schedule-favorites-toggle"_s));
        QTRY_VERIFY(signedIn.countNamed(u"schedule-show-card"_s) > 0);
        signedIn.click(u"schedule-favorites-toggle"_s);
        // The count covers the whole run of the stand, so 1 means that the favourites were asked
        // for once in all, opening the page included.
        QTRY_COMPARE(signedIn.server().requestCount(u"/api/v1/favorites"_s), 1);
        QTRY_VERIFY(signedIn.find(u"schedule-columns"_s));
        // The columns stay although no card is left: an empty result of the filter is still a week
        // of seven days, not the grouped view.
        QCOMPARE(signedIn.countNamed(u"schedule-show-card"_s), 0);
        QCOMPARE(signedIn.countNamed(u"schedule-day-column-0"_s), 1);
        QVERIFY(!signedIn.find(u"schedule-unscheduled"_s));
    }

    void backWithNothingToPopGoesHome() {
        ScheduleStand stand;
        stand.open(u"/lich-chieu"_s, kDesktop);
        QTRY_VERIFY(stand.find(u"schedule-back"_s));
        // The route was opened directly, so there is no earlier page to return to and the button
        // has to fall back to the home route.
        stand.click(u"schedule-back"_s);
        QTRY_COMPARE(stand.appRouter->location(), u"/"_s);
    }

    void aSignedOutViewerGetsNoReminders() {
        ScheduleStand stand;
        stand.open(u"/lich-chieu"_s, kPhone);
        // Rows on the page show that it has loaded; before that, zero requests and no tile would
        // hold for any viewer.
        QTRY_VERIFY(stand.countNamed(u"schedule-show-row"_s) > 0);
        QCOMPARE(stand.server().requestCount(u"/api/v1/schedule/mine"_s), 0);
        QVERIFY(!stand.find(u"schedule-reminder-tile"_s));
    }

    void turnedOffRemindersTouchNothing() {
        ScheduleStand stand;
        stand.setVietnamTime(kSaturdayNoon);
        stand.signIn(test::DevServer::expiringVipUserId);  // follows titles, reminders off
        stand.open(u"/lich-chieu"_s, kPhone);
        QTRY_COMPARE(stand.server().requestCount(u"/api/v1/schedule/mine"_s), 1);
        // The request has been counted, but its answer may still be on the way; settling gives a
        // wrong tile the chance to appear.
        stand.settle();
        QVERIFY(!stand.find(u"schedule-reminder-tile"_s));
        // No value at all, rather than an empty list: the key must not have been written.
        QCOMPARE(stand.session.get(schedule::kRemindedKey), std::nullopt);
    }

    // One followed title airs today and one tomorrow: a tile each, in the service's order, shown once.
    void remindersAreShownOnce() {
        ScheduleStand stand;
        stand.setVietnamTime(kSaturdayNoon);
        stand.signIn(test::DevServer::freeUserId);
        // The account already follows the title that airs on this Saturday; this one adds a show
        // for Sunday 8 March, which is tomorrow on the stand's clock.
        stand.follow(u"dau-pha-thuong-khung"_s);  // Sundays
        stand.open(u"/lich-chieu"_s, kPhone);
        QTRY_COMPARE(stand.countNamed(u"schedule-reminder-tile"_s), 2);
        QCOMPARE(stand.textsNamed(u"schedule-reminder-text"_s),
                 QStringList({u"Hôm nay có lịch chiếu: Thám Tử Lừng Danh Conan"_s,
                              u"Ngày mai có lịch chiếu: Đấu Phá Thương Khung"_s}));
        // Both keys are stored as soon as the tiles are shown, before either is closed.
        QCOMPARE(stand.storedReminders().size(), 2);

        QTRY_VERIFY(stand.countNamed(u"schedule-show-row"_s) > 0);
        stand.settle();  // the tiles stand still before the tap
        stand.click(u"schedule-reminder-close"_s);
        QTRY_COMPARE(stand.countNamed(u"schedule-reminder-tile"_s), 1);
        QCOMPARE(stand.textsNamed(u"schedule-reminder-text"_s),
                 QStringList({u"Ngày mai có lịch chiếu: Đấu Phá Thương Khung"_s}));

        // Only today's tile was closed. Tomorrow's was still up when the page was left, yet it
        // does not come back either: being shown counts, not being closed.
        stand.appRouter->go(u"/"_s);
        stand.appRouter->go(u"/lich-chieu"_s);
        QTRY_VERIFY(stand.countNamed(u"schedule-show-row"_s) > 0);
        stand.settle();
        QCOMPARE(stand.countNamed(u"schedule-reminder-tile"_s), 0);
    }

    void theOldestKeysMakeRoom() {
        ScheduleStand stand;
        stand.setVietnamTime(kSaturdayNoon);
        stand.signIn(test::DevServer::freeUserId);
        stand.follow(u"dau-pha-thuong-khung"_s);
        QStringList stored;
        for (int i = 0; i < 300; ++i) stored.append(u"cu-%1"_s.arg(i));
        // Stored before the page opens, so that the two new reminders are added to a list that is
        // already full.
        stand.session.set(schedule::kRemindedKey, schedule::encodeSeenKeys(stored));
        stand.open(u"/lich-chieu"_s, kPhone);
        QTRY_COMPARE(stand.countNamed(u"schedule-reminder-tile"_s), 2);
        const QStringList kept = stand.storedReminders();
        // 300 old keys and 2 new ones make 302, so the two oldest, cu-0 and cu-1, go. The first
        // 298 places then hold cu-2 to cu-299 in their old order, and the last two are left for
        // the new keys.
        QCOMPARE(kept.size(), 300);
        QCOMPARE(kept.first(), u"cu-2"_s);
        QCOMPARE(kept.mid(0, 298), stored.mid(2));
    }

    void aRefusedBellTurnsBackAndSaysSo() {
        ScheduleStand stand;
        stand.setVietnamTime(kSaturdayNoon);
        stand.signIn(test::DevServer::freeUserId);
        // Limited to POST, so reading from the same paths still works and only the change of the
        // bell is refused.
        stand.server().addFault({{"path", u"/api/v1/movies/*"_s}, {"method", "POST"}, {"kind", "status"}, {"status", 503}});
        stand.open(u"/lich-chieu"_s, kPhone);
        QTRY_VERIFY(stand.find(u"follow-bell"_s));
        stand.settle();
        QQuickItem* bell = stand.allNamed(u"follow-bell"_s).first();
        // Compared as a QVariant because a missing property gives an invalid one and fails here,
        // while toBool() would turn it into false and pass.
        QCOMPARE(bell->property("following"), QVariant(false));
        test::clickCentre(stand.view.get(), bell);
        QTRY_VERIFY(stand.find(u"kx-snack-bar"_s));
        QCOMPARE(stand.find(u"kx-snack-bar"_s)->property("text").toString(),
                 u"Không đổi được nhắc lịch chiếu. Thử lại sau."_s);
        QCOMPARE(bell->property("following"), QVariant(false));
    }

    // The first show of today takes the focus and its column is wholly in view: on a Sunday the last one.
    void tvFocusesTodaysFirstShow_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("column");
        // The column is the number of days since Monday 2 March: 0 for that day, 6 for Sunday 8
        // March.
        QTest::newRow("Monday") << QDate(2026, 3, 2) << 0;
        QTest::newRow("Sunday") << QDate(2026, 3, 8) << 6;
    }
    void tvFocusesTodaysFirstShow() {
        QFETCH(QDate, today);
        QFETCH(int, column);
        ScheduleStand stand(layout::DeviceKind::tv);
        stand.setVietnamTime(QDateTime(today, QTime(12, 0), Qt::UTC));
        stand.open(u"/lich-chieu"_s, kTv);
        QTRY_VERIFY(stand.focusedName().startsWith(u"tv-schedule-show-"_s));
        QQuickItem* day = stand.find(u"tv-schedule-day-%1"_s.arg(column));
        // The focused item's name starts alike in every column, so its place in the tree is what
        // proves the day.
        QVERIFY(day->isAncestorOf(stand.view->activeFocusItem()));
        QCOMPARE(stand.find(u"tv-schedule-date-%1"_s.arg(column))->property("text").toString(), u"Hôm nay"_s);
        QQuickItem* days = stand.find(u"tv-schedule-days"_s);
        // Both rectangles are taken in scene coordinates, as the column moves inside the list when
        // it scrolls. The list itself stays put, so its rectangle is read once, while the column's
        // is read anew on each try until the scroll has ended.
        const QRectF shown = days->mapRectToScene(days->boundingRect());
        QTRY_VERIFY(shown.contains(day->mapRectToScene(day->boundingRect())));
    }

    // Today (Tuesday) has no show: the first day with shows, Monday first, takes the focus. The labels
    // come from Vietnam's clock, a week later than the dates the service sent.
    void tvFollowsVietnamsWeekWhateverTheServiceSays() {
        ScheduleStand stand(layout::DeviceKind::tv);
        // Tuesday 10 March lies in the week of 9 to 15 March, while the service sends 2 to 8 March
        // and marks its Wednesday. Shows keep their column by position, but column 1 is labelled
        // as today and column 2 as 11/03.
        stand.setVietnamTime(QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC));
        stand.serveSchedule(weekWithAnEmptyTuesday());
        stand.open(u"/lich-chieu"_s, kTv);
        QTRY_VERIFY(stand.focusedName().startsWith(u"tv-schedule-show-"_s));
        QVERIFY(stand.find(u"tv-schedule-day-0"_s)->isAncestorOf(stand.view->activeFocusItem()));
        QCOMPARE(stand.find(u"tv-schedule-range"_s)->property("text").toString(), u"09/03 – 15/03 · giờ Việt Nam"_s);
        QCOMPARE(stand.find(u"tv-schedule-date-0"_s)->property("text").toString(), u"09/03"_s);
        QCOMPARE(stand.find(u"tv-schedule-date-1"_s)->property("text").toString(), u"Hôm nay"_s);
        QCOMPARE(stand.find(u"tv-schedule-date-2"_s)->property("text").toString(), u"11/03"_s);

        // Right goes to the next day with shows; a column partly off screen scrolls wholly into view.
        QTest::keyClick(stand.view.get(), Qt::Key_Right);
        // From column 0 the focus passes over the empty column 1. The four further presses go
        // through 3, 4 and 5 to 6.
        QVERIFY(stand.find(u"tv-schedule-day-2"_s)->isAncestorOf(stand.view->activeFocusItem()));
        for (int i = 0; i < 4; ++i) QTest::keyClick(stand.view.get(), Qt::Key_Right);
        QQuickItem* sunday = stand.find(u"tv-schedule-day-6"_s);
        QVERIFY(sunday->isAncestorOf(stand.view->activeFocusItem()));
        QQuickItem* days = stand.find(u"tv-schedule-days"_s);
        QTRY_VERIFY(days->mapRectToScene(days->boundingRect()).contains(sunday->mapRectToScene(sunday->boundingRect())));
    }

    // A week without a scheduled show (its titles without a day do not count): "Tải lại" fetches it again.
    void tvEmptyWeekOffersToReload() {
        ScheduleStand stand(layout::DeviceKind::tv);
        QJsonArray days;
        for (int i = 0; i < 7; ++i)
            days.append(QJsonObject{{u"date"_s, QDate(2026, 3, 2).addDays(i).toString(Qt::ISODate)}, {u"items"_s, QJsonArray()}});
        stand.setVietnamTime(kSaturdayNoon);
        stand.serveSchedule({{u"calendar"_s, days}, {u"week"_s, QJsonObject{{u"offset"_s, 0}}}, {u"days"_s, QJsonArray()},
                             {u"unscheduled"_s, QJsonArray{QJsonObject{{u"id"_s, u"x"_s}, {u"alias"_s, u"x"_s}, {u"title"_s, u"X"_s}}}}});
        stand.open(u"/lich-chieu"_s, kTv);
        QTRY_VERIFY(stand.find(u"tv-schedule-empty"_s));
        QCOMPARE(stand.find(u"tv-schedule-empty"_s)->property("title").toString(), u"Tuần này chưa có lịch chiếu"_s);
        // Read once the empty page is up and compared as a difference, so the test does not depend
        // on how many requests the opening took.
        const int asked = stand.server().requestCount(u"/api/v1/schedule"_s);
        // The key press goes to whatever item has the focus, so the button must hold it before
        // Return is sent.
        QTRY_COMPARE(stand.focusedName(), u"kx-empty-action"_s);
        QTest::keyClick(stand.view.get(), Qt::Key_Return);
        QTRY_COMPARE(stand.server().requestCount(u"/api/v1/schedule"_s), asked + 1);
    }
};

// Supplies main() with the application object that the windows need. The .moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestScheduleScreen)
#include "tst_schedule_screen.moc"
