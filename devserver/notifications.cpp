/*
 * Keeps each user's notifications and preference flags in memory, seeded from a fixture at
 * construction. New ones enter through notify, which consults the preferences, stores the entry
 * and then pushes an event if a receiver is set. The signed-in routes read and change the same
 * lists: list returns a page, poll returns what is newer than a cursor, and markRead sets the read
 * flags that unread counts. An admin route can make marking all as read, or chosen preference
 * changes, fail with 409.
 */
#include "notifications.h"

#include "fixtures.h"
#include "signed_in.h"

#include <QtCore/QJsonArray>
#include <QtCore/QSet>

namespace tavirelo::devserver {

namespace {

constexpr qsizetype mostIdsAtOnce = 100;
// notify indexes this array with the value of Kind, so the order here must stay that of the enum.
// The names are also the JSON keys in the preference requests and answers.
const char* const prefNames[] = {"newEpisode", "reply", "vip", "schedule"};

HttpResponse refused() {
    return apiError(409, QStringLiteral("NOT_SAVED"), QStringLiteral("Chưa lưu được thay đổi, thử lại sau."));
}

// Seed times are counted back from the moment of loading, so the fixture keeps its relative ages
// whenever the server starts.
QDateTime minutesAgo(qint64 minutes) {
    return QDateTime::currentDateTimeUtc().addSecs(-60 * minutes);
}

}  // namespace

Notifications::Notifications(const Accounts& accounts, const TitleRefs& titles) : accounts_(accounts), titles_(titles) {
    const QJsonObject fixture = loadFixture(QStringLiteral("notifications.json")).object();
    const QJsonObject prefs = fixture.value(QStringLiteral("prefs")).toObject();
    for (auto user = prefs.begin(); user != prefs.end(); ++user)
        prefs_.insert(user.key(), user.value().toObject());

    const QJsonObject seeds = fixture.value(QStringLiteral("notifications")).toObject();
    for (auto user = seeds.begin(); user != seeds.end(); ++user) {
        QList<Entry>& entries = entries_[user.key()];
        for (const QJsonValue& value : user.value().toArray()) {
            const QJsonObject seed = value.toObject();
            const QJsonObject run = seed.value(QStringLiteral("episodeRun")).toObject();
            if (!run.isEmpty()) {
                // A long-running title: one notice a week for each new episode, the newest first.
                const QJsonObject* title = titles_.byAlias(run.value(QStringLiteral("alias")).toString());
                const int first = run.value(QStringLiteral("firstEpisode")).toInt();
                const int count = run.value(QStringLiteral("count")).toInt();
                const qint64 every = run.value(QStringLiteral("everyMinutes")).toInteger();
                // Counts down so that the latest episode is appended first with the smallest age.
                // With firstEpisode 5, count 3, everyMinutes 100 and minutesAgo 30, episode 7 is
                // 30 minutes old, episode 6 is 130 and episode 5 is 230.
                for (int i = count - 1; i >= 0; --i) {
                    const Notice notice{QStringLiteral("movie_updated"),
                                        QStringLiteral("%1 vừa ra Tập %2.").arg(title->value(QStringLiteral("title")).toString()).arg(first + i),
                                        TitleRefs::idOf(*title), {}, {}};
                    entries.append({nextId(), notice, run.value(QStringLiteral("read")).toBool(),
                                    minutesAgo((count - 1 - i) * every + run.value(QStringLiteral("minutesAgo")).toInteger(30))});
                }
                continue;
            }
            const QJsonObject comment = seed.value(QStringLiteral("comment")).toObject();
            const QJsonObject* title = titles_.byAlias(seed.value(QStringLiteral("alias")).toString());
            const Notice notice{seed.value(QStringLiteral("type")).toString(), seed.value(QStringLiteral("message")).toString(),
                                title ? TitleRefs::idOf(*title) : QString(), comment.value(QStringLiteral("id")).toString(),
                                comment.value(QStringLiteral("parentId")).toString()};
            entries.append({nextId(), notice, seed.value(QStringLiteral("read")).toBool(),
                            minutesAgo(seed.value(QStringLiteral("minutesAgo")).toInteger())});
        }
        // Seeds may come in any order in the fixture. Sorting them here sets up the newest-first
        // order that notify keeps by prepending and that list relies on for its pages.
        std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.createdAt > b.createdAt; });
    }
}

