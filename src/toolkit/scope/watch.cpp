/*
 * Gives QML the live state of a provider found by name. A new name, a new argument and the end of
 * QML's own setup all lead to resubscribe(), which swaps the subscription, and every state,
 * whether from the provider or a failure made here, goes through show() to stateChanged.
 */
#include "toolkit/scope/watch.h"

#include <QtCore/QDebug>
#include <QtQml/QQmlEngine>

namespace tavirelo {

Watch::Watch(QObject* parent) : QObject(parent) {}

Watch::~Watch() = default;

void Watch::setProvider(const QString& provider) {
    if (provider_ == provider) return;
    provider_ = provider;
    resubscribe();
    emit providerChanged();
}

void Watch::setArg(const QVariant& arg) {
    if (arg_ == arg) return;
    arg_ = arg;
    resubscribe();
    emit argChanged();
}

void Watch::componentComplete() {
    complete_ = true;
    resubscribe();
}

ProviderScope* Watch::scope() const { return ProviderScope::ofQmlObject(this); }

void Watch::resubscribe() {
    // QML assigns the initial properties one by one. Subscribing before all are set would, for a
    // family, report a missing arg that is about to come.
    if (!complete_) return;
    // The new subscription is made before the old one goes, so a provider shown by both stays.
    ProviderSubscription previous = std::move(subscription_);
    // The checks run from scope to name to argument, and the first that fails gives the text; a
    // family with an unset arg stops at the third.
    QmlProviderState failed;
    const QmlProviderRegistry::Entry* entry = QmlProviderRegistry::find(provider_);
    ProviderScope* providers = scope();
    if (!providers) {
        failed.error = QStringLiteral("Giao diện chưa được gắn với phạm vi provider");
    } else if (!entry) {
        failed.error = QStringLiteral("Không có provider tên \"%1\"").arg(provider_);
    } else if (entry->family && !arg_.isValid()) {
        failed.error = QStringLiteral("%1 cần tham số arg").arg(provider_);
    } else {
        try {
            subscription_ = entry->subscribe(*providers, arg_, [this](const QmlProviderState& state) { show(state); });
            return;
        } catch (...) {
            failed.error = describeError(std::current_exception());
        }
    }
    // An empty name still shows its failure to the view but is not logged.
    if (!provider_.isEmpty()) qWarning().noquote() << "Watch:" << failed.error;
    show(failed);
}

void Watch::show(const QmlProviderState& state) {
    state_ = state;
    emit stateChanged();
}

void Watch::invalidate() {
    const auto* entry = QmlProviderRegistry::find(provider_);
    if (ProviderScope* providers = scope(); providers && entry) entry->invalidate(*providers, arg_);
}

void Watch::refresh() {
    const auto* entry = QmlProviderRegistry::find(provider_);
    if (!entry) return;
    if (ProviderScope* providers = scope()) {
        // The call comes from QML, so a throwing rebuild is logged here and goes no further.
        try {
            entry->refresh(*providers, arg_);
        } catch (...) {
            qWarning().noquote() << "Watch:" << describeError(std::current_exception());
        }
    }
}

}  // namespace tavirelo
