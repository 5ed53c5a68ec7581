/*
 * Keeps each user's watch history, favourites, likes and progress by episode, seeded from a
 * fixture and changed by signed-in requests. A progress report is the main write: it stores the
 * episode's position and moves its title to the front of the history, from which the favourites
 * take their watch state. Entries hold title ids and are joined with the title data when an answer
 * is built, so each stored id must be one titles_ knows; ids from requests are looked up before
 * they are stored. Likes also reach into the account, where a gained point is added to the user's
 * "tuvi", and an admin request can set the outcome of the next like.
 */
#include "viewer_library.h"

#include "fixtures.h"
#include "signed_in.h"

#include <QtCore/QJsonArray>

#include <algorithm>

namespace tavirelo::devserver {

namespace {

constexpr qint64 longestSec = 86400;

QDateTime minutesAgo(const QJsonObject& seed) {
    // Seeds give an age and not a date, so they stay recent at every start: 90 means 5400 seconds
    // ago, and a missing value means now.
    return QDateTime::currentDateTimeUtc().addSecs(-60 * seed.value(QStringLiteral("minutesAgo")).toInteger());
}

// Watching counts as finished in the last tenth of an episode.
bool finished(qint64 positionSec, qint64 durationSec) {
    // Multiplying keeps the test in whole numbers: of 1000 seconds, 900 is finished (9000 >= 9000)
    // and 899 is not. An episode of length 0 does not count as finished.
    return durationSec > 0 && positionSec * 10 >= durationSec * 9;
}

HttpResponse done() {
    return HttpResponse::json({{QStringLiteral("ok"), true}});
}

HttpResponse titleNotFound() {
    return apiError(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Không tìm thấy phim."));
}

// A whole number of seconds within 0..86400 from a JSON number, else none.
std::optional<qint64> seconds(const QJsonValue& value) {
    // isDouble holds for any JSON number, so 12 and 12.0 pass; the string "12" is refused here and
    // 12.5 by the floor test below.
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number < 0 || number > longestSec || number != std::floor(number))
        return std::nullopt;
    return qint64(number);
}

}  // namespace

ViewerLibrary::ViewerLibrary(Accounts& accounts, const TitleRefs& titles) : accounts_(accounts), titles_(titles) {
    const QJsonObject seeds = loadFixture(QStringLiteral("viewer_library.json")).object();
    for (auto user = seeds.begin(); user != seeds.end(); ++user) {
        // Creates the user's entry even when the seed has no lists.
        Viewer& viewer = viewers_[user.key()];
        const QJsonObject seed = user.value().toObject();
        for (const QJsonValue& value : seed.value(QStringLiteral("history")).toArray()) {
            const QJsonObject entry = value.toObject();
            // A seeded alias must belong to a known title, since the pointer is used directly. The
            // episode number must be in that title's range for the same reason, as historyItem
            // relies on it.
            const QJsonObject* title = titles_.byAlias(entry.value(QStringLiteral("alias")).toString());
            // Appended in fixture order, so the fixture lists the newest first, as later reports
            // are put in front. The empty last field means no known device. Only the history is
            // seeded here, not the progress that resumeSec reads.
            viewer.history.append({TitleRefs::idOf(*title), entry.value(QStringLiteral("episode")).toInt(),
                                   entry.value(QStringLiteral("positionSec")).toInteger(),
                                   entry.value(QStringLiteral("completed")).toBool(), minutesAgo(entry),
                                   entry.value(QStringLiteral("deviceType")).toString(), QString()});
        }
        for (const QJsonValue& value : seed.value(QStringLiteral("favorites")).toArray()) {
            const QJsonObject favorite = value.toObject();
            const QJsonObject* title = titles_.byAlias(favorite.value(QStringLiteral("alias")).toString());
            viewer.favorites.append({TitleRefs::idOf(*title), minutesAgo(favorite)});
        }
        for (const QJsonValue& alias : seed.value(QStringLiteral("likes")).toArray()) {
            const QString titleId = TitleRefs::idOf(*titles_.byAlias(alias.toString()));
            viewer.likes.insert(titleId);
            // A seeded like counts as already rewarded, so taking it back and liking again earns
            // nothing. likeChanges_ is left alone, so seeded likes do not raise the fixture's like
            // count.
            viewer.rewardedLikes.insert(titleId);
        }
    }
}

void ViewerLibrary::registerRoutes(Router& api, Router& admin) {
    admin.post(QStringLiteral("/__admin/likes"), [this](const HttpRequest& request) {
        const QJsonObject body = request.jsonBody();
        // Holds for the next accepted like of any user. Both settings are written on each call, so
        // a field left out clears what an earlier call had set.
        nextLikeUnchanged_ = body.value(QStringLiteral("stillLiked")).toBool();
        const QJsonValue points = body.value(QStringLiteral("tuviGained"));
        nextLikePoints_ = points.isDouble() ? std::optional<qint64>(points.toInteger()) : std::nullopt;
        return HttpResponse::json({{QStringLiteral("ok"), true}});
    });
    // Turns a member function into a handler that runs with the signed-in caller. clearHistory
    // takes no request and so is wrapped by hand below.
    const auto route = [this](HttpResponse (ViewerLibrary::*handler)(const HttpRequest&, const Accounts::Caller&)) {
        return signedIn(accounts_, [this, handler](const HttpRequest& request, const Accounts::Caller& caller) {
            return (this->*handler)(request, caller);
        });
    };
    api.get(QStringLiteral("/api/v1/history"), route(&ViewerLibrary::history));
    api.del(QStringLiteral("/api/v1/history"),
            signedIn(accounts_, [this](const HttpRequest&, const Accounts::Caller& caller) { return clearHistory(caller); }));
    api.del(QStringLiteral("/api/v1/history/{movieId}"), route(&ViewerLibrary::removeHistory));
    api.get(QStringLiteral("/api/v1/favorites"), route(&ViewerLibrary::favorites));
    api.post(QStringLiteral("/api/v1/favorites"), route(&ViewerLibrary::addFavorite));
    api.del(QStringLiteral("/api/v1/favorites/{movieId}"), route(&ViewerLibrary::removeFavorite));
    api.add("PUT", QStringLiteral("/api/v1/progress"), route(&ViewerLibrary::putProgress));
    api.get(QStringLiteral("/api/v1/progress"), route(&ViewerLibrary::movieProgress));
    api.post(QStringLiteral("/api/v1/likes"), route(&ViewerLibrary::toggleLike));
}

bool ViewerLibrary::likes(const QString& userId, const QString& titleId) const {
    // value() gives an empty Viewer for an unknown user and, unlike [], adds no entry.
    return viewers_.value(userId).likes.contains(titleId);
}

qint64 ViewerLibrary::resumeSec(const QString& userId, const QString& episodeId) const {
    const Progress progress = viewers_.value(userId).progress.value(episodeId);
    // A finished episode starts over: stopped at 950 of 1000 seconds it resumes at 0, stopped at
    // 400 it resumes at 400.
    return progress.completed ? 0 : progress.positionSec;
}

QJsonObject ViewerLibrary::historyItem(const HistoryEntry& entry, const HttpRequest& request,
                                       const Accounts::Caller& caller) const {
    // Title and episode are used without a check, which holds because putProgress stores only
    // episodes it has found.
    const QJsonObject* title = titles_.byId(entry.titleId);
    const std::optional<EpisodeRef> episode = titles_.episode(*title, entry.episode, request);
    QJsonObject episodeJson;
    // Copies just these fields of the title page's episode; one that is missing there is left out
    // here too.
    for (const char* key : {"id", "title", "alias", "thumb"})
        episodeJson.insert(QLatin1String(key), episode->episode.value(QLatin1String(key)));
    // The duration is the one the title page gives, not the one the player reported, with any
    // fraction cut off. An empty device row matches no device, so seeded entries are not shown as
    // watched on this one.
    return {{QStringLiteral("movie"), TitleRefs::movieRef(*title, request)},
            {QStringLiteral("episode"), episodeJson},
            {QStringLiteral("positionSec"), entry.positionSec},
            {QStringLiteral("durationSec"), qint64(episode->durationSec)},
            {QStringLiteral("completed"), entry.completed},
            {QStringLiteral("watchedAt"), isoTime(entry.watchedAt)},
            {QStringLiteral("deviceName"), deviceName(entry.deviceType)},
            {QStringLiteral("deviceType"), entry.deviceType},
            {QStringLiteral("isThisDevice"), !entry.deviceRowId.isEmpty() && entry.deviceRowId == caller.session->deviceRowId}};
}

HttpResponse ViewerLibrary::history(const HttpRequest& request, const Accounts::Caller& caller) {
    const QList<HistoryEntry>& entries = viewers_[caller.user->id()].history;
    const int limit = queryNumber(request, "limit", 20, 1, 50);
    const int page = queryNumber(request, "page", 1, 1, 100000);
    QJsonArray items;
    // Page 3 with a limit of 20 starts at index 40. A page past the end gives an empty list, while
    // "total" still counts the whole history.
    for (const HistoryEntry& entry : entries.mid(qsizetype(page - 1) * limit, limit))
        items.append(historyItem(entry, request, caller));
    return HttpResponse::json({{QStringLiteral("items"), items},
                               {QStringLiteral("page"), page},
                               {QStringLiteral("limit"), limit},
                               {QStringLiteral("total"), qint64(entries.size())}});
}

HttpResponse ViewerLibrary::removeHistory(const HttpRequest& request, const Accounts::Caller& caller) {
    const QString titleId = request.params[0];
    // A title that is not in the history answers ok with 0 removed. The progress of its episodes
    // is kept, so they still resume where they were left.
    const qsizetype removed = viewers_[caller.user->id()].history.removeIf(
        [&](const HistoryEntry& entry) { return entry.titleId == titleId; });
    QJsonObject answer{{QStringLiteral("ok"), true}, {QStringLiteral("removed"), qint64(removed)}};
    return HttpResponse::json(answer);
}

HttpResponse ViewerLibrary::clearHistory(const Accounts::Caller& caller) {
    QList<HistoryEntry>& history = viewers_[caller.user->id()].history;
    // Counted before the list is emptied. As with a single removal, progress stays.
    const qsizetype removed = history.size();
    history.clear();
    return HttpResponse::json({{QStringLiteral("ok"), true}, {QStringLiteral("removed"), qint64(removed)}});
}

HttpResponse ViewerLibrary::favorites(const HttpRequest& request, const Accounts::Caller& caller) {
    const Viewer& viewer = viewers_[caller.user->id()];
    QJsonArray items;
    for (const Favorite& favorite : viewer.favorites) {
        const QJsonObject* title = titles_.byId(favorite.titleId);
        QJsonObject item = TitleRefs::movieRef(*title, request);
        item.insert(QStringLiteral("addedAt"), isoTime(favorite.addedAt));
        // Watch state: the episode the viewer is at, and how many came out after it.
        const auto watched = std::find_if(viewer.history.cbegin(), viewer.history.cend(),
                                          [&](const HistoryEntry& entry) { return entry.titleId == favorite.titleId; });
        // Null means the title is not in the history, which differs from 0 new episodes for a
        // viewer who has reached the last one.
        if (watched == viewer.history.cend()) {
            item.insert(QStringLiteral("newEpisodes"), QJsonValue());
            item.insert(QStringLiteral("watchingEpisode"), QJsonValue());
        } else {
            // Built through historyItem so that the episode has the same fields here as in the
            // history list.
            const QJsonObject episode = historyItem(*watched, request, caller).value(QStringLiteral("episode")).toObject();
            // With 24 episodes and the viewer at 20, this gives 4. The history holds one entry for
            // a title once progress was reported, the latest episode watched and not the highest.
            item.insert(QStringLiteral("newEpisodes"), std::max(0, TitleRefs::episodeCount(*title) - watched->episode));
            item.insert(QStringLiteral("watchingEpisode"),
                        QJsonObject{{QStringLiteral("id"), episode.value(QStringLiteral("id"))},
                                    {QStringLiteral("alias"), episode.value(QStringLiteral("alias"))},
                                    {QStringLiteral("title"), episode.value(QStringLiteral("title"))},
                                    {QStringLiteral("positionSec"), watched->positionSec},
                                    {QStringLiteral("completed"), watched->completed}});
        }
        items.append(item);
    }
    return HttpResponse::json({{QStringLiteral("items"), items}});
}

// Either returns a title and leaves refusal empty, or returns null and fills refusal, so callers
// may read *refusal whenever they get null. A missing, empty or non-string id is a 400, an unknown
// one a 404.
const QJsonObject* ViewerLibrary::titleOfBody(const HttpRequest& request, std::optional<HttpResponse>& refusal) const {
    const QJsonValue movieId = request.jsonBody().value(QStringLiteral("movieId"));
    if (!movieId.isString() || movieId.toString().isEmpty()) {
        refusal = apiError(400, QStringLiteral("BAD_REQUEST"), QStringLiteral("Thiếu mã phim."));
        return nullptr;
    }
    const QJsonObject* title = titles_.byId(movieId.toString());
    if (!title)
        refusal = titleNotFound();
    return title;
}

HttpResponse ViewerLibrary::addFavorite(const HttpRequest& request, const Accounts::Caller& caller) {
    std::optional<HttpResponse> refusal;
    const QJsonObject* title = titleOfBody(request, refusal);
    if (!title)
        return *refusal;
    QList<Favorite>& favorites = viewers_[caller.user->id()].favorites;
    const QString titleId = TitleRefs::idOf(*title);
    // Adding a title twice keeps its first date and its place and still answers ok. New ones go in
    // front, so the list runs from newest to oldest.
    if (std::none_of(favorites.cbegin(), favorites.cend(), [&](const Favorite& favorite) { return favorite.titleId == titleId; }))
        favorites.prepend({titleId, QDateTime::currentDateTimeUtc()});
    return done();
}

HttpResponse ViewerLibrary::removeFavorite(const HttpRequest& request, const Accounts::Caller& caller) {
    const QString titleId = request.params[0];
    // Removing a title that is not a favourite changes nothing and answers ok as well.
    viewers_[caller.user->id()].favorites.removeIf([&](const Favorite& favorite) { return favorite.titleId == titleId; });
    return done();
}

HttpResponse ViewerLibrary::putProgress(const HttpRequest& request, const Accounts::Caller& caller) {
    const QJsonObject body = request.jsonBody();
    const std::optional<qint64> position = seconds(body.value(QStringLiteral("positionSec")));
    const std::optional<qint64> duration = seconds(body.value(QStringLiteral("durationSec")));
    // Both times must be valid before the episode is looked up, so a bad time gives a 400 even for
    // an unknown episode.
    if (!position || !duration)
        return apiError(400, QStringLiteral("BAD_REQUEST"), QStringLiteral("Thời điểm xem không hợp lệ."));
    // A missing episodeId is read as an empty string, which has no "-e" marker and so ends in the
    // 404.
    const std::optional<EpisodeRef> episode = titles_.episode(body.value(QStringLiteral("episodeId")).toString(), request);
    if (!episode)
        return apiError(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Không tìm thấy tập phim."));

    const QString titleId = TitleRefs::idOf(*episode->title);
    // Taken from the title page and not from the request, so that another spelling such as "x-e05"
    // is stored under the episode's own id.
    const QString episodeId = episode->episode.value(QStringLiteral("id")).toString();
    // Judged by the duration the player sent, as that is the length its position belongs to.
    const bool completed = finished(*position, *duration);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    Viewer& viewer = viewers_[caller.user->id()];
    // Replaces the episode's earlier progress, even with a smaller position. Going back to the
    // start of a finished episode therefore makes it unfinished again.
    viewer.progress.insert(episodeId, {titleId, *position, *duration, completed, now});
    // Dropping the title's old entry before the new one goes in front keeps one entry for each
    // title. Watching episode 3 after episode 5 leaves only episode 3 in the history.
    viewer.history.removeIf([&](const HistoryEntry& entry) { return entry.titleId == titleId; });
    // Splits the id as TitleRefs::episode does: "x-e12" gives 12.
    const int number = episodeId.mid(episodeId.lastIndexOf(QStringLiteral("-e")) + 2).toInt();
    viewer.history.prepend({titleId, number, *position, completed, now, caller.session->deviceType, caller.session->deviceRowId});
    return HttpResponse::json({{QStringLiteral("ok"), true}, {QStringLiteral("completed"), completed}});
}

HttpResponse ViewerLibrary::movieProgress(const HttpRequest& request, const Accounts::Caller& caller) {
    const QString movieId = queryText(request, "movieId");
    if (movieId.isEmpty())
        return apiError(400, QStringLiteral("BAD_REQUEST"), QStringLiteral("Thiếu mã phim."));
    // Tells an unknown title, a 404, from a known one without progress, which answers an empty
    // list.
    if (!titles_.byId(movieId))
        return titleNotFound();
    const Viewer& viewer = viewers_[caller.user->id()];
    QJsonArray items;
    // Progress is keyed by episode, so finding a title's episodes means going through everything
    // the user has watched.
    for (auto progress = viewer.progress.cbegin(); progress != viewer.progress.cend(); ++progress) {
        if (progress->titleId != movieId)
            continue;
        items.append(QJsonObject{{QStringLiteral("episodeId"), progress.key()},
                                 {QStringLiteral("positionSec"), progress->positionSec},
                                 {QStringLiteral("durationSec"), progress->durationSec},
                                 {QStringLiteral("completed"), progress->completed},
                                 {QStringLiteral("updatedAt"), isoTime(progress->updatedAt)}});
    }
    return HttpResponse::json({{QStringLiteral("items"), items}});
}

HttpResponse ViewerLibrary::toggleLike(const HttpRequest& request, const Accounts::Caller& caller) {
    std::optional<HttpResponse> refusal;
    const QJsonObject* title = titleOfBody(request, refusal);
    if (!title)
        return *refusal;
    const QString titleId = TitleRefs::idOf(*title);
    Viewer& viewer = viewers_[caller.user->id()];
    // Reads and clears the admin's settings in one step, so they affect one like. This comes after
    // the title check, so a refused request does not use them up.
    const bool unchanged = std::exchange(nextLikeUnchanged_, false);
    const std::optional<qint64> points = std::exchange(nextLikePoints_, std::nullopt);
    const bool held = viewer.likes.contains(titleId);
    // A service that kept the like as it was answers with the state it holds.
    const bool liked = unchanged ? held : !held;
    qint64 gained = 0;
    if (!unchanged && liked) {
        viewer.likes.insert(titleId);
        // Only the difference from the fixture's count is kept, summed over all users, since the
        // titles themselves are read-only here.
        likeChanges_[titleId] += 1;
        // Only the first like of a title earns a cultivation point.
        if (!viewer.rewardedLikes.contains(titleId)) {
            viewer.rewardedLikes.insert(titleId);
            gained = 1;
        }
    } else if (!unchanged) {
        // rewardedLikes keeps the title, so liking it again gains 0.
        viewer.likes.remove(titleId);
        likeChanges_[titleId] -= 1;
    }
    // The admin's number wins over the rule above, even when the like was taken back or left
    // unchanged.
    if (points) gained = *points;
    // A value of 0 or less is answered as it is but leaves the account alone.
    if (gained > 0) {
        User* user = accounts_.mutableUser(caller.user->id());
        // The points are a running total in the user's own data: 5 and a gain of 1 become 6, and a
        // missing value counts as 0.
        user->fixture.insert(QStringLiteral("tuvi"), user->fixture.value(QStringLiteral("tuvi")).toInteger() + gained);
    }
    // With 100 in the fixture, two new likes answer 102, and taking back a seeded one answers 99.
    return HttpResponse::json({{QStringLiteral("liked"), liked},
                               {QStringLiteral("likeCount"), title->value(QStringLiteral("likeCount")).toInteger() + likeChanges_.value(titleId)},
                               {QStringLiteral("tuviGained"), gained}});
}

}  // namespace tavirelo::devserver
