/*
 * Wraps signing out and re-reading the session as tasks for QML. Exceptions are caught inside the
 * coroutines, so a page gets a result even when the controller's call fails.
 */
#include "features/auth/session_actions.h"

#include "data/session/session_controller.h"
#include "features/auth/auth_error_text.h"
#include "features/auth/qml_view_context.h"

namespace tavirelo::auth {

namespace {

QCoro::Task<QString> signOut(ProviderScope* scope) {
    if (!scope) co_return authErrorText({});
    std::exception_ptr failure;
    try {
        co_await scope->notifier(sessionControllerProvider)->logout();
    } catch (...) {
        failure = std::current_exception();
    }
    // An empty string means success, so the caller can assign the result straight to its error
    // text.
    co_return failure ? authErrorText(failure) : QString();
}

QCoro::Task<bool> askAgain(ProviderScope* scope) {
    if (!scope) co_return false;
    try {
        co_await scope->notifier(sessionControllerProvider)->revalidate();
    } catch (...) {
        // A failed re-check reads like an unchanged answer.
    }
    // True means only that the re-check was attempted, even if it threw; false means there was no
    // scope to ask.
    co_return true;
}

}  // namespace

QCoro::QmlTask SessionActions::logout(QQuickItem* view) { return signOut(ProviderScope::ofQmlObject(view)); }

QCoro::QmlTask SessionActions::revalidate(QQuickItem* view) { return askAgain(ProviderScope::ofQmlObject(view)); }

}  // namespace tavirelo::auth
