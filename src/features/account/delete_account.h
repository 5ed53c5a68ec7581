#pragma once

// The security page's deletion card below its view: the texts of the confirmation and of the outcome, and
// the request.

#include "data/account/account_deletion_api.h"
#include "data/account/vip_status.h"

#include <QtCore/QObject>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <QCoro/QCoroQmlTask>

#include <exception>
#include <optional>

class QQuickItem;

namespace tavirelo::account {

// The confirmation's three paragraphs; the second names the VIP days that are lost when at least one is left.
QString deletionConfirmMessage(const std::optional<VipStatus>& vip);
// The snack bar after the request: the scheduled day, else the grace period in days.
QString deletionDoneMessage(const DeletionScheduled& scheduled);
// A failed request as the card shows it.
QString deleteAccountErrorText(const std::exception_ptr& failure);

// The card's texts and request for views.
class DeleteAccountActions : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(DeleteAccount)
    QML_SINGLETON

public:
    using QObject::QObject;

    // The confirmation's message for the VIP state of the signed-in session.
    Q_INVOKABLE QString confirmMessage(QQuickItem* view) const;
    // Asks for the deletion with the password as typed. Resolves with {message, fieldError, generalError}:
    // the snack bar's text once asked, else the failure's text under the field (a wrong password) or general.
    Q_INVOKABLE QCoro::QmlTask submit(QQuickItem* view, const QString& password);
};

}  // namespace tavirelo::account
