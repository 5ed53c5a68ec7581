// The rankings page's rules: the trend of a ranked title and its spoken words, the meta line,
// the rank text and the rows of the leaderboard; and the addresses of shop pictures.

#include "features/ranking/ranking_rules.h"
#include "features/shop/shop_image.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::ranking;
using namespace Qt::StringLiterals;

namespace {

// The rank is fixed because the trend cases vary only the change and the new flag. An empty change
// differs from 0: it means unknown, while 0 means the rank was kept.
RankedMovie ranked(std::optional<qint64> change, bool isNew = false) {
    RankedMovie movie;
    movie.rank = 2;
    movie.rankChange = change;
    movie.isNew = isNew;
    return movie;
}

LeaderboardEntry entry(const QString& name, bool isMe = false) {
    LeaderboardEntry made;
    made.name = name;
    made.isMe = isMe;
    return made;
}

// Rows are compared by name and order only, which keeps the expected lists short.
QStringList namesOf(const QList<LeaderboardEntry>& rows) {
    QStringList names;
    for (const LeaderboardEntry& row : rows) names.append(row.name);
    return names;
}

}  // namespace

// Makes the enum usable as a test data column. The macro has to stand outside every namespace,
// hence the fully qualified name.
Q_DECLARE_METATYPE(tavirelo::ranking::RankTrend)

class TestRankingRules : public QObject {
    Q_OBJECT

private slots:
    void trends_data() {
        // A QVariant can be left invalid, which stands for a title without a known change;
        // trends() turns that into nullopt.
        QTest::addColumn<QVariant>("change");
        QTest::addColumn<bool>("isNew");
        QTest::addColumn<RankTrend>("trend");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("up 3") << QVariant(3) << false << RankTrend::up << u", tăng 3 hạng"_s;
        // The sign picks the word and is then dropped: -2 is spoken as down 2. The spoken parts
        // start with a comma so that they can follow other text.
        QTest::newRow("down 2") << QVariant(-2) << false << RankTrend::down << u", giảm 2 hạng"_s;
        QTest::newRow("same") << QVariant(0) << false << RankTrend::same << u", giữ nguyên hạng"_s;
        // The new flag wins: a change of 5 would otherwise give up.
        QTest::newRow("new, whatever the change") << QVariant(5) << true << RankTrend::isNew << u", mới lên bảng"_s;
        QTest::newRow("no change") << QVariant() << false << RankTrend::unknown << QString();
    }
    void trends() {
        QFETCH(QVariant, change);
        QFETCH(bool, isNew);
        QFETCH(RankTrend, trend);
        QFETCH(QString, spoken);
        const RankedMovie movie = ranked(change.isValid() ? std::optional<qint64>(change.toLongLong()) : std::nullopt, isNew);
        QCOMPARE(rankTrendOf(movie), trend);
        QCOMPARE(rankTrendSemantics(movie), spoken);
    }

    void metaLines() {
        RankedMovie movie = ranked(std::nullopt);
        movie.viewCount = 1500;
        // The country is trimmed before it is joined, and 1500 views are shortened to 1,5 N with a
        // decimal comma.
        movie.movie.country = u" Trung Quốc "_s;
        QCOMPARE(rankingMeta(movie, RankingRange::month), u"Trung Quốc · 1,5 N lượt xem tháng này"_s);
        // A country of blanks counts as none, and its separator goes with it, so the line starts
        // with the views.
        movie.movie.country = u"  "_s;
        QCOMPARE(rankingMeta(movie, RankingRange::day), u"1,5 N lượt xem hôm nay"_s);
        QCOMPARE(rankingMeta(movie, RankingRange::week), u"1,5 N lượt xem tuần này"_s);
    }

    void rankTexts() {
        // Zero and negative ranks are no real places and show a dash instead of a number.
        QCOMPARE(leaderboardRankText(0), u"—"_s);
        QCOMPARE(leaderboardRankText(-3), u"—"_s);
        QCOMPARE(leaderboardRankText(12), u"12"_s);
    }

    void theCallersOwnEntryComesLastWhenNotListed() {
        Leaderboard board;
        board.items = {entry(u"A"_s), entry(u"B"_s)};
        QCOMPARE(namesOf(leaderboardDisplayRows(board)), QStringList({u"A"_s, u"B"_s}));  // signed out
        board.me = entry(u"Tôi"_s, true);
        QCOMPARE(namesOf(leaderboardDisplayRows(board)), QStringList({u"A"_s, u"B"_s, u"Tôi"_s}));
        // Now a listed row carries the flag, so the separate entry is not appended. The flag
        // decides, not the name: B and Tôi differ, yet the list stays at two rows.
        board.items[1].isMe = true;
        QCOMPARE(namesOf(leaderboardDisplayRows(board)), QStringList({u"A"_s, u"B"_s}));
        board.items.clear();
        board.me.reset();
        QVERIFY(leaderboardDisplayRows(board).isEmpty());
    }

    void shopImageAddresses_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("base");
        // An invalid QVariant here means that no address is expected.
        QTest::addColumn<QVariant>("url");
        // An absolute address needs no base and loses its surrounding blanks.
        QTest::newRow("absolute") << u" https://cdn.vn/a.png "_s << u""_s << QVariant(u"https://cdn.vn/a.png"_s);
        QTest::newRow("plain http") << u"http://cdn.vn/a.png"_s << u"https://api.vn"_s << QVariant(u"http://cdn.vn/a.png"_s);
        // Exactly one slash joins base and path, whether both bring one, as here, or neither does,
        // as in the next row.
        QTest::newRow("rooted path") << u"/images/a.png"_s << u"https://api.vn/"_s << QVariant(u"https://api.vn/images/a.png"_s);
        QTest::newRow("bare path") << u"images/a.png"_s << u"https://api.vn"_s << QVariant(u"https://api.vn/images/a.png"_s);
        // A relative path without a base gives no address at all rather than a broken one.
        QTest::newRow("no base") << u"images/a.png"_s << u""_s << QVariant();
        QTest::newRow("no path") << u"  "_s << u"https://api.vn"_s << QVariant();
    }
    void shopImageAddresses() {
        QFETCH(QString, path);
        QFETCH(QString, base);
        QFETCH(QVariant, url);
        const std::optional<QString> made = shop::shopImageUrl(path, base);
        // Comparing presence first ends the test on a mismatch, so the value below is read only
        // when both sides have one.
        QCOMPARE(made.has_value(), url.isValid());
        if (made) QCOMPARE(*made, url.toString());
    }
};

// The rules need no window, so a QCoreApplication is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestRankingRules)
#include "tst_ranking_rules.moc"
