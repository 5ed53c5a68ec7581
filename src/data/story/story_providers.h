#pragma once

// How the story screens, the home page's story row, the settings pages and the search page reach the
// stories and the reader's story preferences. The repository and the preference store live as long as the
// scope; every other provider is dropped when nothing watches it any more, so the next watch loads again.
// A screen that changes a preference or a library list invalidates the provider that reads it:
//
//     co_await StoryPrefsX(*scope.read(storyPrefsProvider)).setVoice(slug, voice);
//     scope.invalidate(storyVoicePrefProvider(slug));

#include "core/network/api_providers.h"
#include "core/db/app_database_provider.h"
#include "data/paging/paged_list_notifier.h"
#include "data/story/story_library.h"
#include "data/story/story_prefs.h"
#include "data/story/story_repository.h"
#include "toolkit/scope/scope.h"

#include <QtCore/QHashFunctions>

namespace tavirelo {

// The key of one catalogue page.
struct StoryListPageKey {
    QString author;
    qint64 page = 1;
    QString q;
    friend bool operator==(const StoryListPageKey&, const StoryListPageKey&) = default;
};
inline size_t qHash(const StoryListPageKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.author, key.page, key.q);
}

// The key of a catalogue list loaded page by page.
struct StoryListKey {
    QString author;
    QString q;
    friend bool operator==(const StoryListKey&, const StoryListKey&) = default;
};
inline size_t qHash(const StoryListKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.author, key.q);
}

// The key of one page of a story's chapter list (from chapter number `from`).
struct StoryChapterPageKey {
    qint64 from = 1;
    QString slug;
    friend bool operator==(const StoryChapterPageKey&, const StoryChapterPageKey&) = default;
};
inline size_t qHash(const StoryChapterPageKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.from, key.slug);
}

// The key of one chapter.
struct StoryChapterKey {
    qint64 n = 1;
    QString slug;
    friend bool operator==(const StoryChapterKey&, const StoryChapterKey&) = default;
};
inline size_t qHash(const StoryChapterKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.n, key.slug);
}

inline const auto storyRepositoryProvider =
    Provider<StoryRepository*>(QStringLiteral("storyRepositoryProvider"), [](Ref& ref) {
        return std::make_unique<ApiStoryRepository>(*ref.watch(network::apiClientProvider),
                                                    ref.watch(network::apiBaseResolverProvider));
    });

inline const auto storyPrefsProvider = Provider<StoryPrefs*>(QStringLiteral("storyPrefsProvider"), [](Ref& ref) {
    return std::make_unique<DbStoryPrefs>(*ref.watch(db::appDatabaseProvider));
});

// The catalogue of one author (empty: all) and query, page by page, 20 stories a page.
class StoryListNotifier : public PagedListNotifier<Story> {
public:
    explicit StoryListNotifier(StoryListKey key) : key_(std::move(key)) {}

    const StoryListKey& key() const { return key_; }

protected:
    QCoro::Task<Paged<Story>> fetchPage(qint64 page) override;

private:
    StoryListKey key_;
};

inline const auto storyListPageProvider = FutureProvider<Paged<Story>>::family<StoryListPageKey>(
    QStringLiteral("storyListPageProvider"),
    [](Ref& ref, StoryListPageKey key) -> QCoro::Task<Paged<Story>> {
        StoryRepository* repository = ref.watch(storyRepositoryProvider);
        co_return co_await repository->list(key.q, key.author, key.page, StoryRepository::kListLimit);
    },
    AutoDispose);

inline const auto storyListProvider =
    NotifierProvider<StoryListNotifier>::family<StoryListKey>(QStringLiteral("storyListProvider"), AutoDispose);

inline const auto storyDetailProvider = FutureProvider<Story>::family<QString>(
    QStringLiteral("storyDetailProvider"),
    [](Ref& ref, QString slug) -> QCoro::Task<Story> {
        StoryRepository* repository = ref.watch(storyRepositoryProvider);
        co_return co_await repository->detail(slug);
    },
    AutoDispose);

