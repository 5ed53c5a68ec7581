/*
 * Answers the routes of an animation catalogue: a paged list with search, a title's details, the
 * sources of an episode and the posters. Titles come from a fixture, topped up with generated
 * ones, and each request looks them up through catalogue(), so titles added at run time appear on
 * every route at once. The admin route changes three shared values, off_, empty_ and newest_,
 * which the handlers read on their next call. Handlers answer refusal() first, then look for the
 * title, and only then build the JSON.
 */
#include "free_hd.h"

#include "fixtures.h"

#include <QtCore/QJsonArray>
#include <QtCore/QUrl>

namespace tavirelo::devserver {

namespace {

constexpr int defaultLimit = 24;
// At the default limit 60 titles make two full pages of 24 and a third of 12, enough to try
// paging.
constexpr int catalogueSize = 60;
// The outside source's web player, as the app's default build settings name it.
const QString embedOrigin = QStringLiteral("https://trinh-phat-hoat-hinh.example");
const QString playlistPath = QStringLiteral("/media/hls/master.m3u8");
// A playlist the media host no longer has (404): the first source, so that players move on to the next.
const QString gonePlaylistPath = QStringLiteral("/media/hls/da-go.m3u8");
// A server of the title that only the web player carries.
const QString webOnlyServer = QStringLiteral("Trình phát web");

// Episodes named and keyed 1 … count.
QJsonArray numberedEpisodes(int count) {
    // Keys are strings, since episode compares them with the text from the address. A count of 0
    // gives an empty list.
    QJsonArray episodes;
    for (int n = 1; n <= count; ++n)
        episodes.append(QJsonObject{{QStringLiteral("key"), QString::number(n)}, {QStringLiteral("name"), QString::number(n)}});
    return episodes;
}

// The servers of a title with their episode lists; the main list is the first server's.
QJsonArray serversOf(const QJsonObject& title) {
    // In a stored title "episodes" is a plain number for each server; here it becomes the list
    // that the answers carry.
    QJsonArray servers;
    for (const QJsonValue& server : title.value(QStringLiteral("servers")).toArray()) {
        servers.append(QJsonObject{{QStringLiteral("name"), server[QStringLiteral("name")]},
                                   {QStringLiteral("episodes"), numberedEpisodes(server[QStringLiteral("episodes")].toInt())}});
    }
    return servers;
}

// card removes these keys and detail puts them back, so a new field of a title shows in the list
// too unless it is named here.
const QStringList detailKeys{QStringLiteral("description"), QStringLiteral("genres"), QStringLiteral("countries"),
                             QStringLiteral("servers"), QStringLiteral("episodesError"), QStringLiteral("app4k")};

}  // namespace

FreeHd::FreeHd(PosterArt& art, const Endpoints& endpoints) : art_(art), endpoints_(endpoints) {
    for (const QJsonValue& value : loadFixture(QStringLiteral("free_hd.json")).array())
        titles_.append(value.toObject());
    // Numbers start at 1 whatever the fixture holds: with 10 titles in it, collections 1 to 50 are
    // added. A fixture of 60 or more gets none.
    for (int number = 1; titles_.size() < catalogueSize; ++number) titles_.append(collection(number));
}

// Each value follows from the number alone, so a title rebuilt for a later request is the same
// one. Number 7 is from 2022, "trung-quoc", with 8 episodes out; number 6 is from 2021,
// "nhat-ban", and done with all 12. An unfinished one has 1 to 11 episodes, always below the total
// of 12.
QJsonObject FreeHd::collection(int number) const {
    const bool chinese = number % 2 == 1;
    return {{QStringLiteral("slug"), QStringLiteral("tuyen-tap-hoat-hinh-%1").arg(number)},
            {QStringLiteral("name"), QStringLiteral("Tuyển Tập Hoạt Hình %1").arg(number)},
            {QStringLiteral("originName"), QStringLiteral("Animation Collection %1").arg(number)},
            {QStringLiteral("year"), 2015 + number % 10},
            {QStringLiteral("quality"), QStringLiteral("FHD")},
            {QStringLiteral("language"), chinese ? QStringLiteral("Vietsub") : QStringLiteral("Thuyết minh")},
            {QStringLiteral("totalEpisodes"), 12},
            {QStringLiteral("episodeCurrent"),
             number % 3 == 0 ? QStringLiteral("Hoàn Tất (12/12)") : QStringLiteral("Tập %1").arg(number % 11 + 1)},
            {QStringLiteral("country"), chinese ? QStringLiteral("trung-quoc") : QStringLiteral("nhat-ban")},
            {QStringLiteral("done"), number % 3 == 0},
            {QStringLiteral("hasApp4k"), number % 5 == 0},
            {QStringLiteral("description"), QStringLiteral("Tuyển tập truyện ngắn hoạt hình số %1.").arg(number)},
            {QStringLiteral("genres"), QJsonArray{QStringLiteral("Tuyển tập")}},
            {QStringLiteral("servers"),
             QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("Vietsub #1")},
                                    {QStringLiteral("episodes"), number % 3 == 0 ? 12 : number % 11 + 1}}}}};
}

