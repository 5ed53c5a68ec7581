// The free title page in the routed application: ranges and servers against the stand-in's titles, the
// episode buttons, the phone description's fold, and a title whose episode list the source did not give.

#include "free_hd_pages_stand.h"

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::FreeHdPagesStand;

namespace {

// A title of the test's own: one server, the episodes named as given, the description as given.
void fillMemory(FreeHdPagesStand& stand, const QStringList& names, const QString& description = QString()) {
    // The card's slug must match the key used for memory.details below, since the pages ask the
    // repository by the slug in the address.
    FreeHdDetail detail;
    detail.card.slug = u"rieng"_s;
    detail.card.name = u"Phim Riêng"_s;
    detail.description = description;
    // Each name doubles as the episode's key, so the names in one list must differ for the keys to
    // stay distinct.
    for (const QString& name : names) detail.episodes.append({name, name});
    // The server takes the list as filled by the loop, so picking it changes no episode.
    detail.servers = {FreeHdServer{u"Vietsub #1"_s, detail.episodes}};
    stand.memory.details.insert(u"rieng"_s, detail);
    // The override joins the stand's extraOverrides, so both callers fill the stand before they
    // open a page.
    stand.useMemory();
}

}  // namespace

// Each test builds its own stand, so no picked server, range or request count carries over. Pages
// fill asynchronously, so the first check after opening is a QTRY that waits for them.
class TestFreeHdDetailScreen : public QObject {
    Q_OBJECT

private slots:
    // Each stand takes a database from keepNewDatabase(); they are closed once here, after the
    // last stand is gone.
    void cleanupTestCase() { test::closeKeptDatabases(); }

    // 120 episodes: three ranges, the newest one open; a server picked after a range shows the newest's again.
    void rangesAndServers() {
        FreeHdPagesStand stand;
        stand.open(u"/hoat-hinh/tho-con-phieu-luu"_s, QSize(1280, 900));
        // detail() is null until the page can be found, so it is tested first. A title can be
        // valid and still hold null, hence both checks.
        QTRY_VERIFY(stand.detail() && stand.detail()->title().isValid() && !stand.detail()->title().isNull());
        FreeHdDetailState* detail = stand.detail();
        // 120 episodes at 50 a range give 1–50, 51–100 and 101–120, so index 2 is the newest and
        // shows 20 cells.
        QCOMPARE(detail->ranges().size(), 3);
        QCOMPARE(detail->rangeIndex(), 2);
        QCOMPARE(detail->cells().size(), 20);
        QVERIFY(stand.find(u"free-hd-episode-120"_s)->property("highlighted").toBool());
        QVERIFY(stand.find(u"free-hd-detail-servers"_s));
        QVERIFY(stand.find(u"free-hd-range-0"_s));
        // Leaves the newest range on purpose; otherwise the return to index 2 after the server
        // pick would prove nothing.
        detail->pickRange(0);
        QTRY_COMPARE(detail->rangeIndex(), 0);
        QVERIFY(stand.find(u"free-hd-episode-1"_s));
        QVERIFY(stand.find(u"free-hd-server-Thuyết minh #1"_s));
        detail->pickServer(u"Thuyết minh #1"_s);
        QTRY_COMPARE(detail->currentServer(), u"Thuyết minh #1"_s);
        QCOMPARE(detail->rangeIndex(), 2);
        QCOMPARE(detail->countText(), u"120/120 tập"_s);
        // A server picked here goes with the episode; the newest button opens the newest episode.
        QCOMPARE(detail->watchPath(u"7"_s), freeHdWatchPath(u"/hoat-hinh/tho-con-phieu-luu/xem"_s, u"7"_s, u"Thuyết minh #1"_s));
        // The page's own function is called by name, so this covers the way from the page through
        // the state's picked server to the router.
        QMetaObject::invokeMethod(stand.find(u"free-hd-detail-screen"_s), "watch", Q_ARG(QVariant, u"120"_s));
        QTRY_COMPARE(stand.appRouter->location(),
                     freeHdWatchPath(u"/hoat-hinh/tho-con-phieu-luu/xem"_s, u"120"_s, u"Thuyết minh #1"_s));
    }

    void oneServerShowsNoServerChoice() {
        FreeHdPagesStand stand;
        stand.open(u"/hoat-hinh/hiep-si-may"_s, QSize(1280, 900));
        QTRY_COMPARE(stand.detail()->servers().size(), 1);
        QTRY_VERIFY(stand.find(u"free-hd-episode-101"_s));
        // Checked after an episode button has appeared; on a page still loading, a missing server
        // choice would pass for the wrong reason.
        QVERIFY(!stand.find(u"free-hd-detail-servers"_s));
        // With no server picked by hand, the address carries the episode alone and no "may-chu".
        QCOMPARE(stand.detail()->watchPath(u"3"_s), u"/hoat-hinh/hiep-si-may/xem?tap=3"_s);
    }

