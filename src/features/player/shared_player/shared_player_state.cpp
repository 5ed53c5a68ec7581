/*
 * Turns the player's state into a placement and its name, and keeps the mini window's offset
 * within its area.
 */
#include "features/player/shared_player/shared_player_state.h"

#include <algorithm>

namespace tavirelo::player {

QString toString(SharedPlacement placement) {
    switch (placement) {
    case SharedPlacement::hidden: return QStringLiteral("hidden");
    case SharedPlacement::inlined: return QStringLiteral("inline");
    case SharedPlacement::mini: return QStringLiteral("mini");
    case SharedPlacement::fullscreen: return QStringLiteral("fullscreen");
    }
    return {};
}

SharedPlacement sharedPlacementFor(const std::optional<SharedPlayerState>& state, bool onTitlePage) {
    if (!state) return SharedPlacement::hidden;
    // Tested before the title page, so full screen wins on every page.
    if (state->fullscreen) return SharedPlacement::fullscreen;
    if (onTitlePage) return SharedPlacement::inlined;
    return SharedPlacement::mini;
}

QPointF clampMiniOffset(QPointF offset, QSizeF area, QSizeF mini, double bottomInset) {
    // 32 is the 16 px margin on both sides: an area 1000 wide with a mini 320 wide gives 648. Too
    // small an area gives 0, since std::clamp needs an upper bound no lower than its lower one.
    const double maxX = std::max(0.0, area.width() - mini.width() - 32);
    const double maxY = std::max(0.0, area.height() - mini.height() - 32 - bottomInset);
    return {std::clamp(offset.x(), 0.0, maxX), std::clamp(offset.y(), 0.0, maxY)};
}

}  // namespace tavirelo::player
