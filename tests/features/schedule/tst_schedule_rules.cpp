// The schedule's rules without a service: reading a week, Vietnam's clock whatever the device's zone, the
// badges, meta lines, the favourites filter, the follow state a bell shows and the reminder keys.

#include "features/schedule/follow.h"
#include "features/schedule/schedule_reminders.h"
#include "features/schedule/schedule_week.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QProcess>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::schedule;
using namespace Qt::StringLiterals;

namespace {

// Sunday 8 March 2026, 17:30 UTC: already Monday 9 March 00:30 in Vietnam.
const QDateTime kSundayEvening(QDate(2026, 3, 8), QTime(17, 30), Qt::UTC);
// Wednesday 11 March 2026, noon in Vietnam.
const QDateTime kWednesday(QDate(2026, 3, 11), QTime(5, 0), Qt::UTC);

// The id doubles as the alias, and the extra fields go in last, so they replace a default of the
// same name. An empty id makes a show that the week reader drops.
QJsonObject show(const QString& id, const QJsonObject& extra = {}) {
    QJsonObject json{{u"id"_s, id}, {u"alias"_s, id}, {u"title"_s, u"Phim "_s + id}};
    for (auto it = extra.begin(); it != extra.end(); ++it) json.insert(it.key(), it.value());
    return json;
}

// A calendar of `count` days from Monday 9 March 2026, Wednesday marked today, one show a day.
QJsonArray calendar(int count) {
    QJsonArray days;
    for (int i = 0; i < count; ++i) {
        const QDate date = QDate(2026, 3, 9).addDays(i);
        // The ids d0, d1 and so on carry the day's index, so a test can name the show of a given
        // day.
        days.append(QJsonObject{{u"date"_s, date.toString(Qt::ISODate)},
                                {u"isToday"_s, i == 2},
                                {u"items"_s, QJsonArray{show(u"d%1"_s.arg(i))}}});
    }
    return days;
}

// The grouped schedule: one title on Mondays, one without a weekday.
QJsonArray groupedDays() {
    // Vietnamese weekdays are numbered from Monday as 2, so "Thứ 2" belongs at index 0. "Sắp ra
    // mắt" (coming soon) names no weekday, and its titles end up in the week's unscheduled list.
    return QJsonArray{QJsonObject{{u"schedule"_s, u"Thứ 2 hằng tuần"_s}, {u"items"_s, QJsonArray{show(u"mon"_s)}}},
                      QJsonObject{{u"schedule"_s, u"Sắp ra mắt"_s}, {u"items"_s, QJsonArray{show(u"later"_s)}}}};
}

ScheduleReminder reminder(const QString& key, bool today, bool tomorrow, const QString& title = u"Tiên Nghịch"_s) {
    ScheduleReminder made;
    made.movie.title = title;
    made.airsToday = today;
    made.airsTomorrow = tomorrow;
    made.remindKey = key;
    return made;
}

// Keeps the order and any repeats, so one comparison checks which reminders were chosen and in
// what sequence.
QStringList keysOf(const QList<ScheduleReminder>& reminders) {
    QStringList keys;
    for (const ScheduleReminder& one : reminders) keys.append(one.remindKey);
    return keys;
}

}  // namespace

