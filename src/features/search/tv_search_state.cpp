/*
 * Holds the text typed in the TV search view and lets the query follow it after a pause. The key
 * methods go through set, which signals the text at once and starts the timer that later updates
 * the query.
 */
#include "features/search/tv_search_state.h"

#include "toolkit/async/clock_providers.h"
#include "toolkit/scope/provider_scope.h"

namespace tavirelo::search {

void TvSearchState::setInitialText(const QString& text) {
    if (edited_ || text == text_) return;
    text_ = text;
    query_ = text.trimmed();
    emit textChanged();
    emit queryChanged();
}

void TvSearchState::setDelay(int ms) {
    if (ms == delay_) return;
    delay_ = ms;
    emit delayChanged();
}

void TvSearchState::type(const QString& character) { set(text_ + character); }

void TvSearchState::backspace() {
    if (!text_.isEmpty()) set(text_.chopped(1));
}

void TvSearchState::space() {
    if (!text_.isEmpty() && !text_.back().isSpace()) set(text_ + u' ');
}

void TvSearchState::clear() {
    if (!text_.isEmpty()) set(QString());
}

void TvSearchState::set(const QString& text) {
    // Not reset afterwards, so even a cleared text no longer follows the page's query.
    edited_ = true;
    text_ = text;
    emit textChanged();
    if (!typing_) {
        ProviderScope* scope = ProviderScope::ofQmlObject(this);
        if (!scope) return;
        // A child of the state: a view that closed takes its pending query with it.
        typing_ = scope->read(timerFactoryProvider)->createSingleShot(this, [this] {
            const QString next = text_.trimmed();
            // Compared after trimming, so going from "an" to "an " signals no new query.
            if (next == query_) return;
            query_ = next;
            emit queryChanged();
        });
    }
    // Read at each start, so a changed delay counts from the next edit.
    typing_->start(std::chrono::milliseconds(delay_));
}

}  // namespace tavirelo::search
