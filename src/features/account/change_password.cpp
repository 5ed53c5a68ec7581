/*
 * Checks the change-password form, sends the change through the session and turns the outcome into
 * one map shape for the view. Local checks and service failures both end as FormErrors, so the
 * form shows them in the same way. After a successful change the device list is invalidated.
 */
#include "features/account/change_password.h"

#include "core/network/api_providers.h"
#include "data/auth/auth_repository.h"
#include "data/session/session_controller.h"
#include "features/account/account_providers.h"
#include "features/auth/auth_error_text.h"
#include "features/auth/auth_validators.h"
#include "features/auth/qml_view_context.h"

#include <stdexcept>

namespace tavirelo::account {

using namespace Qt::StringLiterals;
using auth::AuthValidators;

namespace {

const QString kTooLong = u"Mật khẩu quá dài (tối đa 72 byte; chữ có dấu tính 2 đến 3 byte)."_s;
const QString kSameAsCurrent = u"Mật khẩu mới phải khác mật khẩu hiện tại."_s;

FormErrors generalError(QString message, bool signInAgain) { return {{}, std::move(message), signInAgain}; }

QCoro::Task<QVariantMap> changePassword(ProviderScope* scope, QString current, QString next) {
    std::exception_ptr failure;
    auth::ChangePasswordResult result;
    try {
        // Thrown inside the try block, so a missing scope takes the same route as a failed request
        // and ends as a general error on the form.
        if (!scope) throw std::runtime_error("no provider scope");
        co_await scope->read(network::apiClientProvider)->refresher().waitIdle();
        result = co_await scope->notifier(auth::sessionControllerProvider)->changePassword(current, next);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) co_return QVariantMap{{u"errors"_s, changePasswordErrors(failure).toVariant()}, {u"message"_s, QString()}};
    // Other devices were signed out: the device list is fetched again.
    scope->invalidate(accountDevicesProvider);
    // An empty FormErrors still yields all its keys, so the view reads success and failure alike.
    co_return QVariantMap{{u"errors"_s, FormErrors().toVariant()},
                          {u"message"_s, passwordChangedMessage(result.otherDevicesSignedOut)}};
}

}  // namespace

// A missing general message becomes an empty string, so the view tests for emptiness and not for
// null.
QVariantMap FormErrors::toVariant() const {
    QVariantMap byField;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) byField.insert(it.key(), it.value());
    return {{u"fields"_s, byField}, {u"general"_s, general.value_or(QString())}, {u"signInAgain"_s, signInAgain}};
}

FormErrors validateChangePassword(const std::optional<QString>& confirmation, const QString& current,
                                  const QString& next) {
    FormErrors errors;
    if (const std::optional<QString> message = AuthValidators::currentPassword(current))
        errors.fields.insert(u"current"_s, *message);
    // Only one message fits the field, so the rule for new passwords goes first. The comparison
    // with the current password is skipped while that one is empty, because its own field is then
    // the one to fill.
    if (const std::optional<QString> message = AuthValidators::newPassword(next)) errors.fields.insert(u"next"_s, *message);
    else if (!current.isEmpty() && next == current) errors.fields.insert(u"next"_s, kSameAsCurrent);
    // No confirmation means the form has no such field and skips the check; an empty one is still
    // checked against the new password.
    if (confirmation) {
        if (const std::optional<QString> message = AuthValidators::confirmPassword(next, *confirmation))
            errors.fields.insert(u"confirm"_s, *message);
    }
    return errors;
}

FormErrors changePasswordErrors(const std::exception_ptr& failure) {
    const std::optional<network::ApiException> refusal = network::ApiException::of(failure);
    // Comes before the codes: when it is unknown whether the change went through, no field can be
    // blamed and a new sign-in is needed.
    if (refusal && auth::outcomeUnknown(*refusal)) {
        return generalError(u"Không rõ đã đổi mật khẩu hay chưa. Máy đã đăng xuất, hãy đăng nhập lại (thử mật khẩu mới trước)."_s,
                            true);
    }
    // A failure that is not an API answer gets an empty code, matches none of the cases below and
    // ends in the general text.
    const QString code = refusal ? refusal->code() : QString();
    // Refusals that concern one input are placed at that field, under the same keys the local
    // checks use, and do not ask for a new sign-in.
    if (code == u"WRONG_PASSWORD") return {{{u"current"_s, u"Mật khẩu hiện tại không đúng."_s}}, std::nullopt, false};
    if (code == u"SAME_PASSWORD") return {{{u"next"_s, kSameAsCurrent}}, std::nullopt, false};
    if (code == u"PASSWORD_TOO_LONG") return {{{u"next"_s, kTooLong}}, std::nullopt, false};
    if (code == u"PASSWORD_CHANGED_ELSEWHERE")
        return generalError(u"Mật khẩu vừa được đổi ở nơi khác. Vui lòng đăng nhập lại."_s, true);
    return generalError(auth::authErrorText(failure), false);
}

QString passwordChangedMessage(qint64 otherDevicesSignedOut) {
    // Zero and negative counts both read as no other device; a count of 2 gives "Đã đăng xuất 2
    // thiết bị khác."
    if (otherDevicesSignedOut < 1) return u"Đã đổi mật khẩu. Không có thiết bị khác cần đăng xuất."_s;
    return u"Đã đổi mật khẩu. Đã đăng xuất "_s + QString::number(otherDevicesSignedOut) + u" thiết bị khác."_s;
}

QVariantMap ChangePasswordActions::validate(const QString& current, const QString& next, const QString& confirmation,
                                            bool withConfirmation) const {
    // The flag tells a form without a confirmation field from one whose field is still empty,
    // which the string alone could not.
    return validateChangePassword(withConfirmation ? std::optional(confirmation) : std::nullopt, current, next).toVariant();
}

QCoro::QmlTask ChangePasswordActions::submit(QQuickItem* view, const QString& current, const QString& next) {
    // The passwords are passed by value, so the coroutine owns its copies after this call returns.
    return changePassword(ProviderScope::ofQmlObject(view), current, next);
}

}  // namespace tavirelo::account
