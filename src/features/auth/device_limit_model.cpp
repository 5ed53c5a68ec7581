/*
 * Shows the refused sign-in held by pendingDeviceLimitProvider and drives its retry. attach
 * subscribes to the provider, and show rebuilds the page's texts from each value it delivers.
 * replace hands a copy of the sign-in to the coroutine replaceDevice, which clears the provider
 * once signed in. The count livePages is shared by the instances and decides whether a closing
 * page also clears it.
 */
#include "features/auth/device_limit_model.h"

#include "features/auth/auth_error_text.h"
#include "features/auth/qml_view_context.h"
#include "features/auth/sign_in_flow.h"
#include "features/auth/sign_in_flow_state.h"
#include "toolkit/async/clock_providers.h"

#include <QtCore/QTimer>
#include <QtQml/QQmlEngine>

namespace tavirelo::auth {

using namespace Qt::StringLiterals;

namespace {

// The sign-in is taken by value, so login and password outlive the suspension even if the provider
// is cleared meanwhile.
QCoro::Task<QString> replaceDevice(std::shared_ptr<ViewContext> view, ProviderScope* scope,
                                   QPointer<PendingDeviceLimitNotifier> notifier, PendingDeviceLimit pending) {
    std::exception_ptr failure;
    try {
        co_await signInKeepingPassword(*scope, pending.login, pending.password, true);
    } catch (...) {
        failure = std::current_exception();
    }
    // A failed retry leaves the refused sign-in in place, so the page can try again.
    if (failure) co_return authErrorText(failure);
    if (notifier) notifier->clear();
    goAfterSignIn(view, *scope);
    co_return QString();
}

// Pages showing the refused sign-in; a page that replaces another of its kind keeps it.
int livePages = 0;

}  // namespace

DeviceLimitModel::DeviceLimitModel(QObject* parent) : QObject(parent) { ++livePages; }

DeviceLimitModel::~DeviceLimitModel() {
    --livePages;
    // Right after the page has gone, so that no road away from it leaves the password behind.
    QTimer::singleShot(0, [notifier = notifier_] {
        // Runs from the event loop, after the destructor: a replacement page built in the meantime
        // has raised the count and keeps the sign-in. The notifier is captured by itself because
        // the model no longer exists.
        if (livePages == 0 && notifier) notifier->clear();
    });
}

void DeviceLimitModel::componentComplete() {
    if (ProviderScope* scope = ProviderScope::ofQmlObject(this)) attach(*scope);
    else qWarning().noquote() << "device-limit: giao diện chưa được gắn với phạm vi provider";
}

void DeviceLimitModel::attach(ProviderScope& scope) {
    // Set before subscribing, because show reads the clock through it.
    scope_ = &scope;
    notifier_ = scope.notifier(pendingDeviceLimitProvider);
    subscription_ = scope.listen(
        pendingDeviceLimitProvider, [this](const std::optional<PendingDeviceLimit>& pending) { show(pending); }, true);
}

void DeviceLimitModel::show(const std::optional<PendingDeviceLimit>& pending) {
    pending_ = pending.has_value();
    // Cleared first, so that without a refused sign-in the page gets empty texts; one signal then
    // covers all three properties.
    deviceWord_.clear();
    slotRows_.clear();
    if (pending) {
        deviceWord_ = deviceSentenceForm(deviceSlotKind(pending->existingDevice.type));
        const QDateTime now = scope_->read(clockProvider)->nowUtc();
        for (const DeviceSlotRow& row : deviceSlotRows(pending->existingDevice, pending->devices, now)) {
            slotRows_.append(QVariantMap{
                {u"kind"_s, row.kind}, {u"title"_s, row.title}, {u"status"_s, row.status}, {u"marked"_s, row.marked}});
        }
    }
    emit changed();
}

QCoro::QmlTask DeviceLimitModel::replace(QQuickItem* view, QObject* router) {
    const std::optional<PendingDeviceLimit> pending =
        scope_ ? scope_->read(pendingDeviceLimitProvider) : std::nullopt;
    if (!pending) return QCoro::QmlTask([]() -> QCoro::Task<QString> { co_return QString(); }());
    return replaceDevice(viewContextOf(view, router), scope_.data(), notifier_, *pending);
}

void DeviceLimitModel::clear() {
    if (notifier_) notifier_->clear();
}

}  // namespace tavirelo::auth
