// The catalogue: titles and categories of fixtures/titles.json and fixtures/categories.json, served as
// GET /api/v1/home and /api/v1/categories, title pages (/api/v1/movies/{alias}), search and filtered lists
// (/api/v1/search, /api/v1/movies), rankings (/api/v1/ranking), the airing schedule (/api/v1/schedule) and
// its week calendar (fixtures/schedule_times.json), following a title (/api/v1/movies/{alias}/follow) and
// each viewer's followed schedule (/api/v1/schedule/mine, fixtures/followed_schedules.json), with the
// posters, banners and category tiles they point at. Admin: POST /__admin/catalogue {"countryFilter": false}
// makes GET /api/v1/movies answer as an older service that ignores "country", {"movieFilters": false} as one
// that also names no "filters"; {"searchFilters": false} makes GET /api/v1/search ignore "country" and "status"
// and name no "filters"; {"emptyHome": true} makes GET /api/v1/home answer four empty lists. The search takes the
// country as the cards write it or as "cn" / "jp", the status as its code or as "airing", "upcoming",
// "completed", and echoes both as asked.
// POST /__admin/schedule shapes the schedule's calendar (see catalogue_schedule.cpp).
#pragma once

#include "accounts.h"
#include "poster_art.h"
#include "router.h"
#include "viewer_library.h"

#include <QtCore/QDate>
#include <QtCore/QJsonArray>

#include <optional>

namespace tavirelo::devserver {

class Catalogue {
public:
    Catalogue(PosterArt& art, const Accounts& accounts, const ViewerLibrary& library);
    void registerRoutes(Router& api, Router& admin);

private:
    // The title card as every list carries it; image addresses on the origin the request reached.
    QJsonObject card(const QJsonObject& title, const HttpRequest& request) const;
    QJsonArray cards(const QList<QJsonObject>& titles, const HttpRequest& request) const;
    HttpResponse home(const HttpRequest& request) const;
    HttpResponse categories(const HttpRequest& request) const;
    HttpResponse titlePage(const HttpRequest& request) const;
    HttpResponse search(const HttpRequest& request) const;
    HttpResponse movies(const HttpRequest& request) const;
    HttpResponse ranking(const HttpRequest& request) const;
    void registerScheduleRoutes(Router& api, Router& admin);
    HttpResponse schedule(const HttpRequest& request, const User* user) const;
    // The seven days of the week `offset` weeks from the current one, as the calendar mode shapes them.
    QJsonArray calendar(const HttpRequest& request, const User* user, int offset) const;
    HttpResponse follow(const HttpRequest& request, const User& user, bool following);
    bool follows(const User* user, const QString& alias) const;
    QDate scheduleToday() const;  // Vietnam's date, or the one the admin endpoint fixed
    HttpResponse scheduleMine(const HttpRequest& request) const;
    // One page of titles as the paged lists answer: items, page, limit, total.
    QJsonObject page(const QList<QJsonObject>& titles, const HttpRequest& request, int defaultLimit) const;
    const QJsonObject* title(const QString& alias) const;

    PosterArt& art_;
    const Accounts& accounts_;
    const ViewerLibrary& library_;
    QList<QJsonObject> titles_;
    QList<QJsonObject> categories_;
    QJsonObject followedSchedules_;  // user id → {enabled, aliases}; following a title changes it
    QJsonObject scheduleTimes_;      // alias → {airTime, has4k, late}: fixtures/schedule_times.json
    QString calendarMode_ = QStringLiteral("week");
    std::optional<QDate> scheduleToday_;
    bool movieFilters_ = true;        // GET /api/v1/movies names the filters it applied
    bool countryFilter_ = true;       // and applies "country" (only while it names its filters)
    bool searchFilters_ = true;       // GET /api/v1/search applies "country" and "status" and names them
    bool emptyHome_ = false;          // GET /api/v1/home answers four empty lists
};

}  // namespace tavirelo::devserver