// The rules take the current instant as an argument and read no clock, so each test passes a fixed
// one and gets the same result on any date. Only the device's zone could still leak in, and for
// that one check is repeated in child processes.
class TestScheduleRules : public QObject {
    Q_OBJECT

private slots:
    void calendarOfSevenDaysIsTheWeek() {
        QJsonArray days = calendar(7);
        QJsonObject monday = days[0].toObject();
        monday.insert(u"items"_s, QJsonArray{show(u"a"_s), show(u""_s), show(u"b"_s, {{u"airTime"_s, u"20:00"_s}})});
        // toObject() gave a copy, so the changed Monday has to be put back into the array.
        days.replace(0, monday);
        // The offset comes as the text "-1" while -2 was asked for: a number in text is accepted,
        // and it wins. The grouped days are sent along to show what is still taken from them when
        // the calendar is good.
        const ScheduleWeek week = ScheduleWeek::fromJson(
            {{u"calendar"_s, days}, {u"week"_s, QJsonObject{{u"offset"_s, u"-1"_s}}}, {u"days"_s, groupedDays()}}, -2,
            kWednesday);
        QVERIFY(week.fromCalendar);
        QCOMPARE(week.offset, -1);  // the service's word over the offset asked for
        QCOMPARE(week.days.size(), 7);
        QCOMPARE(week.from(), QDateTime(QDate(2026, 3, 9), QTime(0, 0), Qt::UTC));
        QCOMPARE(week.to(), QDateTime(QDate(2026, 3, 15), QTime(0, 0), Qt::UTC));
        QCOMPARE(week.today, QDateTime(QDate(2026, 3, 11), QTime(0, 0), Qt::UTC));
        QVERIFY(week.days[2].isToday);
        // Monday holds "a" and "b" only, so the grouped title "mon" was not merged into the
        // calendar's day.
        QCOMPARE(week.days[0].shows.size(), 2);  // the show without a title id is dropped, the order kept
        QCOMPARE(week.days[0].shows[0].movie.id, u"a"_s);
        QCOMPARE(week.days[0].shows[1].airTime, std::optional<QString>(u"20:00"_s));
        // Titles without a weekday come from the grouped schedule even when the calendar supplies
        // the days.
        QCOMPARE(week.unscheduled.size(), 1);
        QCOMPARE(week.unscheduled[0].id, u"later"_s);

        // With no week object in the answer, the offset asked for stands.
        const ScheduleWeek asked = ScheduleWeek::fromJson({{u"calendar"_s, calendar(7)}}, 2, kWednesday);
        QCOMPARE(asked.offset, 2);
    }

    // Anything but a calendar of seven good dates gives the current week rebuilt from the grouped schedule.
    void otherCalendarsGiveTheRebuiltWeek_data() {
        QTest::addColumn<QJsonValue>("calendar");
        QTest::newRow("six days") << QJsonValue(calendar(6));
        QTest::newRow("eight days") << QJsonValue(calendar(8));
        // One bad date rejects the whole calendar, wherever it sits: the rows below spoil the
        // fourth, the last and the first day in turn, and leave the other six good.
        QJsonArray month13 = calendar(7);
        month13.replace(3, QJsonObject{{u"date"_s, u"2026-13-01"_s}, {u"items"_s, QJsonArray{show(u"x"_s)}}});
        QTest::newRow("month 13") << QJsonValue(month13);
        QJsonArray empty = calendar(7);
        empty.replace(6, QJsonObject{{u"date"_s, u""_s}});
        QTest::newRow("empty date") << QJsonValue(empty);
        QJsonArray object = calendar(7);
        object.replace(0, QJsonObject{{u"date"_s, QJsonObject()}});
        QTest::newRow("date of another kind") << QJsonValue(object);
        QTest::newRow("no calendar") << QJsonValue();
    }
    // Week 3 is both asked for and claimed by the answer, yet the rebuilt week is the one around
    // the given instant: Wednesday 11 March gives Monday 9 March and offset 0.
    void otherCalendarsGiveTheRebuiltWeek() {
        QFETCH(QJsonValue, calendar);
        QJsonObject answer{{u"days"_s, groupedDays()}, {u"week"_s, QJsonObject{{u"offset"_s, 3}}}};
        if (!calendar.isUndefined()) answer.insert(u"calendar"_s, calendar);
        const ScheduleWeek week = ScheduleWeek::fromJson(answer, 3, kWednesday);
        QVERIFY(!week.fromCalendar);
        QCOMPARE(week.offset, 0);
        QCOMPARE(week.from(), QDateTime(QDate(2026, 3, 9), QTime(0, 0), Qt::UTC));
        QVERIFY(week.days[2].isToday);
        QCOMPARE(week.days[0].shows.size(), 1);
        const ScheduleShow monday = week.days[0].shows[0];
        QCOMPARE(monday.movie.id, u"mon"_s);
        // The grouped entry says nothing of a time, a follow state or an episode being up, so the
        // first two stay empty rather than being guessed.
        QVERIFY(!monday.airTime && !monday.following && !monday.aired);
        for (int day = 0; day < 7; ++day) QVERIFY(!showBadge(week, week.days[day], monday));  // not even for week 3
    }

