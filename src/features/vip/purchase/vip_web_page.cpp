/*
 * Reads the VIP web address from the view's scope and gives it to QML as text or opens it through
 * the launcher provider. Both ways pass it through vipWebUri first, so the address shown and the
 * address opened meet the same test.
 */
#include "features/vip/purchase/vip_web_page.h"

#include "toolkit/async/detached.h"

#include <QtQuick/QQuickItem>

namespace tavirelo::vip {

std::optional<QUrl> vipWebUri(const QString& text) {
    const QUrl parsed(text.trimmed(), QUrl::StrictMode);
    // The host found here becomes the allow-list of the next call, so a text without one ends
    // here.
    if (!parsed.isValid() || parsed.host().isEmpty()) return std::nullopt;
    return links::parseSafeHttpsUrl(text.trimmed(), {parsed.host()});
}

QString VipWebPage::address(QQuickItem* view) const {
    ProviderScope* scope = ProviderScope::ofQmlObject(view);
    if (!scope) return {};
    const std::optional<QUrl> url = vipWebUri(scope->read(vipWebUrlProvider));
    return url ? url->toString() : QString();
}

void VipWebPage::open(QQuickItem* view) const {
    ProviderScope* scope = ProviderScope::ofQmlObject(view);
    if (!scope) return;
    const std::optional<QUrl> url = vipWebUri(scope->read(vipWebUrlProvider));
    if (!url) return;
    runDetached(links::safeLaunchHttps(url->toString(), {url->host()}, scope->read(vipWebLauncherProvider)));
}

}  // namespace tavirelo::vip
