// The free catalogue's rules: the source to start with and the next one, the web player pages that may be
// shown, the watch addresses, the ranges of 50 episodes and their labels, and the texts of cards and counts.

#include "features/free_hd/free_hd_rules.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace Qt::StringLiterals;

namespace {

// The address is fixed, so two sources built for the same server are equal; tvSourceChoice relies
// on this to compare a pick with a newly built source.
FreeHdSource m3u8(const QString& server) { return {server, FreeHdSourceKind::m3u8, u"https://a.vn/x.m3u8"_s}; }
FreeHdSource embed(const QString& server) { return {server, FreeHdSourceKind::embed, u"https://b.vn/e"_s}; }

// Counts up from `from`, with key and name alike: numbered(2, 10) gives episodes 10 and 11.
QList<FreeHdEpisode> numbered(int count, int from = 1) {
    QList<FreeHdEpisode> episodes;
    for (int n = from; n < from + count; ++n) episodes.append({QString::number(n), QString::number(n)});
    return episodes;
}

QStringList labels(const QList<FreeHdRange>& ranges) {
    QStringList texts;
    for (const FreeHdRange& range : ranges) texts.append(range.label);
    return texts;
}

}  // namespace

// Calls the rules as plain functions, with values in and values out, so no application, stand or
// event loop is needed and the order of the tests does not matter.
class TestFreeHdRules : public QObject {
    Q_OBJECT

private slots:
    void sourceChoice_data() {
        QTest::addColumn<QList<FreeHdSource>>("sources");
        QTest::addColumn<QString>("server");  // "-": none asked for
        QTest::addColumn<int>("picked");
        // By index: A at 0, B at 1 and 2 as embeds only, C at 3 as an embed and at 4 as m3u8.
        const QList<FreeHdSource> mixed{m3u8(u"A"_s), embed(u"B"_s), embed(u"B"_s), embed(u"C"_s), m3u8(u"C"_s)};
        // -1 is the answer only an empty list gives here; callers must check for it before
        // indexing.
        QTest::newRow("no sources") << QList<FreeHdSource>() << u"A"_s << -1;
        QTest::newRow("no server asked") << mixed << u"-"_s << 0;
        // A server that is not in the list counts as none asked for, so the first source is
        // picked.
        QTest::newRow("unknown server") << mixed << u"Z"_s << 0;
        QTest::newRow("embeds only") << mixed << u"B"_s << 1;
        // Within server C the m3u8 at 4 wins over the embed at 3; for B, with no m3u8, the first
        // of its embeds is taken.
        QTest::newRow("m3u8 before an earlier embed") << mixed << u"C"_s << 4;
    }
    void sourceChoice() {
        QFETCH(QList<FreeHdSource>, sources);
        QFETCH(QString, server);
        QFETCH(int, picked);
        // The column is a plain string, so "-" stands in for "no server"; any other text is passed
        // on as a real request.
        QCOMPARE(pickSourceIndex(sources, server == u"-" ? std::nullopt : std::optional(server)), picked);
    }

    void nextSourceStopsAtTheEnd() {
        const QList<FreeHdSource> sources{m3u8(u"A"_s), m3u8(u"B"_s)};
        QCOMPARE(nextSourceIndex(sources, 0), std::optional(1));
        // After the last source there is none; the index does not wrap round to 0.
        QVERIFY(!nextSourceIndex(sources, 1));
        // Repeated servers are listed once, in the order of first appearance, and an unnamed
        // server still counts as one.
        QCOMPARE(sourceServers({m3u8(u"A"_s), m3u8(QString()), m3u8(u"A"_s)}), QStringList({u"A"_s, QString()}));
    }

