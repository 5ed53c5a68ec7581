/*
 * Shows one page of stories for a key made of author, page number and search text. Searching,
 * picking an author and changing page all build a new key and hand it to setKey, which drops the
 * old page and listens to the provider for the new one. Typed text reaches the key through a
 * debounce timer, while authors and favourites arrive through their own listeners and only affect
 * labels and ordering.
 */
#include "features/stories/story_list_state.h"

#include "toolkit/async/clock_providers.h"
#include "toolkit/async/timer_factory.h"

#include <algorithm>

namespace tavirelo {

using namespace Qt::StringLiterals;

void StoryListState::setAuthor(const QString& author) {
    if (started_) return;  // the address is read once
    key_.author = author;
    emit changed();
}

void StoryListState::start() {
    started_ = true;
    // Reads typed_ when the timer fires, so the newest text is searched. The timer must exist
    // before searchChanged can start it; until then typing is only remembered.
    debounce_ = scope()->read(timerFactoryProvider)->createSingleShot(this, [this] { applySearch(typed_); });
    authorsListener_ = scope()->listen(
        storyAuthorsProvider,
        [this](const AsyncValue<QList<StoryAuthor>>& authors) {
            authors_ = authors.hasValue() ? authors.value() : QList<StoryAuthor>();
            emit changed();
        },
        true);
    favoritesListener_ = scope()->listen(
        storyFavoritesProvider,
        [this](const AsyncValue<QList<StoryMark>>& favorites) {
            favorites_ = favorites.hasValue() ? favorites.value() : QList<StoryMark>();
            emit changed();
        },
        true);
    // The key has not changed here, but setKey does not compare, so this call makes the first page
    // request.
    setKey(key_);
}

void StoryListState::setKey(StoryListPageKey key) {
    key_ = std::move(key);
    page_ = AsyncValue<Paged<Story>>::loading();
    emit changed();
    // Without a scope the key is only kept, and start listens to it later.
    if (!scope()) return;
    // Assigning replaces the subscription to the former key, so its answers no longer write page_.
    pageListener_ = scope()->listen(
        storyListPageProvider(key_),
        [this](const AsyncValue<Paged<Story>>& page) {
            page_ = page;
            emit changed();
        },
        true);
}

qint64 StoryListState::pages() const {
    // The limit is a divisor below, so one under 1 is answered here.
    if (!page_.hasValue() || page_.value().limit < 1) return 1;
    const Paged<Story>& page = page_.value();
    // Rounds up: 41 stories at 20 a page give 60 / 20 = 3. An empty result still counts as one
    // page.
    return std::max<qint64>(1, (page.total + page.limit - 1) / page.limit);
}

QVariantList StoryListState::stories() const {
    if (!page_.hasValue()) return {};
    QVariantList shown;
    // Worked out on each read, so a change of favourites shows without a new page request.
    for (const Story& story : pinFavoritesOnPage(page_.value().items, favorites_, key_.page, key_.q))
        shown.append(storyToVariant(story));
    return shown;
}

QStringList StoryListState::favoriteSlugs() const {
    QStringList slugs;
    for (const StoryMark& mark : favorites_) slugs.append(mark.slug);
    return slugs;
}

QString StoryListState::authorLabel() const {
    if (key_.author.isEmpty()) return u"Tác giả"_s;
    const auto listed = std::find_if(authors_.cbegin(), authors_.cend(),
                                     [&](const StoryAuthor& author) { return author.slug == key_.author; });
    if (listed != authors_.cend()) return listed->name;
    // An author the list does not name: as the server wrote it on the page's first story.
    if (page_.hasValue() && !page_.value().items.isEmpty() && !page_.value().items.first().author.isEmpty())
        return page_.value().items.first().author;
    return u"Tác giả đã chọn"_s;
}

void StoryListState::searchChanged(const QString& text) {
    typed_ = text;
    if (debounce_) debounce_->start(kDebounce);
}

void StoryListState::applySearch(const QString& text) {
    // Stops a pending timer, so a search applied directly is not followed by a second one from
    // typed_.
    if (debounce_) debounce_->stop();
    const QString q = text.trimmed();
    // Compared after trimming, so a trailing space does not reload the page.
    if (q == key_.q) return;
    // Back to page 1, since the old page number belonged to another result; the author is kept.
    setKey({.author = key_.author, .page = 1, .q = q});
}

void StoryListState::pickAuthor(const QString& slug) {
    if (slug == key_.author) return;
    // The search text is kept, and the page starts over as it does for a new search.
    setKey({.author = slug, .page = 1, .q = key_.q});
}

void StoryListState::goPage(qint64 page) {
    if (page == key_.page) return;
    setKey({.author = key_.author, .page = page, .q = key_.q});
}

void StoryListState::retry() {
    // The key and subscription stay, so the repeated request answers through pageListener_.
    if (scope()) scope()->invalidate(storyListPageProvider(key_));
}

}  // namespace tavirelo
