/*
 * Mirrors the provider's state for one slug and signals each change, so QML reads loading, error
 * and title from one value.
 */
#include "features/free_hd/free_hd_title_state.h"

namespace tavirelo {

void FreeHdTitleState::start() {
    detailListener_ = scope()->listen(
        freeHdDetailProvider(slug_),
        [this](const AsyncValue<FreeHdDetail>& state) {
            detail_ = state;
            emit changed();
        },
        true);
}

QVariant FreeHdTitleState::error() const {
    // An error held during a reload stays hidden until loading ends.
    if (detail_.isLoading() || !detail_.hasError()) return QVariant::fromValue(nullptr);
    return storyErrorValue(detail_.error());
}

void FreeHdTitleState::retry() {
    if (scope()) scope()->invalidate(freeHdDetailProvider(slug_));
}

}  // namespace tavirelo
