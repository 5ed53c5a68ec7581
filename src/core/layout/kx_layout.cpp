/*
 * Feeds the window's width and the two providers to the layout rules in two ways: kxLayoutOf reads
 * them once, while KxLayoutAttached keeps copies and emits changed when one moves. layout() works
 * from those copies at each call, so nothing derived needs to be kept in step.
 */
#include "core/layout/kx_layout.h"

#include "core/layout/layout_providers.h"

#include <QtCore/QDebug>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

namespace tavirelo::layout {

AppLayout kxLayoutOf(const QQuickItem* item) {
    const double width = item && item->window() ? item->window()->width() : 0;
    try {
        if (ProviderScope* scope = ProviderScope::ofQmlObject(item)) {
            return resolveLayout(scope->read(deviceKindProvider), scope->read(isTabletProvider), width);
        }
    } catch (...) {
        // No device kind to be had: the width decides.
    }
    return layoutForWidthOnly(width);
}

KxLayoutAttached::KxLayoutAttached(QObject* item) : QObject(item), item_(qobject_cast<QQuickItem*>(item)) {
    if (item_) {
        connect(item_, &QQuickItem::windowChanged, this, [this](QQuickWindow* window) {
            // Another try for an item whose scope could not be found at construction; it returns
            // at once when the subscription is active.
            follow();
            followWindow(window);
        });
        followWindow(item_->window());
    }
    follow();
}

AppLayout KxLayoutAttached::layout() const {
    // No kind has arrived, or its provider failed: only the width counts here, not a forced
    // layout.
    if (!kind_) return layoutForWidthOnly(width_);
    return resolveLayout(*kind_, tablet_, width_);
}

// Subscribes once the item's engine (and its scope) can be found.
void KxLayoutAttached::follow() {
    if (kindSubscription_.isActive()) return;
    ProviderScope* scope = ProviderScope::ofQmlObject(parent());
    if (!scope) return;
    kindSubscription_ = scope->listen(
        deviceKindProvider,
        [this](DeviceKind kind) {
            kind_ = kind;
            emit changed();
        },
        true,
        [this](std::exception_ptr error) {
            qWarning().noquote() << "layout:" << describeError(error);
            // Dropping the last known kind sends layout() back to the width rule.
            kind_.reset();
            emit changed();
        });
    tabletSubscription_ = scope->listen(
        isTabletProvider,
        [this](bool tablet) {
            tablet_ = tablet;
            emit changed();
        },
        true);
}

void KxLayoutAttached::followWindow(QQuickWindow* window) {
    if (window == window_ && windowWidth_) return;
    // The old window must be let go first, or its resizes would still set the width after the item
    // has moved.
    disconnect(windowWidth_);
    window_ = window;
    if (window) windowWidth_ = connect(window, &QWindow::widthChanged, this, [this](int w) { setWidth(w); });
    setWidth(window ? window->width() : 0);
}

void KxLayoutAttached::setWidth(double width) {
    // The properties share one signal, so an unchanged width must not make QML evaluate them all
    // again.
    if (width == width_) return;
    width_ = width;
    emit changed();
}

}  // namespace tavirelo::layout