    void tvSourceChoice() {
        const QList<FreeHdSource> sources{embed(u"A"_s), m3u8(u"B"_s), embed(u"C"_s)};
        // With no server asked for, the TV passes over the embed at the front and takes the first
        // m3u8.
        QCOMPARE(tvPickSource(sources, std::nullopt), std::optional(m3u8(u"B"_s)));
        QCOMPARE(tvPickSource(sources, u"C"_s), std::optional(embed(u"C"_s)));
        // Unlike pickSourceIndex, the TV choice does not fall back to another source when the
        // server is unknown.
        QVERIFY(!tvPickSource(sources, u"Z"_s));
        // The default server is that of the first m3u8; an embed's server serves only when there
        // is no m3u8.
        QCOMPARE(tvDefaultServer(sources), std::optional(u"B"_s));
        QCOMPARE(tvDefaultServer({embed(u"A"_s)}), std::optional(u"A"_s));
        QVERIFY(!tvDefaultServer({}));
    }

    void embedPages_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        // The hosts come from the rules' own list, so these cases follow it when it changes. The
        // list must keep at least two entries.
        const QString site = freeHdEmbedHosts().at(0);
        const QString player = freeHdEmbedHosts().at(1);
        QTest::newRow("player") << u"https://"_s + player + u"/embed/1"_s << true;
        QTest::newRow("upper-case scheme") << u"HTTPS://"_s + site + u"/p"_s << true;
        QTest::newRow("subdomain") << u"https://cdn."_s + player + u"/e"_s << true;
        // 443 is the default port of https, so writing it out changes nothing; 8443 below is
        // refused.
        QTest::newRow("port 443") << u"https://"_s + site + u":443/p"_s << true;
        QTest::newRow("http") << u"http://"_s + site + u"/p"_s << false;
        QTest::newRow("user information") << u"https://me@"_s + site + u"/p"_s << false;
        QTest::newRow("port 8443") << u"https://"_s + site + u":8443/p"_s << false;
        // The host ends in an allowed name but without a dot before it, so it is a different
        // domain and not a subdomain.
        QTest::newRow("ends without the dot") << u"https://evil"_s + site + u"/p"_s << false;
        // The allowed name is in the path here; only the host may decide.
        QTest::newRow("other host") << u"https://example.org/"_s + site << false;
        QTest::newRow("empty") << QString() << false;
    }
    void embedPages() {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        QCOMPARE(isAllowedEmbedUrl(url), allowed);
    }

    void addresses() {
        // In the query a space becomes "+", while "&" and "#" must be escaped: left bare, "&"
        // would start a new parameter and "#" would cut off the rest as a fragment.
        QCOMPARE(freeHdWatchPath(u"/hoat-hinh/a/xem"_s, u"tập 1&2"_s, u"Vietsub #1"_s),
                 u"/hoat-hinh/a/xem?tap=t%E1%BA%ADp+1%262&may-chu=Vietsub+%231"_s);
        QCOMPARE(freeHdWatchPath(u"/hoat-hinh/a/xem"_s, u"1"_s, QString()), u"/hoat-hinh/a/xem?tap=1"_s);
        QCOMPARE(tvWatchPath(u"/hoat-hinh/a/xem"_s, u"2"_s), u"/hoat-hinh/a/xem?tap=2"_s);
        // In a path a space becomes %20, and the slash in key "1/2" becomes %2F so that the key
        // stays one segment. The slash ending the base is not doubled.
        QCOMPARE(freeHdWebWatchUrl(u"https://web.vn/"_s, u"a b"_s, u"1/2"_s), u"https://web.vn/hoat-hinh-full-hd/a%20b/1%2F2"_s);
    }

    void episodesOfAServer() {
        FreeHdDetail detail;
        detail.episodes = numbered(3);
        // The title's own list is 1 to 3, and A has 10 and 11, so each result shows which list it
        // came from. B stands twice to show that the search stops at the first match.
        detail.servers = {{u"A"_s, numbered(2, 10)}, {u"B"_s, {}}, {u"B"_s, numbered(1)}};
        QCOMPARE(episodesForServer(detail, u"A"_s), numbered(2, 10));
        QVERIFY(episodesForServer(detail, u"B"_s).isEmpty());  // the first of that name, even empty
        QCOMPARE(episodesForServer(detail, u"Z"_s), numbered(3));
        QCOMPARE(episodesForServer(detail, std::nullopt), numbered(3));
    }

    void ranges() {
        QCOMPARE(labels(episodeRanges(numbered(120))), QStringList({u"1–50"_s, u"51–100"_s, u"101–120"_s}));
        // The start counts from 0 and the end is exclusive: 100 to 120 covers the 20 episodes
        // 101–120.
        QCOMPARE(episodeRanges(numbered(120)).at(2), (FreeHdRange{100, 120, u"101–120"_s}));
        QList<FreeHdEpisode> named = numbered(120);
        // One end without a number is enough for the label to fall back to positions, here 1–50.
        named[0].name = u"Mở đầu"_s;
        QCOMPARE(labels(episodeRanges(named)).first(), u"1–50"_s);
        // When both ends are numbers the names are used as written, leading zeros included.
        named[0].name = u"0001"_s;
        named[49].name = u"0050"_s;
        QCOMPARE(labels(episodeRanges(named)).first(), u"0001–0050"_s);
        QList<FreeHdEpisode> hundredAndOne = numbered(100);
        // The 101st episode stands alone in its range, so the label is its name instead of a pair.
        hundredAndOne.append({u"tap-cuoi"_s, u"Tập cuối"_s});
        QCOMPARE(labels(episodeRanges(hundredAndOne)), QStringList({u"1–50"_s, u"51–100"_s, u"Tập cuối"_s}));
        QVERIFY(episodeRanges({}).isEmpty());

        QList<FreeHdEpisode> tv = numbered(51);
        // The TV label writes both ends even for one episode, and drops the leading zero that
        // episodeRanges would keep.
        tv[50].name = u"051"_s;
        QCOMPARE(labels(tvEpisodeRanges(tv)), QStringList({u"1–50"_s, u"51–51"_s}));
        tv[50].name = u"Đặc biệt"_s;
        QCOMPARE(labels(tvEpisodeRanges(tv)).last(), u"51–51"_s);  // the positions
    }

    void rangeOfAKey() {
        const QList<FreeHdEpisode> episodes = numbered(120);
        const QList<FreeHdRange> ranges = episodeRanges(episodes);
        // Key 50 sits at position 49, the last of range 0; key 51 at position 50 opens range 1.
        QCOMPARE(rangeIndexOfKey(ranges, episodes, u"50"_s), 0);
        QCOMPARE(rangeIndexOfKey(ranges, episodes, u"51"_s), 1);
        QCOMPARE(rangeIndexOfKey(ranges, episodes, u"999"_s), 2);  // unknown: the newest
        QCOMPARE(rangeIndexOfKey(ranges, episodes, std::nullopt), 2);
        // With no ranges the answer is still 0, so it is not proof that a range exists.
        QCOMPARE(rangeIndexOfKey({}, episodes, u"1"_s), 0);
    }

    void labelsAndCounts() {
        // Only a name that is a plain number gets "Tập" in front; the TV label below also adds it
        // to 12b, and trims.
        QCOMPARE(episodeLabel({u"k"_s, u"12"_s}), u"Tập 12"_s);
        QCOMPARE(episodeLabel({u"k"_s, u"12b"_s}), u"12b"_s);
        QCOMPARE(tvEpisodeLabel(u" 12b "_s), u"Tập 12b"_s);
        QCOMPARE(tvEpisodeLabel(u" Full "_s), u"Full"_s);
        QCOMPARE(qualityLabel(u" fhd "_s), u"Full HD"_s);
        QCOMPARE(qualityLabel(u"full hd"_s), u"Full HD"_s);
        QCOMPARE(qualityLabel(u" HD "_s), u"HD"_s);
        QCOMPARE(tvQualityLabel(u" fhd "_s), u"Full HD"_s);
        QCOMPARE(tvQualityLabel(u"Full HD"_s), u"Full HD"_s);
        // The TV label knows "fhd" but passes "full hd" through as written, while qualityLabel
        // rewrites both.
        QCOMPARE(tvQualityLabel(u"full hd"_s), u"full hd"_s);
        QCOMPARE(episodeCountText(12, 24), u"12/24 tập"_s);
        // A total below the current count cannot be right, so it is left out, as is a missing one.
        QCOMPARE(episodeCountText(12, 10), u"12 tập"_s);
        QCOMPARE(episodeCountText(0, 0), u"0 tập"_s);
        QCOMPARE(episodeCountText(3, std::nullopt), u"3 tập"_s);
        QCOMPARE(groupThousands(0), u"0"_s);
        QCOMPARE(groupThousands(-1000), u"-1.000"_s);
        QCOMPARE(groupThousands(1234567), u"1.234.567"_s);
        QCOMPARE(listCountText(1234), u"1.234 bộ · xem miễn phí, không cần đăng nhập"_s);
        // The third argument asks for the page text; a page count of 0 is shown as 1, so an empty
        // list reads 1/1.
        QCOMPARE(listCountText(0, true, 1, 0), u"0 bộ · trang 1/1"_s);
        QCOMPARE(listCountText(60, true, 2, 3), u"60 bộ · trang 2/3"_s);
    }

    void cardTexts_data() {
        // `done` decides how the text is read, not the words in it: the same " Hoàn Tất (24/24) "
        // becomes a bare count when finished and is only trimmed while airing.
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QString>("tag");
        QTest::newRow("finished a/b") << u" Hoàn Tất (24/24) "_s << true << u"24/24 tập"_s;
        QTest::newRow("finished with a count") << u"hoàn tất 12 tập"_s << true << u"12 tập"_s;
        // With no number left to show, the tag is empty.
        QTest::newRow("finished without a number") << u"Hoàn tất"_s << true << QString();
        QTest::newRow("airing") << u" Hoàn Tất (24/24) "_s << false << u"Hoàn Tất (24/24)"_s;
        QTest::newRow("finished, other wording") << u"Full"_s << true << u"Full"_s;
    }
    void cardTexts() {
        QFETCH(QString, current);
        QFETCH(bool, done);
        QFETCH(QString, tag);
        QCOMPARE(cardEpisodeTag(FreeHdCard{.episodeCurrent = current, .done = done}), tag);
    }

    void cardAndTitleFacts() {
        QCOMPARE(cardMeta(FreeHdCard{.year = 2023, .country = FreeHdCountry::china}), u"Trung Quốc · 2023"_s);
        // A part that is not set drops out together with its separator.
        QCOMPARE(cardMeta(FreeHdCard{.year = 2023}), u"2023"_s);
        QCOMPARE(cardMeta(FreeHdCard{}), QString());

        FreeHdDetail detail;
        detail.card = FreeHdCard{.originName = u"Gốc"_s, .year = 2024, .quality = u"fhd"_s, .language = u" Vietsub "_s,
                                 .country = FreeHdCountry::japan};
        QCOMPARE(detailFacts(detail), QStringList({u"2024"_s, u"Nhật Bản"_s, u"Vietsub"_s, u"Full HD"_s, u"Đang chiếu"_s}));
        // The TV line starts with the original name, joins the language untrimmed and has no
        // airing status, unlike detailFacts.
        QCOMPARE(tvDetailMeta(detail), u"Gốc · 2024 · Nhật Bản ·  Vietsub  · Full HD"_s);
        // The title's list of countries takes the place of the card's single one, and a cleared
        // quality leaves no gap in the facts.
        detail.countries = {u"Nhật Bản"_s, u"Hàn Quốc"_s};
        detail.card.done = true;
        detail.card.quality.clear();
        QCOMPARE(detailFacts(detail), QStringList({u"2024"_s, u"Nhật Bản, Hàn Quốc"_s, u"Vietsub"_s, u"Hoàn thành"_s}));
    }
};

QTEST_APPLESS_MAIN(TestFreeHdRules)
#include "tst_free_hd_rules.moc"
