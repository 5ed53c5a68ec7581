// Decoding of the realtime channel's application events from their data objects.

#include "core/realtime/realtime_event.h"

#include <QtCore/QJsonDocument>
#include <QtTest/QtTest>

using namespace tavirelo::realtime;
using namespace Qt::Literals::StringLiterals;

namespace {

// Passes JSON literals to `decodeRealtimeEvent` and `realtimeTimestamp` and compares the typed
// result, or its absence. Malformed text would become an empty object here, and so look like an
// event with its fields missing. The tests separate fields an event cannot do without, whose
// absence yields no event, from optional ones that are simply left unset.
QJsonObject object(const char* json) { return QJsonDocument::fromJson(json).object(); }

}  // namespace

class TestRealtimeEvent : public QObject {
    Q_OBJECT

private slots:
    void movieUpdated_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("movieId");  // empty: no event
        QTest::newRow("movieId") << QByteArray(R"({"movieId": "m1"})") << u"m1"_s;
        QTest::newRow("number id") << QByteArray(R"({"movieId": 42})") << u"42"_s;
        // A JSON null counts as missing, so the id is taken from the nested movie, and the number
        // 5 becomes the text "5".
        QTest::newRow("null falls back to _id") << QByteArray(R"({"movieId": null, "movie": {"_id": 5}})") << u"5"_s;
        QTest::newRow("neither") << QByteArray(R"({"movie": {}})") << QString();
        QTest::newRow("empty id") << QByteArray(R"({"movieId": ""})") << QString();
        QTest::newRow("movie not an object") << QByteArray(R"({"movie": "m1"})") << QString();
        // An optional field may be missing, but with the wrong type it rejects the whole event,
        // although the id is good.
        QTest::newRow("title of the wrong type") << QByteArray(R"({"movieId": "m1", "movie": {"title": 3}})") << QString();
        QTest::newRow("message of the wrong type") << QByteArray(R"({"movieId": "m1", "message": {}})") << QString();
    }
    void movieUpdated() {
        QFETCH(QByteArray, data);
        QFETCH(QString, movieId);
        const std::optional<RealtimeEvent> event = decodeRealtimeEvent(u"movie-updated"_s, object(data));
        // An empty expected id stands for "no event", so one column serves both outcomes.
        QCOMPARE(event.has_value(), !movieId.isEmpty());
        if (event) QCOMPARE(std::get<MovieUpdatedEvent>(*event).movieId, movieId);
    }

    void movieUpdatedKeepsItsFields() {
        const auto event = decodeRealtimeEvent(u"movie-updated"_s, object(R"({"movieId": "m1", "message": "Tập 12 đã lên",
            "movie": {"title": "Đấu Phá", "alias": "dau-pha", "images": ["/p.jpg", "/q.jpg"]}})"));
        const auto& movie = std::get<MovieUpdatedEvent>(*event);
        QCOMPARE(movie.title, std::optional<QString>(u"Đấu Phá"_s));
        QCOMPARE(movie.alias, std::optional<QString>(u"dau-pha"_s));
        QCOMPARE(movie.image, std::optional<QString>(u"/p.jpg"_s));
        QCOMPARE(movie.message, std::optional<QString>(u"Tập 12 đã lên"_s));
        // A list without a usable first image only leaves `image` unset; the event survives,
        // unlike with a title of the wrong type.
        const auto noImage = decodeRealtimeEvent(u"movie-updated"_s, object(R"({"movieId": "m1", "movie": {"images": [1]}})"));
        QCOMPARE(std::get<MovieUpdatedEvent>(*noImage).image, std::nullopt);
    }

    // `kind` must be a text that is not empty. The ids are looser: the number 7 is read as "7",
    // null as unset, and a missing `id` as an empty string.
    void accountNotice() {
        QVERIFY(!decodeRealtimeEvent(u"account-notice"_s, object(R"({"kind": ""})")));
        QVERIFY(!decodeRealtimeEvent(u"account-notice"_s, object(R"({"kind": 1})")));
        const auto event = decodeRealtimeEvent(u"account-notice"_s,
                                               object(R"({"kind": "comment_reply", "commentId": 7, "parentId": null})"));
        const auto& notice = std::get<AccountNoticeEvent>(*event);
        QCOMPARE(notice.kind, u"comment_reply"_s);
        QCOMPARE(notice.id, QString());
        QCOMPARE(notice.commentId, std::optional<QString>(u"7"_s));
        QCOMPARE(notice.parentId, std::nullopt);
    }

    // The event's name alone carries the message, so an empty object still decodes; an unknown
    // name yields nothing, whatever its data.
    void playTakenOverWithoutRowsStillCounts() {
        const auto event = decodeRealtimeEvent(u"play-taken-over"_s, QJsonObject());
        const auto& takeOver = std::get<PlayTakenOverEvent>(*event);
        QCOMPARE(takeOver.stoppedDeviceRowId, std::nullopt);
        QCOMPARE(takeOver.byDeviceRowId, std::nullopt);
        QVERIFY(!decodeRealtimeEvent(u"movie-deleted"_s, QJsonObject()));
    }

    void timestamps_data() {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QDateTime>("time");
        const QDateTime epoch(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC);
        QTest::newRow("0 ms") << QJsonValue(0) << epoch;
        // Numbers are milliseconds since 1970, and the part below one is cut off, not rounded:
        // 1500.9 gives 1500.
        QTest::newRow("fraction dropped") << QJsonValue(1500.9) << epoch.addMSecs(1500);
        // 08:00 at +07:00 is 01:00 in UTC.
        QTest::newRow("ISO text") << QJsonValue(u"2026-03-01T08:00:00+07:00"_s) << QDateTime(QDate(2026, 3, 1), QTime(1, 0), Qt::UTC);
        QTest::newRow("text that is no date") << QJsonValue(u"hôm qua"_s) << QDateTime();
        QTest::newRow("boolean") << QJsonValue(true) << QDateTime();
        // 1e300 fits no 64-bit millisecond count, so it has to be turned away before it is
        // converted.
        QTest::newRow("far beyond any date") << QJsonValue(1e300) << QDateTime();
    }
    void timestamps() {
        QFETCH(QJsonValue, value);
        QFETCH(QDateTime, time);
        const std::optional<QDateTime> read = realtimeTimestamp(value);
        // An invalid `QDateTime` in a row means that no time may be returned.
        QCOMPARE(read.has_value(), time.isValid());
        if (read) {
            QCOMPARE(*read, time);
            // `QDateTime` compares equal across time zones, so the UTC form is checked separately.
            QCOMPARE(read->timeSpec(), Qt::UTC);
        }
    }
};

QTEST_GUILESS_MAIN(TestRealtimeEvent)
#include "tst_realtime_event.moc"
