#pragma once

// The view context of a QML item: shown while the item lives in a window; its route is the nearest
// "routeState" that the router gave a page above it (else the router's current location); it navigates
// through the router and asks through KxDialogs.showKxConfirmDialog.

#include "features/auth/view_context.h"
#include "toolkit/router/router.h"
#include "toolkit/scope/provider_scope.h"

#include <QtCore/QPointer>
#include <QtQuick/QQuickItem>

namespace tavirelo {

class QmlViewContext final : public ViewContext {
public:
    QmlViewContext(QQuickItem* view, router::Router* router) : view_(view), router_(router) {}

    bool mounted() const override;
    std::optional<QString> location() const override;
    void push(const QString& location) override;
    void go(const QString& location) override;
    QCoro::Task<bool> confirm(ConfirmQuestion question) override;

private:
    QPointer<QQuickItem> view_;
    QPointer<router::Router> router_;
};

// The context of a view item that navigates with `router` (a router::Router, or null).
std::shared_ptr<ViewContext> viewContextOf(QQuickItem* view, QObject* router);

}  // namespace tavirelo
