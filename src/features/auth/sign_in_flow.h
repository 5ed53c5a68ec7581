#pragma once

// The one sign-in with a name and a password that every sign-in form runs, and the move away from a
// sign-in page once signed in.

#include "data/session/session_state.h"
#include "features/auth/view_context.h"
#include "toolkit/scope/scope.h"

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>
#include <QCoro/QCoroQmlTask>

#include <memory>
#include <optional>

class QQuickItem;

namespace tavirelo::auth {

// Signs in; when only the security question is left to do, keeps the password for that step.
QCoro::Task<SignedIn> signInKeepingPassword(ProviderScope& scope, QString login, QString password,
                                            bool replaceDevice = false);

// Signs in and turns every outcome into an error text for the form, or none. None means signed in (call
// goAfterSignIn next) or already moved on: a refusal for the device limit keeps the sign-in for the
// device-limit page and pushes it (carrying `from`). An account waiting for deletion is asked whether to
// withdraw it; when it is withdrawn, the sign-in runs once more (with retryAfterCancel false). Never fails.
QCoro::Task<std::optional<QString>> submitLogin(std::shared_ptr<ViewContext> view, ProviderScope& scope,
                                                std::optional<QString> from, QString login, QString password,
                                                bool retryAfterCancel = true);

// Goes (replacing the location) where the sign-in redirect sends the current session from the view's
// location; stays when it sends nowhere or the view is gone.
void goAfterSignIn(const std::shared_ptr<ViewContext>& view, ProviderScope& scope);

// The "from" query parameter of the view's route; none when absent or empty, or without a route.
std::optional<QString> currentFrom(const ViewContext& view);

// The sign-in flow for views. `view` is the calling item (it must stay inside the page whose route it
// signs in from), `router` the app's router (Watch { provider: "routerProvider" }). Texts of none are "".
//
//     SignInFlow.submitLogin(root, router, SignInFlow.currentFrom(root), email, password).then(error => {
//         busy = false
//         if (error === "") SignInFlow.goAfterSignIn(root, router)
//         else generalError = error
//     })
//     router.push(SignInFlow.pathWithFrom("/quen-mat-khau", SignInFlow.currentFrom(root)), null)
class SignInFlow : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(SignInFlow)
    QML_SINGLETON
    // The security questions offered while the service's suggestions are not known.
    Q_PROPERTY(QStringList builtInQuestions READ builtInQuestions CONSTANT)

public:
    using QObject::QObject;

    QStringList builtInQuestions() const;
    // Resolves with the error text to show in the form, or "".
    Q_INVOKABLE QCoro::QmlTask submitLogin(QQuickItem* view, QObject* router, const QString& from,
                                           const QString& login, const QString& password);
    // Registers (see registration.h); resolves with null when signed in, else with {field, text}, the field
    // empty for the general error.
    Q_INVOKABLE QCoro::QmlTask submitRegistration(QQuickItem* view, const QString& name, const QString& email,
                                                  const QString& password, const QString& question,
                                                  const QString& answer);
    Q_INVOKABLE void goAfterSignIn(QQuickItem* view, QObject* router);
    Q_INVOKABLE QString currentFrom(QQuickItem* view) const;
    // The path with "from" as its query when `from` is a safe place to return to, else the path alone.
    Q_INVOKABLE QString pathWithFrom(const QString& path, const QString& from) const;
};

}  // namespace tavirelo::auth
