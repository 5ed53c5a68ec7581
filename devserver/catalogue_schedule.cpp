// The airing schedule of the catalogue (GET /api/v1/schedule: the airing titles grouped by their weekday
// text) and each viewer's followed schedule (GET /api/v1/schedule/mine, signed in), whose reminders say
// whether a title airs today or tomorrow in Vietnam.

#include "catalogue.h"

#include <QtCore/QDateTime>
#include <QtCore/QRegularExpression>

namespace tavirelo::devserver {

namespace {

// Weekday numbers as the schedule texts name them: 1 is Sunday ("Chủ nhật"), 2 Monday ("Thứ 2") ... 7.
QList<int> airingDays(const QString& scheduleText) {
    static const QRegularExpression numbered(QStringLiteral("Thứ\\s*([2-7])"),
                                             QRegularExpression::CaseInsensitiveOption);
    QList<int> days;
    if (scheduleText.contains(QStringLiteral("Chủ nhật"), Qt::CaseInsensitive))
        days.append(1);
    for (auto it = numbered.globalMatch(scheduleText); it.hasNext();)
        days.append(it.next().captured(1).toInt());
    return days;
}

// Vietnam's date (UTC+7) `offset` days from now and its weekday number.
QDate vietnamDate(int offset) {
    return QDateTime::currentDateTimeUtc().addSecs(7 * 3600).date().addDays(offset);
}
int weekdayNumber(const QDate& date) {
    return date.dayOfWeek() % 7 + 1;  // Qt: Monday 1 ... Sunday 7
}

}  // namespace

HttpResponse Catalogue::schedule(const HttpRequest& request) const {
    QList<QString> texts;
    QHash<QString, QList<QJsonObject>> groups;
    for (const QJsonObject& title : titles_) {
        const int status = title.value(QStringLiteral("status")).toInt();
        if (status == 2)
            continue;
        const QString text =
            status == 1 ? QStringLiteral("Sắp ra mắt") : title.value(QStringLiteral("schedule")).toString();
        if (!groups.contains(text))
            texts.append(text);
        groups[text].append(title);
    }
    QJsonArray days;
    for (const QString& text : texts)
        days.append(
            QJsonObject{{QStringLiteral("schedule"), text}, {QStringLiteral("items"), cards(groups[text], request)}});
    return HttpResponse::json({{QStringLiteral("days"), days}});
}

HttpResponse Catalogue::scheduleMine(const HttpRequest& request) const {
    const Accounts::Caller caller = accounts_.authenticate(request);
    if (caller.refusal)
        return *caller.refusal;
    const QJsonObject followed = followedSchedules_.value(caller.user->id()).toObject();
    const QDate today = vietnamDate(0);
    const QDate tomorrow = vietnamDate(1);
    QJsonArray items;
    for (const QJsonValue& alias : followed.value(QStringLiteral("aliases")).toArray()) {
        const QJsonObject* found = title(alias.toString());
        if (!found)
            continue;
        const QList<int> days = airingDays(found->value(QStringLiteral("schedule")).toString());
        QJsonObject item = card(*found, request);
        const bool airsToday = days.contains(weekdayNumber(today));
        const bool airsTomorrow = days.contains(weekdayNumber(tomorrow));
        item.insert(QStringLiteral("airsToday"), airsToday);
        item.insert(QStringLiteral("airsTomorrow"), airsTomorrow);
        const QDate reminded = airsToday ? today : tomorrow;
        item.insert(QStringLiteral("remindKey"),
                    QStringLiteral("lich-%1-%2").arg(alias.toString(), reminded.toString(Qt::ISODate)));
        items.append(item);
    }
    return HttpResponse::json({{QStringLiteral("enabled"), followed.value(QStringLiteral("enabled")).toBool()},
                               {QStringLiteral("items"), items}});
}

}  // namespace tavirelo::devserver
