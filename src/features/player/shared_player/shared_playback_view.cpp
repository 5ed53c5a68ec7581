/*
 * Decides when two published views count as the same and holds the current one. The holder's set()
 * relies on that equality to drop repeats, so a field left out of the comparison cannot by itself
 * cause an announcement. The phase names and fallback texts serve the models that read the view.
 */
#include "features/player/shared_player/shared_playback_view.h"

namespace tavirelo::player {

QString toString(SharedPhase phase) {
    switch (phase) {
    case SharedPhase::loading: return QStringLiteral("loading");
    case SharedPhase::playing: return QStringLiteral("playing");
    case SharedPhase::stopped: return QStringLiteral("stopped");
    case SharedPhase::failed: return QStringLiteral("failed");
    case SharedPhase::vip: return QStringLiteral("vip");
    }
    return {};
}

namespace {

bool sameVariants(const QList<PlayerVariantOption>& a, const QList<PlayerVariantOption>& b) {
    if (a.isSharedWith(b)) return true;
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.id == y.id && x.label == y.label;
    });
}

}  // namespace

bool SharedPlaybackView::operator==(const SharedPlaybackView& other) const {
    // Callbacks cannot be compared, so at most their presence counts. A view that differs only in
    // onRetry, onClose or onSelectVariant is equal, and set() then keeps the older closures, which
    // must therefore stay usable.
    return phase == other.phase && title == other.title && engine == other.engine && message == other.message
        && canRetry == other.canRetry && bool(onBuyVip) == bool(other.onBuyVip)
        && bool(onSwitchAfterError) == bool(other.onSwitchAfterError) && upNext == other.upNext
        && variantId == other.variantId && sameVariants(variants, other.variants);
}

QString sharedFallbackMessage(SharedPhase phase) {
    switch (phase) {
    case SharedPhase::loading:
    case SharedPhase::playing: return QStringLiteral("Đang mở phim…");
    case SharedPhase::vip: return QStringLiteral("Cần gói VIP để xem phim");
    case SharedPhase::failed: return QStringLiteral("Không phát được phim.");
    case SharedPhase::stopped: return QStringLiteral("Tài khoản đang xem phim trên thiết bị khác nên phim đã dừng.");
    }
    return {};
}

void SharedPlaybackViews::set(std::optional<SharedPlaybackView> view) {
    if (view == value_) return;
    // Stored before the signal, so that slots read the new view. References obtained through
    // value() earlier no longer show the old one.
    value_ = std::move(view);
    emit changed();
}

}  // namespace tavirelo::player