    // An invalid QVariant in a column means the field must come out empty. A time needs exactly
    // two digits on each side of the colon, and a follow state must be a real boolean, since an
    // empty one means that the service said nothing.
    void showFieldsAreReadStrictly_data() {
        QTest::addColumn<QJsonObject>("extra");
        QTest::addColumn<QVariant>("airTime");
        QTest::addColumn<QVariant>("following");
        QTest::newRow("two-digit time") << QJsonObject{{u"airTime"_s, u"09:30"_s}} << QVariant(u"09:30"_s) << QVariant();
        QTest::newRow("one-digit hour") << QJsonObject{{u"airTime"_s, u"9:30"_s}} << QVariant() << QVariant();
        QTest::newRow("seconds") << QJsonObject{{u"airTime"_s, u"09:30:00"_s}} << QVariant() << QVariant();
        QTest::newRow("number") << QJsonObject{{u"airTime"_s, 930}} << QVariant() << QVariant();
        QTest::newRow("following true") << QJsonObject{{u"following"_s, true}} << QVariant() << QVariant(true);
        QTest::newRow("following false") << QJsonObject{{u"following"_s, false}} << QVariant() << QVariant(false);
        QTest::newRow("following as text") << QJsonObject{{u"following"_s, u"true"_s}} << QVariant() << QVariant();
        QTest::newRow("following as 1") << QJsonObject{{u"following"_s, 1}} << QVariant() << QVariant();
    }
    void showFieldsAreReadStrictly() {
        QFETCH(QJsonObject, extra);
        QFETCH(QVariant, airTime);
        QFETCH(QVariant, following);
        const ScheduleShow read = ScheduleShow::fromJson(show(u"a"_s, extra));
        // Presence is compared first, so the value is only dereferenced, and only checked, where
        // there is one.
        QCOMPARE(read.airTime.has_value(), airTime.isValid());
        if (read.airTime) QCOMPARE(*read.airTime, airTime.toString());
        QCOMPARE(read.following.has_value(), following.isValid());
        if (read.following) QCOMPARE(*read.following, following.toBool());
    }

    // Unlike the follow state, these flags accept text in any case and the number 1, and a numeric
    // episode title is turned into text.
    void aFlagsReadLeniently() {
        const ScheduleShow read = ScheduleShow::fromJson(
            show(u"a"_s, {{u"aired"_s, u"TRUE"_s}, {u"has4k"_s, 1}, {u"episode"_s, QJsonObject{{u"title"_s, 12}}}}));
        QVERIFY(read.aired);
        QVERIFY(read.has4k);
        QCOMPARE(read.episodeTitle, u"12"_s);
    }

