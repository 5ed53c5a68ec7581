// The viewer's history, favourite, progress and like records read from the service's JSON.

#include "data/library/favorite.h"
#include "data/library/history.h"
#include "data/library/like_repository.h"
#include "data/library/progress.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtTest/QtTest>

using namespace tavirelo;

namespace {

// Text that does not parse gives an empty object, so a mistake in a literal appears as default
// values in the record and not as a parse error.
QJsonObject object(const char* text) {
    return QJsonDocument::fromJson(text).object();
}

}  // namespace

class TestLibraryRecords : public QObject {
    Q_OBJECT
private slots:
    void historyPageInServerOrder() {
        // Three entries go in and two come out: the bare 7 is dropped, but a record whose movie is
        // no object is kept. The missing limit reads as 20.
        const HistoryPage page = HistoryPage::fromJson(object(R"({"page": 1, "items": [
            {"movie": {"id": "dc47", "alias": "dau-pha-thuong-khung", "title": "Đấu Phá Thương Khung"},
             "episode": {"id": "dau-pha-thuong-khung-tap-12", "title": "Tập 12", "alias": "tap-12", "thumb": 3},
             "positionSec": 700, "durationSec": 600, "completed": true, "watchedAt": "2025-06-15T10:00:00+07:00",
             "deviceName": "   ", "deviceType": "desktop", "isThisDevice": "true"},
            7,
            {"movie": "không phải map", "positionSec": "90", "durationSec": 0, "completed": 1, "deviceName": 5}]})"));
        QCOMPARE(page.limit, qint64(20));
        QCOMPARE(page.items.size(), 2);

        const HistoryItem& first = page.items.at(0);
        QCOMPARE(first.movie.alias, QStringLiteral("dau-pha-thuong-khung"));
        QCOMPARE(first.episode.thumb, QStringLiteral("3"));
        // Position 700 of 600 would be 1.17 and is capped at 1.
        QCOMPARE(first.fraction(), 1.0);
        QVERIFY(first.completed);
        // The time is compared in UTC: 10:00 at +07:00 is 03:00 on the same day.
        QCOMPARE(first.watchedAt, QDateTime(QDate(2025, 6, 15), QTime(3, 0), Qt::UTC));
        // A device name of blanks is present but empty, which differs from the second record,
        // where a number counts as no name at all.
        QCOMPARE(first.deviceName, std::optional<QString>(QString()));
        QCOMPARE(first.deviceType, std::optional<QString>(QStringLiteral("desktop")));
        QVERIFY(!first.isThisDevice);

        // A text in place of the movie gives an empty reference, and the position "90" is read as
        // a number. Flags are strict: completed needs a real true, so 1 does not count, just as
        // the text "true" did not for isThisDevice above.
        const HistoryItem& second = page.items.at(1);
        QCOMPARE(second.movie, MovieRef());
        QCOMPARE(second.positionSec, qint64(90));
        QCOMPARE(second.fraction(), 0.0);
        QVERIFY(!second.completed);
        QVERIFY(!second.deviceName);
        QVERIFY(!second.watchedAt.isValid());
    }

    void historyFraction_data() {
        QTest::addColumn<qint64>("position");
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<double>("expected");
        // A duration of 0 must give 0 and never reach a division. The other rows check the middle
        // and both limits: -5 is raised to 0 and 700 of 600 is lowered to 1.
        QTest::newRow("no duration") << qint64(30) << qint64(0) << 0.0;
        QTest::newRow("half") << qint64(300) << qint64(600) << 0.5;
        QTest::newRow("past the end") << qint64(700) << qint64(600) << 1.0;
        QTest::newRow("negative") << qint64(-5) << qint64(600) << 0.0;
    }
    void historyFraction() {
        QFETCH(qint64, position);
        QFETCH(qint64, duration);
        QFETCH(double, expected);
        HistoryItem item;
        item.positionSec = position;
        item.durationSec = duration;
        QCOMPARE(item.fraction(), expected);
    }

    // Three cases have to stay apart: a number, a null that says there is none, and a missing
    // field that says nothing. The flag separates the last two, as both leave the count unset. A
    // text such as "2" is not converted, yet the field still counts as known.
    void favoriteNewEpisodes_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("known");
        QTest::addColumn<qint64>("count");  // -1 stands for none
        QTest::newRow("null is known but none") << QByteArray(R"({"id": "a", "newEpisodes": null})") << true << qint64(-1);
        QTest::newRow("missing is unknown") << QByteArray(R"({"id": "a"})") << false << qint64(-1);
        QTest::newRow("2.7 reads 2") << QByteArray(R"({"id": "a", "newEpisodes": 2.7})") << true << qint64(2);
        QTest::newRow("text is none") << QByteArray(R"({"id": "a", "newEpisodes": "2"})") << true << qint64(-1);
    }
    void favoriteNewEpisodes() {
        QFETCH(QByteArray, answer);
        QFETCH(bool, known);
        QFETCH(qint64, count);
        const FavoriteItem item = FavoriteItem::fromJson(QJsonDocument::fromJson(answer).object());
        QCOMPARE(item.newEpisodesKnown, known);
        // The table cannot hold an empty optional in its integer column, so a negative count is
        // turned into one here.
        QCOMPARE(item.newEpisodes, count < 0 ? std::nullopt : std::optional<qint64>(count));
    }

    void favoriteIsItsOwnTitleReference() {
        const FavoriteItem item = FavoriteItem::fromJson(object(R"({"id": 42, "alias": "tien-nghich", "title": "Tiên Nghịch",
            "poster": "/images/poster/tien-nghich.jpg", "addedAt": "2025-05-01T08:00:00Z",
            "watchingEpisode": {"id": "e1", "title": "Tập 3", "completed": true, "positionSec": 10}})"));
        // The title's fields lie directly in the favourite's object, not under a "movie" key, and
        // the number 42 becomes the text "42". Of the watched episode just the title and the
        // completed flag are kept.
        QCOMPARE(item.movie, (MovieRef{QStringLiteral("42"), QStringLiteral("tien-nghich"), QStringLiteral("Tiên Nghịch"),
                                       QStringLiteral("/images/poster/tien-nghich.jpg")}));
        QCOMPARE(item.addedAt, QDateTime(QDate(2025, 5, 1), QTime(8, 0), Qt::UTC));
        QCOMPARE(item.watchingEpisode, std::optional(FavoriteWatching{QStringLiteral("Tập 3"), true}));
        QVERIFY(!FavoriteItem::fromJson(object(R"({"watchingEpisode": "Tập 3"})")).watchingEpisode);
    }

    void progressAndLike() {
        const ProgressItem progress = ProgressItem::fromJson(
            object(R"({"episodeId": "tien-nghich-tap-3", "positionSec": 61.9, "durationSec": "1440", "completed": "yes"})"));
        // 61.9 is cut to 61, the text "1440" reads as a number, and "yes" is not true. The missing
        // time stays an invalid QDateTime, equal to a default one, so the whole record can be
        // compared at once.
        QCOMPARE(progress, (ProgressItem{QStringLiteral("tien-nghich-tap-3"), 61, 1440, false, QDateTime()}));
        QCOMPARE(LikeToggleResult::fromJson(object(R"({"liked": true, "tuviGained": 2})")), (LikeToggleResult{true, 2}));
        // A text "true" does not count as liked, and a missing gain reads as 0.
        QCOMPARE(LikeToggleResult::fromJson(object(R"({"liked": "true"})")), (LikeToggleResult{false, 0}));
    }
};

QTEST_GUILESS_MAIN(TestLibraryRecords)
#include "tst_library_records.moc"
