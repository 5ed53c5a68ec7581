// The route builders and the classification of locations for the shells.

#include "toolkit/router/routes.h"

#include <QtTest/QtTest>

using tavirelo::Routes;
using namespace Qt::StringLiterals;

class TestRoutes : public QObject {
    Q_OBJECT
private slots:
    // The same text is encoded in two ways. In a path a space becomes %20, in a query it becomes
    // +, and a slash becomes %2F in both.
    void aliasesAreEncodedPerPlace() {
        // A raw slash would split the alias into two path segments, and /phim/a/b would read as a
        // page below the title "a".
        QCOMPARE(Routes::movie(QStringLiteral("a/b c")), QStringLiteral("/phim/a%2Fb%20c"));
        QCOMPARE(Routes::watchEpisode(QStringLiteral("a/b c"), QStringLiteral("t 1&x")),
                 QStringLiteral("/xem?phim=a%2Fb+c&tap=t+1%26x"));
        // Vietnamese letters go as their UTF-8 bytes; the component keeps its marks, the query only - . _ ~.
        QCOMPARE(Routes::movie(QStringLiteral("Đấu*(1)!'~")), QStringLiteral("/phim/%C4%90%E1%BA%A5u*(1)!'~"));
        // A bare + in a query stands for a space, so the literal one has to go as %2B.
        QCOMPARE(Routes::storiesOfAuthor(QStringLiteral("*+(x)")), QStringLiteral("/truyen?tacgia=%2A%2B%28x%29"));
        // A null alias still gives a location, the bare prefix with its slash. movieDetailPaths
        // checks that /phim/ does not count as a title page.
        QCOMPARE(Routes::movie(QString()), QStringLiteral("/phim/"));
        QCOMPARE(Routes::story(QString()), QStringLiteral("/truyen/"));
    }

    void galleryAndComments_data() {
        QTest::addColumn<QString>("built");
        QTest::addColumn<QString>("expected");
        // An index of 0 or below adds no parameter, so the first picture and the plain gallery
        // share one location. From 1 on the index is written as i.
        QTest::newRow("gallery 0") << Routes::movieGallery(u"x"_s, 0) << u"/phim/x/anh"_s;
        QTest::newRow("gallery -2") << Routes::movieGallery(u"x"_s, -2) << u"/phim/x/anh"_s;
        QTest::newRow("gallery 1") << Routes::movieGallery(u"x"_s, 1) << u"/phim/x/anh?i=1"_s;
        QTest::newRow("no thread") << Routes::movieComments(u"x"_s) << u"/phim/x/binh-luan"_s;
        // An empty thread is dropped just like one not given, so bl comes first and follows the
        // question mark. With both ids present luong leads and bl follows an ampersand.
        QTest::newRow("empty thread") << Routes::movieComments(u"x"_s, u""_s, u"c 9"_s) << u"/phim/x/binh-luan?bl=c+9"_s;
        QTest::newRow("both") << Routes::movieComments(u"x"_s, u"r1"_s, u"c9"_s) << u"/phim/x/binh-luan?luong=r1&bl=c9"_s;
        QTest::newRow("chapter") << Routes::storyChapter(u"ma dao"_s, 12) << u"/truyen/ma%20dao/12"_s;
        QTest::newRow("free watch") << Routes::freeHdWatch(u"s/1"_s) << u"/hoat-hinh/s%2F1/xem"_s;
    }
    void galleryAndComments() {
        QFETCH(QString, built);
        QFETCH(QString, expected);
        QCOMPARE(built, expected);
    }

