// The other-device page in a routed window: a router with a page beneath it, the pending request the
// watch screen would leave, and helpers to press the page's buttons and read its texts.
#pragma once

#include "app/app_router.h"
#include "core/layout/layout_providers.h"
#include "features/player/other_device_request.h"
#include "snippet_view.h"
#include "toolkit/router/router.h"

#include <QtTest/QtTest>

namespace tavirelo::test {

// Used by both the route table and open(), so the pushed path and the registered route cannot
// drift apart.
inline const QString kOtherDevicePath = QStringLiteral("/dang-xem-may-khac");

inline const QByteArray kRoutedWindow = R"(
import QtQuick
import Tavirelo
Item {
    Watch { id: routerWatch; provider: "routerProvider" }
    RouterView { anchors.fill: parent; router: routerWatch.hasValue ? routerWatch.value : null }
}
)";

struct OtherDeviceStand {
    // The device kind is pinned to desktop, so a narrow size changes the window and not that
    // provider's value. Going to "/" first puts the placeholder page under whatever open() pushes.
    explicit OtherDeviceStand(QSize size = {1280, 720})
        : view(kRoutedWindow, {.size = size, .overrides = {{routerProvider.overrideWithValue(&router),
                                                     layout::deviceKindProvider.overrideWithValue(layout::DeviceKind::desktop)}},
                               .rootFillsWindow = true}) {
        router.go(QStringLiteral("/"));
    }

    ProviderScope& scope() { return *ProviderScope::ofQmlObject(view.root()); }
    // Passing nullopt leaves no request pending. The flush follows the set, so it covers the new
    // value.
    void setPending(std::optional<player::OtherDeviceRequest> request) {
        scope().notifier(player::pendingOtherDeviceProvider)->set(std::move(request));
        scope().flush();
    }
    // Pushes the page and waits until it stands still; the task completes with what it closes with.
    QCoro::Task<QVariant> open() {
        // The push comes before the wait, since the wait looks for the page it brings. The task is
        // handed back without being awaited here, so the caller can press buttons before reading
        // the result.
        auto closed = router.push(kOtherDevicePath);
        settled();
        return closed;
    }
    // False after 5 s. A page that is found but still sliding in does not count, because its items
    // would move under a click.
    bool settled() {
        return QTest::qWaitFor([this] {
            QQuickItem* page = view.findShown(QStringLiteral("other-device-screen"));
            return page && page->isVisible() && !anyStackBusy(view.window().contentItem());
        }, 5000);
    }
    // Walks the whole item tree, so a busy stack nested inside another page is found too.
    static bool anyStackBusy(QQuickItem* item) {
        if (item->inherits("QQuickStackView") && item->property("busy").toBool()) return true;
        const QList<QQuickItem*> children = item->childItems();
        return std::any_of(children.cbegin(), children.cend(), [](QQuickItem* child) { return anyStackBusy(child); });
    }

    QQuickItem* shown(const QString& name) { return view.findShown(name); }
    // A missing item reads as an empty string, the same as an item with no text.
    QString text(const QString& name) {
        QQuickItem* item = shown(name);
        return item ? item->property("text").toString() : QString();
    }
    // Call it only while the primary button is shown.
    bool busy() { return shown(QStringLiteral("other-device-primary"))->property("loading").toBool(); }
    void click(const QString& name) { view.click(name); }

    router::Router router{{router::Route{.path = QStringLiteral("/"), .screen = QStringLiteral("PlaceholderPage")},
                           router::Route{.path = QStringLiteral("/tap"), .screen = QStringLiteral("PlaceholderPage")},
                           router::Route{.path = kOtherDevicePath, .screen = QStringLiteral("OtherDeviceScreen")}}};
    // Declared after the router, whose address its overrides hold: the router is built first and
    // destroyed last.
    SnippetView view;
};

}  // namespace tavirelo::test
