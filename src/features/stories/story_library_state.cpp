/*
 * Keeps the history and favourites lists in step with storage by writing first and reading again.
 * Each removal or clearing goes through change, which awaits the write and then invalidates the
 * one provider concerned; the listener set up in start refills that list and signals.
 */
#include "features/stories/story_library_state.h"

#include "data/story/story_providers.h"
#include "toolkit/async/detached.h"

namespace tavirelo {

void StoryLibraryState::start() {
    auto listen = [this](const auto& provider, QList<StoryMark>& field, bool& loaded) {
        return scope()->listen(
            provider,
            [this, &field, &loaded](const AsyncValue<QList<StoryMark>>& state) {
                field = state.hasValue() ? state.value() : QList<StoryMark>();
                // Once set it stays set, so the reload after a removal does not turn loaded off.
                // An error also counts as arrived, with an empty list.
                loaded = loaded || !state.isLoading();
                emit changed();
            },
            true);
    };
    historyListener_ = listen(storyHistoryProvider, history_, historyLoaded_);
    favoritesListener_ = listen(storyFavoritesProvider, favorites_, favoritesLoaded_);
}

// The callers' lambdas are coroutines that read slug from their closure, so write must stay a
// by-value parameter: it keeps the closure alive across the await.
QCoro::Task<> StoryLibraryState::change(std::function<QCoro::Task<>(StoryLibraryX)> write, bool history) {
    const AliveToken alive = life_.alive();
    ProviderScope* scope = this->scope();
    co_await write(StoryLibraryX(*scope->read(storyPrefsProvider)));
    if (!alive) co_return;
    if (history) scope->invalidate(storyHistoryProvider);
    else scope->invalidate(storyFavoritesProvider);
}

void StoryLibraryState::removeHistory(const QString& slug) {
    runDetached(change([slug](StoryLibraryX library) -> QCoro::Task<> { co_await library.removeHistory(slug); }, true));
}

void StoryLibraryState::removeFavorite(const QString& slug) {
    runDetached(change([slug](StoryLibraryX library) -> QCoro::Task<> { co_await library.removeFavorite(slug); }, false));
}

void StoryLibraryState::clearHistory() {
    runDetached(change([](StoryLibraryX library) -> QCoro::Task<> { co_await library.clearHistory(); }, true));
}

}  // namespace tavirelo
