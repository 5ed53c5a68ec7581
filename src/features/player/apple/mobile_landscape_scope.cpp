/*
 * Keeps its child items at its own size and holds the system's player mode while it exists on
 * devices locked to landscape. componentComplete() stores the control only when it enters that
 * mode, so the destructor leaves it only if it was entered.
 */
#include "features/player/apple/mobile_landscape_scope.h"

#include "features/player/apple/system_chrome_control.h"
#include "toolkit/scope/provider_scope.h"

namespace tavirelo::player {

MobileLandscapeScope::MobileLandscapeScope(QQuickItem* parent) : QQuickItem(parent) {}

MobileLandscapeScope::~MobileLandscapeScope() {
    if (control_)
        control_->exitPlayer();
}

void MobileLandscapeScope::componentComplete() {
    QQuickItem::componentComplete();
    ProviderScope* scope = ProviderScope::ofQmlObject(this);
    if (!scope || !scope->read(mobileLandscapeLockProvider))
        return;
    control_ = scope->read(systemChromeControlProvider);
    control_->enterPlayer();
}

void MobileLandscapeScope::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    for (QQuickItem* child : childItems())
        fill(child);
}

void MobileLandscapeScope::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    // A child added after the last resize would otherwise keep its own geometry until the next
    // one.
    if (change == ItemChildAddedChange)
        fill(value.item);
}

void MobileLandscapeScope::fill(QQuickItem* child) const {
    child->setPosition({0, 0});
    child->setSize(size());
}

}  // namespace tavirelo::player
