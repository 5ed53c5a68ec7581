/*
 * Answers the browsing calls of the catalogue from fixture lists read once at construction: home
 * lists, categories, filtered lists, title pages, search, ranking and pictures. The list calls
 * share one path: pick titles from titles_, sort them stably, cut them, and turn each into a card.
 * The handlers only read the lists, so pointers into titles_ hold through a request. What changes
 * during a run is the set of switches posted to /__admin/catalogue, which make the answers look
 * like those of an older or empty service.
 */
#include "catalogue.h"

#include "episodes.h"
#include "fixtures.h"

#include <QtCore/QDateTime>

#include <algorithm>

namespace tavirelo::devserver {

namespace {

constexpr qsizetype homeListLength = 12;

// Parsed rather than compared as text, so stamps with different UTC offsets still order by the
// moment they mean.
QDateTime updatedAt(const QJsonObject& title) {
    return QDateTime::fromString(title.value(QStringLiteral("updatedAt")).toString(), Qt::ISODate);
}

qint64 views(const QJsonObject& title) {
    return title.value(QStringLiteral("views")).toInteger();
}

// Works on its own copy, so titles_ keeps the fixture order. The sort is stable: titles that tie
// stay in that order, and the same request gives the same list each time. A list shorter than
// homeListLength comes back whole.
QList<QJsonObject> sorted(QList<QJsonObject> titles, bool (*before)(const QJsonObject&, const QJsonObject&)) {
    std::stable_sort(titles.begin(), titles.end(), before);
    return titles.mid(0, homeListLength);
}

// A strict "greater than" puts the largest first; with >= equal titles would each come before the
// other, which std::stable_sort does not allow.
bool moreViews(const QJsonObject& a, const QJsonObject& b) {
    return views(a) > views(b);
}
bool newer(const QJsonObject& a, const QJsonObject& b) {
    return updatedAt(a) > updatedAt(b);
}

// The orders of GET /api/v1/movies?sort=...; "latest" for anything else.
bool (*sortOrder(const QString& sort))(const QJsonObject&, const QJsonObject&) {
    // The lambdas capture nothing, which is what lets them convert to the plain function pointer
    // this returns.
    if (sort == u"views")
        return moreViews;
    if (sort == u"likes")
        return [](const QJsonObject& a, const QJsonObject& b) {
            return a.value(QStringLiteral("likeCount")).toInteger() > b.value(QStringLiteral("likeCount")).toInteger();
        };
    if (sort == u"year")
        return [](const QJsonObject& a, const QJsonObject& b) {
            // The year is stored as text; one that is not a number counts as 0 and sorts last.
            return a.value(QStringLiteral("year")).toString().toInt() > b.value(QStringLiteral("year")).toString().toInt();
        };
    if (sort == u"score")
        return [](const QJsonObject& a, const QJsonObject& b) {
            return a.value(QStringLiteral("score")).toDouble() > b.value(QStringLiteral("score")).toDouble();
        };
    return newer;
}

// Lower case without the marks of Vietnamese letters, so "dau pha" finds "Đấu Phá".
QString folded(const QString& text) {
    // Decomposition splits a letter from its marks, which the loop then drops: "Đấu" becomes
    // "đấu", then "đ", "a", two marks and "u", and ends as "dau".
    const QString decomposed = text.toLower().normalized(QString::NormalizationForm_D);
    QString bare;
    bare.reserve(decomposed.size());
    for (const QChar ch : decomposed) {
        if (ch.category() == QChar::Mark_NonSpacing)
            continue;
        // The stroke of đ is part of the letter and does not decompose, so it is replaced by hand.
        // Đ is covered too, as the text is in lower case by now.
        bare.append(ch == u'đ' ? QChar(u'd') : ch);
    }
    return bare;
}

// The country text of the cards for a list's "country" parameter: the codes "cn" and "jp" name China and
// Japan; any other text is compared as it is.
QString countryNamed(const QString& asked) {
    // The codes match in lower case only; "CN" would be compared with the cards as the text "CN".
    if (asked == u"cn")
        return QStringLiteral("Trung Quốc");
    if (asked == u"jp")
        return QStringLiteral("Nhật Bản");
    return asked;
}

// The status code a search's "status" names: "airing", "upcoming", "completed" or the code itself.
std::optional<int> statusNamed(const QString& asked) {
    // The position in this list is the status code: airing 0, upcoming 1, completed 2. home and
    // ranking test the same codes as bare numbers, so a change of order has to reach them too.
    const QStringList names{QStringLiteral("airing"), QStringLiteral("upcoming"), QStringLiteral("completed")};
    if (names.contains(asked))
        return int(names.indexOf(asked));
    bool number = false;
    const int code = asked.toInt(&number);
    return number ? std::optional(code) : std::nullopt;
}

// The query must have gone through folded already. An empty one would match every title, which is
// why search does not call this without text.
bool matchesQuery(const QJsonObject& title, const QString& foldedQuery) {
    for (const char* key : {"title", "titleEn", "titleCn"}) {
        if (folded(title.value(QLatin1String(key)).toString()).contains(foldedQuery))
            return true;
    }
    // The hyphens of the alias become spaces, so "dau pha" also finds the alias "dau-pha". The
    // alias is not folded.
    return title.value(QStringLiteral("alias")).toString().replace(u'-', u' ').contains(foldedQuery);
}

}  // namespace

Catalogue::Catalogue(PosterArt& art, const Accounts& accounts, const ViewerLibrary& library)
    : art_(art), accounts_(accounts), library_(library) {
    for (const QJsonValue& value : loadFixture(QStringLiteral("titles.json")).array())
        titles_.append(value.toObject());
    for (const QJsonValue& value : loadFixture(QStringLiteral("categories.json")).array())
        categories_.append(value.toObject());
    followedSchedules_ = loadFixture(QStringLiteral("followed_schedules.json")).object();
    scheduleTimes_ = loadFixture(QStringLiteral("schedule_times.json")).object();
}

void Catalogue::registerRoutes(Router& api, Router& admin) {
    api.get(QStringLiteral("/api/v1/home"), [this](const HttpRequest& request) { return home(request); });
    api.get(QStringLiteral("/api/v1/categories"), [this](const HttpRequest& request) { return categories(request); });
    api.get(QStringLiteral("/api/v1/movies/{alias}"), [this](const HttpRequest& request) { return titlePage(request); });
    api.get(QStringLiteral("/api/v1/movies"), [this](const HttpRequest& request) { return movies(request); });
    api.get(QStringLiteral("/api/v1/search"), [this](const HttpRequest& request) { return search(request); });
    api.get(QStringLiteral("/api/v1/ranking"), [this](const HttpRequest& request) { return ranking(request); });
    registerScheduleRoutes(api, admin);
    // The filtered lists of older services: {"countryFilter": false} ignores "country" and leaves it out of
    // "filters"; {"movieFilters": false} also names no filters at all; {"searchFilters": false} makes the
    // search ignore "country" and "status" and name no filters. {"emptyHome": true} empties the home lists.
    admin.post(QStringLiteral("/__admin/catalogue"), [this](const HttpRequest& request) {
        const QJsonObject body = request.jsonBody();
        // Each switch is its own default, so a field that is absent or not a boolean leaves it as
        // it was. A test can set one switch alone, and the answer gives the state of the four
        // after the change.
        movieFilters_ = body.value(QStringLiteral("movieFilters")).toBool(movieFilters_);
        countryFilter_ = body.value(QStringLiteral("countryFilter")).toBool(countryFilter_);
        searchFilters_ = body.value(QStringLiteral("searchFilters")).toBool(searchFilters_);
        emptyHome_ = body.value(QStringLiteral("emptyHome")).toBool(emptyHome_);
        return HttpResponse::json({{QStringLiteral("movieFilters"), movieFilters_},
                                   {QStringLiteral("countryFilter"), countryFilter_},
                                   {QStringLiteral("searchFilters"), searchFilters_},
                                   {QStringLiteral("emptyHome"), emptyHome_}});
    });
    // Makes the handler for one picture shape. The inner lambda copies shape, because it is called
    // long after registerRoutes has returned.
    const auto titlePicture = [this](PosterArt::Shape shape) {
        return [this, shape](const HttpRequest& request) {
            const QJsonObject* found = title(request.params[0]);
            if (!found)
                return apiError(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Không tìm thấy ảnh."));
            return art_.answer(shape, found->value(QStringLiteral("alias")).toString(),
                               found->value(QStringLiteral("title")).toString(),
                               found->value(QStringLiteral("titleEn")).toString());
        };
    };
    api.get(PosterArt::route(PosterArt::Shape::Poster), titlePicture(PosterArt::Shape::Poster));
    api.get(PosterArt::route(PosterArt::Shape::Banner), titlePicture(PosterArt::Shape::Banner));
    // Tiles belong to categories, so the alias is looked up there and not among the titles.
    api.get(PosterArt::route(PosterArt::Shape::Tile), [this](const HttpRequest& request) {
        for (const QJsonObject& category : categories_) {
            if (category.value(QStringLiteral("alias")).toString() == request.params[0])
                return art_.answer(PosterArt::Shape::Tile, request.params[0],
                                   category.value(QStringLiteral("title")).toString(), {});
        }
        return apiError(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Không tìm thấy ảnh."));
    });
}

// Gives a pointer into titles_, or null for an unknown alias, which callers must check. The
// comparison is exact, including case.
const QJsonObject* Catalogue::title(const QString& alias) const {
    const auto found = std::find_if(titles_.cbegin(), titles_.cend(), [&](const QJsonObject& title) {
        return title.value(QStringLiteral("alias")).toString() == alias;
    });
    return found == titles_.cend() ? nullptr : &*found;
}

QJsonObject Catalogue::card(const QJsonObject& title, const HttpRequest& request) const {
    const QString alias = title.value(QStringLiteral("alias")).toString();
    QJsonObject card;
    // Inserting an undefined value leaves the key out, so a field the fixture lacks is absent from
    // the card and not null. The same holds for the second list of keys below.
    for (const char* key : {"id", "alias", "title", "titleEn", "titleCn"})
        card.insert(QLatin1String(key), title.value(QLatin1String(key)));
    card.insert(QStringLiteral("poster"), PosterArt::address(request, PosterArt::Shape::Poster, alias));
    for (const char* key : {"year", "status", "type", "score", "views", "totalEpisodes", "episodeCount", "episodeText",
                            "hot", "schedule", "country"}) {
        card.insert(QLatin1String(key), title.value(QLatin1String(key)));
    }
    card.insert(QStringLiteral("updatedAt"), isoTime(updatedAt(title)));
    return card;
}

QJsonArray Catalogue::cards(const QList<QJsonObject>& titles, const HttpRequest& request) const {
    QJsonArray list;
    for (const QJsonObject& title : titles)
        list.append(card(title, request));
    return list;
}

HttpResponse Catalogue::home(const HttpRequest& request) const {
    // The four keys stay in the answer with empty arrays, so a client meets empty lists and not
    // missing ones.
    if (emptyHome_) {
        return HttpResponse::json({{QStringLiteral("hot"), QJsonArray()},
                                   {QStringLiteral("latest"), QJsonArray()},
                                   {QStringLiteral("popular"), QJsonArray()},
                                   {QStringLiteral("airing"), QJsonArray()}});
    }
    QList<QJsonObject> hot;
    QList<QJsonObject> airing;
    for (const QJsonObject& title : titles_) {
        if (title.value(QStringLiteral("hot")).toBool())
            hot.append(title);
        // A title without a status reads as 0 and so counts as airing.
        if (title.value(QStringLiteral("status")).toInt() == 0)
            airing.append(title);
    }
    // "hot" and "popular" share the order by views and differ in their source: flagged titles
    // against the whole catalogue. One title may appear in several lists.
    return HttpResponse::json({{QStringLiteral("hot"), cards(sorted(hot, moreViews), request)},
                               {QStringLiteral("latest"), cards(sorted(titles_, newer), request)},
                               {QStringLiteral("popular"), cards(sorted(titles_, moreViews), request)},
                               {QStringLiteral("airing"), cards(sorted(airing, newer), request)}});
}

HttpResponse Catalogue::categories(const HttpRequest& request) const {
    QJsonArray items;
    for (const QJsonObject& category : categories_) {
        const QString alias = category.value(QStringLiteral("alias")).toString();
        // Counted from the titles on each request; a category no title names is still listed, with
        // 0.
        const auto count = std::count_if(titles_.cbegin(), titles_.cend(), [&](const QJsonObject& title) {
            return title.value(QStringLiteral("categories")).toArray().contains(alias);
        });
        items.append(QJsonObject{{QStringLiteral("id"), category.value(QStringLiteral("id"))},
                                 {QStringLiteral("title"), category.value(QStringLiteral("title"))},
                                 {QStringLiteral("alias"), alias},
                                 {QStringLiteral("image"), PosterArt::address(request, PosterArt::Shape::Tile, alias)},
                                 {QStringLiteral("count"), qint64(count)}});
    }
    return HttpResponse::json({{QStringLiteral("items"), items}});
}

QJsonObject Catalogue::page(const QList<QJsonObject>& titles, const HttpRequest& request, int defaultLimit) const {
    const int limit = queryNumber(request, "limit", defaultLimit, 1, 50);
    const int page = queryNumber(request, "page", 1, 1, 100000);
    // Page 3 with a limit of 20 starts at position 40. A page past the end has empty items, while
    // "total" still gives the number of matches before the cut.
    return {{QStringLiteral("items"), cards(titles.mid(qsizetype(page - 1) * limit, limit), request)},
            {QStringLiteral("page"), page},
            {QStringLiteral("limit"), limit},
            {QStringLiteral("total"), qint64(titles.size())}};
}

HttpResponse Catalogue::titlePage(const HttpRequest& request) const {
    const QJsonObject* found = title(request.params[0]);
    if (!found)
        return apiError(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Không tìm thấy phim."));
    // Signed-in viewers learn whether they like the title; a token that is sent must be good.
    std::optional<bool> liked;
    // Without the header the page is public and has no "liked" key; with it, a refused token ends
    // the request instead of falling back to the public page. The optional keeps "not signed in"
    // apart from "does not like it".
    if (!request.header("authorization").isEmpty()) {
        const Accounts::Caller caller = accounts_.authenticate(request);
        if (caller.refusal)
            return *caller.refusal;
        // caller.user is used only after the refusal check. Likes are looked up by the title's id,
        // not by the alias in the path.
        liked = library_.likes(caller.user->id(), found->value(QStringLiteral("id")).toString());
    }
    const QString alias = found->value(QStringLiteral("alias")).toString();
    // The page is the list card with more keys added, so a field added to card shows up here as
    // well.
    QJsonObject page = card(*found, request);
    page.insert(QStringLiteral("banner"), PosterArt::address(request, PosterArt::Shape::Banner, alias));
    page.insert(QStringLiteral("gallery"),
                QJsonArray{PosterArt::address(request, PosterArt::Shape::Banner, alias),
                           PosterArt::address(request, PosterArt::Shape::Poster, alias)});
    for (const char* key : {"description", "likeCount", "commentCount"})
        page.insert(QLatin1String(key), found->value(QLatin1String(key)));
    if (liked)
        page.insert(QStringLiteral("liked"), *liked);
    // The story the title is told in, when the stories have it.
    if (found->contains(QStringLiteral("story")))
        page.insert(QStringLiteral("story"), found->value(QStringLiteral("story")));
    page.insert(QStringLiteral("episodes"), titleEpisodes(*found, request));
    return HttpResponse::json(page);
}

HttpResponse Catalogue::search(const HttpRequest& request) const {
    const QString query = folded(queryText(request, "q").trimmed());
    // A switched-off filter reads as an empty string, which both skips the test in the loop and
    // keeps the name out of "filters".
    const QString country = searchFilters_ ? queryText(request, "country") : QString();
    const QString countryName = countryNamed(country);
    const QString status = searchFilters_ ? queryText(request, "status") : QString();
    const std::optional<int> statusCode = statusNamed(status);
    QList<QJsonObject> found;
    // A query that is empty after trimming finds nothing, even when filters are given; it does not
    // list the catalogue.
    if (!query.isEmpty()) {
        for (const QJsonObject& title : titles_) {
            if (!country.isEmpty() && title.value(QStringLiteral("country")).toString() != countryName)
                continue;
            // The two fallbacks differ on purpose: a title without a status gives -1 and a word
            // that names no status gives -2, so they never match each other. An unknown word
            // therefore finds nothing instead of being ignored.
            if (!status.isEmpty() && title.value(QStringLiteral("status")).toInt(-1) != statusCode.value_or(-2))
                continue;
            if (matchesQuery(title, query))
                found.append(title);
        }
    }
    std::stable_sort(found.begin(), found.end(), moreViews);
    QJsonObject answer = page(found, request, 20);
    QJsonObject filters;
    // The filters repeat what was asked, such as "cn", and not the country name it was compared
    // as.
    if (!country.isEmpty())
        filters.insert(QStringLiteral("country"), country);
    if (!status.isEmpty())
        filters.insert(QStringLiteral("status"), status);
    if (!filters.isEmpty())
        answer.insert(QStringLiteral("filters"), filters);
    return HttpResponse::json(answer);
}

HttpResponse Catalogue::movies(const HttpRequest& request) const {
    const QString category = queryText(request, "category");
    // Needs both switches, since a service that names no filters ignores the country as well.
    const QString country = movieFilters_ && countryFilter_ ? queryText(request, "country") : QString();
    const QString countryName = countryNamed(country);
    // The asked name is kept even if sortOrder does not know it; the list is then ordered by
    // newest, while "filters" repeats the name as sent.
    const QString sort = queryText(request, "sort").isEmpty() ? QStringLiteral("latest") : queryText(request, "sort");
    bool hasStatus = false;
    // Only a number counts here: "airing", which search understands, leaves hasStatus false and
    // the list unfiltered.
    const int status = queryText(request, "status").toInt(&hasStatus);
    QList<QJsonObject> found;
    for (const QJsonObject& title : titles_) {
        if (!category.isEmpty() && !title.value(QStringLiteral("categories")).toArray().contains(category))
            continue;
        if (!country.isEmpty() && title.value(QStringLiteral("country")).toString() != countryName)
            continue;
        // A title without a status counts as 0 here, unlike in search.
        if (hasStatus && title.value(QStringLiteral("status")).toInt() != status)
            continue;
        found.append(title);
    }
    std::stable_sort(found.begin(), found.end(), sortOrder(sort));
    QJsonObject answer = page(found, request, 24);
    QJsonObject filters{{QStringLiteral("sort"), sort}};
    if (!category.isEmpty())
        filters.insert(QStringLiteral("category"), category);
    if (!country.isEmpty())
        filters.insert(QStringLiteral("country"), country);
    if (hasStatus)
        filters.insert(QStringLiteral("status"), status);
    // With movieFilters_ off only the naming stops; category, status and sort have already been
    // applied above.
    if (movieFilters_)
        answer.insert(QStringLiteral("filters"), filters);
    return HttpResponse::json(answer);
}

HttpResponse Catalogue::ranking(const HttpRequest& request) const {
    const QString asked = queryText(request, "range");
    // Anything but "day" or "month", including no range at all, is answered as "week", and the
    // answer names the range used.
    const QString range = asked == u"day" || asked == u"month" ? asked : QStringLiteral("week");
    const qint64 share = range == u"day" ? 200 : range == u"week" ? 1200 : 4000;  // of all views, per 100 000
    struct Entry {
        const QJsonObject* title;
        qint64 viewCount;
    };
    std::vector<Entry> entries;
    for (const QJsonObject& title : titles_) {
        if (title.value(QStringLiteral("status")).toInt() == 1)
            continue;  // not out yet
        // Adds 0 to 3999 views drawn from the alias and the range, not from a random source.
        // Titles whose shares lie closer than that can change places from one range to another.
        const quint32 wobble = stableHash(title.value(QStringLiteral("alias")).toString() + range) % 4000;
        // Multiplying before dividing keeps small counts: 500 views in a week give 500 * 1200 /
        // 100000 = 6, where dividing first would give 0. The loop variable is a reference, so the
        // stored address is that of the element in titles_.
        entries.push_back({&title, views(title) * share / 100000 + wobble});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.viewCount > b.viewCount; });
    QJsonArray items;
    for (size_t i = 0; i < entries.size() && i < 20; ++i) {
        QJsonObject item = card(*entries[i].title, request);
        // Ranks come from the sorted position, so titles with equal counts still get different
        // ranks.
        item.insert(QStringLiteral("rank"), int(i + 1));
        item.insert(QStringLiteral("viewCount"), entries[i].viewCount);
        // An item carries either "isNew" or "rankChange", never both.
        if (entries[i].title->value(QStringLiteral("year")).toString().toInt() >= 2024) {
            item.insert(QStringLiteral("isNew"), true);
        } else {
            // No earlier ranking is kept, so the move is derived from a hash: % 7 gives 0 to 6,
            // less 3 gives -3 to 3. The conversion to int comes before the subtraction, as an
            // unsigned 0 - 3 would wrap to a huge number. The added '~' gives this hash a
            // different input from the wobble's.
            const int change = int(stableHash(item.value(QStringLiteral("alias")).toString() + range + u'~') % 7) - 3;
            item.insert(QStringLiteral("rankChange"), change);
        }
        items.append(item);
    }
    return HttpResponse::json({{QStringLiteral("range"), range}, {QStringLiteral("items"), items}});
}

}  // namespace tavirelo::devserver
