// Weekday texts of the schedule, the week it spreads over, the followed schedule and the rankings.

#include "data/catalog/ranking.h"
#include "data/catalog/schedule.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtTest/QtTest>

using namespace tavirelo;

namespace {

// Text that does not parse, or whose top level is not an object, gives an empty object. A typing
// error in a literal therefore shows up as missing fields, not as a parse error.
QJsonObject object(const char* text) {
    return QJsonDocument::fromJson(text).object();
}

// Order and duplicates are kept, so comparing the ids checks both.
QStringList idsOf(const QList<MovieCard>& cards) {
    QStringList ids;
    for (const MovieCard& card : cards) ids.append(card.id);
    return ids;
}

}  // namespace

// QtTest runs each private slot as a test, except those ending in _data, which supply the rows for
// the slot of the same name.
class TestScheduleRanking : public QObject {
    Q_OBJECT
private slots:
    // Days carry their Vietnamese numbers: Thứ 2 is Monday, Thứ 7 is Saturday, and Sunday, which
    // has no number in its name, is 1.
    void scheduleDays_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("days");
        QTest::newRow("Thứ 2, Thứ 5") << QStringLiteral("Thứ 2, Thứ 5") << QList<int>{2, 5};
        // The dash is not read as a range: the result is the two days named, without 4, 5 and 6.
        QTest::newRow("T3 - T7") << QStringLiteral("T3 - T7") << QList<int>{3, 7};
        QTest::newRow("Chủ Nhật") << QStringLiteral("Chủ Nhật") << QList<int>{1};
        QTest::newRow("CN") << QStringLiteral("CN") << QList<int>{1};
        // Days are sorted by number, which puts Sunday first here, while week() puts it last.
        QTest::newRow("sorted") << QStringLiteral("Thứ 7 & Chủ nhật") << QList<int>{1, 7};
        // Case is ignored, but a day spelled out as a word is not read: "THỨ HAI" adds nothing and
        // only the 4 counts.
        QTest::newRow("capitals folded") << QStringLiteral("THỨ HAI, THỨ 4") << QList<int>{4};
        QTest::newRow("no blank after thu") << QStringLiteral("thứ6") << QList<int>{6};
        QTest::newRow("non-breaking blank") << QStringLiteral("Thứ\u00a03") << QList<int>{3};
        // The same day in three spellings, the last a bare digit, is listed once.
        QTest::newRow("duplicates once") << QStringLiteral("Thứ 2 và t2, 2") << QList<int>{2};
        QTest::newRow("2h counts") << QStringLiteral("2h") << QList<int>{2};
        // The 2 in "20h" is followed by another digit and so is no weekday, and "nhật" without
        // "Chủ" before it is not Sunday.
        QTest::newRow("Cập nhật 20h") << QStringLiteral("Cập nhật 20h") << QList<int>{};
        QTest::newRow("Thứ 8") << QStringLiteral("Thứ 8") << QList<int>{};
        QTest::newRow("12") << QStringLiteral("Tập 12") << QList<int>{};
        // A letter directly before the digit rules it out, unless it belongs to a weekday form
        // such as "t2".
        QTest::newRow("x2") << QStringLiteral("x2") << QList<int>{};
        QTest::newRow("cn inside a word") << QStringLiteral("cnn") << QList<int>{};
        QTest::newRow("blank") << QStringLiteral("   ") << QList<int>{};
        // The blank sets the weekday apart from the run of x, so only its place beyond the first
        // 100 units keeps it from being read.
        QTest::newRow("weekday after 100 units")
            << QString(QString(110, QLatin1Char('x')) + QStringLiteral(" Thứ 3")) << QList<int>{};
    }
    void scheduleDays() {
        QFETCH(QString, text);
        QFETCH(QList<int>, days);
        QCOMPARE(parseScheduleDays(text), days);
    }

    void weekSpreadsTheGroups() {
        const Schedule schedule = Schedule::fromJson(object(R"({"days": [
            {"schedule": "Thứ 2, Thứ 6", "items": [{"id": "a"}, {"id": "b"}]},
            {"schedule": "Thứ 2", "items": [{"id": "b"}, {"id": "c"}]},
            {"schedule": "Chủ nhật", "items": [{"id": "d"}]},
            {"schedule": "Cập nhật 20h", "items": [{"id": "e"}, {"id": "f"}]},
            {"items": [{"id": "e"}]},
            "not a group"]})"));
        // The group without a schedule is kept and only the plain string is skipped, which leaves
        // five of the six entries.
        QCOMPARE(schedule.groups.size(), 5);
        const QList<ScheduleWeekday> week = schedule.week();
        QCOMPARE(week.size(), 7);
        QList<int> order;
        for (const ScheduleWeekday& day : week) order.append(day.weekday);
        QCOMPARE(order, (QList<int>{2, 3, 4, 5, 6, 7, 1}));
        // Both Thứ 2 groups are merged in the order given, and "b", which is in both, appears
        // once.
        QCOMPARE(idsOf(week.at(0).items), QStringList({"a", "b", "c"}));
        // Weekdays start at 2, so index 4 is weekday 6. One group feeds every day its text names.
        QCOMPARE(idsOf(week.at(4).items), QStringList({"a", "b"}));
        QCOMPARE(idsOf(week.at(6).items), QStringList({"d"}));
        QVERIFY(week.at(1).items.isEmpty());
        // Cards whose group names no weekday are collected here without removing duplicates: "e"
        // comes from two groups and stays twice.
        QCOMPARE(idsOf(schedule.unscheduled()), QStringList({"e", "f", "e"}));
    }

    void longTextGoesUnscheduled() {
        ScheduleGroup group{QString(150, QLatin1Char('-')), {MovieCard::fromJson(object(R"({"id": "z"})"))}};
        // Five units replace five, so the text keeps its 150 units and the weekday starts at 120,
        // past the part that is read.
        group.schedule.replace(120, 5, QStringLiteral("Thứ 4"));
        const Schedule schedule{{group}};
        QCOMPARE(idsOf(schedule.unscheduled()), QStringList({"z"}));
        for (const ScheduleWeekday& day : schedule.week()) QVERIFY(day.items.isEmpty());
    }

    // Flags are read loosely here: the text "true" and the number 1 both count as true. The
    // unknown key is ignored and the 7 among the items is skipped.
    void followedSchedule() {
        const ScheduleMine mine = ScheduleMine::fromJson(object(R"({"enabled": "true", "extra": 1, "items": [
            {"id": "m1", "title": "Tiên Nghịch", "airsToday": true, "remindKey": "m1:2024-05-06"},
            7,
            {"id": "m2", "airsTomorrow": 1}]})"));
        QVERIFY(mine.enabled);
        QCOMPARE(mine.items.size(), 2);
        QCOMPARE(mine.items.at(0).movie.title, QStringLiteral("Tiên Nghịch"));
        QVERIFY(mine.items.at(0).airsToday);
        QCOMPARE(mine.items.at(0).remindKey, QStringLiteral("m1:2024-05-06"));
        QVERIFY(mine.items.at(1).airsTomorrow);
        // A list in place of the object gives a disabled schedule, not an error.
        QVERIFY(!ScheduleMine::fromJson(QJsonArray()).enabled);
    }

    void rankingNumbersAndChanges() {
        // Each field has its own strictness. A missing rank is filled from the position, while the
        // text "10" is accepted as a rank; the text "3" is not accepted as a rank change, and
        // isNew takes a real boolean only.
        const Ranking ranking = Ranking::fromJson(object(R"({"range": "day", "items": [
            {"id": "a", "viewCount": 900, "rankChange": 2.7, "isNew": true},
            {"id": "b", "rankChange": "3", "isNew": 1},
            "skip",
            {"id": "c", "rank": "10", "rankChange": -1}]})"));
        QCOMPARE(ranking.items.size(), 3);
        QCOMPARE(ranking.items.at(0).rank, qint64(1));
        QCOMPARE(ranking.items.at(1).rank, qint64(2));
        QCOMPARE(ranking.items.at(2).rank, qint64(10));
        QCOMPARE(ranking.items.at(0).viewCount, qint64(900));
        // Fractions are cut off, not rounded: 2.7 becomes 2.
        QCOMPARE(ranking.items.at(0).rankChange, std::optional<qint64>(2));
        QVERIFY(!ranking.items.at(1).rankChange.has_value());
        QCOMPARE(ranking.items.at(2).rankChange, std::optional<qint64>(-1));
        QVERIFY(ranking.items.at(0).isNew);
        QVERIFY(!ranking.items.at(1).isNew);
        QCOMPARE(ranking.items.at(2).movie.id, QStringLiteral("c"));
    }

    // Unknown text and values that are not text fall back to the week, so a caller gets a usable
    // range whatever the JSON holds.
    void rankingRanges() {
        QCOMPARE(rankingRangeFromApi(QJsonValue(QStringLiteral("day"))), RankingRange::day);
        QCOMPARE(rankingRangeFromApi(QJsonValue(QStringLiteral("month"))), RankingRange::month);
        QCOMPARE(rankingRangeFromApi(QJsonValue(QStringLiteral("year"))), RankingRange::week);
        QCOMPARE(rankingRangeFromApi(QJsonValue(3)), RankingRange::week);
        QCOMPARE(rankingRangeText(RankingRange::month), QStringLiteral("month"));
        QCOMPARE(rankingRangeLabel(RankingRange::day), QStringLiteral("Ngày"));
        QCOMPARE(rankingRangeLabel(RankingRange::week), QStringLiteral("Tuần"));
        QCOMPARE(rankingRangeLabel(RankingRange::month), QStringLiteral("Tháng"));
    }
};

QTEST_GUILESS_MAIN(TestScheduleRanking)
#include "tst_schedule_ranking.moc"
