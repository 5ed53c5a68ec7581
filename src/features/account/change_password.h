#pragma once

// The rules and the call of the change-password form: what is checked on the device, how the service's
// refusals map onto the form, and the message after a change.

#include "data/auth/auth_records.h"

#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <QCoro/QCoroQmlTask>

#include <exception>
#include <optional>

class QQuickItem;

namespace tavirelo::account {

// The errors of one account form: a message by field key, one general message, and whether that message
// needs a new sign-in (the form then offers "Đăng nhập lại").
struct FormErrors {
    QMap<QString, QString> fields;
    std::optional<QString> general;
    bool signInAgain = false;

    bool empty() const { return fields.isEmpty() && !general; }
    // {fields: {key: message}, general: "" when none, signInAgain}
    QVariantMap toVariant() const;
    bool operator==(const FormErrors&) const = default;
};

// Fields "current", "next" and, with a confirmation, "confirm". Lengths count UTF-16 code units.
FormErrors validateChangePassword(const std::optional<QString>& confirmation, const QString& current,
                                  const QString& next);
// A failure of the change as the form shows it; an unknown outcome (this device is then signed out) and a
// change made elsewhere ask for a new sign-in.
FormErrors changePasswordErrors(const std::exception_ptr& failure);
// "Đã đổi mật khẩu. …" with the number of other devices that were signed out.
QString passwordChangedMessage(qint64 otherDevicesSignedOut);

// The form's rules and call for views.
class ChangePasswordActions : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ChangePassword)
    QML_SINGLETON

public:
    using QObject::QObject;

    // The errors to show before anything is sent (FormErrors::toVariant; empty `fields` and `general`
    // when the form may be sent).
    Q_INVOKABLE QVariantMap validate(const QString& current, const QString& next, const QString& confirmation,
                                     bool withConfirmation) const;
    // Waits for a token refresh in flight, then changes the password through the session. Resolves with
    // {errors: FormErrors::toVariant, message}: the message after a change, or "" with the errors.
    Q_INVOKABLE QCoro::QmlTask submit(QQuickItem* view, const QString& current, const QString& next);
};

}  // namespace tavirelo::account
