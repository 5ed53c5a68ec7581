#pragma once

#include "toolkit/scope/qml_provider_registry.h"

#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace tavirelo {

// QML's view of one provider registered by name (registerQmlProvider). While the item lives it listens to
// the provider, so an AutoDispose provider (or family member) lives as long as the views that show it:
//
//     Watch { id: detail; provider: "movieDetailProvider"; arg: root.alias }
//     Text { text: detail.hasValue ? detail.value.title : ""; visible: !detail.loading }
//     KxErrorState { visible: detail.error !== ""; onRetry: detail.invalidate() }
//
// It uses the scope attached to its QML engine (ProviderScope::attachTo, done by the entry routine). A new
// provider or argument shows its state before it is announced: a view that checks the provider's name never
// pairs the new name with the state of the one before.
class Watch : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString provider READ provider WRITE setProvider NOTIFY providerChanged)
    Q_PROPERTY(QVariant arg READ arg WRITE setArg NOTIFY argChanged)
    Q_PROPERTY(QVariant value READ value NOTIFY stateChanged)
    Q_PROPERTY(bool hasValue READ hasValue NOTIFY stateChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    // The failure as a map (failureDetails: "message", and for a service failure "code", "statusCode",
    // "isNetwork"), null without one.
    Q_PROPERTY(QVariant failure READ failure NOTIFY stateChanged)
    Q_PROPERTY(QObject* notifier READ notifier NOTIFY stateChanged)

public:
    explicit Watch(QObject* parent = nullptr);
    ~Watch() override;

    QString provider() const { return provider_; }
    void setProvider(const QString& provider);
    QVariant arg() const { return arg_; }
    void setArg(const QVariant& arg);

    QVariant value() const { return state_.value; }
    bool hasValue() const { return state_.hasValue; }
    bool loading() const { return state_.loading; }
    QString error() const { return state_.error; }
    QVariant failure() const { return state_.failure.isValid() ? state_.failure : QVariant::fromValue(nullptr); }
    QObject* notifier() const { return state_.notifier; }

    // Rebuilds the provider (at the next turn of the event loop); refresh() rebuilds it at once.
    Q_INVOKABLE void invalidate();
    Q_INVOKABLE void refresh();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void providerChanged();
    void argChanged();
    void stateChanged();

private:
    void resubscribe();
    void show(const QmlProviderState& state);
    ProviderScope* scope() const;

    QString provider_;
    QVariant arg_;
    QmlProviderState state_;
    ProviderSubscription subscription_;
    bool complete_ = false;
};

}  // namespace tavirelo
