// Title cards, title pages, episodes and their sources read leniently from the service's JSON.

#include "data/catalog/movie_card.h"
#include "data/catalog/movie_detail.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtQml/QQmlEngine>
#include <QtTest/QtTest>

#include <limits>

using namespace tavirelo;

namespace {

// Returns an empty object for text that does not parse, so a broken literal fails later, on a
// missing field. The literals hold Vietnamese text and must be UTF-8, as the JSON parser expects.
QJsonObject object(const char* text) {
    return QJsonDocument::fromJson(text).object();
}

// Only the frame rate and duration matter to the episode's summary values, so the other fields
// keep their defaults.
EpisodeSource sourceWith(qint64 fps, double durationSec) {
    EpisodeSource source;
    source.fps = fps;
    source.durationSec = durationSec;
    return source;
}

}  // namespace

// The class has no data members: each test builds its own records, so tests can be added, removed
// or run singly without regard to order.
class TestTitleRecords : public QObject {
    Q_OBJECT
private slots:
    // Numbers arrive as text and text as numbers. Each field is converted to its own type, and the
    // unknown key is ignored.
    void cardFieldsOfLooseKinds() {
        const MovieCard card = MovieCard::fromJson(object(R"({
            "id": 17, "alias": "dau-pha-thuong-khung", "title": "Đấu Phá Thương Khung", "year": 2021,
            "views": "1500", "score": "8.5", "hot": 1, "totalEpisodes": 24, "episodeCount": "10",
            "status": 2.9, "type": 0, "schedule": "Thứ 7", "unknown": [1, 2]})"));
        QCOMPARE(card.id, QStringLiteral("17"));
        QCOMPARE(card.year, QStringLiteral("2021"));
        QCOMPARE(card.views, qint64(1500));
        QCOMPARE(card.score, 8.5);
        QVERIFY(card.hot);
        QCOMPARE(card.totalEpisodes, QStringLiteral("24"));
        QCOMPARE(card.episodeCount, std::optional<qint64>(10));
        // The fraction is cut off before the lookup, so 2.9 becomes code 2, completed; rounding
        // would give 3, which has no status.
        QCOMPARE(card.status(), std::optional<MovieStatus>(MovieStatus::completed));
        // Type 0 is a real value with a label, so it must not be treated as a missing type.
        QCOMPARE(card.typeLabel(), std::optional<QString>(QStringLiteral("3D")));
    }

    // None of these values is an object. Each must give a default record, so that callers need not
    // check the kind of value first.
    void anyValueGivesACardOfDefaults_data() {
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("list") << QJsonValue(QJsonArray{1, 2});
        QTest::newRow("text") << QJsonValue(QStringLiteral("phim"));
        QTest::newRow("null") << QJsonValue(QJsonValue::Null);
    }
    void anyValueGivesACardOfDefaults() {
        QFETCH(QJsonValue, value);
        QCOMPARE(MovieCard::fromJson(value), MovieCard());
        QCOMPARE(MovieDetail::fromJson(value), MovieDetail());
    }

    // The column holds raw JSON, quotes included, which is how the number 1 and the text "1"
    // become separate rows.
    void hotOfLooseKinds_data() {
        QTest::addColumn<QString>("hot");
        QTest::addColumn<bool>("expected");
        QTest::newRow("number 1") << QStringLiteral("1") << true;
        QTest::newRow("text 1") << QStringLiteral("\"1\"") << true;
        QTest::newRow("text TRUE") << QStringLiteral("\"TRUE\"") << true;
        QTest::newRow("text yes") << QStringLiteral("\"yes\"") << false;
    }
    void hotOfLooseKinds() {
        QFETCH(QString, hot);
        QFETCH(bool, expected);
        // The fragment is pasted in unescaped, so each row has to be valid JSON by itself. The
        // byte array is a named variable and outlives the pointer passed on below.
        const QByteArray json = "{\"hot\":" + hot.toUtf8() + "}";
        QCOMPARE(MovieCard::fromJson(object(json.constData())).hot, expected);
    }

