/*
 * Looks up the stories for a query and writes the short line under a story. A failed request gives
 * the same empty list as a search without matches.
 */
#include "features/search/search_stories.h"

#include "data/story/story_providers.h"
#include "features/search/search_logic.h"

namespace tavirelo::search {

QCoro::Task<QList<Story>> findSearchStories(Ref& ref, QString query) {
    if (!isSearchable(query)) co_return QList<Story>();
    // Watched, so a new repository runs the lookup again; the early return above leaves an
    // unsearchable query without this dependency.
    StoryRepository* repository = ref.watch(storyRepositoryProvider);
    try {
        const Paged<Story> page = co_await repository->list(query, QString(), 1, kSearchStoriesLimit);
        co_return page.items;
    } catch (...) {
        co_return QList<Story>();  // the block stays hidden; the titles are what matters
    }
}

QString searchStoryMeta(const Story& story) {
    QStringList parts;
    const QString author = story.author.trimmed();
    if (!author.isEmpty()) parts.append(author);
    // A count of zero adds no part.
    if (story.chapterCount > 0) parts.append(QString::number(story.chapterCount) + QStringLiteral(" chương"));
    if (story.audioChapterCount > 0) parts.append(QStringLiteral("có audio"));
    return parts.join(QStringLiteral(" · "));
}

}  // namespace tavirelo::search
