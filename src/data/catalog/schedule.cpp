/*
 * Reads the airing schedule and the viewer's reminders from JSON, and sorts titles into weekdays.
 * The groups are stored as they arrive; week() and unscheduled() derive their lists from them by
 * running each group's free text through parseScheduleDays. That function first folds case and
 * Vietnamese marks, then searches for day names. Nothing derived is stored, so each call parses
 * the texts again.
 */
#include "data/catalog/schedule.h"

#include "data/catalog/catalog_json.h"

#include <QtCore/QRegularExpression>

#include <algorithm>
#include <array>

namespace tavirelo {

using namespace catalog_json;

namespace {

constexpr qsizetype kScheduleTextLimit = 100;  // UTF-16 units of folded text that are searched

// Lower-cases the text and strips the marks of the Vietnamese vowels and of đ, so that "Thứ 2", "THU 2"
// and "thu 2" read alike.
QString foldSchedule(const QString& text) {
    // The two tables run in parallel: a character found at some index of kMarked is replaced by
    // the one at the same index of kBare, as "ứ" by "u". An added mark needs its bare letter at
    // the same place, or all later letters shift.
    static const QString kMarked = QStringLiteral(
        "àáảãạăằắẳẵặâầấẩẫậ"
        "èéẻẽẹêềếểễệ"
        "ìíỉĩị"
        "òóỏõọôồốổỗộơờớởỡợ"
        "ùúủũụưừứửữự"
        "ỳýỷỹỵ"
        "đ");
    static const QString kBare = QStringLiteral(
        "aaaaaaaaaaaaaaaaa"
        "eeeeeeeeeee"
        "iiiii"
        "ooooooooooooooooo"
        "uuuuuuuuuuu"
        "yyyyy"
        "d");
    QString folded = text.toLower();
    for (QChar& ch : folded) {
        const qsizetype at = kMarked.indexOf(ch);  // every marked form is one UTF-16 unit
        if (at >= 0) ch = kBare.at(at);
    }
    return folded;
}

}  // namespace

QList<int> parseScheduleDays(const QString& text) {
    // Works on folded text only. Blanks between the two words are optional, and the look-arounds
    // keep "cn" from matching inside a longer word.
    static const QRegularExpression kSunday(QStringLiteral("(?<![a-z])(chu\\s*nhat|cn)(?![a-z])"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    // Takes "thu 2", "t5" or a bare "6". The digit must stand alone, so "t10" and "12" name no
    // day, and a 1 means Sunday just as "cn" does.
    static const QRegularExpression kNumbered(QStringLiteral("(?<![0-9a-z])(?:thu\\s*|t)?([1-7])(?![0-9])"),
                                              QRegularExpression::UseUnicodePropertiesOption);
    // Cut after folding; a day named beyond the limit is not found.
    const QString folded = foldSchedule(text).left(kScheduleTextLimit);
    if (folded.trimmed().isEmpty()) return {};

    // Indexed by weekday number, with slot 0 unused; the pattern captures only 1 to 7, which keeps
    // the index in range. Flags drop repeats and give sorted output: "T5, T2, T5" yields 2, 5.
    std::array<bool, 8> named{};
    if (kSunday.match(folded).hasMatch()) named[1] = true;
    QRegularExpressionMatchIterator matches = kNumbered.globalMatch(folded);
    while (matches.hasNext()) named[matches.next().captured(1).toInt()] = true;

    QList<int> days;
    for (int day = 1; day <= 7; ++day) {
        if (named[day]) days.append(day);
    }
    return days;
}

ScheduleGroup ScheduleGroup::fromJson(const QJsonValue& value) {
    const QJsonObject json = jMap(value);
    return ScheduleGroup{jStr(json.value(QLatin1String("schedule"))),
                         MovieCard::listFrom(json.value(QLatin1String("items")))};
}

Schedule Schedule::fromJson(const QJsonValue& value) {
    return Schedule{jMapListOf<ScheduleGroup>(jMap(value).value(QLatin1String("days")))};
}

QList<ScheduleWeekday> Schedule::week() const {
    QList<ScheduleWeekday> week;
    // This order fixes the index used below: weekday 2 sits at 0, weekday 7 at 5 and Sunday,
    // weekday 1, at 6. Change both together.
    for (int weekday : {2, 3, 4, 5, 6, 7, 1}) week.append(ScheduleWeekday{weekday, {}});
    for (const ScheduleGroup& group : groups) {
        for (int weekday : parseScheduleDays(group.schedule)) {
            QList<MovieCard>& items = week[weekday == 1 ? 6 : weekday - 2].items;
            for (const MovieCard& card : group.items) {
                // A title can reach one day through two groups or twice within one; the first card
                // with its id stays.
                const bool listed = std::any_of(items.cbegin(), items.cend(),
                                                [&card](const MovieCard& other) { return other.id == card.id; });
                if (!listed) items.append(card);
            }
        }
    }
    return week;
}

// Complements week(): both ask parseScheduleDays, so a group is used by exactly one of them.
// Repeated cards are kept here, unlike there.
QList<MovieCard> Schedule::unscheduled() const {
    QList<MovieCard> cards;
    for (const ScheduleGroup& group : groups) {
        if (parseScheduleDays(group.schedule).isEmpty()) cards.append(group.items);
    }
    return cards;
}

ScheduleReminder ScheduleReminder::fromJson(const QJsonValue& value) {
    const QJsonObject json = jMap(value);
    ScheduleReminder reminder;
    reminder.movie = MovieCard::fromJson(json);
    reminder.airsToday = jBool(json.value(QLatin1String("airsToday")));
    reminder.airsTomorrow = jBool(json.value(QLatin1String("airsTomorrow")));
    reminder.remindKey = jStr(json.value(QLatin1String("remindKey")));
    return reminder;
}

ScheduleMine ScheduleMine::fromJson(const QJsonValue& value) {
    const QJsonObject json = jMap(value);
    return ScheduleMine{jBool(json.value(QLatin1String("enabled"))),
                        jMapListOf<ScheduleReminder>(json.value(QLatin1String("items")))};
}

}  // namespace tavirelo
