#pragma once

// The state of the other-device page: the pending take-over request it shows, the device and message of a
// refusal repeated during a take-over, and the take-over itself. The page closes through the router: with
// the take-over's result when it ends the wait (played, VIP needed, cancelled), without one when the viewer
// leaves.
//
//     OtherDeviceScreenModel { id: model; router: routerWatch.hasValue ? routerWatch.value : null }
//     OtherDeviceView { device: model.device; busy: model.busy; onPrimary: model.takeOver() }

#include "features/player/other_device_request.h"
#include "toolkit/async/life_guard.h"
#include "toolkit/scope/provider_scope.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace tavirelo::router {
class Router;
}

namespace tavirelo::player {

class OtherDeviceScreenModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QObject* router READ router WRITE setRouter NOTIFY routerChanged)
    Q_PROPERTY(bool pending READ pending NOTIFY changed)
    Q_PROPERTY(QVariant device READ device NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)

public:
    explicit OtherDeviceScreenModel(QObject* parent = nullptr);
    ~OtherDeviceScreenModel() override;

    QObject* router() const;
    void setRouter(QObject* router);

    // A take-over request is waiting.
    bool pending() const { return request_.has_value(); }
    // The device shown, {id, name, type, platform}: the latest refusal's, else the request's; null without
    // a request.
    QVariant device() const;
    // The service's message shown with it; empty without one.
    QString message() const;
    bool busy() const { return busy_; }
    QString error() const { return error_; }

    // Follows the pending request of `scope`. The view attaches itself to its engine's scope when complete.
    void attach(ProviderScope& scope);

    // Stops the other device and plays here; ignored while one runs or without a request.
    Q_INVOKABLE void takeOver();
    // Closes the page without a result, or goes home when there is no page beneath; ignored while busy.
    Q_INVOKABLE void leave();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void routerChanged();
    void changed();

private:
    QCoro::Task<> runTakeOver(OtherDeviceRequest request, int pageKey);
    void handle(const PlayStartResult& result);
    // The page that started the take-over is still the router's top page.
    bool isTopPage(int pageKey) const;

    QPointer<router::Router> router_;
    ProviderSubscription subscription_;
    std::optional<OtherDeviceRequest> request_;
    std::optional<OtherDevice> shownDevice_;
    std::optional<QString> shownMessage_;
    bool busy_ = false;
    QString error_;
    LifeGuard life_;
};

}  // namespace tavirelo::player
