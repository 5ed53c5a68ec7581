// The rankings page in the routed application against the local stand-in: a range fetched once a run, the
// top three and the two columns, the trend marks, the leaderboard's own row, its reload at sign-in, the
// empty lists and a failure without network; on the TV layout the lists two by two, the chips and the
// focused retry.

#include "../schedule/schedule_stand.h"

#include <QtCore/QJsonArray>

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::ScheduleStand;

namespace {

const QString kRanking = u"/api/v1/ranking"_s;
const QString kLeaderboard = u"/api/v1/shop/leaderboard"_s;
// Sizes of the window passed to open(). The TV tests also build their stand with DeviceKind::tv,
// so kTv goes together with that kind.
const QSize kDesktop{1400, 1000};
const QSize kPhone{700, 1000};
const QSize kTv{1280, 720};

// Derives the whole entry from the rank, so a test can predict each name: rank 5 gives id-5,
// phim-5 and "Phim hạng 5". Neither rankChange nor isNew is set here; a title carries a trend only
// when extra brings one.
QJsonObject rankedTitle(int rank, const QJsonObject& extra = {}) {
    QJsonObject item{{u"id"_s, u"id-%1"_s.arg(rank)}, {u"alias"_s, u"phim-%1"_s.arg(rank)},
                     {u"title"_s, u"Phim hạng %1"_s.arg(rank)}, {u"rank"_s, rank}, {u"viewCount"_s, 1500}};
    // Runs after the defaults are in place, and insert() replaces the value of a key that exists,
    // so extra can override a default as well as add a field.
    for (auto it = extra.begin(); it != extra.end(); ++it) item.insert(it.key(), it.value());
    return item;
}

// Puts a fixed 200 answer in front of the ranking path. It is matched by path and not by range, so
// the week and the day get the same titles. An empty array is still a successful answer, which is
// how the empty list is told apart from a failure.
void serveRanking(ScheduleStand& stand, const QJsonArray& items) {
    stand.server().addFault({{"path", kRanking}, {"kind", "status"}, {"status", 200},
                             {"body", QString::fromUtf8(QJsonDocument(QJsonObject{{u"items"_s, items}}).toJson())},
                             {"contentType", "application/json"}});
}

void listOnly(ScheduleStand& stand, int listed) {
    QCOMPARE(stand.server().admin("POST", u"/__admin/shop/leaderboard"_s, {{u"listed"_s, listed}}).status, 200);
}

}  // namespace

class TestRankingScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerCatalogQmlProviders(); }  // as the program's entry does

    void eachRangeIsFetchedOnce() {
        ScheduleStand stand;
        stand.open(u"/bang-xep-hang"_s, kDesktop);
        QTRY_VERIFY(stand.countNamed(u"ranking-movie-row"_s) > 0);
        QCOMPARE(stand.server().lastQueryItems(kRanking), QStringList({u"range=week"_s}));
        QVERIFY(stand.find(u"ranking-range-week"_s)->property("selected").toBool());
        stand.click(u"ranking-range-day"_s);
        QTRY_COMPARE(stand.server().lastQueryItems(kRanking), QStringList({u"range=day"_s}));
        // The week was loaded when the page opened, so choosing it again must bring its rows back
        // without a request. settle() comes before the count so that a late request would still be
        // seen. The total stays at 2: one for week, one for day.
        stand.click(u"ranking-range-week"_s);
        QTRY_VERIFY(stand.find(u"ranking-range-week"_s)->property("selected").toBool());
        stand.settle();
        QCOMPARE(stand.server().requestCount(kRanking), 2);
        QVERIFY(stand.countNamed(u"ranking-movie-row"_s) > 0);

        // Leaves the page and comes back. The lists have to outlive the page itself, so the count
        // is still 2 after the rows reappear.
        stand.appRouter->go(u"/"_s);
        stand.appRouter->go(u"/bang-xep-hang"_s);
        QTRY_VERIFY(stand.countNamed(u"ranking-movie-row"_s) > 0);
        QCOMPARE(stand.server().requestCount(kRanking), 2);
    }

    void theTopThreeStandApartOnTheDesktop() {
        ScheduleStand stand;
        // Each title covers one case of the trend mark: a rise, a new title that also carries a
        // fall, no change, no trend at all, and a fall. The fourth has rank 0 to show that the
        // page prints the rank it was sent and does not number the rows by position.
        serveRanking(stand, {rankedTitle(1, {{u"rankChange"_s, 3}}), rankedTitle(2, {{u"isNew"_s, true}, {u"rankChange"_s, -2}}),
                             rankedTitle(3, {{u"rankChange"_s, 0}}), rankedTitle(0, {{u"country"_s, u"Trung Quốc"_s}}),
                             rankedTitle(5, {{u"rankChange"_s, -2}})});
        stand.open(u"/bang-xep-hang"_s, kDesktop);
        QTRY_COMPARE(stand.countNamed(u"ranking-top-card"_s), 3);
        // Five titles less the three cards leave two rows.
        QCOMPARE(stand.countNamed(u"ranking-movie-row"_s), 2);
        const QList<QQuickItem*> rows = stand.allNamed(u"ranking-movie-row"_s);
        const qreal columns = stand.find(u"ranking-rest"_s)->width();
        // The two columns share the width left after a 16 pixel gap: 1016 would give 500 each.
        QCOMPARE(rows[0]->width(), (columns - 16) / 2);
        QCOMPARE(rows[0]->y(), rows[1]->y());  // side by side
        QCOMPARE(stand.textsNamed(u"ranking-rank"_s), QStringList({u"1"_s, u"2"_s, u"3"_s, u"0"_s, u"5"_s}));
        // Five titles give four marks. The rise reads +3, isNew wins over the -2 sent with it, a
        // change of 0 reads as a dash, and the title without rankChange has no mark, so the -2
        // here belongs to the fifth.
        QCOMPARE(stand.textsNamed(u"rank-change-text"_s), QStringList({u"+3"_s, u"MỚI"_s, u"–"_s, u"-2"_s}));
        const QString label = stand.allNamed(u"ranking-top-card"_s)[0]->property("semanticLabel").toString();
        QCOMPARE(label, u"Hạng 1, tăng 3 hạng, Phim hạng 1"_s);
        // Index 3 is the fourth title, the one with a country. Its 1500 views are shortened to 1,5
        // N with a decimal comma, and the ending names the week because that is the chosen range.
        QCOMPARE(stand.textsNamed(u"ranking-meta"_s)[3], u"Trung Quốc · 1,5 N lượt xem tuần này"_s);
    }

    // The caller stands below the listed entries: the own row comes last, named "Bạn".
    void theCallersOwnRowComesLast() {
        ScheduleStand stand;
        listOnly(stand, 3);
        // Signing in before open() means that the board's first read is already made for this
        // viewer.
        stand.signIn(test::DevServer::freeUserId);
        stand.open(u"/bang-xep-hang"_s, kPhone);
        QTRY_VERIFY(stand.find(u"ranking-tab-users"_s));
        stand.click(u"ranking-tab-users"_s);
        // The own row has a name of its own, leaderboard-me, and is not among the three counted
        // here. The leaderboard-name texts do include it, which is why the last of them can be
        // compared below.
        QTRY_COMPARE(stand.countNamed(u"leaderboard-row"_s), 3);
        QCOMPARE(stand.countNamed(u"leaderboard-me"_s), 1);
        const QList<QQuickItem*> names = stand.allNamed(u"leaderboard-name"_s);
        QCOMPARE(names.last()->property("text").toString(), u"Bạn"_s);
        QVERIFY(stand.find(u"leaderboard-explanation"_s));
        // The first cultivator has a pet and gear: the gear strip, no chip, and the pet in the spoken label.
        QQuickItem* first = stand.allNamed(u"leaderboard-row"_s).first();
        // Counts inside this one row, so chips and strips of the other rows cannot change the
        // result.
        QCOMPARE(test::countVisibleNamed(first, u"leaderboard-pet-chip"_s), 0);
        QCOMPARE(test::countVisibleNamed(first, u"leaderboard-gear-strip"_s), 1);
    }

    void petsAvatarsAndRanksOfTheBoard() {
        ScheduleStand stand;
        stand.open(u"/bang-xep-hang"_s, kDesktop);
        QTRY_VERIFY(stand.find(u"ranking-tab-users"_s));
        stand.click(u"ranking-tab-users"_s);
        // The fixture's own board is used here, without listOnly(), because the cases below are
        // picked by the cultivators' names.
        QTRY_VERIFY(stand.countNamed(u"leaderboard-row"_s) > 5);
        QCOMPARE(stand.countNamed(u"leaderboard-me"_s), 0);  // signed out
        for (QQuickItem* row : stand.allNamed(u"leaderboard-row"_s)) {
            const QString name = stand.find(row, u"leaderboard-name"_s)->property("text").toString();
            if (name == u"Tiêu Viêm"_s) {  // a pet and no gear
                QCOMPARE(test::countVisibleNamed(row, u"leaderboard-pet-chip"_s), 1);
            } else if (name == u"Hàn Lập"_s) {  // a relative avatar address
                // A relative address is not loaded as a picture, so the row falls back to the
                // first letters of the name: Hàn Lập gives HL.
                QCOMPARE(stand.find(row, u"leaderboard-initials"_s)->property("text").toString(), u"HL"_s);
            } else if (name == u"Vân Thiên Hà"_s) {  // an avatar on the web
                // With a full web address the initials are not shown.
                QVERIFY(!stand.find(row, u"leaderboard-initials"_s));
                QCOMPARE(stand.find(row, u"leaderboard-rank"_s)->property("text").toString(), u"1"_s);
            }
        }
    }

    // The board depends on who is asking, since the own row is part of it. A sign-in while the tab
    // is open must therefore fetch it again, without a click or a new visit to the page.
    void signingInReadsTheBoardAgain() {
        ScheduleStand stand;
        stand.open(u"/bang-xep-hang"_s, kPhone);
        QTRY_VERIFY(stand.find(u"ranking-tab-users"_s));
        stand.click(u"ranking-tab-users"_s);
        QTRY_VERIFY(stand.countNamed(u"leaderboard-row"_s) > 0);
        // The baseline: exactly one read while signed out. Without it the 2 further down would not
        // prove that the sign-in caused the second.
        QCOMPARE(stand.server().requestCount(kLeaderboard), 1);
        // Signs in through the program's own session controller rather than the stand's shortcut,
        // so the page learns of the change the way it does in the program. waitForTask() returns
        // when the login is done; the board's request may follow later, hence the QTRY below.
        test::waitForTask(stand.scope->notifier(auth::sessionControllerProvider)
                        ->login(stand.session.s.newAccount(), test::AuthStand::kPassword));
        QTRY_COMPARE(stand.server().requestCount(kLeaderboard), 2);
        QTRY_COMPARE(stand.countNamed(u"leaderboard-me"_s), 1);
    }

    void emptyListsSaySo() {
        ScheduleStand stand;
        // Both lists answer with success and no entries, so the page must show its empty text and
        // not the error block.
        serveRanking(stand, {});
        listOnly(stand, 0);
        stand.open(u"/bang-xep-hang"_s, kDesktop);
        QTRY_VERIFY(stand.find(u"ranking-empty"_s));
        QCOMPARE(stand.find(u"ranking-empty"_s)->property("title").toString(), u"Chưa có dữ liệu xếp hạng"_s);
        stand.click(u"ranking-tab-users"_s);
        QTRY_VERIFY(stand.find(u"leaderboard-empty"_s));
        QCOMPARE(stand.find(u"leaderboard-empty"_s)->property("title").toString(), u"Chưa có cường giả nào"_s);
        // The explanation belongs to a board with rows, as theCallersOwnRowComesLast() shows, and
        // is left out when there are none.
        QVERIFY(!stand.find(u"leaderboard-explanation"_s));
    }

    void withoutNetworkBothTabsSaySo() {
        ScheduleStand stand;
        // A dropped connection gives no status at all, which the page words as a missing network.
        stand.server().addFault({{"path", kRanking}, {"kind", "drop"}});
        stand.server().addFault({{"path", kLeaderboard}, {"kind", "drop"}});
        stand.open(u"/bang-xep-hang"_s, kPhone);
        QTRY_VERIFY(stand.find(u"ranking-error"_s));
        QCOMPARE(stand.find(u"ranking-error"_s)->property("title").toString(), u"Không có mạng"_s);
        stand.click(u"ranking-tab-users"_s);
        // The leaderboard reports its failure under the same name, ranking-error, as the titles
        // do.
        QTRY_VERIFY(stand.find(u"ranking-error"_s));
        QCOMPARE(stand.find(u"ranking-error"_s)->property("title").toString(), u"Không có mạng"_s);
        QVERIFY(stand.find(u"kx-retry"_s));
    }

    // Five titles make three lines, the last with its right half empty; select opens a title. The chosen
    // range stays while the leaderboard hides the range chips; four cultivators make the header and two
    // lines, and select on one does nothing.
    void tvListsTwoByTwo() {
        ScheduleStand stand(layout::DeviceKind::tv);
        serveRanking(stand, QJsonArray{rankedTitle(1), rankedTitle(2), rankedTitle(3), rankedTitle(4), rankedTitle(5)});
        // Three listed entries and the viewer's own row make the four cultivators counted further
        // down.
        listOnly(stand, 3);
        stand.signIn(test::DevServer::freeUserId);
        stand.open(u"/bang-xep-hang"_s, kTv);
        QTRY_COMPARE(stand.focusedName(), u"tv-rank-tab-movies"_s);
        QTRY_COMPARE(stand.countNamed(u"tv-two-columns-line"_s), 3);
        // The name holds the range, the rank and the id, so finding it proves both which list is
        // shown and that the fifth title has its place in the last line.
        QVERIFY(stand.find(u"tv-rank-week-5-id-5"_s));

        // The first step lands on the users tab and the second on the day chip. Moving the focus
        // across a tab does not choose it: the chips, which the leaderboard hides, are still there
        // to be reached.
        QTest::keyClick(stand.view.get(), Qt::Key_Right);
        QTest::keyClick(stand.view.get(), Qt::Key_Right);
        QCOMPARE(stand.focusedName(), u"tv-rank-range-day"_s);
        QTest::keyClick(stand.view.get(), Qt::Key_Return);
        // The titles are the same for both ranges, so the range in the name is what shows that the
        // day's list has replaced the week's.
        QTRY_VERIFY(stand.find(u"tv-rank-day-1-id-1"_s));
        QTest::keyClick(stand.view.get(), Qt::Key_Down);
        QCOMPARE(stand.focusedName(), u"tv-rank-day-1-id-1"_s);
        QTest::keyClick(stand.view.get(), Qt::Key_Return);
        QTRY_COMPARE(stand.appRouter->location(), u"/phim/phim-1"_s);
        stand.appRouter->pop();
        QTRY_VERIFY(stand.find(u"tv-rank-tab-users"_s));

        // Sets the focus directly, so this part does not depend on where it stands after the
        // return from the title.
        stand.find(u"tv-rank-tab-users"_s)->forceActiveFocus();
        QTest::keyClick(stand.view.get(), Qt::Key_Return);
        QTRY_COMPARE(stand.countNamed(u"leaderboard-me"_s), 1);
        // The own row is laid out with the others: four entries, two by two, fill two lines.
        QCOMPARE(stand.countNamed(u"tv-two-columns-line"_s), 2);
        QVERIFY(stand.find(u"tv-two-columns-header"_s));
        QVERIFY(!stand.find(u"tv-rank-range-day"_s));
        QTest::keyClick(stand.view.get(), Qt::Key_Down);
        // Asks for any item inside the list to have the focus, without fixing which cultivator it
        // is.
        QVERIFY(stand.find(u"tv-rank-users"_s)->isAncestorOf(stand.view->activeFocusItem()));
        const QString location = stand.appRouter->location();
        QTest::keyClick(stand.view.get(), Qt::Key_Return);
        // Gives a navigation that select might have queued the chance to run before the location
        // is compared.
        QCoreApplication::processEvents();
        QCOMPARE(stand.appRouter->location(), location);

        stand.find(u"tv-rank-tab-movies"_s)->forceActiveFocus();
        QTest::keyClick(stand.view.get(), Qt::Key_Return);
        QTRY_VERIFY(stand.find(u"tv-rank-range-day"_s));
        // The chip was destroyed or hidden with the leaderboard shown, so its state must come from
        // the kept range, day, and not from the default week.
        QVERIFY(stand.find(u"tv-rank-range-day"_s)->property("selected").toBool());
    }

    // Without network the error block's "Thử lại" takes the focus by itself.
    void tvFailureFocusesRetry() {
        ScheduleStand stand(layout::DeviceKind::tv);
        stand.server().addFault({{"path", kRanking}, {"kind", "drop"}});
        stand.open(u"/bang-xep-hang"_s, kTv);
        // No key is pressed before this, so the focus has moved to the button on its own once the
        // error block appeared.
        QTRY_COMPARE(stand.focusedName(), u"kx-retry"_s);
        QVERIFY(stand.find(u"tv-rank-error"_s)->isAncestorOf(stand.view->activeFocusItem()));
        QCOMPARE(stand.find(u"ranking-error"_s)->property("title").toString(), u"Không có mạng"_s);
    }
};

// The page is drawn in a window, so the test needs the main function that creates a GUI
// application.
QTEST_MAIN(TestRankingScreen)
#include "tst_ranking_screen.moc"
