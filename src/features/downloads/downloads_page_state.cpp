/*
 * Attaches a page state to the provider scope found from its QML object, once QML has set its
 * properties. begin() has to succeed before follow() is used, since follow() calls listen()
 * through scope_.
 */
#include "features/downloads/downloads_page_state.h"

#include <QtCore/QDebug>

namespace tavirelo::downloads {

void DownloadsPageState::componentComplete() {
    ProviderScope* scope = ProviderScope::ofQmlObject(this);
    if (!scope) {
        qWarning().noquote() << "downloads: trang Đã tải chưa được gắn với phạm vi provider";
        return;
    }
    // The cast gives null when no router was set or the object is not a Router, so attachToPage()
    // has to expect a null router.
    attachToPage(*scope, qobject_cast<router::Router*>(router_));
}

bool DownloadsPageState::begin(ProviderScope& scope, std::shared_ptr<DownloadsView> view) {
    // scope_ doubles as the attached mark: a second call changes neither the scope nor the view.
    if (scope_) return false;
    scope_ = &scope;
    view_ = std::move(view);
    return true;
}

}  // namespace tavirelo::downloads