// The handlers keep a pointer to this object, so it must outlive the routers and stay at its
// address.
void FreeHd::registerRoutes(Router& api, Router& admin) {
    api.get(QStringLiteral("/api/v1/hoat-hinh"), [this](const HttpRequest& request) { return list(request); });
    api.get(QStringLiteral("/api/v1/hoat-hinh/{slug}"), [this](const HttpRequest& request) { return detail(request); });
    api.get(QStringLiteral("/api/v1/hoat-hinh/{slug}/{key}"),
            [this](const HttpRequest& request) { return episode(request); });
    // Doesn't ask refusal(), so posters are still served while the catalogue is off. An unknown
    // slug gets a 404 rather than a drawn picture.
    api.get(QStringLiteral("/images/hoat-hinh/{name}.jpg"), [this](const HttpRequest& request) {
        const std::optional<QJsonObject> title = titleOf(request.params[0]);
        if (!title) return apiError(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Không tìm thấy ảnh."));
        return art_.answer(PosterArt::Shape::Poster, QStringLiteral("hoat-hinh/") + request.params[0],
                           title->value(QStringLiteral("name")).toString(),
                           title->value(QStringLiteral("originName")).toString());
    });
    admin.post(QStringLiteral("/__admin/free-hd"), [this](const HttpRequest& request) { return control(request); });
}

// Empty while the catalogue is open. list, detail and episode call it before anything else, so a
// closed catalogue answers 403 even for an unknown slug; control doesn't, so it can be opened
// again.
std::optional<HttpResponse> FreeHd::refusal() const {
    if (!off_) return std::nullopt;
    return apiError(403, QStringLiteral("HOAT_HINH_TAT"), QStringLiteral("Kho hoạt hình đang tạm đóng."));
}

QList<QJsonObject> FreeHd::catalogue() const {
    QList<QJsonObject> titles;
    // Added titles are numbered from 101, clear of the filling collections, which stay at 60 or
    // below, so their slugs don't clash. The latest comes first: with newest_ at 2 the order is
    // 102, 101, then the fixed titles.
    for (int number = 100 + newest_; number > 100; --number) titles.append(collection(number));
    return titles + titles_;
}

std::optional<QJsonObject> FreeHd::titleOf(const QString& slug) const {
    // A title without a slug reads as an empty string and would match an empty request, hence the
    // early return.
    if (slug.isEmpty()) return std::nullopt;
    for (const QJsonObject& title : catalogue()) {
        if (title.value(QStringLiteral("slug")).toString() == slug) return title;
    }
    return std::nullopt;
}

QJsonObject FreeHd::card(const QJsonObject& title, const HttpRequest& request) const {
    QJsonObject item = title;
    // Works on a copy, so the stored title keeps its details for detail and episode.
    for (const QString& key : detailKeys) item.remove(key);
    const QString slug = title.value(QStringLiteral("slug")).toString();
    if (!slug.isEmpty()) {
        // The slug is encoded to stay one path segment: "a/b" becomes "a%2Fb". A title without a
        // slug gets no picture fields, as its address would lead nowhere.
        const QString poster = request.origin() + QStringLiteral("/images/hoat-hinh/") +
                               QString::fromLatin1(QUrl::toPercentEncoding(slug)) + QStringLiteral(".jpg");
        item.insert(QStringLiteral("poster"), poster);
        item.insert(QStringLiteral("thumb"), poster);
    }
    return item;
}

HttpResponse FreeHd::list(const HttpRequest& request) const {
    if (const auto refused = refusal()) return *refused;
    QList<QJsonObject> shown;
    // An emptied catalogue still answers 200 with its page and limit, only with no items and a
    // total of 0.
    if (!empty_) {
        const QString q = queryText(request, "q").trimmed();
        for (const QJsonObject& title : catalogue()) {
            // Upper and lower case are equal but accents count: "tuyển" finds "Tuyển Tập", "tuyen"
            // doesn't, since the slug isn't searched.
            const bool matches = title.value(QStringLiteral("name")).toString().contains(q, Qt::CaseInsensitive) ||
                                 title.value(QStringLiteral("originName")).toString().contains(q, Qt::CaseInsensitive);
            if (q.isEmpty() || matches) shown.append(title);
        }
    }
    const int limit = queryNumber(request, "limit", defaultLimit, 1, 100);
    const int page = queryNumber(request, "page", 1, 1, 1000);
    QJsonArray items;
    // Pages count from 1: page 3 at 24 starts at index 48. A page past the end gives an empty
    // list, while "total" below still counts all the matches.
    for (const QJsonObject& title : shown.mid(qsizetype(page - 1) * limit, limit)) items.append(card(title, request));
    return HttpResponse::json({{QStringLiteral("items"), items},
                               {QStringLiteral("page"), page},
                               {QStringLiteral("limit"), limit},
                               {QStringLiteral("total"), qint64(shown.size())}});
}

HttpResponse FreeHd::detail(const HttpRequest& request) const {
    if (const auto refused = refusal()) return *refused;
    const std::optional<QJsonObject> title = titleOf(request.params[0]);
    if (!title) return apiError(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Không tìm thấy phim"));
    QJsonObject answer = card(*title, request);
    // Copies only the keys the title has. The raw "servers" copied here is replaced below by the
    // expanded lists, so that insert must come after this loop.
    for (const QString& key : detailKeys) {
        if (title->contains(key)) answer.insert(key, title->value(key));
    }
    const QJsonArray servers = serversOf(*title);
    answer.insert(QStringLiteral("servers"), servers);
    // first() must not be called on an empty array, so a title without servers gets an empty list.
    answer.insert(QStringLiteral("episodes"),
                  servers.isEmpty() ? QJsonArray() : servers.first()[QStringLiteral("episodes")].toArray());
    // Inserted even when the title lacks it, so the answer always carries a true or false here.
    answer.insert(QStringLiteral("episodesError"), title->value(QStringLiteral("episodesError")).toBool(false));
    return HttpResponse::json(answer);
}

HttpResponse FreeHd::episode(const HttpRequest& request) const {
    if (const auto refused = refusal()) return *refused;
    const std::optional<QJsonObject> title = titleOf(request.params[0]);
    if (!title) return apiError(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Không tìm thấy phim"));
    const QJsonArray servers = serversOf(*title);
    // The key is looked up in the first server's list, the same one detail gives as "episodes".
    const QJsonArray episodes = servers.isEmpty() ? QJsonArray() : servers.first()[QStringLiteral("episodes")].toArray();
    const QString key = request.params[1];
    qsizetype at = -1;
    for (qsizetype i = 0; i < episodes.size() && at < 0; ++i) {
        if (episodes[i][QStringLiteral("key")].toString() == key) at = i;
    }
    // Past this point at least one server exists, which the calls to servers.first() below rely
    // on.
    if (at < 0) return apiError(404, QStringLiteral("EPISODE_NOT_FOUND"), QStringLiteral("Không tìm thấy tập phim"));

    const QString slug = request.params[0];
    // Slug and key are encoded apart, so that the slash between them stays a separator.
    const QString keyPath = QString::fromLatin1(QUrl::toPercentEncoding(slug)) + QLatin1Char('/') +
                            QString::fromLatin1(QUrl::toPercentEncoding(key));
    const QString firstServer = servers.first()[QStringLiteral("name")].toString();
    // The order of this list matters, as it begins with a playlist that fails. Two playlists per
    // server follow, one on each host, then the web player, the plain http address and the server
    // with only a web player. A title with one server gets 6 sources, one with two gets 8.
    QJsonArray sources{QJsonObject{{QStringLiteral("server"), firstServer},
                                   {QStringLiteral("kind"), QStringLiteral("m3u8")},
                                   {QStringLiteral("url"), endpoints_.httpsOrigin() + gonePlaylistPath}}};
    for (const QJsonValue& server : servers) {
        const QString name = server[QStringLiteral("name")].toString();
        for (const char* host : {mainHost, mirrorHost}) {
            sources.append(QJsonObject{{QStringLiteral("server"), name},
                                       {QStringLiteral("kind"), QStringLiteral("m3u8")},
                                       {QStringLiteral("url"), endpoints_.httpsOrigin(host) + playlistPath}});
        }
    }
    sources.append(QJsonObject{{QStringLiteral("server"), firstServer},
                               {QStringLiteral("kind"), QStringLiteral("embed")},
                               {QStringLiteral("url"), embedOrigin + QStringLiteral("/embed/") + keyPath}});
    // The same playlist as above but over plain http, so a player gets an address of each scheme.
    sources.append(QJsonObject{{QStringLiteral("server"), firstServer},
                               {QStringLiteral("kind"), QStringLiteral("m3u8")},
                               {QStringLiteral("url"), QStringLiteral("http://%1:%2").arg(QLatin1String(mainHost)).arg(endpoints_.httpPort) + playlistPath}});
    sources.append(QJsonObject{{QStringLiteral("server"), webOnlyServer},
                               {QStringLiteral("kind"), QStringLiteral("embed")},
                               {QStringLiteral("url"), embedOrigin + QStringLiteral("/embed/") + keyPath + QStringLiteral("?web=1")}});
    // Outside the list the key is an empty string: for the first of 12 episodes "prev" is empty
    // and "next" is "2".
    const auto neighbour = [&episodes](qsizetype i) {
        return i >= 0 && i < episodes.size() ? episodes[i][QStringLiteral("key")].toString() : QString();
    };
    QJsonObject answer{{QStringLiteral("tap"), episodes[at]},
                       {QStringLiteral("prev"), neighbour(at - 1)},
                       {QStringLiteral("next"), neighbour(at + 1)},
                       {QStringLiteral("sources"), sources}};
    // Left out altogether when the title has none, rather than sent as null.
    if (title->contains(QStringLiteral("app4k"))) answer.insert(QStringLiteral("app4k"), title->value(QStringLiteral("app4k")));
    return HttpResponse::json(answer);
}

HttpResponse FreeHd::control(const HttpRequest& request) {
    const QJsonObject body = request.jsonBody();
    // The present value is the default, so a key that is missing or not a boolean changes nothing,
    // and an empty object just reads the state.
    off_ = body.value(QStringLiteral("off")).toBool(off_);
    empty_ = body.value(QStringLiteral("empty")).toBool(empty_);
    // Adds to the count instead of setting it: sending 2 twice gives 4 new titles. The answer
    // shows the state after the change.
    newest_ += body.value(QStringLiteral("addNewest")).toInt(0);
    return HttpResponse::json(
        {{QStringLiteral("off"), off_}, {QStringLiteral("empty"), empty_}, {QStringLiteral("newest"), newest_}});
}

}  // namespace tavirelo::devserver
