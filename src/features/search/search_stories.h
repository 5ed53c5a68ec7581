#pragma once

// The stories the story catalogue finds for a committed query, shown above the title results. A query not
// worth a search asks nothing; any failure gives no story, so the block simply does not show.
//
//     Watch { provider: "searchStoriesProvider"; arg: query }     // value: up to six stories
//     searchStoryMeta(story);                                    // "Tác giả A · 120 chương · có audio"

#include "data/story/story.h"
#include "toolkit/scope/scope.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QString>

namespace tavirelo::search {

inline constexpr qint64 kSearchStoriesLimit = 6;

// The first page of the story catalogue for the query, at most six stories; none without a request for a
// query not worth a search, and none after any failure.
QCoro::Task<QList<Story>> findSearchStories(Ref& ref, QString query);

// Discarded as soon as no view watches it: coming back to a query asks again.
inline const auto searchStoriesProvider = FutureProvider<QList<Story>>::family<QString>(
    QStringLiteral("searchStoriesProvider"),
    [](Ref& ref, const QString& query) { return findSearchStories(ref, query); }, AutoDispose);

// The author, the chapter count and whether it is narrated, joined with " · "; empty when none is known.
QString searchStoryMeta(const Story& story);

}  // namespace tavirelo::search