    void statusAndTypeLabels_data() {
        QTest::addColumn<QString>("fields");
        // Code 0 means airing, so the mark for "no status" has to be a negative number.
        QTest::addColumn<int>("status");  // -1: none
        QTest::addColumn<QString>("typeLabel");  // empty: none
        QTest::newRow("2.9 is completed") << QStringLiteral("\"status\": 2.9") << 2 << QString();
        QTest::newRow("text 1 is upcoming") << QStringLiteral("\"status\": \"1\"") << 1 << QString();
        QTest::newRow("0 is airing") << QStringLiteral("\"status\": 0") << 0 << QString();
        // Text that is not a number gives no status. Turning it into 0 would show the title as
        // airing.
        QTest::newRow("text no number") << QStringLiteral("\"status\": \"sắp\"") << -1 << QString();
        // The codes known here are 0, 1 and 2; another number gives no status, not the nearest
        // one.
        QTest::newRow("unknown code 3") << QStringLiteral("\"status\": 3") << -1 << QString();
        QTest::newRow("type 0 is 3D") << QStringLiteral("\"type\": 0") << -1 << QStringLiteral("3D");
        QTest::newRow("type 5 is 2D") << QStringLiteral("\"type\": 5") << -1 << QStringLiteral("2D");
    }
    void statusAndTypeLabels() {
        QFETCH(QString, fields);
        QFETCH(int, status);
        QFETCH(QString, typeLabel);
        // The temporary byte array lives until the end of this statement, and parsing is finished
        // by then, so the pointer stays valid for as long as it is used.
        const MovieCard card = MovieCard::fromJson(object(("{" + fields.toUtf8() + "}").constData()));
        // The optional may be dereferenced only when a status is expected, so the two cases are
        // checked apart.
        if (status < 0) {
            QVERIFY(!card.status());
        } else {
            QCOMPARE(movieStatusCode(*card.status()), status);
        }
        QCOMPARE(card.typeLabel().value_or(QString()), typeLabel);
        // The comparison above cannot tell a missing label from an empty one, since both become an
        // empty string. This check separates them.
        QCOMPARE(card.typeLabel().has_value(), !typeLabel.isEmpty());
    }

    void statusLabels() {
        QCOMPARE(movieStatusLabel(MovieStatus::airing), QStringLiteral("Đang chiếu"));
        QCOMPARE(movieStatusLabel(MovieStatus::upcoming), QStringLiteral("Sắp chiếu"));
        QCOMPARE(movieStatusLabel(MovieStatus::completed), QStringLiteral("Hoàn thành"));
        // A missing code passes straight through as no status, so callers can hand on an optional
        // as it is.
        QVERIFY(!movieStatusFromCode(std::nullopt));
    }

    void timestampsAndRoundTrip() {
        const MovieCard card = MovieCard::fromJson(object(R"({
            "id": "m1", "alias": "a", "title": "Tiên Nghịch", "status": 0, "type": 1, "score": 9.25,
            "views": 120000, "episodeCount": 12, "hot": true, "updatedAt": "2024-05-01T10:00:00+07:00"})"));
        // 10:00 at +07:00 is 03:00 UTC, and the card holds the UTC time.
        QCOMPARE(card.updatedAt, QDateTime(QDate(2024, 5, 1), QTime(3, 0), Qt::UTC));
        const QJsonObject written = card.toJson();
        QCOMPARE(written.value(QStringLiteral("updatedAt")).toString(), QStringLiteral("2024-05-01T03:00:00.000Z"));
        // The number of keys is fixed: fields that were absent from the input are written too. A
        // field added to toJson() changes this number.
        QCOMPARE(written.size(), 18);
        // The count was read into an optional integer and must go out as a JSON number, not as
        // text.
        QVERIFY(written.value(QStringLiteral("episodeCount")).isDouble());
        // Reading back what was written gives an equal card, so a field that is written but not
        // read, or the reverse, fails here if equality covers it and it was set above.
        QCOMPARE(MovieCard::fromJson(written), card);

        const MovieCard empty;
        // Unset values are written as null. Writing 0 for the status would turn an unknown status
        // into airing on the next read.
        QVERIFY(empty.toJson().value(QStringLiteral("status")).isNull());
        QVERIFY(empty.toJson().value(QStringLiteral("updatedAt")).isNull());
        QCOMPARE(MovieCard::fromJson(empty.toJson()), empty);
    }