    void navIds_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("navId");
        QTest::newRow("root") << u"/"_s << u"home"_s;
        QTest::newRow("search") << u"/tim-kiem"_s << u"search"_s;
        QTest::newRow("settings") << u"/cai-dat"_s << u"account"_s;
        QTest::newRow("buy vip") << u"/mua-vip"_s << u"account"_s;
        // A location below a destination keeps that destination's id.
        QTest::newRow("account below") << u"/tai-khoan/x"_s << u"account"_s;
        QTest::newRow("title page") << u"/phim/abc"_s << u"home"_s;
        QTest::newRow("gallery") << u"/phim/abc/anh"_s << u"home"_s;
        QTest::newRow("reader") << u"/truyen/ma-dao/3"_s << u"stories"_s;
        // A prefix counts only up to a segment boundary: /truyenx starts with the letters of
        // /truyen but falls back to home.
        QTest::newRow("stories prefix only") << u"/truyenx"_s << u"home"_s;
        // navIdFor takes a path, not a whole location. It does not cut the query off, so this
        // falls back to home although /truyen/ma-dao/3 gives stories; pathOf is the function that
        // strips a query.
        QTest::newRow("with query") << u"/truyen?tacgia=a"_s << u"home"_s;
        QTest::newRow("free watch") << u"/hoat-hinh/a/xem"_s << u"freeHd"_s;
        QTest::newRow("treasure") << u"/tu-bao-cac"_s << u"treasure"_s;
    }
    void navIds() {
        QFETCH(QString, path);
        QFETCH(QString, navId);
        QCOMPARE(Routes::navIdFor(path), navId);
    }

    // The path ends at the first ? or #, whichever comes first, and an empty result becomes the
    // root.
    void pathOfALocation_data() {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("path");
        QTest::newRow("plain") << u"/tim-kiem"_s << u"/tim-kiem"_s;
        QTest::newRow("query") << u"/xem?phim=abc&tap=1"_s << u"/xem"_s;
        // Cutting at the question mark alone would leave /phim/abc#x.
        QTest::newRow("fragment before a query") << u"/phim/abc#x?y"_s << u"/phim/abc"_s;
        QTest::newRow("query alone") << u"?q=1"_s << u"/"_s;
        QTest::newRow("empty") << QString() << u"/"_s;
    }
    void pathOfALocation() {
        QFETCH(QString, location);
        QFETCH(QString, path);
        QCOMPARE(Routes::pathOf(location), path);
    }

    // One trailing slash is tolerated, two are not. A page below the title, an empty alias and a
    // different letter case are all refused.
    void movieDetailPaths() {
        QVERIFY(Routes::isMovieDetail(u"/phim/abc"_s));
        QVERIFY(Routes::isMovieDetail(u"/phim/abc/"_s));
        QVERIFY(!Routes::isMovieDetail(u"/phim/abc//"_s));
        QVERIFY(!Routes::isMovieDetail(u"/phim/abc/anh"_s));
        QVERIFY(!Routes::isMovieDetail(u"/phim/abc/binh-luan"_s));
        QVERIFY(!Routes::isMovieDetail(u"/phim/"_s));
        QVERIFY(!Routes::isMovieDetail(u"/Phim/abc"_s));
    }

    // Where the in-page player of a title plays inline: its title page only, however the location spells it;
    // a location that cannot be decoded is some other page, never a failure.
    void moviePageOfAnAlias_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("alias");
        QTest::addColumn<bool>("isPage");
        QTest::newRow("plain") << u"/phim/dau-pha"_s << u"dau-pha"_s << true;
        QTest::newRow("trailing slash") << u"/phim/dau-pha/"_s << u"dau-pha"_s << true;
        QTest::newRow("two trailing slashes") << u"/phim/dau-pha//"_s << u"dau-pha"_s << false;
        QTest::newRow("space as %20") << u"/phim/ma%20dao"_s << u"ma dao"_s << true;
        QTest::newRow("space written raw") << u"/phim/ma dao"_s << u"ma dao"_s << true;
        // The escapes decode to the bytes of Đ and ấ, so the comparison has to be made on decoded
        // text: Routes::movie writes upper-case hex, and its string would differ from this path.
        QTest::newRow("lower-case escape") << u"/phim/%c4%90%e1%ba%a5u"_s << u"Đấu"_s << true;
        // The path has to be split before it is decoded. Decoding first would turn one segment
        // into a and b, a page below another title.
        QTest::newRow("encoded slash") << u"/phim/a%2Fb"_s << u"a/b"_s << true;
        QTest::newRow("another title") << u"/phim/dau-pha-2"_s << u"dau-pha"_s << false;
        QTest::newRow("gallery") << u"/phim/dau-pha/anh"_s << u"dau-pha"_s << false;
        QTest::newRow("comments") << u"/phim/dau-pha/binh-luan"_s << u"dau-pha"_s << false;
        QTest::newRow("watch route") << u"/xem"_s << u"dau-pha"_s << false;
        QTest::newRow("root") << u"/"_s << u"dau-pha"_s << false;
        // The alias repeats the broken escape letter for letter, so a decoder that left bad
        // escapes as they are would find a match here. The answer must still be false.
        QTest::newRow("cut escape") << u"/phim/a%2"_s << u"a%2"_s << false;
        QTest::newRow("not hex") << u"/phim/a%zz"_s << u"a%zz"_s << false;
        // U+FFFD is what a lenient decoder puts in place of the invalid byte, so this row fails if
        // such a replacement is taken for a real match.
        QTest::newRow("not UTF-8") << u"/phim/a%FF"_s << u"a\uFFFD"_s << false;
    }
    void moviePageOfAnAlias() {
        QFETCH(QString, path);
        QFETCH(QString, alias);
        QFETCH(bool, isPage);
        QCOMPARE(Routes::isMoviePageOf(path, alias), isPage);
    }
};

// The tests only compare strings, so no application object is created.
QTEST_APPLESS_MAIN(TestRoutes)
#include "tst_routes.moc"
