/*
 * Each call builds a path under "/stories", sends one GET through the shared client and turns the
 * JSON answer into records. Calls about a single story get their path from storyPath, which
 * rejects an unusable slug before anything is sent. Only chapter needs more than the answer
 * itself: it also asks the base resolver, to complete the narration addresses.
 */
#include "data/story/story_repository.h"

#include "data/catalog/catalog_json.h"
#include "data/catalog/path_segment.h"
#include "data/story/story_url.h"

namespace tavirelo {

using network::ApiAuth;
using network::ApiClient;
using network::ApiException;
using network::HttpQuery;

namespace {

// "/stories/<slug>", the slug as one path segment.
QString storyPath(const QString& slug) {
    const std::optional<QString> segment = encodePathSegment(slug);
    // Thrown inside the calling coroutine, so the caller meets it at its co_await, as the same
    // exception type that a failed request gives.
    if (!segment) throw ApiException(QStringLiteral("NOT_FOUND"), QStringLiteral("Không tìm thấy truyện."), 404);
    return QStringLiteral("/stories/") + *segment;
}

}  // namespace

// The resolver is kept rather than a base address, so each chapter uses whatever base it returns
// at that moment.
ApiStoryRepository::ApiStoryRepository(ApiClient& api, network::ApiBaseResolver baseResolver)
    : api_(&api), baseResolver_(std::move(baseResolver)) {}

// The coroutines copy what they use before their first co_await: the repository may be replaced while a
// request runs, and then must not be touched. Arguments of a co_await are named locals, never braced
// temporaries, which GCC 12 destroys twice.

QCoro::Task<Paged<Story>> ApiStoryRepository::list(QString q, QString author, qint64 page, qint64 limit) {
    ApiClient* api = api_;
    HttpQuery query;
    const QString trimmed = q.trimmed();
    // A query of blanks is left out, so it lists the same stories as no query. The author is
    // tested and sent untrimmed.
    if (!trimmed.isEmpty()) query.append({QStringLiteral("q"), trimmed});
    if (!author.isEmpty()) query.append({QStringLiteral("author"), author});
    query.append({QStringLiteral("page"), QString::number(page)});
    query.append({QStringLiteral("limit"), QString::number(limit)});
    const QJsonObject body = co_await api->get(QStringLiteral("/stories"), query, ApiAuth::none);
    co_return Paged<Story>::fromJson(body, &Story::fromJson, limit);
}

QCoro::Task<Story> ApiStoryRepository::detail(QString slug) {
    ApiClient* api = api_;
    const QString path = storyPath(slug);
    const HttpQuery noQuery;
    co_return Story::fromJson(co_await api->get(path, noQuery, ApiAuth::none));
}

// `from` is a chapter number, not a page index: with a limit of 50, the chapters after the first
// 50 start at 51.
QCoro::Task<StoryChaptersPage> ApiStoryRepository::chapters(QString slug, qint64 from, qint64 limit) {
    ApiClient* api = api_;
    const QString path = storyPath(slug) + QStringLiteral("/chapters");
    const HttpQuery query{{QStringLiteral("from"), QString::number(from)}, {QStringLiteral("limit"), QString::number(limit)}};
    co_return StoryChaptersPage::fromJson(co_await api->get(path, query, ApiAuth::none));
}

QCoro::Task<ChapterContent> ApiStoryRepository::chapter(QString slug, qint64 n) {
    ApiClient* api = api_;
    // Called after the await, when baseResolver_ may no longer exist, so the copy has to be made
    // here.
    const network::ApiBaseResolver baseResolver = baseResolver_;
    const QString path = storyPath(slug) + QStringLiteral("/chapters/") + QString::number(n);
    const HttpQuery noQuery;
    const QJsonObject body = co_await api->get(path, noQuery, ApiAuth::none);
    const QString base = baseResolver();
    // The lambda refers to the local base, which must stay alive while fromJson runs. An address
    // that resolveStoryUrl does not accept becomes the empty text.
    co_return ChapterContent::fromJson(body, [&base](const QString& url) { return resolveStoryUrl(base, url); });
}

// A failure is thrown from here; storyVoicesProvider turns it into an empty list through
// listOrEmpty, and storyAuthorsProvider does the same for authors.
QCoro::Task<QList<StoryVoice>> ApiStoryRepository::voices() {
    ApiClient* api = api_;
    const HttpQuery noQuery;
    const QJsonObject body = co_await api->get(QStringLiteral("/stories/voices"), noQuery, ApiAuth::none);
    co_return catalog_json::jMapListOf<StoryVoice>(body.value(QLatin1String("voices")));
}

QCoro::Task<QList<StoryAuthor>> ApiStoryRepository::authors() {
    ApiClient* api = api_;
    const HttpQuery noQuery;
    const QJsonObject body = co_await api->get(QStringLiteral("/stories/authors"), noQuery, ApiAuth::none);
    co_return catalog_json::jMapListOf<StoryAuthor>(body.value(QLatin1String("authors")));
}

}  // namespace tavirelo