    // Vietnam's day starts seven hours before UTC's, whatever zone the device is in.
    void sundayEveningIsMondayInVietnam() {
        // 17:30 UTC plus seven hours is 00:30 on Monday, index 0, although the instant's own date
        // is still Sunday the 8th.
        QCOMPARE(todayIndex(kSundayEvening), 0);
        QCOMPARE(vietnamTime(kSundayEvening).date(), QDate(2026, 3, 9));
        // The week's dates are Vietnam's calendar days written as midnight UTC. They label days
        // and are not the instants at which those days begin in Vietnam.
        const std::array<QDateTime, 7> dates = weekDates(kSundayEvening);
        QCOMPARE(dates[0], QDateTime(QDate(2026, 3, 9), QTime(0, 0), Qt::UTC));
        QCOMPARE(dates[6], QDateTime(QDate(2026, 3, 15), QTime(0, 0), Qt::UTC));
        QCOMPARE(todayIndex(kSundayEvening.addSecs(-30 * 60 - 1)), 6);  // 23:59:59 on Sunday in Vietnam
        // The same instant given in the device's own zone.
        QCOMPARE(todayIndex(kSundayEvening.toLocalTime()), 0);
        // toLocalTime() keeps the instant but changes the date it reads as, so a rule that took
        // date() without converting would pick the device's day.
        QCOMPARE(weekDates(kSundayEvening.toLocalTime())[0].date(), QDate(2026, 3, 9));
        const ScheduleWeek rebuilt = ScheduleWeek::fromJson({{u"days"_s, groupedDays()}}, 0, kSundayEvening.toLocalTime());
        QVERIFY(rebuilt.days[0].isToday);
        QCOMPARE(rebuilt.today, QDateTime(QDate(2026, 3, 9), QTime(0, 0), Qt::UTC));
    }

    // The check above, run again in a process whose zone is far from Vietnam's on either side.
    void deviceZonesDoNotMoveTheWeek_data() {
        // At the tested instant it is still Sunday in Los Angeles and already Monday in Tokyo, so
        // a rule that used the device's date would fail in the first.
        QTest::addColumn<QByteArray>("zone");
        QTest::newRow("Los Angeles") << QByteArray("America/Los_Angeles");
        QTest::newRow("Tokyo") << QByteArray("Asia/Tokyo");
    }
    void deviceZonesDoNotMoveTheWeek() {
        QFETCH(QByteArray, zone);
        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Set in the child's environment so that the zone is in place before its first date
        // conversion; this process keeps its own zone.
        environment.insert(u"TZ"_s, QString::fromLatin1(zone));
        run.setProcessEnvironment(environment);
        // Naming the one test function keeps the child from running this test too, which would
        // start children without end.
        run.start(QCoreApplication::applicationFilePath(), {u"sundayEveningIsMondayInVietnam"_s});
        QVERIFY(run.waitForFinished(60000));
        // A Qt Test program exits with 0 only when nothing failed. Otherwise the child's own
        // output becomes the message, as the failing comparison is found only there.
        QVERIFY2(run.exitCode() == 0, run.readAllStandardOutput().constData());
    }

    // Long names count from 2, so index 5 is "Thứ 7"; Sunday, index 6, has a name of its own
    // instead of an 8. Day and month are padded to two digits, day first.
    void datesAndDayNames() {
        QCOMPARE(formatDayMonth(QDateTime(QDate(2026, 1, 6), QTime(0, 0), Qt::UTC)), u"06/01"_s);
        QCOMPARE(formatDayMonth(QDateTime(QDate(2026, 12, 25), QTime(0, 0), Qt::UTC)), u"25/12"_s);
        QCOMPARE(longDayName(0), u"Thứ 2"_s);
        QCOMPARE(longDayName(5), u"Thứ 7"_s);
        QCOMPARE(longDayName(6), u"Chủ nhật"_s);
        QCOMPARE(shortDayName(0), u"T2"_s);
        QCOMPARE(shortDayName(6), u"CN"_s);
        // A week across the end of a month carries into the next.
        const std::array<QDateTime, 7> dates = weekDates(QDateTime(QDate(2026, 3, 1), QTime(5, 0), Qt::UTC));
        // Sunday 1 March closes its week, so Monday is six days earlier, on 23 February.
        QCOMPARE(dates[0].date(), QDate(2026, 2, 23));
        QCOMPARE(dates[6].date(), QDate(2026, 3, 1));
    }

