/*
 * Runs the password sign-in and decides what follows it: an error text, the device-limit page, an
 * offer to withdraw a pending deletion, or the redirect away. The free functions hold the logic
 * and work on a ViewContext and a scope; the SignInFlow methods look both up from a QML item and
 * turn "none" into values QML can use. A successful submitLogin does not leave the page itself, so
 * goAfterSignIn must follow. Steps that share data with another page do so through notifiers in
 * the scope.
 */
#include "features/auth/sign_in_flow.h"

#include "data/auth/auth_repository.h"
#include "data/session/session_controller.h"
#include "features/account/ask_cancel_deletion.h"
#include "features/auth/auth_error_text.h"
#include "features/auth/auth_redirect.h"
#include "features/auth/qml_view_context.h"
#include "features/auth/registration.h"
#include "features/auth/sign_in_flow_state.h"
#include "toolkit/router/route_path.h"

namespace tavirelo::auth {

using namespace Qt::StringLiterals;

namespace {

const QString deviceLimitPath = u"/gioi-han-thiet-bi"_s;

}  // namespace

QCoro::Task<SignedIn> signInKeepingPassword(ProviderScope& scope, QString login, QString password,
                                            bool replaceDevice) {
    ProviderScope* const flowScope = &scope;
    SignedIn signedIn = co_await flowScope->notifier(sessionControllerProvider)->login(login, password, replaceDevice);
    // With both flags set the password is not kept, since it is about to be changed. A login that
    // throws skips this line too.
    if (signedIn.needsSecurityQuestion && !signedIn.mustChangePassword)
        flowScope->notifier(recentPasswordProvider)->set(password);
    co_return signedIn;
}

QCoro::Task<std::optional<QString>> submitLogin(std::shared_ptr<ViewContext> view, ProviderScope& scope,
                                                std::optional<QString> from, QString login, QString password,
                                                bool retryAfterCancel) {
    ProviderScope* const flowScope = &scope;
    std::exception_ptr failure;
    try {
        co_await signInKeepingPassword(*flowScope, login, password);
        co_return std::nullopt;
    } catch (const DeviceLimitException& refusal) {
        // Stored before the push, so the device-limit page finds the login, the password and the
        // devices when it opens. They are stored even if the view has gone.
        flowScope->notifier(pendingDeviceLimitProvider)->set({login, password, refusal.existingDevice, refusal.devices});
        if (view->mounted()) view->push(pathWithFrom(deviceLimitPath, from));
        co_return std::nullopt;
    } catch (...) {
        // C++ forbids co_await inside a catch handler, so the failure is carried out of it before
        // the dialog below is awaited.
        failure = std::current_exception();
    }

    const std::optional<network::ApiException> refusal = network::ApiException::of(failure);
    // The question is asked only for a pending deletion, on the first attempt, and while there is
    // a page to show it on. Everything else becomes a text.
    if (!refusal || refusal->code() != u"ACCOUNT_DELETION_PENDING" || !retryAfterCancel || !view->mounted())
        co_return authErrorText(failure);

    std::exception_ptr cancelFailure;
    bool cancelled = false;
    try {
        cancelled = co_await account::askCancelDeletion(view, *flowScope, *refusal, login, password);
    } catch (...) {
        cancelFailure = std::current_exception();
    }
    if (cancelFailure) co_return authErrorText(cancelFailure);
    if (!cancelled) co_return u"Tài khoản đang chờ xóa. Đăng nhập lại và chọn \"Hủy yêu cầu xóa\" nếu đổi ý."_s;
    // The deletion is already withdrawn here; with the page gone, the second sign-in is left out.
    if (!view->mounted()) co_return std::nullopt;
    // Passing false limits this to one repeat: a second ACCOUNT_DELETION_PENDING ends as an error
    // text instead of another question.
    co_return co_await submitLogin(view, *flowScope, from, login, password, false);
}

void goAfterSignIn(const std::shared_ptr<ViewContext>& view, ProviderScope& scope) {
    if (!view->mounted()) return;
    const std::optional<QString> location = view->location();
    if (!location) return;
    // Uses the session and the location as they are now, after the sign-in, not as they were when
    // the form was sent.
    const std::optional<QString> target = authRedirect(presentSession(scope.read(sessionControllerProvider)), *location);
    if (target) view->go(*target);
}

std::optional<QString> currentFrom(const ViewContext& view) {
    const std::optional<QString> location = view.location();
    if (!location) return std::nullopt;
    // The first "from" decides: if it is empty the result is none, even when another one follows.
    for (const auto& [key, value] : router::parseQuery(router::splitLocation(*location).query)) {
        if (key == u"from"_s) return value.isEmpty() ? std::nullopt : std::optional(value);
    }
    return std::nullopt;
}

// The same list that SecurityQuestionModel starts with.
QStringList SignInFlow::builtInQuestions() const { return AuthRepository::fallbackQuestions(); }

QCoro::QmlTask SignInFlow::submitLogin(QQuickItem* view, QObject* router, const QString& from, const QString& login,
                                       const QString& password) {
    ProviderScope* scope = ProviderScope::ofQmlObject(view);
    // QML always gets a task, so its then() works here as well; this one finishes at once with the
    // general text.
    if (!scope) return QCoro::QmlTask([]() -> QCoro::Task<QString> { co_return authErrorText({}); }());
    // The lambda captures nothing and takes all it needs as parameters. Those are copied into the
    // coroutine frame, whereas captures would die with the lambda when this method returns.
    auto run = [](std::shared_ptr<ViewContext> context, ProviderScope* scope, std::optional<QString> from,
                  QString login, QString password) -> QCoro::Task<QString> {
        const std::optional<QString> error = co_await auth::submitLogin(context, *scope, from, login, password);
        co_return error.value_or(QString());
    };
    return run(viewContextOf(view, router), scope, from.isEmpty() ? std::nullopt : std::optional(from), login, password);
}

QCoro::QmlTask SignInFlow::submitRegistration(QQuickItem* view, const QString& name, const QString& email,
                                              const QString& password, const QString& question,
                                              const QString& answer) {
    ProviderScope* scope = ProviderScope::ofQmlObject(view);
    auto run = [](ProviderScope* scope, RegistrationForm form) -> QCoro::Task<QVariant> {
        // Starts as a general error, which stands when there is no scope to register with.
        std::optional<RegistrationRefusal> refusal = RegistrationRefusal{{}, authErrorText({})};
        if (scope) {
            QCoro::Task<std::optional<RegistrationRefusal>> registering = auth::submitRegistration(*scope, std::move(form));
            refusal = co_await std::move(registering);
        }
        if (!refusal) co_return QVariant();
        co_return QVariantMap{{QStringLiteral("field"), refusal->field}, {QStringLiteral("text"), refusal->text}};
    };
    return run(scope, {name, email, password, question, answer});
}

void SignInFlow::goAfterSignIn(QQuickItem* view, QObject* router) {
    if (ProviderScope* scope = ProviderScope::ofQmlObject(view)) auth::goAfterSignIn(viewContextOf(view, router), *scope);
}

QString SignInFlow::currentFrom(QQuickItem* view) const {
    // Without a router the location can come only from a "routeState" on the view or above it, so
    // the result belongs to the view's own page, not to wherever the router is now.
    return auth::currentFrom(QmlViewContext(view, nullptr)).value_or(QString());
}

QString SignInFlow::pathWithFrom(const QString& path, const QString& from) const {
    return auth::pathWithFrom(path, from.isEmpty() ? std::nullopt : std::optional(from));
}

}  // namespace tavirelo::auth