    void timestampForms_data() {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("zulu") << QJsonValue(QStringLiteral("2024-05-01T03:00:00Z"))
                              << QDateTime(QDate(2024, 5, 1), QTime(3, 0), Qt::UTC);
        QTest::newRow("milliseconds") << QJsonValue(QStringLiteral("2024-05-01T03:00:00.250Z"))
                                      << QDateTime(QDate(2024, 5, 1), QTime(3, 0, 0, 250), Qt::UTC);
        QTest::newRow("blank separator") << QJsonValue(QStringLiteral("2024-05-01 10:00:00+07:00"))
                                         << QDateTime(QDate(2024, 5, 1), QTime(3, 0), Qt::UTC);
        // Without an offset the time is taken in the machine's zone, so the expected value is
        // local as well and the row holds in any zone.
        QTest::newRow("no zone is local") << QJsonValue(QStringLiteral("2024-05-01T10:00:00"))
                                          << QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::LocalTime);
        QTest::newRow("not a date") << QJsonValue(QStringLiteral("hôm qua")) << QDateTime();
        // Only text is read as a timestamp; a number leaves the date invalid.
        QTest::newRow("a number") << QJsonValue(1714532400) << QDateTime();
    }
    void timestampForms() {
        QFETCH(QJsonValue, value);
        QFETCH(QDateTime, expected);
        const MovieCard card = MovieCard::fromJson(QJsonObject{{QStringLiteral("updatedAt"), value}});
        QCOMPARE(card.updatedAt, expected);
        // QDateTime compares moments, so equal values may still differ in how they are held. A UTC
        // time and a local time for the same moment would pass the check above, which is why the
        // time spec is compared separately.
        QCOMPARE(card.updatedAt.timeSpec(), expected.timeSpec());
    }

    // Entries that are not objects are dropped without leaving a gap, so "b" moves from index 3 to
    // index 1. A value that is not a list gives an empty list.
    void listFromSkipsWhatIsNotAnObject() {
        const QList<MovieCard> cards = MovieCard::listFrom(
            QJsonDocument::fromJson(R"([{"id": "a"}, 3, null, {"id": "b"}])").array());
        QCOMPARE(cards.size(), 2);
        QCOMPARE(cards.at(1).id, QStringLiteral("b"));
        QVERIFY(MovieCard::listFrom(QJsonObject()).isEmpty());
    }

    void resolutionLabels_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("label");
        // The real height names the resolution: 1920 wide but 800 high is "800p", not "1080p".
        QTest::newRow("1920x800") << 1920 << 800 << QStringLiteral("800p");
        // The height of 1600 is below the 2000 that the next row shows to be enough, so here it is
        // the width that makes it 4K.
        QTest::newRow("3840x1600") << 3840 << 1600 << QStringLiteral("4K");
        // The reverse case: a width of 2560 is less than 4K, but the height of 2000 is enough
        // alone.
        QTest::newRow("height 2000") << 2560 << 2000 << QStringLiteral("4K");
        // With the height unknown, a width of 1920 stands in for it. A width of 1280 does not, and
        // gives an empty label.
        QTest::newRow("1920 without height") << 1920 << 0 << QStringLiteral("1080p");
        QTest::newRow("1280 without height") << 1280 << 0 << QString();
    }
    void resolutionLabels() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, label);
        const VideoInfo info = VideoInfo::fromJson(QJsonObject{{"width", width}, {"height", height}});
        QCOMPARE(info.resolutionLabel(), label);
    }

    // The highest rate among the sources is reported if it is at least 48. Below that the rate is
    // 0 and there is no label, so a view shows nothing for ordinary video.
    void highFrameRate_data() {
        QTest::addColumn<QList<qint64>>("rates");
        QTest::addColumn<qint64>("highest");
        QTest::addColumn<QString>("label");
        QTest::newRow("30, 50, 60") << QList<qint64>{30, 50, 60} << qint64(60) << QStringLiteral("60 FPS");
        QTest::newRow("30 only") << QList<qint64>{30} << qint64(0) << QString();
        QTest::newRow("48 counts") << QList<qint64>{48} << qint64(48) << QStringLiteral("48 FPS");
        // One below the limit: 47 is treated like 24, and the result is 0, not the highest rate
        // found.
        QTest::newRow("47 does not") << QList<qint64>{47, 24} << qint64(0) << QString();
        QTest::newRow("no sources") << QList<qint64>{} << qint64(0) << QString();
    }
    void highFrameRate() {
        QFETCH(QList<qint64>, rates);
        QFETCH(qint64, highest);
        QFETCH(QString, label);
        Episode episode;
        for (qint64 fps : rates) episode.sources.append(sourceWith(fps, 0));
        QCOMPARE(episode.highFrameRate(), highest);
        QCOMPARE(episode.highFrameRateLabel().value_or(QString()), label);
        QCOMPARE(episode.highFrameRateLabel().has_value(), !label.isEmpty());
    }

    void durationSkipsZeroAndNaN() {
        Episode episode;
        // NaN fails every ordered comparison, so a test such as "not above zero, skip" handles it
        // while "zero or less, skip" lets it through. The expected value is one source's duration,
        // not a sum with the 99.0 after it.
        episode.sources = {sourceWith(0, 0.0), sourceWith(0, std::numeric_limits<double>::quiet_NaN()),
                           sourceWith(0, 1420.5), sourceWith(0, 99.0)};
        QCOMPARE(episode.durationSec(), 1420.5);
        // An episode without sources has the duration 0, which callers have to read as unknown.
        QCOMPARE(Episode().durationSec(), 0.0);
    }

    // One page mixes good values with ones that must be dropped, at each level: page, episode,
    // source and audio track. A bad entry costs only itself and not the record around it.
    void titlePage() {
        // The addresses go in as values: moc reads "//" inside a raw string as a comment.
        QJsonObject page = object(R"({
            "id": "m7", "alias": "tien-nghich", "title": "Tiên Nghịch", "banner": "/img/b.jpg",
            "likeCount": "12", "liked": "true",
            "story": {"slug": "", "title": "x"},
            "episodes": [
              {"id": "e1", "title": "Tập 1", "session": "  Phần 1 ", "skipIntroSec": 85, "thumb": "qrc:/assets/t.webp",
               "sources": [
                 {"id": "s1", "kind": "hls", "variant": "1080p", "fps": 60, "durationSec": 1420.5,
                  "video": {"codec": "hevc", "width": 1920, "height": 1080, "fps": 59.94, "range": "HDR10",
                            "dvProfile": ""},
                  "audio": [{"lang": "vi", "codec": "aac", "channels": 2, "title": "Lồng tiếng"},
                            "bad",
                            {"lang": "zh", "codec": "eac3", "channels": 6, "atmos": true}],
                  "hasSubtitle": true},
                 {"id": "s2", "kind": "mkv", "video": "none"}]},
              "not an episode"]})");
        // Plain http is refused as well, so this poster comes out empty.
        page.insert("poster", "http://anh.tavirelo.vn/p.jpg");
        // Two of the six entries survive, and they keep their order. The blank, the number, the
        // path and the file share are left out.
        page.insert("gallery", QJsonArray{"https://anh.tavirelo.vn/1.jpg", "", 4, "/img/2.jpg", "file://may-chu/chia-se/3.jpg",
                                          "https://anh.tavirelo.vn/4.jpg"});
        const MovieDetail detail = MovieDetail::fromJson(page);
        QCOMPARE(detail.card.alias, QStringLiteral("tien-nghich"));
        // Pictures load over https only: a path, a network share or an empty entry is dropped.
        QCOMPARE(detail.gallery, QStringList({QStringLiteral("https://anh.tavirelo.vn/1.jpg"), QStringLiteral("https://anh.tavirelo.vn/4.jpg")}));
        QCOMPARE(detail.banner, QString());
        QCOMPARE(detail.card.poster, QString());
        QCOMPARE(detail.likeCount, qint64(12));
        // The text "true" is not accepted here, although the same text counts as true for a card's
        // hot flag. The field stays unset, which views can tell from a plain false.
        QVERIFY(!detail.liked.has_value());
        // A story is found by its slug, so an empty slug drops the whole reference even though a
        // title is present.
        QVERIFY(!detail.story.has_value());
        QCOMPARE(detail.episodes.size(), 1);
        // A reference into the list, valid as long as detail lives. Since detail is const, at()
        // and the later reads leave the list as it is.
        const Episode& episode = detail.episodes.at(0);
        QCOMPARE(episode.session, QStringLiteral("Phần 1"));
        // The https rule holds for episode thumbnails too, so an address inside the application's
        // own resources is dropped.
        QCOMPARE(episode.thumb, QString());
        QCOMPARE(episode.sources.size(), 2);
        const EpisodeSource& hls = episode.sources.at(0);
        QVERIFY(hls.isHls());
        QVERIFY(!episode.sources.at(1).isHls());
        // The text "none" is not an object, so there is no video record; an empty record would
        // look like a video of size 0.
        QVERIFY(!episode.sources.at(1).video.has_value());
        QCOMPARE(hls.video->resolutionLabel(), QStringLiteral("1080p"));
        // An empty profile becomes a missing one, so has_value() alone tells whether a profile was
        // given.
        QVERIFY(!hls.video->dvProfile.has_value());
        QCOMPARE(hls.audio.size(), 2);
        // The text entry between the two tracks was skipped, so index 1 is the "zh" track with its
        // six channels.
        QVERIFY(hls.audio.at(1).atmos);
        QCOMPARE(hls.audio.at(1).channels, qint64(6));
    }

    void likedAndStory() {
        // An explicit false is kept as a value, which differs from the unset result for a missing
        // or wrongly typed field.
        QCOMPARE(MovieDetail::fromJson(object(R"({"liked": false})")).liked, std::optional<bool>(false));
        QCOMPARE(MovieDetail::fromJson(object(R"({"story": {"slug": "tien-nghich", "chapterCount": 3}})")).story,
                 std::optional<MovieStoryRef>(MovieStoryRef{QStringLiteral("tien-nghich")}));
        // A bare string is not taken for the slug; the reference has to be an object.
        QVERIFY(!MovieDetail::fromJson(object(R"({"story": "tien-nghich"})")).story.has_value());
    }

    // Views read the records through their gadget properties: nested lists, optional records and nulls.
    void qmlSeesTheRecords() {
        // The engine needs an application object, which the main macro at the end of the file
        // creates before the tests run.
        QQmlEngine engine;
        const MovieDetail detail = MovieDetail::fromJson(object(R"({
            "title": "Tiên Nghịch", "status": 0, "liked": true,
            "episodes": [{"title": "Tập 1", "sources": [{"kind": "hls", "fps": 60,
                          "video": {"width": 1920, "height": 800}, "audio": [{"lang": "vi"}]}]}]})"));
        // The record becomes a global of the script, so the expressions below reach it by the same
        // property names that views use.
        engine.globalObject().setProperty(QStringLiteral("detail"), engine.toScriptValue(detail));
        // join() writes null and undefined as empty text, so the null fields are compared with ===
        // null inside the script and show up as "true". A property missing from a gadget leaves an
        // empty place or an error text, and either one fails the comparison.
        const QJSValue result = engine.evaluate(QStringLiteral(
            "[detail.card.title, detail.card.statusLabel, detail.card.type === null, detail.liked,"
            " detail.episodes.length, detail.episodes[0].highFrameRateLabel,"
            " detail.episodes[0].sources[0].video.resolutionLabel, detail.episodes[0].sources[0].audio[0].lang,"
            " detail.story === null].join('|')"));
        QCOMPARE(result.toString(), QStringLiteral("Tiên Nghịch|Đang chiếu|true|true|1|60 FPS|800p|vi|true"));
    }
};

// A QCoreApplication is enough here, because the QML engine only evaluates script and creates no
// window.
QTEST_GUILESS_MAIN(TestTitleRecords)
#include "tst_title_records.moc"
