// The TV home's rows in order and the hero's watch button.

#include "features/home/tv/tv_home.h"
#include "toolkit/router/routes.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::home;
using namespace Qt::StringLiterals;

namespace {

// The id is the alias behind "id-", so "a" gives "id-a", and code that took the id for the alias
// would produce a different path. The title is simply the alias again.
MovieCard card(const QString& alias) {
    MovieCard c;
    c.id = u"id-"_s + alias;
    c.alias = alias;
    c.title = alias;
    return c;
}

// Joins each row's id and length in list order, such as "hot:2", so one comparison catches a
// missing, extra, misplaced or wrongly sized row.
QStringList idsOf(const QList<TvHomeRowSpec>& rows) {
    QStringList ids;
    for (const TvHomeRowSpec& row : rows) ids.append(row.id + u':' + QString::number(row.length()));
    return ids;
}

}  // namespace

class TestTvHomeRows : public QObject {
    Q_OBJECT

private slots:
    // Rows without cards go; a visitor's first row is the one invitation whatever the history holds.
    void rowsInOrder_data() {
        QTest::addColumn<bool>("signedOut");
        QTest::addColumn<int>("history");
        QTest::addColumn<int>("free");
        QTest::addColumn<QStringList>("rows");
        // Two history entries against an expected length of 1 show that the invitation replaces
        // the history rather than being added to it.
        QTest::newRow("visitor with a history") << true << 2 << 0 << QStringList{u"continue:1"_s, u"hot:2"_s, u"popular:1"_s};
        QTest::newRow("viewer without a history") << false << 0 << 0 << QStringList{u"hot:2"_s, u"popular:1"_s};
        QTest::newRow("viewer with both") << false << 3 << 2
                                          << QStringList{u"continue:3"_s, u"hot:2"_s, u"popular:1"_s, u"freeHd:2"_s};
    }
    void rowsInOrder() {
        QFETCH(bool, signedOut);
        QFETCH(int, history);
        QFETCH(int, free);
        QFETCH(QStringList, rows);
        // Only these two lists are filled, so a row built from another list of the home would
        // break the comparison.
        HomeData home;
        home.hot = {card(u"a"_s), card(u"b"_s)};
        home.popular = {card(u"c"_s)};
        // The parentheses make `history` default-constructed entries, and 0 gives an empty list;
        // the expected rows depend only on how many there are.
        const QList<HistoryItem> items(history);
        const QList<HomeFreeHdCard> cards(free, HomeFreeHdCard{u"slug"_s, u"Phim"_s, QString(), std::nullopt});
        QCOMPARE(idsOf(tvHomeRows(home, items, cards, signedOut)), rows);
    }

    // The last episode's watch page; the title page while its page is unknown or its id is empty.
    void heroWatchPath_data() {
        QTest::addColumn<bool>("withDetail");
        QTest::addColumn<QString>("lastId");
        QTest::addColumn<QString>("path");
        QTest::newRow("latest episode") << true << u"e9"_s << Routes::watchEpisode(u"tien-nghich"_s, u"e9"_s);
        QTest::newRow("latest without an id") << true << QString() << Routes::movie(u"tien-nghich"_s);
        QTest::newRow("page unknown") << false << QString() << Routes::movie(u"tien-nghich"_s);
    }
    void heroWatchPath() {
        QFETCH(bool, withDetail);
        QFETCH(QString, lastId);
        QFETCH(QString, path);
        // Stays empty for "page unknown", where `lastId` is never used.
        std::optional<MovieDetail> detail;
        if (withDetail) {
            detail.emplace();
            // A first episode with its own id "e1" makes a path built from the wrong end of the
            // list fail.
            Episode first;
            first.id = u"e1"_s;
            Episode last;
            last.id = lastId;
            // Set even when the id is empty: a title alone must not lead to a watch page.
            last.title = u"12"_s;
            detail->episodes = {first, last};
        }
        QCOMPARE(tvHeroWatchPath(card(u"tien-nghich"_s), detail), path);
    }

    // Without a number the label is the plain one; 12 is written into the text.
    void heroWatchLabel() {
        QCOMPARE(tvHeroWatchLabel(std::nullopt), u"Xem ngay"_s);
        QCOMPARE(tvHeroWatchLabel(12), u"Xem tập 12"_s);
    }
};

QTEST_MAIN(TestTvHomeRows)
#include "tst_tv_home_rows.moc"
