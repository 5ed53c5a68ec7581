#include "app/config_gate_model.h"

#include "app/config_error_detail.h"
#include "core/config/app_config_provider.h"
#include "data/downloads/downloads_bootstrap.h"
#include "core/realtime/realtime_providers.h"
#include "features/realtime/background_poll.h"
#include "features/realtime/live_system_notifier.h"
#include "features/realtime/realtime_controller.h"
#include "data/session/session_controller.h"
#include "toolkit/async/detached.h"

#include <QtCore/QDebug>
#include <QtQml/QQmlEngine>

namespace tavirelo {

namespace {

// Keeps a provider listened to, so it stays created (and follows what it watches) for the run.
template <typename P>
ProviderSubscription keep(ProviderScope& scope, const P& provider) {
    return scope.listen(provider, [](const auto&) {}, false, [](std::exception_ptr error) {
        qWarning().noquote() << "gate: dịch vụ nền lỗi:" << describeError(error);
    });
}

}  // namespace

ConfigGateModel::ConfigGateModel(QObject* parent) : QObject(parent) {}

void ConfigGateModel::componentComplete() {
    if (ProviderScope* scope = ProviderScope::ofQmlObject(this)) attach(*scope);
    else qWarning().noquote() << "gate: giao diện chưa được gắn với phạm vi provider";
}

void ConfigGateModel::attach(ProviderScope& scope) {
    scope_ = &scope;
    backgroundPoll_ = keep(scope, realtime::backgroundPollBootstrapProvider);
    systemNotify_ = keep(scope, realtime::systemNotifyBootstrapProvider);
    session_ = scope.listen(
        auth::sessionControllerProvider,
        [this](const AsyncValue<auth::SessionState>& state) {
            const std::optional<auth::SessionState> session = auth::presentSession(state);
            signedIn_ = session && std::holds_alternative<auth::SignedIn>(*session);
            startServices();
        },
        true);
    config_ = scope.listen(
        config::appConfigProvider, [this](const AsyncValue<config::LoadedConfig>& state) { showConfig(state); },
        true);
}

void ConfigGateModel::showConfig(const AsyncValue<config::LoadedConfig>& state) {
    Phase next = Phase::Splash;
    if (state.hasValue()) {
        next = Phase::Page;
    } else if (state.hasError()) {
        next = Phase::ErrorPage;
        if (state.error() != shownError_) {
            shownError_ = state.error();
            errorDetail_ = configErrorDetail(shownError_);
            qDebug().noquote() << QStringLiteral("Tải cấu hình lỗi: ") + errorDetail_;
        }
    }
    // The page, once shown, stays: a failed refresh never removes a present configuration.
    if (phase_ == Phase::Page) next = Phase::Page;
    hasConfig_ = state.hasValue() || hasConfig_;
    phase_ = next;
    startServices();
    emit changed();
}

void ConfigGateModel::startServices() {
    if (!scope_) return;
    if (hasConfig_ && !downloads_.isActive()) downloads_ = keep(*scope_, downloads::downloadsBootstrapProvider);
    if (hasConfig_ && signedIn_ && !realtime_.isActive()) realtime_ = keep(*scope_, realtime::realtimeControllerProvider);
}

void ConfigGateModel::retry() {
    if (!scope_) return;
    runDetached(scope_->notifier(config::appConfigProvider)->refresh());
}

}  // namespace tavirelo
