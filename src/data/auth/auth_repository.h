#pragma once

// The one client of the service's authentication endpoints. It keeps the token store in step with the
// answers: a sign-in or password change saves the new pair, a sign-out, the removal of this device or a
// password reset clears it with `manual`, a password change of unknown outcome with `revoked`.
//
//     AuthRepository* auth = scope.read(authRepositoryProvider);
//     const AuthSession session = co_await auth->login(email, password);   // DeviceLimitException, ...

#include "core/device/device_identity.h"
#include "data/auth/auth_records.h"
#include "toolkit/async/timer_factory.h"

#include <QCoro/QCoroTask>

#include <chrono>

namespace tavirelo::network {
class ApiClient;
}

namespace tavirelo::auth {

// No usable answer (no connection, a time-out, an unreadable answer or a server error), so the service may
// or may not have done what was asked.
bool outcomeUnknown(const network::ApiException& error);

class AuthRepository {
public:
    // How long a sign-out or the removal of this device waits for the service before the local sign-out
    // goes on without it.
    static constexpr std::chrono::milliseconds kSignOutTimeout{8000};
    // The pause before the one repeat of a sign-in answered DEVICE_CONFLICT.
    static constexpr std::chrono::milliseconds kConflictRetryDelay{300};

    // The client and the timers outlive the repository.
    AuthRepository(network::ApiClient& api, device::DeviceIdentity device, TimerFactory& timers);

    // Signs in with an e-mail address or a user name; replaceDevice takes the slot of the device already
    // signed in on this kind. DEVICE_CONFLICT is repeated once after 300 ms; DEVICE_LIMIT fails with
    // DeviceLimitException.
    QCoro::Task<AuthSession> login(QString login, QString password, bool replaceDevice = false);
    QCoro::Task<AuthSession> registerAccount(QString name, QString email, QString password, QString question,
                                             QString answer);
    QCoro::Task<MeResult> me();
    // Tells the service when tokens are held (at most 8 s, failures ignored), then clears them.
    QCoro::Task<> logout();
    // The account's devices; rows without an id are dropped.
    QCoro::Task<QList<AuthDevice>> devices();
    // An id that is not 24 hexadecimal digits fails with NOT_FOUND (404) before anything is sent. For this
    // device (current) the request is bounded by 8 s, its failure ignored, and the tokens are cleared.
    QCoro::Task<> removeDevice(QString id, bool current);
    // Runs alone (no other authenticated request or refresh meanwhile) and stores the new pair. When the
    // outcome is unknown (no answer, 5xx, an unreadable answer) the tokens are cleared with `revoked`.
    QCoro::Task<ChangePasswordResult> changePassword(QString currentPassword, QString newPassword);
    QCoro::Task<SecurityQuestionInfo> securityQuestion();
    QCoro::Task<> setSecurityQuestion(QString currentPassword, QString question, QString answer);
    // The service's suggestions, or the built-in ones when it gives none or cannot be asked (network,
    // unreadable answer, 5xx); other refusals are passed on.
    QCoro::Task<QStringList> suggestedQuestions();
    QCoro::Task<ForgotQuestion> forgotQuestion(QString email);
    // ANSWER_LOCKED fails with AnswerLockedException; a reset ends the local session of whoever was signed in.
    QCoro::Task<> forgotReset(QString email, QString answer, QString newPassword);

    static const QStringList& fallbackQuestions();

private:
    network::ApiClient* api_;
    device::DeviceIdentity device_;
    TimerFactory* timers_;
};

}  // namespace tavirelo::auth
