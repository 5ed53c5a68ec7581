#pragma once

// A page's say over the pops asked of the router from outside the page (the system's back, the menu's
// "Quay lại"): while `active`, Router::maybePop refuses and emits `refused` instead of popping. The newest
// active guard answers; an inactive one lets the pop through.
//
//     RouterPopGuard { router: routerWatch.value; active: region.activeFocus; onRefused: sidebar.focus() }

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

namespace tavirelo::router {

class Router;

class RouterPopGuard : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* router READ router WRITE setRouter NOTIFY routerChanged)
    Q_PROPERTY(bool active MEMBER active_ NOTIFY activeChanged)

public:
    using QObject::QObject;
    ~RouterPopGuard() override;

    QObject* router() const;
    void setRouter(QObject* router);
    bool isActive() const { return active_; }

signals:
    void routerChanged();
    void activeChanged();
    void refused();

private:
    QPointer<Router> router_;
    bool active_ = false;
};

}  // namespace tavirelo::router