// Pages of 50 chapters.
inline const auto storyChapterPageProvider = FutureProvider<StoryChaptersPage>::family<StoryChapterPageKey>(
    QStringLiteral("storyChapterPageProvider"),
    [](Ref& ref, StoryChapterPageKey key) -> QCoro::Task<StoryChaptersPage> {
        StoryRepository* repository = ref.watch(storyRepositoryProvider);
        co_return co_await repository->chapters(key.slug, key.from, 50);
    },
    AutoDispose);

inline const auto storyChapterProvider = FutureProvider<ChapterContent>::family<StoryChapterKey>(
    QStringLiteral("storyChapterProvider"),
    [](Ref& ref, StoryChapterKey key) -> QCoro::Task<ChapterContent> {
        StoryRepository* repository = ref.watch(storyRepositoryProvider);
        co_return co_await repository->chapter(key.slug, key.n);
    },
    AutoDispose);

// The list a call gives, or an empty list when it fails.
template <typename T>
QCoro::Task<QList<T>> listOrEmpty(QCoro::Task<QList<T>> call) {
    try {
        co_return co_await std::move(call);
    } catch (...) {
        co_return QList<T>();
    }
}

inline const auto storyVoicesProvider = FutureProvider<QList<StoryVoice>>(
    QStringLiteral("storyVoicesProvider"),
    [](Ref& ref) -> QCoro::Task<QList<StoryVoice>> {
        StoryRepository* repository = ref.watch(storyRepositoryProvider);
        co_return co_await listOrEmpty(repository->voices());
    },
    AutoDispose);

inline const auto storyAuthorsProvider = FutureProvider<QList<StoryAuthor>>(
    QStringLiteral("storyAuthorsProvider"),
    [](Ref& ref) -> QCoro::Task<QList<StoryAuthor>> {
        StoryRepository* repository = ref.watch(storyRepositoryProvider);
        co_return co_await listOrEmpty(repository->authors());
    },
    AutoDispose);

inline const auto storyPreferredVoiceProvider = FutureProvider<std::optional<QString>>(
    QStringLiteral("storyPreferredVoiceProvider"),
    [](Ref& ref) -> QCoro::Task<std::optional<QString>> {
        StoryPrefs* prefs = ref.watch(storyPrefsProvider);
        co_return co_await StoryPrefsX(*prefs).preferredVoice();
    },
    AutoDispose);

inline const auto storyVoicePrefProvider = FutureProvider<std::optional<QString>>::family<QString>(
    QStringLiteral("storyVoicePrefProvider"),
    [](Ref& ref, QString slug) -> QCoro::Task<std::optional<QString>> {
        StoryPrefs* prefs = ref.watch(storyPrefsProvider);
        co_return co_await StoryPrefsX(*prefs).voice(slug);
    },
    AutoDispose);

inline const auto storyLastChapterProvider = FutureProvider<std::optional<qint64>>::family<QString>(
    QStringLiteral("storyLastChapterProvider"),
    [](Ref& ref, QString slug) -> QCoro::Task<std::optional<qint64>> {
        StoryPrefs* prefs = ref.watch(storyPrefsProvider);
        co_return co_await StoryPrefsX(*prefs).lastChapter(slug);
    },
    AutoDispose);

inline const auto storyFavoritesProvider = FutureProvider<QList<StoryMark>>(
    QStringLiteral("storyFavoritesProvider"),
    [](Ref& ref) -> QCoro::Task<QList<StoryMark>> {
        StoryPrefs* prefs = ref.watch(storyPrefsProvider);
        co_return co_await StoryLibraryX(*prefs).favorites();
    },
    AutoDispose);

inline const auto storyHistoryProvider = FutureProvider<QList<StoryMark>>(
    QStringLiteral("storyHistoryProvider"),
    [](Ref& ref) -> QCoro::Task<QList<StoryMark>> {
        StoryPrefs* prefs = ref.watch(storyPrefsProvider);
        co_return co_await StoryLibraryX(*prefs).history();
    },
    AutoDispose);

}  // namespace tavirelo
