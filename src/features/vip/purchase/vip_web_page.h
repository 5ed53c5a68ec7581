#pragma once

// The VIP web page that builds selling no VIP in the app point to. No address is configured, so the page
// that stands for the VIP pages there offers no button.
//
//     visible: VipWebPage.address(page) !== ""          // VipWebPage.open(page)

#include "core/links/safe_links.h"
#include "toolkit/scope/scope.h"

#include <QtCore/QObject>
#include <QtCore/QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQuickItem;

namespace tavirelo::vip {

inline const auto vipWebUrlProvider = Provider<QString>("vipWebUrlProvider", [](Ref&) { return QString(); });

inline const auto vipWebLauncherProvider =
    Provider<links::UrlLauncher>("vipWebLauncherProvider", [](Ref&) -> links::UrlLauncher { return links::launchExternalApp; });

// The trimmed text as an https address on its own host (no user information, default port), else none.
std::optional<QUrl> vipWebUri(const QString& text);

class VipWebPage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The safe VIP web address through the view's scope; empty without one.
    Q_INVOKABLE QString address(QQuickItem* view) const;
    Q_INVOKABLE void open(QQuickItem* view) const;
};

}  // namespace tavirelo::vip
