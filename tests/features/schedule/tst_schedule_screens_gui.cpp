// Screenshots of the schedule (the desktop week in seven columns with a reminder, the phone's day, another
// desktop week without a calendar with its week buttons) and the rankings (the desktop titles, the phone
// leaderboard with the caller's own row).

#include "schedule_stand.h"
#include "screenshot.h"

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::ScheduleStand;

class TestScheduleScreensGui : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerCatalogQmlProviders(); }  // as the program's entry does

    void pages_data() {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("name");
        QTest::newRow("schedule desktop") << u"/lich-chieu"_s << QSize(1500, 1000) << u"schedule-columns"_s << u"schedule_desktop"_s;
        QTest::newRow("schedule phone") << u"/lich-chieu"_s << QSize(420, 900) << u"schedule-show-row"_s << u"schedule_phone"_s;
        QTest::newRow("ranking titles") << u"/bang-xep-hang"_s << QSize(1300, 1000) << u"ranking-top-card"_s << u"ranking_titles"_s;
        QTest::newRow("ranking leaderboard") << u"/bang-xep-hang"_s << QSize(420, 900) << u"leaderboard-me"_s
                                             << u"ranking_leaderboard"_s;
    }
    void pages() {
        QFETCH(QString, location);
        QFETCH(QSize, size);
        QFETCH(QString, shown);
        QFETCH(QString, name);
        ScheduleStand stand;
        // Saturday in Vietnam, mid-afternoon: shows already up, others to come, reminders for today and tomorrow.
        stand.setVietnamTime(QDateTime(QDate(2026, 3, 7), QTime(15, 0), Qt::UTC));
        QCOMPARE(stand.server().admin("POST", u"/__admin/shop/leaderboard"_s, {{u"listed"_s, 6}}).status, 200);
        stand.signIn(test::DevServer::freeUserId);
        stand.follow(u"dau-pha-thuong-khung"_s);
        stand.open(location, size);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        if (shown == u"leaderboard-me"_s) {
            QTRY_VERIFY(stand.find(u"ranking-tab-users"_s));
            stand.click(u"ranking-tab-users"_s);
        }
        QTRY_VERIFY(stand.find(shown));
        QTest::qWait(1500);  // the posters and fonts settle
        QVERIFY(!test::saveScreenshot(stand.view.get(), name).isEmpty());
    }

    // Next week without a seven-day calendar: the grouped week, with both week buttons in the header.
    void scheduleDesktopGroupedWeek() {
        ScheduleStand stand;
        stand.open(u"/lich-chieu"_s, QSize(1500, 1000));
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(u"schedule-week-next"_s));
        QCOMPARE(stand.server().admin("POST", u"/__admin/schedule"_s, {{u"calendar"_s, u"six"_s}}).status, 200);
        stand.click(u"schedule-week-next"_s);
        QTRY_VERIFY(stand.find(u"schedule-unscheduled"_s));
        QTest::qWait(1500);  // the posters and fonts settle
        const QRectF previous = stand.rectOf(u"schedule-week-prev"_s);
        QVERIFY(previous.width() > 0 && previous.right() < stand.rectOf(u"schedule-range"_s).left());
        QVERIFY(!test::saveScreenshot(stand.view.get(), u"schedule_desktop_grouped_week"_s).isEmpty());
    }
};

QTEST_MAIN(TestScheduleScreensGui)
#include "tst_schedule_screens_gui.moc"
