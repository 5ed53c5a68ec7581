#pragma once

// The start of the run: opens the secure store, loads the device identity, then creates the one provider
// scope of the run with the start-up overrides and puts the root view into the window. When the identity
// cannot be loaded, a small error page offers "Thử lại", which loads it again; no id is ever invented in
// memory (it would take one of the user's device slots).

#include "core/device/device_identity.h"
#include "core/storage/secure_store.h"
#include "toolkit/scope/provider_scope.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtQuick/QQuickItem>

#include <functional>
#include <memory>

class QQmlComponent;
class QQmlEngine;
class QQuickWindow;

namespace tavirelo {

class Startup : public QObject {
    Q_OBJECT
public:
    using IdentityLoader = std::function<QCoro::Task<device::DeviceIdentity>(storage::SecureStore&)>;

    // `extraOverrides` go after the start-up ones (tests point the configuration at their stand-in). The root
    // view's types start loading in the background at once, so that start-up work overlaps with them.
    Startup(QQmlEngine* engine, QQuickWindow* window, std::unique_ptr<storage::SecureStore> store,
            IdentityLoader loadIdentity, std::vector<ProviderOverride> extraOverrides = {});
    ~Startup() override;

    // Loads the identity and shows the root view, or the identity's error page. False only when a view
    // could not be created.
    QCoro::Task<bool> start();

    // The run's scope; null until the identity is loaded.
    ProviderScope* scope() const { return scope_.get(); }
    // The view in the window: the root view or the identity's error page.
    QQuickItem* page() const { return page_; }

private:
    // Completes once the root view's types have loaded (or failed to).
    QCoro::Task<> rootViewLoaded();
    bool show(QQmlComponent& component, const QVariantMap& properties);

private slots:
    // The identity's error page asked to load the identity again.
    void retry();

private:

    QQmlEngine* engine_;
    QQuickWindow* window_;
    std::unique_ptr<storage::SecureStore> store_;
    IdentityLoader loadIdentity_;
    std::vector<ProviderOverride> extraOverrides_;
    std::unique_ptr<ProviderScope> scope_;
    QQmlComponent* rootView_;
    QPointer<QQuickItem> page_;
    bool loading_ = false;
};

}  // namespace tavirelo