    // An empty label means that the button must not exist at all.
    void theFirstEpisodeButton_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("label");
        QTest::newRow("named 1") << QStringList{u"1"_s, u"2"_s} << u"Xem từ tập 1"_s;
        QTest::newRow("leading zero kept") << QStringList{u"01"_s, u"02"_s} << u"Xem từ tập 01"_s;
        QTest::newRow("letters lower-cased") << QStringList{u"OVA Mở Đầu"_s, u"2"_s} << u"Xem từ ova mở đầu"_s;
        QTest::newRow("one episode: none") << QStringList{u"1"_s} << QString();
    }
    void theFirstEpisodeButton() {
        QFETCH(QStringList, names);
        QFETCH(QString, label);
        FreeHdPagesStand stand;
        fillMemory(stand, names);
        stand.open(u"/hoat-hinh/rieng"_s, QSize(1280, 900));
        // The newest button shows even for a single episode, so it marks the page as drawn before
        // the first button is looked for.
        QTRY_VERIFY(stand.find(u"free-hd-newest"_s));
        // Without a first episode the map has no label and gives an empty string, which equals the
        // null QString of the last row.
        QCOMPARE(stand.detail()->first().toMap().value(u"label"_s).toString(), label);
        if (label.isEmpty()) QVERIFY(!stand.find(u"free-hd-first"_s));
        else QCOMPARE(stand.find(u"free-hd-first"_s)->property("label").toString(), label);
    }

    // The phone folds a description longer than 3 lines under "Xem thêm"; 3 lines show whole.
    void thePhoneDescription_data() {
        // The line breaks fix the line count: three breaks make four lines, one more than the fold
        // allows.
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("folds");
        QTest::newRow("exactly 3 lines") << u"Một\nHai\nBa"_s << false;
        QTest::newRow("4 lines") << u"Một\nHai\nBa\nBốn"_s << true;
    }
    void thePhoneDescription() {
        QFETCH(QString, description);
        QFETCH(bool, folds);
        FreeHdPagesStand stand(layout::DeviceKind::handheld);
        fillMemory(stand, {u"1"_s}, description);
        stand.open(u"/hoat-hinh/rieng"_s, QSize(400, 860));
        QTRY_VERIFY(stand.find(u"free-hd-description"_s));
        QCOMPARE(bool(stand.find(u"free-hd-more"_s)), folds);
        if (!folds) return;
        QCOMPARE(stand.find(u"free-hd-description"_s)->property("lineCount").toInt(), 3);
        // The button belongs under the text; the 1 lets an overlap of less than a pixel pass.
        QTRY_VERIFY(stand.rectOf(u"free-hd-more"_s).top() > stand.rectOf(u"free-hd-description"_s).bottom() - 1);
        stand.click(u"free-hd-more"_s);
        // Unfolding shows all 4 lines, and the same button stays with the label that folds them
        // again.
        QTRY_COMPARE(stand.find(u"free-hd-description"_s)->property("lineCount").toInt(), 4);
        QCOMPARE(stand.find(u"free-hd-more"_s)->property("label").toString(), u"Thu gọn"_s);
    }

    // The source gave no episode list: the facts stay, the note's "Thử lại" fetches the title again.
    void episodesNotGivenOfferARetry() {
        FreeHdPagesStand stand;
        stand.open(u"/hoat-hinh/vuong-quoc-keo"_s, QSize(1280, 900));
        QTRY_VERIFY(stand.find(u"free-hd-episodes-retry"_s));
        QCOMPARE(stand.text(u"free-hd-episodes-note-text"_s), u"Chưa lấy được danh sách tập từ nguồn."_s);
        QVERIFY(stand.find(u"free-hd-facts"_s));
        QVERIFY(!stand.find(u"free-hd-newest"_s));
        // Exactly one request before the click, so the second can only come from the retry.
        QCOMPARE(stand.asked(u"vuong-quoc-keo"_s), 1);
        stand.click(u"free-hd-episodes-retry"_s);
        QTRY_COMPARE(stand.asked(u"vuong-quoc-keo"_s), 2);
        QTRY_VERIFY(stand.find(u"free-hd-episodes-retry"_s));
    }

    void aMissingTitle() {
        FreeHdPagesStand stand;
        stand.open(u"/hoat-hinh/khong-co"_s, QSize(1280, 900));
        QTRY_VERIFY(stand.find(u"free-hd-error"_s));
        QVERIFY(stand.find(u"free-hd-back-link"_s));
        QCOMPARE(stand.detail()->error().toMap().value(u"code"_s).toString(), u"NOT_FOUND"_s);
    }
};

QTEST_MAIN(TestFreeHdDetailScreen)
#include "tst_free_hd_detail_screen.moc"
