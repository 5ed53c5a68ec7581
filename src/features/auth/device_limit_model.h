#pragma once

// What the device-limit page shows of the sign-in that was refused for the limit, and its way on: the
// same sign-in again, signing the old device of this kind out. The refused sign-in (with its password)
// stays in C++; the page sees only the texts. When the page goes, by any road, the refused sign-in is
// forgotten.
//
//     DeviceLimitModel { id: model }
//     model.replace(root, router).then(error => { busy = false; if (error !== "") generalError = error })

#include "features/auth/device_slots.h"
#include "features/auth/sign_in_flow_state.h"
#include "toolkit/scope/provider_scope.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>
#include <QCoro/QCoroQmlTask>

class QQuickItem;

namespace tavirelo::auth {

class DeviceLimitModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool pending READ pending NOTIFY changed)
    Q_PROPERTY(QString deviceWord READ deviceWord NOTIFY changed)
    Q_PROPERTY(QVariantList slotRows READ slotRows NOTIFY changed)

public:
    explicit DeviceLimitModel(QObject* parent = nullptr);
    ~DeviceLimitModel() override;

    // A refused sign-in is waiting.
    bool pending() const { return pending_; }
    // The sentence form of the kind of device that holds the slot ("máy tính", "TV", "điện thoại").
    QString deviceWord() const { return deviceWord_; }
    // The three slots in display order, each {kind, title, status, marked}.
    QVariantList slotRows() const { return slotRows_; }

    // Follows the refused sign-in of `scope`. A view attaches itself to its engine's scope when complete.
    void attach(ProviderScope& scope);

    // Signs in again with replaceDevice and, when the view is still shown, goes where the sign-in redirect
    // sends the new session. Resolves with the error text, or "" once signed in; without a refused sign-in
    // it resolves with "" and sends nothing.
    Q_INVOKABLE QCoro::QmlTask replace(QQuickItem* view, QObject* router);
    // Forgets the refused sign-in.
    Q_INVOKABLE void clear();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void changed();

private:
    void show(const std::optional<PendingDeviceLimit>& pending);

    QPointer<ProviderScope> scope_;
    QPointer<PendingDeviceLimitNotifier> notifier_;
    ProviderSubscription subscription_;
    bool pending_ = false;
    QString deviceWord_;
    QVariantList slotRows_;
};

}  // namespace tavirelo::auth
