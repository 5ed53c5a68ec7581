#include "app/startup.h"

#include "app/startup_overrides.h"
#include "toolkit/async/detached.h"
#include "toolkit/diagnostics/startup_timing.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QDebug>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

namespace tavirelo {

namespace {
const QUrl kRootView(QStringLiteral("qrc:/qt/qml/Tavirelo/KxApp.qml"));
const QUrl kIdentityErrorView(QStringLiteral("qrc:/qt/qml/Tavirelo/StartupErrorPage.qml"));
}  // namespace

Startup::Startup(QQmlEngine* engine, QQuickWindow* window, std::unique_ptr<storage::SecureStore> store,
                 IdentityLoader loadIdentity, std::vector<ProviderOverride> extraOverrides)
    : engine_(engine),
      window_(window),
      store_(std::move(store)),
      loadIdentity_(std::move(loadIdentity)),
      extraOverrides_(std::move(extraOverrides)),
      rootView_(new QQmlComponent(engine, kRootView, QQmlComponent::Asynchronous, this)) {}

Startup::~Startup() {
    // The views go before the scope they watch.
    delete page_.data();
}

QCoro::Task<bool> Startup::start() {
    loading_ = true;
    QPointer<Startup> self(this);
    std::optional<device::DeviceIdentity> identity;
    QString reason;      // shown: Vietnamese only, no class names or file paths
    QString diagnostic;  // the whole failure, for the diagnostic line
    try {
        const diagnostics::StartupStep step("secure store and device identity");
        identity = co_await loadIdentity_(*store_);
    } catch (const device::DeviceIdentityException& error) {
        reason = error.message();
        diagnostic = error.toString();
    } catch (...) {
        reason = QStringLiteral("Không đọc được định danh thiết bị.");
        diagnostic = describeError(std::current_exception());
    }
    if (!self) co_return false;
    loading_ = false;
    if (!identity) {
        qWarning().noquote() << "startup: không đọc được định danh thiết bị:" << diagnostic;
        QQmlComponent errorView(engine_, kIdentityErrorView);
        co_return show(errorView, {{QStringLiteral("detail"), reason}});
    }
    // The scope and the root view appear together, once the view's types are in.
    {
        const diagnostics::StartupStep step("root view types");
        QCoro::Task<> loaded = rootViewLoaded();
        co_await std::move(loaded);
    }
    if (!self) co_return false;
    {
        const diagnostics::StartupStep step("scope");
        std::vector<ProviderOverride> overrides = startupOverrides(store_.get(), *identity, window_);
        overrides.insert(overrides.end(), extraOverrides_.begin(), extraOverrides_.end());
        scope_ = std::make_unique<ProviderScope>(std::move(overrides));
        scope_->attachTo(engine_);
    }
    const diagnostics::StartupStep step("root view");
    co_return show(*rootView_, {});
}

QCoro::Task<> Startup::rootViewLoaded() {
    const QPointer<QQmlComponent> view(rootView_);
    while (view && view->isLoading())
        co_await qCoro(view.data(), &QQmlComponent::statusChanged);
}

bool Startup::show(QQmlComponent& component, const QVariantMap& properties) {
    QObject* created = component.createWithInitialProperties(properties);
    auto* item = qobject_cast<QQuickItem*>(created);
    if (!item) {
        qWarning().noquote() << "startup: không tạo được giao diện:" << component.errorString();
        delete created;
        return false;
    }
    // The old view may be the one whose button led here: it goes at the next turn of the event loop.
    if (page_) page_->deleteLater();
    page_ = item;
    item->setParent(window_->contentItem());
    item->setParentItem(window_->contentItem());
    // The root view loads the rest of the application once its first frame is out.
    if (item->metaObject()->indexOfMethod("loadPage()") >= 0) {
        connect(window_, &QQuickWindow::frameSwapped, item, [item] { QMetaObject::invokeMethod(item, "loadPage"); },
                Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    }
    if (item->metaObject()->indexOfSignal("retry()") >= 0)
        connect(item, SIGNAL(retry()), this, SLOT(retry()));
    return true;
}

void Startup::retry() {
    if (loading_) return;
    runDetached(start());
}

}  // namespace tavirelo
