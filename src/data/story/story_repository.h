#pragma once

#include "core/network/api_client.h"
#include "data/paging/paged.h"
#include "data/story/story.h"
#include "data/story/story_chapter.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QString>

namespace tavirelo {

// The stories of the service: the catalogue, a story, its chapter list and chapters, the narrator voices and
// the authors. Every call is public (no token is sent, so stories work signed out), and every failure reaches
// the caller as the ApiException of the call; nothing is cached or retried.
class StoryRepository {
public:
    static constexpr qint64 kListLimit = 20;

    virtual ~StoryRepository() = default;

    // One page of the catalogue; the query is sent trimmed and only when not blank, the author only when given.
    virtual QCoro::Task<Paged<Story>> list(QString q, QString author = {}, qint64 page = 1,
                                           qint64 limit = kListLimit) = 0;
    virtual QCoro::Task<Story> detail(QString slug) = 0;
    // `limit` chapters from number `from` (the story page asks for 50, the chapter pickers for 100).
    virtual QCoro::Task<StoryChaptersPage> chapters(QString slug, qint64 from, qint64 limit) = 0;
    // The chapter with its narration addresses made absolute (resolveStoryUrl).
    virtual QCoro::Task<ChapterContent> chapter(QString slug, qint64 n) = 0;
    // Every voice object of the answer, also one without a key.
    virtual QCoro::Task<QList<StoryVoice>> voices() = 0;
    virtual QCoro::Task<QList<StoryAuthor>> authors() = 0;
};

// The repository over the shared API client. A slug travels as one percent-encoded path segment; a slug
// that cannot be one (empty, "." or "..") fails with NOT_FOUND without a request. Holds the client, which
// outlives it, and the base resolver, asked once per chapter answer after it arrived.
class ApiStoryRepository : public StoryRepository {
public:
    ApiStoryRepository(network::ApiClient& api, network::ApiBaseResolver baseResolver);

    QCoro::Task<Paged<Story>> list(QString q, QString author, qint64 page, qint64 limit) override;
    QCoro::Task<Story> detail(QString slug) override;
    QCoro::Task<StoryChaptersPage> chapters(QString slug, qint64 from, qint64 limit) override;
    QCoro::Task<ChapterContent> chapter(QString slug, qint64 n) override;
    QCoro::Task<QList<StoryVoice>> voices() override;
    QCoro::Task<QList<StoryAuthor>> authors() override;

private:
    network::ApiClient* api_;
    network::ApiBaseResolver baseResolver_;
};

}  // namespace tavirelo