    // Today is index 2 in the sample calendar, so 1 is yesterday and 3 is tomorrow. 4K is
    // considered first, then aired, and only then the day: a past day without its episode reads
    // "Chưa lên", today or later "Sắp chiếu".
    void badgesFollowTheDayAndTheEpisode_data() {
        QTest::addColumn<int>("day");
        QTest::addColumn<bool>("aired");
        QTest::addColumn<bool>("has4k");
        QTest::addColumn<QString>("label");
        QTest::newRow("yesterday, not up") << 1 << false << false << u"Chưa lên"_s;
        QTest::newRow("today, not up") << 2 << false << false << u"Sắp chiếu"_s;
        QTest::newRow("tomorrow") << 3 << false << false << u"Sắp chiếu"_s;
        QTest::newRow("yesterday, up") << 1 << true << false << u"Đã lên"_s;
        QTest::newRow("4K before aired") << 3 << false << true << u"Đã lên 4K"_s;
    }
    void badgesFollowTheDayAndTheEpisode() {
        QFETCH(int, day);
        QFETCH(bool, aired);
        QFETCH(bool, has4k);
        QFETCH(QString, label);
        const ScheduleWeek week = ScheduleWeek::fromJson({{u"calendar"_s, calendar(7)}}, 0, kWednesday);
        // A copy of the day's show, so the flags can be set without touching the week that is
        // passed along with it.
        ScheduleShow shown = week.days[day].shows[0];
        shown.aired = aired;
        shown.has4k = has4k;
        const std::optional<ShowBadge> badge = showBadge(week, week.days[day], shown);
        QVERIFY(badge);
        QCOMPARE(showBadgeLabel(*badge), label);
        QCOMPARE(showBadgePositive(*badge), aired || has4k);
        // Only the first letter is lowered: "Đã lên 4K" becomes "đã lên 4K", with the K left as it
        // is.
        QCOMPARE(showBadgeShortLabel(*badge), label.front().toLower() + label.mid(1));
    }

    // The parts are trimmed and joined with " · ", and an empty part takes its separator with it.
    // A blank episode title gives way to the episode count, so "5/12" reads "Tập 5/12".
    void metaLines_data() {
        QTest::addColumn<QString>("episode");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("line");
        QTest::newRow("episode and country") << u" Tập 12 "_s << u" Trung Quốc "_s << u"Tập 12 · Trung Quốc"_s;
        QTest::newRow("episode alone") << u"Tập 12"_s << u""_s << u"Tập 12"_s;
        QTest::newRow("blank episode") << u"   "_s << u"Nhật Bản"_s << u"Tập 5/12 · Nhật Bản"_s;
    }
    void metaLines() {
        QFETCH(QString, episode);
        QFETCH(QString, country);
        QFETCH(QString, line);
        ScheduleShow shown = ScheduleShow::fromJson(show(u"a"_s, {{u"country"_s, country}, {u"totalEpisodes"_s, u"5/12"_s}}));
        // Set after reading, so the padded or blank title reaches metaLine() just as the row gives
        // it.
        shown.episodeTitle = episode;
        QCOMPARE(shown.metaLine(), line);
        QCOMPARE(movieMetaLine(MovieCard()), QString());
    }

    // Filtering empties days but never removes them, so an index still means the same weekday and
    // today's mark survives. The unscheduled titles go through the same filter.
    void onlyFavouritesAreKept() {
        const ScheduleWeek week = ScheduleWeek::fromJson({{u"calendar"_s, calendar(7)}, {u"days"_s, groupedDays()}}, 0, kWednesday);
        const ScheduleWeek kept = onlyMovies(week, {u"d1"_s, u"later"_s});
        QCOMPARE(kept.days.size(), 7);
        QCOMPARE(kept.days[1].shows.size(), 1);
        QCOMPARE(kept.days[0].shows.size(), 0);
        QCOMPARE(kept.days[2].isToday, true);
        QCOMPARE(kept.unscheduled.size(), 1);
        QVERIFY(kept.fromCalendar);
        // An empty set keeps nothing; it does not mean that the filter is off.
        const ScheduleWeek none = onlyMovies(week, {});
        for (const ScheduleDay& day : none.days) QVERIFY(day.shows.isEmpty());
        QVERIFY(none.unscheduled.isEmpty());
    }

