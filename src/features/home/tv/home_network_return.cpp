/*
 * Ties one connection to the scope's network-kind provider to two flags: follow() drops the old
 * connection and makes a new one only when the item is both complete and active.
 */
#include "features/home/tv/home_network_return.h"

#include "core/offline/download_engine.h"
#include "data/catalog/catalog_providers.h"

#include <QtCore/QPointer>

namespace tavirelo::home {

void HomeNetworkReturn::componentComplete() {
    complete_ = true;
    follow();
}

void HomeNetworkReturn::setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    emit activeChanged();
    follow();
}

void HomeNetworkReturn::follow() {
    disconnect(changes_);
    ProviderScope* scope = complete_ && active_ ? ProviderScope::ofQmlObject(this) : nullptr;
    if (!scope) return;
    // Without a network watch the page simply waits for a reload by hand.
    try {
        offline::NetworkKindProvider* kinds = scope->read(offline::networkKindProvider);
        // The lambda holds the scope weakly, so a change reported after the scope has gone does
        // nothing.
        const QPointer<ProviderScope> guarded(scope);
        changes_ = connect(kinds, &offline::NetworkKindProvider::changed, this, [guarded](offline::NetworkKind kind) {
            if (kind != offline::NetworkKind::none && guarded) guarded->invalidate(homeProvider);
        });
    } catch (...) {
    }
}

}  // namespace tavirelo::home
