/*
 * Leads the user through password recovery in three steps counted by step_: the login, the answer
 * to the secret question, and the new password. Only the first and the last step call the service;
 * the last sends login, answer and password together and then signs in. busy_ holds back a second
 * request while one runs, and the coroutines test their alive token after each wait before
 * touching members again. textsChanged announces the inputs, stateChanged everything else.
 */
#include "features/auth/forgot_password_flow.h"

#include "core/network/api_exception.h"
#include "data/auth/auth_providers.h"
#include "data/session/session_controller.h"
#include "features/auth/auth_error_text.h"
#include "features/auth/auth_redirect.h"
#include "features/auth/auth_validators.h"
#include "features/auth/qml_view_context.h"
#include "features/auth/sign_in_flow.h"
#include "toolkit/async/detached.h"

#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>

namespace tavirelo::auth {

using namespace Qt::StringLiterals;

ForgotPasswordFlow::ForgotPasswordFlow(QObject* parent) : QObject(parent) {}

ForgotPasswordFlow::~ForgotPasswordFlow() = default;

void ForgotPasswordFlow::attach(ProviderScope* scope, std::shared_ptr<ViewContext> view) {
    attachedScope_ = scope;
    attachedView_ = std::move(view);
}

ProviderScope* ForgotPasswordFlow::scope() const {
    // An attached scope takes precedence over the one found through the QML engine; viewContext
    // treats an attached view the same way.
    if (attachedScope_) return attachedScope_;
    return ProviderScope::ofQmlObject(this);
}

std::shared_ptr<ViewContext> ForgotPasswordFlow::viewContext() const {
    if (attachedView_) return attachedView_;
    return std::make_shared<QmlViewContext>(view_, qobject_cast<router::Router*>(router_));
}

QVariantMap ForgotPasswordFlow::fieldErrorsForViews() const {
    QVariantMap messages;
    // A field that passed its check keeps an entry with an empty text, so an entry alone does not
    // mean an error.
    for (auto it = fieldErrors_.begin(); it != fieldErrors_.end(); ++it) messages.insert(it.key(), it.value());
    return messages;
}

void ForgotPasswordFlow::edit(const QString& key, const QString& text) {
    QString* input = key == u"email" ? &email_ : key == u"answer" ? &answer_ : key == u"password" ? &password_
                   : key == u"password2" ? &password2_ : nullptr;
    // An unknown key changes nothing and emits nothing.
    if (!input) return;
    // Entering the same text again emits no textsChanged, but still clears the messages below.
    if (*input != text) {
        *input = text;
        emit textsChanged();
    }
    // The service's verdict on the answer goes away only when the answer itself is edited; an edit
    // of another field removes that field's message and the general one. With nothing to remove,
    // no signal is sent.
    const bool answerVerdict = key == u"answer" && !answerError_.isEmpty();
    if (fieldErrors_.value(key).isEmpty() && generalError_.isEmpty() && !answerVerdict) return;
    fieldErrors_.remove(key);
    generalError_.clear();
    if (key == u"answer") answerError_.clear();
    emit stateChanged();
}

void ForgotPasswordFlow::continueFromEmail() {
    // Uses the login rule rather than the e-mail rule, so a user name is accepted too.
    const std::optional<QString> message = AuthValidators::login(email_);
    fieldErrors_.insert(u"email"_s, message.value_or(QString()));
    generalError_.clear();
    emit stateChanged();
    // The check result is already shown by now, even while a request runs; only a second request
    // is held back.
    if (message || busy_) return;
    busy_ = true;
    emit stateChanged();
    runDetached(askQuestion(life_.alive()));
}

QCoro::Task<> ForgotPasswordFlow::askQuestion(AliveToken alive) {
    ProviderScope* providers = scope();
    std::exception_ptr failure;
    std::optional<ForgotQuestion> asked;
    try {
        // A missing scope is thrown so that it takes the same path as a failed request and
        // releases busy_ at the end.
        if (!providers) throw std::runtime_error("no provider scope");
        QCoro::Task<ForgotQuestion> request = providers->read(authRepositoryProvider)->forgotQuestion(email_);
        asked = co_await std::move(request);
    } catch (...) {
        failure = std::current_exception();
    }
    // The flow may have been destroyed during the wait, so no member may be touched before this
    // test.
    if (!alive) co_return;
    if (asked) {
        question_ = asked->question;
        step_ = 2;
        answerError_.clear();
    } else {
        generalError_ = authErrorText(failure);
    }
    busy_ = false;
    emit stateChanged();
}

// Checks only the form of the answer and sends nothing. The service judges it together with the
// reset, so a wrong answer comes to light after step 3, and resetAndSignIn then returns to step 2.
void ForgotPasswordFlow::continueFromAnswer() {
    const QString message = AuthValidators::answer(answer_).value_or(QString());
    fieldErrors_.insert(u"answer"_s, message);
    answerError_.clear();
    if (message.isEmpty()) step_ = 3;
    emit stateChanged();
}

void ForgotPasswordFlow::reset() {
    const std::optional<QString> passwordMessage = AuthValidators::newPassword(password_);
    // The confirmation is checked only once the password itself passes, so one message shows at a
    // time.
    const std::optional<QString> confirmationMessage =
        passwordMessage ? std::nullopt : AuthValidators::confirmPassword(password_, password2_);
    fieldErrors_.insert(u"password"_s, passwordMessage.value_or(QString()));
    fieldErrors_.insert(u"password2"_s, confirmationMessage.value_or(QString()));
    generalError_.clear();
    emit stateChanged();
    if (passwordMessage || confirmationMessage || busy_) return;
    busy_ = true;
    emit stateChanged();
    runDetached(resetAndSignIn(life_.alive()));
}

QCoro::Task<> ForgotPasswordFlow::resetAndSignIn(AliveToken alive) {
    ProviderScope* providers = scope();
    const std::shared_ptr<ViewContext> view = viewContext();
    // Copied before the wait, because the fields can be edited meanwhile and the sign-in
    // afterwards must use the same values as the reset.
    const QString email = email_;
    const QString newPassword = password_;
    std::exception_ptr failure;
    try {
        if (!providers) throw std::runtime_error("no provider scope");
        QCoro::Task<> request = providers->notifier(sessionControllerProvider)->forgotReset(email, answer_, newPassword);
        co_await std::move(request);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive) co_return;
    if (failure) {
        // Released here only on failure; after a successful reset the flow stays busy through the
        // sign-in that follows.
        busy_ = false;
        const std::optional<network::ApiException> refusal = network::ApiException::of(failure);
        const QString code = refusal ? refusal->code() : QString();
        // Both codes concern the answer, so the user returns to the step where it is typed. A
        // wrong answer has its own text, while a lock gets the wait from authErrorText.
        if (code == u"WRONG_ANSWER" || code == u"ANSWER_LOCKED") {
            step_ = 2;
            answerError_ = code == u"WRONG_ANSWER" ? kWrongAnswerText : authErrorText(failure);
        } else if (code == u"PASSWORD_TOO_LONG") {
            // The refusal exists here, since the code was read from it. Its message belongs under
            // the password field, and the step stays at 3.
            fieldErrors_.insert(u"password"_s, refusal->message());
        } else {
            generalError_ = authErrorText(failure);
        }
        emit stateChanged();
        co_return;
    }

    // The password is new: sign in with it, from where the user came.
    const std::optional<QString> from = currentFrom(*view);
    QCoro::Task<std::optional<QString>> signIn = submitLogin(view, *providers, from, email, newPassword);
    const std::optional<QString> error = co_await std::move(signIn);
    if (!alive) co_return;
    if (error) {
        // The password has already been changed, so a failed sign-in is not shown as a failed
        // reset: the user goes on to the sign-in page, which keeps the return location when it is
        // safe.
        view->go(pathWithFrom(u"/dang-nhap"_s, from));
        co_return;
    }
    // Signed in: the router's redirect takes the user away from the recovery page.
    busy_ = false;
    emit stateChanged();
}

// The login text stays for the user to correct or send again, and the old question stays until the
// next successful request replaces it.
void ForgotPasswordFlow::restart() {
    step_ = 1;
    answer_.clear();
    password_.clear();
    password2_.clear();
    fieldErrors_.clear();
    answerError_.clear();
    generalError_.clear();
    emit textsChanged();
    emit stateChanged();
}

bool ForgotPasswordFlow::back() {
    // True means nothing was changed here, either because this is the first step or because a
    // request is running. False means one step back was taken, for example from 3 to 2, with the
    // typed texts kept.
    if (step_ == 1 || busy_) return true;
    --step_;
    generalError_.clear();
    emit stateChanged();
    return false;
}

}  // namespace tavirelo::auth