    void bellsShowOverridesOnlyWhereTheServiceSaid() {
        const FollowMap overrides{{u"a"_s, true}};
        // With no state from the service the override is ignored, so a signed-out viewer gets no
        // bell even if the map still has an entry. Where the service did answer, the override
        // wins, and without one the answer stands.
        QCOMPARE(effectiveFollowing(overrides, u"a"_s, std::nullopt), std::nullopt);
        QCOMPARE(effectiveFollowing(overrides, u"a"_s, false), std::optional<bool>(true));
        QCOMPARE(effectiveFollowing(overrides, u"b"_s, false), std::optional<bool>(false));
    }

    // Whatever cannot be read as a JSON array counts as no keys instead of an error. Within an
    // array, items that are not strings are skipped and the rest keep their order.
    void seenKeysAreReadLeniently_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("nothing") << QVariant() << QStringList();
        QTest::newRow("empty") << QVariant(u""_s) << QStringList();
        QTest::newRow("not JSON") << QVariant(u"[\"a\""_s) << QStringList();
        QTest::newRow("an object") << QVariant(u"{\"a\": 1}"_s) << QStringList();
        QTest::newRow("mixed items") << QVariant(u"[\"a\", 2, null, \"b\", {}]"_s) << QStringList{u"a"_s, u"b"_s};
    }
    void seenKeysAreReadLeniently() {
        QFETCH(QVariant, stored);
        QFETCH(QStringList, keys);
        QCOMPARE(decodeSeenKeys(stored.isValid() ? std::optional<QString>(stored.toString()) : std::nullopt), keys);
    }

    // New keys are added at the end, so the cap cuts from the front: of k0 to k300, 301 keys, only
    // k0 is lost. A shorter list comes back unchanged.
    void theNewest300KeysAreKept() {
        QStringList keys;
        for (int i = 0; i < 301; ++i) keys.append(u"k%1"_s.arg(i));
        const QStringList kept = decodeSeenKeys(encodeSeenKeys(keys));
        QCOMPARE(kept.size(), 300);
        QCOMPARE(kept.first(), u"k1"_s);
        QCOMPARE(kept.last(), u"k300"_s);
        QCOMPARE(decodeSeenKeys(encodeSeenKeys({u"a"_s, u"b"_s})), QStringList({u"a"_s, u"b"_s}));
    }

    // Of seven reminders three are left: "seen" is already stored, the empty key cannot be
    // remembered, the second "a" repeats a key, and the first "n" airs on neither day.
    void freshRemindersAreTheFirstOfEachUnseenKey() {
        const QList<ScheduleReminder> reminders{reminder(u"a"_s, true, false),  reminder(u"seen"_s, true, false),
                                                reminder(u""_s, true, false),   reminder(u"a"_s, false, true),
                                                reminder(u"n"_s, false, false), reminder(u"b"_s, false, true),
                                                reminder(u"n"_s, true, false)};
        const QList<ScheduleReminder> fresh = freshReminders(reminders, {u"seen"_s});
        // "n" first airs neither day and is not remembered, so its later reminder counts.
        QCOMPARE(keysOf(fresh), QStringList({u"a"_s, u"b"_s, u"n"_s}));
        // Of the two reminders with key "a" the earlier one, airing today, was kept.
        QVERIFY(fresh[0].airsToday);
    }

    // Today wins when a title airs on both days, and a title airing on neither gives no text at
    // all.
    void reminderTexts() {
        QCOMPARE(reminderText(reminder(u"a"_s, true, true)), u"Hôm nay có lịch chiếu: Tiên Nghịch"_s);
        QCOMPARE(reminderText(reminder(u"a"_s, false, true)), u"Ngày mai có lịch chiếu: Tiên Nghịch"_s);
        QCOMPARE(reminderText(reminder(u"a"_s, false, false)), QString());
    }
};

// No window is needed, so only a QCoreApplication is made. It also supplies the path with which
// the zone test starts this program again.
QTEST_GUILESS_MAIN(TestScheduleRules)
#include "tst_schedule_rules.moc"
