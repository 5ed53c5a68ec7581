/*
 * Keeps the committed query and the filter of the search page, and hands QML the page's texts.
 * Typed text waits on a timer, while a submitted or picked text stops that timer first; these
 * paths and the page address all end in commit, which trims the text and signals only a real
 * change. The provider scope is looked up when needed for the timer and the recent searches;
 * without one, typing commits nothing and the recent list stays untouched.
 */
#include "features/search/search_page_state.h"

#include "features/search/recent_searches.h"
#include "features/search/search_stories.h"
#include "toolkit/async/clock_providers.h"
#include "toolkit/async/detached.h"

namespace tavirelo::search {

ProviderScope* SearchPageState::scope() {
    ProviderScope* found = ProviderScope::ofQmlObject(this);
    if (!found) qWarning().noquote() << "search: trang tìm kiếm chưa được gắn với phạm vi provider";
    return found;
}

void SearchPageState::setFilter(int filter) {
    const QList<SearchFilter>& filters = searchFilters();
    // The range test must come before at(), which needs a valid index; -1 or 4 from QML leaves the
    // filter as it is.
    if (filter < 0 || filter >= filters.size() || filters.at(filter) == filter_) return;
    filter_ = filters.at(filter);
    emit changed();
}

void SearchPageState::edit(const QString& text) {
    typed_ = text;
    // The timer is made on the first edit and reused. Its callback reads typed_ when it fires, so
    // after "a" and then "an" it commits "an".
    if (!typing_) {
        ProviderScope* found = scope();
        if (!found) return;
        // A child of the page state: a page that closed takes its pending commit with it.
        typing_ = found->read(timerFactoryProvider)->createSingleShot(this, [this] { commit(typed_, false); });
    }
    typing_->start(kTypingDelay);
}

void SearchPageState::stopTyping() {
    if (typing_) typing_->stop();
}

void SearchPageState::submit(const QString& text) {
    stopTyping();
    commit(text, true);
}

void SearchPageState::pickRecent(const QString& entry) {
    // Without this, a pending timer would later commit typed_ over the picked entry.
    stopTyping();
    commit(entry, true);
}

QVariant SearchPageState::applyAddress(const QVariantMap& query) {
    const QVariant value = query.value(QStringLiteral("q"));
    const std::optional<QString> q = value.isValid() && !value.isNull() ? std::optional(value.toString()) : std::nullopt;
    // Compared with the last address value, not with query_, so the same address applied again
    // does not undo later typing. Absence is recorded too: "a", then no "q", then "a" commits "a"
    // twice.
    if (q == lastAddressQuery_) return QVariant::fromValue(nullptr);
    lastAddressQuery_ = q;
    if (!q) return QVariant::fromValue(nullptr);
    commit(*q, false);
    return *q;
}

void SearchPageState::commit(const QString& text, bool remember) {
    const QString trimmed = text.trimmed();
    if (trimmed != query_) {
        query_ = trimmed;
        emit changed();
    }
    // Outside the comparison above, so submitting a text that typing has already committed still
    // remembers it.
    if (remember) rememberQuery();
}

void SearchPageState::rememberQuery() {
    if (!isSearchable(query_)) return;
    if (ProviderScope* found = scope()) runDetached(found->notifier(recentSearchesProvider)->add(query_));
}

void SearchPageState::removeRecent(const QString& entry) {
    if (ProviderScope* found = scope()) runDetached(found->notifier(recentSearchesProvider)->remove(entry));
}

void SearchPageState::clearRecent() {
    if (ProviderScope* found = scope()) runDetached(found->notifier(recentSearchesProvider)->clear());
}

QStringList SearchRules::filterLabels() const {
    QStringList labels;
    for (const SearchFilter filter : searchFilters()) labels.append(searchFilterLabel(filter));
    return labels;
}

QVariantList SearchRules::pageItems(int current, int total) const {
    QVariantList items;
    // The namespace is needed: the member of the same name hides the free function.
    for (const int item : search::pageItems(current, total))
        items.append(item == 0 ? QVariant::fromValue(nullptr) : QVariant(item));
    return items;
}

QString SearchRules::storyMeta(const Story& story) const { return searchStoryMeta(story); }

QString SearchRules::storyHeading(int shown) const {
    // The limit is also the most a lookup requests, so six shown may mean there are more.
    return QStringLiteral("Truyện (") + QString::number(shown) +
           (shown >= kSearchStoriesLimit ? QStringLiteral("+)") : QStringLiteral(")"));
}

}  // namespace tavirelo::search
