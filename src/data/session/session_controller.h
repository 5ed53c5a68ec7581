#pragma once

// The session's one writer. At start it decides the state from the stored tokens and the service's
// "/auth/me" (an offline session from the cache when the service cannot be reached), follows the token
// store's forced sign-outs, revalidates an offline session when a network comes back, adopts the sessions of
// sign-in, registration and TV sign-in, signs out, and applies the account changes other screens make.
// Every sign-out and every switch to another user wipes the previous user's local data.
//
//     auto* session = scope.notifier(sessionControllerProvider);
//     const SignedIn signedIn = co_await session->login(email, password);

#include "core/netquality/network_info_source.h"
#include "data/auth/auth_records.h"
#include "data/session/session_state.h"
#include "toolkit/scope/scope.h"

#include <memory>
#include <optional>

namespace tavirelo::auth {

class AuthRepository;
class SessionCache;
class UserDataCleanup;

class SessionController : public AsyncNotifier<SessionState> {
    Q_OBJECT
public:
    static inline const QString kLastUserKey = QStringLiteral("auth.lastUser.v1");

    using AsyncNotifier::AsyncNotifier;
    ~SessionController() override;

    QCoro::Task<SessionState> build(Ref& ref) override;

    QCoro::Task<SignedIn> login(QString login, QString password, bool replaceDevice = false);
    QCoro::Task<SignedIn> registerAccount(QString name, QString email, QString password, QString question,
                                          QString answer);
    // Makes a session whose tokens are already saved the current one (sign-in, registration, TV sign-in).
    QCoro::Task<SignedIn> adopt(AuthSession session);
    QCoro::Task<> logout();
    // Removing this device (current, or the id of this device's row) signs out.
    QCoro::Task<> removeDevice(QString id, bool current);
    QCoro::Task<> forgotReset(QString email, QString answer, QString newPassword);
    // Asks "/auth/me" again while signed in and publishes the outcome.
    QCoro::Task<> revalidate();
    // With fresh: takes it; without: asks "/auth/me". None when signed out.
    QCoro::Task<std::optional<VipStatus>> refreshVip(std::optional<VipStatus> fresh = std::nullopt);
    // Cultivation points earned locally; nothing is sent.
    QCoro::Task<> addTuvi(qint64 points);
    // The user after a profile edit; another user's record changes nothing.
    QCoro::Task<> applyUser(AppUser user);
    QCoro::Task<ChangePasswordResult> changePassword(QString currentPassword, QString newPassword);
    QCoro::Task<> setSecurityQuestion(QString currentPassword, QString question, QString answer);
    // The new password of a forced change, kept for the security-question step that follows; given once.
    std::optional<QString> takePasswordForQuestion();

private:
    QCoro::Task<SessionState> verify(bool retried = false);
    QCoro::Task<SessionState> offlineState();
    QCoro::Task<> signOutTransition(network::SignOutReason reason);
    QCoro::Task<> clearUserData();
    QCoro::Task<> cache(SignedIn signedIn);
    QCoro::Task<> publishCached(SignedIn signedIn);
    void onForcedSignOut(network::SignOutReason reason);
    void startReconnectWatch();
    void stopReconnectWatch();
    std::optional<SignedIn> currentSignedIn() const;
    void publish(SessionState state);

    // Raised while a sign-out the user asked for runs, so its own announcement is not handled twice.
    int suppressSignOut_ = 0;
    std::unique_ptr<netquality::NetworkInfoStream> reconnectWatch_;
    bool revalidating_ = false;
    std::optional<QString> keptPassword_;
    QMetaObject::Connection signedOutConnection_;
};

// The sign-in state: none while start-up decides it.
inline const auto sessionControllerProvider = NotifierProvider<SessionController>(QStringLiteral("sessionControllerProvider"));

// The present state, or none while loading or failed without a value.
std::optional<SessionState> presentSession(const AsyncValue<SessionState>& value);

}  // namespace tavirelo::auth