void Notifications::registerRoutes(Router& api, Router& admin) {
    admin.post(QStringLiteral("/__admin/notifications"), [this](const HttpRequest& request) {
        const QJsonObject body = request.jsonBody();
        // Each call replaces both settings: a key left out of the body turns its refusal off, so
        // an empty object restores normal behaviour.
        refuseMarkAll_ = body.value(QStringLiteral("refuseMarkAll")).toBool();
        refusedPrefs_.clear();
        for (const QJsonValue& name : body.value(QStringLiteral("refusePrefs")).toArray())
            refusedPrefs_.insert(name.toString());
        return HttpResponse::json({{QStringLiteral("ok"), true}});
    });
    // Turns a member function into a route handler behind the sign-in check, so the handlers below
    // receive the caller along with the request.
    const auto route = [this](HttpResponse (Notifications::*handler)(const HttpRequest&, const Accounts::Caller&)) {
        return signedIn(accounts_, [this, handler](const HttpRequest& request, const Accounts::Caller& caller) {
            return (this->*handler)(request, caller);
        });
    };
    api.get(QStringLiteral("/api/v1/notifications"), route(&Notifications::list));
    api.post(QStringLiteral("/api/v1/notifications"), route(&Notifications::markRead));
    api.get(QStringLiteral("/api/v1/notifications/poll"), route(&Notifications::poll));
    api.get(QStringLiteral("/api/v1/me/notification-prefs"),
            signedIn(accounts_, [this](const HttpRequest&, const Accounts::Caller& caller) { return prefs(caller); }));
    api.add("PATCH", QStringLiteral("/api/v1/me/notification-prefs"), route(&Notifications::patchPrefs));
}

QString Notifications::nextId() {
    // The counter is raised before use and padded to 16 hexadecimal digits, so the first id ends
    // in 0000000000000001 and each id has 24 characters. Seeds and later notices share the
    // counter, which keeps the ids distinct.
    return QStringLiteral("6651f0a0%1").arg(++lastId_, 16, 16, QLatin1Char('0'));
}

void Notifications::notify(const QString& userId, Kind kind, const Notice& notice) {
    // A kind that is turned off leaves no trace: nothing is stored, no id is used and no event is
    // sent. prefsOf fills in all the flags, so a user without stored preferences gets the notice.
    if (!prefsOf(userId).value(QLatin1String(prefNames[int(kind)])).toBool())
        return;
    const Entry entry{nextId(), notice, false, QDateTime::currentDateTimeUtc()};
    // The entry is stored before the event goes out, so a device that reacts by asking for the
    // list finds it there. Without an event receiver the notice still shows up in list and poll.
    entries_[userId].prepend(entry);
    if (!events_)
        return;
    // The event's kind is the wire code of the notice, not the preference kind passed to notify.
    // The title and comment keys are left out when the notice has none.
    QJsonObject data{{QStringLiteral("kind"), notice.type},
                     {QStringLiteral("id"), entry.id},
                     {QStringLiteral("message"), notice.message},
                     {QStringLiteral("timestamp"), isoTime(entry.createdAt)}};
    if (!notice.titleId.isEmpty())
        data.insert(QStringLiteral("movieId"), notice.titleId);
    if (!notice.commentId.isEmpty()) {
        data.insert(QStringLiteral("commentId"), notice.commentId);
        data.insert(QStringLiteral("parentId"), notice.commentParentId);
    }
    events_(userId, QStringLiteral("account-notice"), data);
}

QJsonObject Notifications::prefsOf(const QString& userId) const {
    const QJsonObject stored = prefs_.value(userId);
    QJsonObject prefs;
    // Builds the answer from the known names, so other keys in the stored object do not get out. A
    // missing flag, or one that is not a boolean, counts as on.
    for (const char* name : prefNames)
        prefs.insert(QLatin1String(name), stored.value(QLatin1String(name)).toBool(true));
    return prefs;
}

// Looks the user up without adding an entry, so an unknown user simply has 0 unread.
qint64 Notifications::unread(const QString& userId) const {
    const QList<Entry> entries = entries_.value(userId);
    return std::count_if(entries.cbegin(), entries.cend(), [](const Entry& entry) { return !entry.read; });
}

QJsonObject Notifications::entryJson(const Entry& entry, const HttpRequest& request) const {
    QJsonObject json{{QStringLiteral("id"), entry.id},
                     {QStringLiteral("type"), entry.notice.type},
                     {QStringLiteral("message"), entry.notice.message},
                     {QStringLiteral("read"), entry.read},
                     {QStringLiteral("createdAt"), isoTime(entry.createdAt)}};
    // The title is looked up at each request, and the movie key is left out when the id matches
    // none.
    if (const QJsonObject* title = titles_.byId(entry.notice.titleId))
        json.insert(QStringLiteral("movie"), TitleRefs::movieRef(*title, request));
    if (!entry.notice.commentId.isEmpty()) {
        json.insert(QStringLiteral("comment"), QJsonObject{{QStringLiteral("id"), entry.notice.commentId},
                                                           {QStringLiteral("parentId"), entry.notice.commentParentId}});
    }
    return json;
}

