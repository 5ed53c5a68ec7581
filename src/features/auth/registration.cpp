/*
 * Runs one registration and turns a failure into a value the form can show. An exception from the
 * session controller is kept, then read twice: once for the field it concerns and once for its
 * text.
 */
#include "features/auth/registration.h"

#include "core/network/api_exception.h"
#include "data/session/session_controller.h"
#include "features/auth/auth_error_text.h"

namespace tavirelo::auth {

namespace {

// The field that a refusal of the service concerns; empty for the general error.
QString fieldOf(const std::exception_ptr& failure) {
    // A failure that is not a refusal by the service has no code to go by and becomes a general
    // error.
    const std::optional<network::ApiException> refusal = network::ApiException::of(failure);
    if (!refusal) return {};
    const QString& code = refusal->code();
    // For example, EMAIL_TAKEN puts the text beside the "email" field, while a code not listed
    // here leaves the field empty.
    if (code == u"EMAIL_TAKEN") return QStringLiteral("email");
    if (code == u"PASSWORD_TOO_LONG") return QStringLiteral("password");
    if (code == u"ANSWER_TOO_SHORT") return QStringLiteral("answer");
    return {};
}

}  // namespace

QCoro::Task<std::optional<RegistrationRefusal>> submitRegistration(ProviderScope& scope, RegistrationForm form) {
    SessionController* session = scope.notifier(sessionControllerProvider);
    std::exception_ptr failure;
    try {
        // The form was taken by value, so its texts can be moved out; nothing below reads them
        // again.
        QCoro::Task<SignedIn> registering = session->registerAccount(std::move(form.name), std::move(form.email),
                                                                     std::move(form.password), std::move(form.question),
                                                                     std::move(form.answer));
        co_await std::move(registering);
        co_return std::nullopt;
    } catch (...) {
        failure = std::current_exception();
    }
    co_return RegistrationRefusal{fieldOf(failure), authErrorText(failure)};
}

}  // namespace tavirelo::auth
