// The airing schedule of the catalogue (GET /api/v1/schedule: the airing titles grouped by their weekday
// text, and the calendar of one Vietnam week, Monday first, with each show's air time, whether its episode
// is up (in 4K) and, for a signed-in caller, whether the caller follows the title), following a title
// (POST and DELETE /api/v1/movies/{alias}/follow, signed in) and each viewer's followed schedule
// (GET /api/v1/schedule/mine, signed in), whose reminders say whether a title airs today or tomorrow in
// Vietnam.

#include "catalogue.h"
#include "signed_in.h"

#include <QtCore/QDateTime>
#include <QtCore/QRegularExpression>

#include <algorithm>

namespace tavirelo::devserver {

namespace {

// Weekday numbers as the schedule texts name them: 1 is Sunday ("Chủ nhật"), 2 Monday ("Thứ 2") ... 7.
QList<int> airingDays(const QString& scheduleText) {
    // Every numbered day needs its own "Thứ" before the digit: "Thứ 2, Thứ 5" gives 2 and 5, while
    // a digit standing alone is not read.
    static const QRegularExpression numbered(QStringLiteral("Thứ\\s*([2-7])"),
                                             QRegularExpression::CaseInsensitiveOption);
    QList<int> days;
    // Sunday has no number in the texts, so it is matched by name. A text naming no day gives an
    // empty list, which the callers read as airing on no day.
    if (scheduleText.contains(QStringLiteral("Chủ nhật"), Qt::CaseInsensitive))
        days.append(1);
    for (auto it = numbered.globalMatch(scheduleText); it.hasNext();)
        days.append(it.next().captured(1).toInt());
    return days;
}

// Vietnam's time now (UTC+7, read as a UTC date-time) and the weekday number of a date.
QDateTime vietnamNow() { return QDateTime::currentDateTimeUtc().addSecs(7 * 3600); }
int weekdayNumber(const QDate& date) {
    // The modulo turns Qt's Sunday into 0 before the shift: 7 % 7 + 1 = 1 for Sunday, 1 % 7 + 1 =
    // 2 for Monday, 6 % 7 + 1 = 7 for Saturday.
    return date.dayOfWeek() % 7 + 1;  // Qt: Monday 1 ... Sunday 7
}

// "Tập 12": the episode of the show, counted from the title's latest episode on its day this week.
QString episodeTitle(const QJsonObject& title, int weeksAhead, bool aired) {
    // An episode that is not up yet counts one past the latest. With episodeCount 12, an unaired
    // show 9 days after today has weeksAhead 9 / 7 = 1 and becomes "Tập 14"; an aired one 9 days
    // back has -1 and becomes "Tập 11". The floor of 1 keeps a young title from reaching zero in
    // earlier weeks.
    const int latest = title.value(QStringLiteral("episodeCount")).toInt();
    return QStringLiteral("Tập %1").arg(std::max(1, latest + weeksAhead + (aired ? 0 : 1)));
}

}  // namespace

QDate Catalogue::scheduleToday() const { return scheduleToday_ ? *scheduleToday_ : vietnamNow().date(); }

bool Catalogue::follows(const User* user, const QString& alias) const {
    // A null user is an anonymous caller. A user without an entry follows nothing either, as the
    // missing key reads as an empty object.
    if (!user)
        return false;
    const QJsonArray aliases =
        followedSchedules_.value(user->id()).toObject().value(QStringLiteral("aliases")).toArray();
    return aliases.contains(QJsonValue(alias));
}

QJsonArray Catalogue::calendar(const HttpRequest& request, const User* user, int offset) const {
    const QDate today = scheduleToday();
    // With a fixed day the clock stands at noon; otherwise it is Vietnam's time now.
    const QTime now = scheduleToday_ ? QTime(12, 0) : vietnamNow().time();
    // Steps back to Monday, then by whole weeks: from Sunday 2026-03-08, offset 0 moves 1 - 7 = -6
    // days to 2026-03-02, and offset 1 lands on 2026-03-09.
    const QDate monday = today.addDays(1 - today.dayOfWeek() + 7 * offset);
    QJsonArray days;
    for (int i = 0; i < 7; ++i) {
        const QDate date = monday.addDays(i);
        QList<QJsonObject> airing;
        for (const QJsonObject& title : titles_) {
            // Only status 0 counts as airing, and a missing status reads as 0. A title naming
            // several days is listed on each of them.
            if (title.value(QStringLiteral("status")).toInt() == 0 &&
                airingDays(title.value(QStringLiteral("schedule")).toString()).contains(weekdayNumber(date)))
                airing.append(title);
        }
        const auto timeOf = [this](const QJsonObject& title) {
            return scheduleTimes_.value(title.value(QStringLiteral("alias")).toString()).toObject();
        };
        std::stable_sort(airing.begin(), airing.end(), [&](const QJsonObject& a, const QJsonObject& b) {
            // Text order is time order as long as airTime is a zero-padded "HH:mm". A title
            // without an entry in scheduleTimes_ has an empty time and sorts first; equal times
            // keep the order of titles_.
            return timeOf(a).value(QStringLiteral("airTime")).toString() < timeOf(b).value(QStringLiteral("airTime")).toString();
        });
        QJsonArray items;
        for (const QJsonObject& title : airing) {
            const QJsonObject times = timeOf(title);
            const QString airTime = times.value(QStringLiteral("airTime")).toString();
            const bool late = times.value(QStringLiteral("late")).toBool();
            // A late show is never up, not even on a past day. Today's shows are up from the air
            // minute itself: with the clock at noon, 12:00 has aired and 12:01 has not.
            const bool aired = !late && (date < today || (date == today && QTime::fromString(airTime, u"HH:mm") <= now));
            QJsonObject show = card(title, request);
            show.insert(QStringLiteral("airTime"), airTime);
            show.insert(QStringLiteral("aired"), aired);
            show.insert(QStringLiteral("has4k"), aired && times.value(QStringLiteral("has4k")).toBool());
            // The division truncates towards zero, so days up to six away from today on either
            // side count as 0 weeks.
            show.insert(QStringLiteral("episode"),
                        QJsonObject{{QStringLiteral("title"),
                                     episodeTitle(title, int((date.toJulianDay() - today.toJulianDay()) / 7), aired)}});
            // Anonymous callers get no "following" key at all, rather than false.
            if (user)
                show.insert(QStringLiteral("following"), follows(user, title.value(QStringLiteral("alias")).toString()));
            items.append(show);
        }
        days.append(QJsonObject{{QStringLiteral("date"), date.toString(Qt::ISODate)},
                                {QStringLiteral("isToday"), date == today},
                                {QStringLiteral("items"), items}});
    }
    // The modes reshape the finished week. "week" and an unknown mode leave the seven days alone,
    // and "none" is handled in schedule().
    if (calendarMode_ == u"six") {
        days.removeLast();
    } else if (calendarMode_ == u"eight") {
        // The eighth day repeats Sunday's shows under the next Monday's date; isToday is cleared
        // because that Sunday may be today.
        QJsonObject extra = days.last().toObject();
        extra.insert(QStringLiteral("date"), monday.addDays(7).toString(Qt::ISODate));
        extra.insert(QStringLiteral("isToday"), false);
        days.append(extra);
    } else if (calendarMode_ == u"badDate") {
        QJsonObject first = days.first().toObject();
        first.insert(QStringLiteral("date"), QStringLiteral("%1-13-01").arg(monday.year()));
        days.replace(0, first);
    }
    return days;
}

HttpResponse Catalogue::schedule(const HttpRequest& request, const User* user) const {
    // QHash keeps no order, so texts records the order in which the groups first appear, and the
    // answer follows it.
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
    QJsonObject answer{{QStringLiteral("days"), days}};
    // Mode "none" leaves out both "calendar" and "week"; otherwise "week" echoes the offset the
    // calendar was built with.
    if (calendarMode_ != u"none") {
        const int offset = queryNumber(request, "week", 0, -4, 4);
        answer.insert(QStringLiteral("calendar"), calendar(request, user, offset));
        answer.insert(QStringLiteral("week"), QJsonObject{{QStringLiteral("offset"), offset}});
    }
    return HttpResponse::json(answer);
}

HttpResponse Catalogue::follow(const HttpRequest& request, const User& user, bool following) {
    const QJsonObject* found = title(request.params[0]);
    if (!found)
        return apiError(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Không tìm thấy phim."));
    const QString alias = found->value(QStringLiteral("alias")).toString();
    // This is a copy, so a change counts only once it is inserted back below. A user without the
    // "enabled" flag gets it set to true; an existing false stays.
    QJsonObject followed = followedSchedules_.value(user.id()).toObject();
    if (!followed.contains(QStringLiteral("enabled")))
        followed.insert(QStringLiteral("enabled"), true);
    QJsonArray aliases = followed.value(QStringLiteral("aliases")).toArray();
    const qsizetype at = aliases.toVariantList().indexOf(alias);
    // Following twice, or unfollowing a title that is not in the list, leaves the list as it is
    // and still answers the requested state.
    if (following && at < 0)
        aliases.append(alias);
    if (!following && at >= 0)
        aliases.removeAt(at);
    followed.insert(QStringLiteral("aliases"), aliases);
    followedSchedules_.insert(user.id(), followed);
    return HttpResponse::json({{QStringLiteral("following"), following}});
}

void Catalogue::registerScheduleRoutes(Router& api, Router& admin) {
    api.get(QStringLiteral("/api/v1/schedule"),
            maybeSignedIn(accounts_, [this](const HttpRequest& request, const User* user) { return schedule(request, user); }));
    api.get(QStringLiteral("/api/v1/schedule/mine"),
            [this](const HttpRequest& request) { return scheduleMine(request); });
    for (const bool following : {true, false}) {
        api.add(following ? "POST" : "DELETE", QStringLiteral("/api/v1/movies/{alias}/follow"),
                signedIn(accounts_, [this, following](const HttpRequest& request, const Accounts::Caller& caller) {
                    return follow(request, *caller.user, following);
                }));
    }
    // {"calendar": "week" (the default) | "six" | "eight" | "badDate" | "none", "today": "2026-03-08" or ""}:
    // calendars of the wrong length, a date that does not parse or none at all, and the day the calendar
    // takes as today (empty: Vietnam's date now).
    admin.post(QStringLiteral("/__admin/schedule"), [this](const HttpRequest& request) {
        const QJsonObject body = request.jsonBody();
        calendarMode_ = body.value(QStringLiteral("calendar")).toString(calendarMode_);
        // Without the key the fixed day stays. An empty or unreadable date clears it, which also
        // returns calendar() from the noon clock to the real time.
        if (body.contains(QStringLiteral("today"))) {
            const QDate today = QDate::fromString(body.value(QStringLiteral("today")).toString(), Qt::ISODate);
            scheduleToday_ = today.isValid() ? std::optional<QDate>(today) : std::nullopt;
        }
        return HttpResponse::json({{QStringLiteral("calendar"), calendarMode_},
                                   {QStringLiteral("today"), scheduleToday().toString(Qt::ISODate)}});
    });
}

HttpResponse Catalogue::scheduleMine(const HttpRequest& request) const {
    const Accounts::Caller caller = accounts_.authenticate(request);
    if (caller.refusal)
        return *caller.refusal;
    // A viewer without an entry gets enabled false and no items.
    const QJsonObject followed = followedSchedules_.value(caller.user->id()).toObject();
    const QDate today = scheduleToday();
    const QDate tomorrow = today.addDays(1);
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
        // Today wins when the title airs on both days. When it airs on neither, the key still
        // carries tomorrow's date, so the two flags tell whether a reminder is due. A title airing
        // only on Sundays has the same key on Saturday 2026-03-07 and Sunday 2026-03-08, both
        // ending in 2026-03-08.
        const QDate reminded = airsToday ? today : tomorrow;
        item.insert(QStringLiteral("remindKey"),
                    QStringLiteral("lich-%1-%2").arg(alias.toString(), reminded.toString(Qt::ISODate)));
        items.append(item);
    }
    return HttpResponse::json({{QStringLiteral("enabled"), followed.value(QStringLiteral("enabled")).toBool()},
                               {QStringLiteral("items"), items}});
}

}  // namespace tavirelo::devserver
