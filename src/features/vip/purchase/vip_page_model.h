#pragma once

// What the payment page and the buy-VIP page share: the router they leave through, whether they were opened
// on the way from a title ("from=movie" of the route they were opened at), the scope they work in, and the
// toasts they ask their view to show. Work that outlives the page (an order created, a picture saved) checks
// the page's ticket before it touches it.

#include "toolkit/async/life_guard.h"
#include "toolkit/scope/provider_scope.h"

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace tavirelo::router {
class Router;
}

namespace tavirelo::vip {

class VipPageModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ANONYMOUS
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QObject* router READ router WRITE setRouter NOTIFY routerChanged)
    Q_PROPERTY(bool fromMovie READ fromMovie NOTIFY routerChanged)

public:
    explicit VipPageModel(QObject* parent = nullptr);
    ~VipPageModel() override;

    QObject* router() const;
    // Reads "from" of the top page's address: the page is the top page when its view gets the router.
    void setRouter(QObject* router);
    bool fromMovie() const { return fromMovie_; }

    // Works in `scope`; the view attaches itself to its engine's scope when complete.
    virtual void attach(ProviderScope& scope) { scope_ = &scope; }

    // Opens the gateway's checkout page in the browser; "Không mở được trang thanh toán." when it cannot.
    Q_INVOKABLE void openCheckout(const QString& address);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void routerChanged();
    void toast(const QString& text);

protected:
    // Pops with `result` when a page lies beneath, else goes to `fallback`.
    void popOrGo(const QVariant& result, const QString& fallback);
    void go(const QString& location);
    // The service said this order is paid: its success stays, nothing replaces it.
    bool orderPaid(const QString& orderCode) const;
    QCoro::Task<> runOpen(QString address);

    ProviderScope* scope_ = nullptr;
    QPointer<router::Router> router_;
    bool fromMovie_ = false;
    LifeGuard life_;
};

}  // namespace tavirelo::vip