HttpResponse Notifications::list(const HttpRequest& request, const Accounts::Caller& caller) {
    const QList<Entry>& entries = entries_[caller.user->id()];
    const int limit = queryNumber(request, "limit", 20, 1, 50);
    const int page = queryNumber(request, "page", 1, 1, 100000);
    QJsonArray items;
    // Page 3 with a limit of 20 starts at index 40. A page past the end gives an empty list, not
    // an error.
    for (const Entry& entry : entries.mid(qsizetype(page - 1) * limit, limit))
        items.append(entryJson(entry, request));
    return HttpResponse::json({{QStringLiteral("items"), items},
                               {QStringLiteral("page"), page},
                               {QStringLiteral("limit"), limit},
                               {QStringLiteral("unread"), unread(caller.user->id())}});
}

HttpResponse Notifications::poll(const HttpRequest& request, const Accounts::Caller& caller) {
    const QString sinceText = queryText(request, "since");
    const QDateTime since = QDateTime::fromString(sinceText, Qt::ISODateWithMs);
    if (!sinceText.isEmpty() && !since.isValid())
        return apiError(400, QStringLiteral("INVALID_SINCE"), QStringLiteral("Mốc thời gian không hợp lệ."));
    // Without a cursor the first poll only learns the clock and the count.
    QJsonArray items;
    if (since.isValid()) {
        for (const Entry& entry : entries_[caller.user->id()]) {
            // The comparison is strict, so an entry created exactly at the cursor is not sent.
            // Polling leaves the read flags alone.
            if (entry.createdAt > since)
                items.append(entryJson(entry, request));
        }
    }
    return HttpResponse::json({{QStringLiteral("unread"), unread(caller.user->id())},
                               {QStringLiteral("serverTime"), isoTime(QDateTime::currentDateTimeUtc())},
                               {QStringLiteral("items"), items}});
}

HttpResponse Notifications::markRead(const HttpRequest& request, const Accounts::Caller& caller) {
    const QJsonObject body = request.jsonBody();
    QList<Entry>& entries = entries_[caller.user->id()];
    qint64 updated = 0;
    // The presence of the key decides, not its value: {"ids": []} marks nothing, while {"ids":
    // null} is refused as a bad request below.
    if (!body.contains(QStringLiteral("ids"))) {
        if (refuseMarkAll_)
            return refused();
        for (Entry& entry : entries) {
            // Counts the entries that change, so a second call in a row reports 0 updated.
            updated += entry.read ? 0 : 1;
            entry.read = true;
        }
    } else {
        const QJsonValue value = body.value(QStringLiteral("ids"));
        const QJsonArray ids = value.toArray();
        if (!value.isArray() || std::any_of(ids.cbegin(), ids.cend(), [](const QJsonValue& id) { return !id.isString(); }))
            return apiError(400, QStringLiteral("BAD_REQUEST"), QStringLiteral("Danh sách thông báo không hợp lệ."));
        // The limit applies to the list as sent, before duplicates are merged: 100 ids pass and
        // 101 are refused, even if some repeat.
        if (ids.size() > mostIdsAtOnce)
            return apiError(400, QStringLiteral("TOO_MANY_IDS"), QStringLiteral("Mỗi lần chỉ đánh dấu được tối đa 100 thông báo."));
        QSet<QString> chosen;
        for (const QJsonValue& id : ids)
            chosen.insert(id.toString());
        // Ids that belong to no entry of this user are ignored and do not add to the count.
        for (Entry& entry : entries) {
            if (!entry.read && chosen.contains(entry.id)) {
                entry.read = true;
                ++updated;
            }
        }
    }
    return HttpResponse::json({{QStringLiteral("ok"), true},
                               {QStringLiteral("updated"), updated},
                               {QStringLiteral("unread"), unread(caller.user->id())}});
}

HttpResponse Notifications::prefs(const Accounts::Caller& caller) {
    return HttpResponse::json({{QStringLiteral("prefs"), prefsOf(caller.user->id())}});
}

HttpResponse Notifications::patchPrefs(const HttpRequest& request, const Accounts::Caller& caller) {
    const QJsonObject body = request.jsonBody();
    QJsonObject& stored = prefs_[caller.user->id()];
    // Everything is checked before anything is written, so a refused request changes nothing:
    // {"reply": false, "vip": 1} answers 400 and leaves reply as it was. An explicit null is also
    // refused, while a missing flag is fine.
    for (const char* name : prefNames) {
        const QJsonValue flag = body.value(QLatin1String(name));
        if (!flag.isUndefined() && !flag.isBool())
            return apiError(400, QStringLiteral("BAD_REQUEST"), QStringLiteral("Cài đặt thông báo không hợp lệ."));
    }
    for (const char* name : prefNames) {
        if (body.contains(QLatin1String(name)) && refusedPrefs_.contains(QLatin1String(name)))
            return refused();
    }
    // Flags missing from the body keep their stored value, and names outside the known four are
    // ignored.
    for (const char* name : prefNames) {
        if (body.contains(QLatin1String(name)))
            stored.insert(QLatin1String(name), body.value(QLatin1String(name)));
    }
    return prefs(caller);
}

}  // namespace tavirelo::devserver
