#pragma once

#include "core/storage/secure_store.h"
#include "toolkit/async/life_guard.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QObject>

#include <memory>
#include <optional>

namespace tavirelo::network {

// The signed-in user's access and refresh tokens.
struct TokenPair {
    QString accessToken;
    QString refreshToken;
    std::optional<QDateTime> accessExpiresAt;
    std::optional<QDateTime> refreshExpiresAt;

    // Reads {"accessToken", "refreshToken", "accessExpiresAt", "refreshExpiresAt"}, the shape of the stored
    // value and of the service's sign-in, refresh and password-change answers; nothing without both tokens.
    // An expiry is an ISO 8601 text (local time when it names no zone); anything else reads as none.
    static std::optional<TokenPair> fromApi(const QJsonObject& json);
    // Expiries in UTC with milliseconds and "Z", or null.
    QJsonObject toJson() const;
    // The access token expires within 30 s of `nowUtc` (never when its expiry is unknown).
    bool accessExpiringSoon(const QDateTime& nowUtc) const;

    bool operator==(const TokenPair&) const = default;
};

// Why stored tokens were dropped: the user signed out, or the service revoked the session or locked the
// account.
enum class SignOutReason { manual, revoked, locked };
// "SignOutReason.revoked"
QString toString(SignOutReason reason);

// Holds the token pair in memory for every request and mirrors it to the secure store, whose key it alone
// writes. The first load() reads the store; from then on the pair held here is the truth. Lives on the UI
// thread.
class TokenStore : public QObject {
    Q_OBJECT
public:
    static inline const QString kStorageKey = QStringLiteral("auth_tokens_v1");

    // The secure store outlives the token store.
    explicit TokenStore(storage::SecureStore& store);

    // The pair held, reading the store at the first call (a failed read is passed on and tried again at the
    // next call). A stored value that is not a pair reads as none and stays as it is.
    QCoro::Task<std::optional<TokenPair>> load();
    // The pair held now; none until a load() has completed (or a pair was saved).
    const std::optional<TokenPair>& current() const { return pair_; }
    // Holds the pair at once, then writes it; a failed write is passed on.
    QCoro::Task<> save(TokenPair pair);
    // Forgets the pair and deletes the stored one. With a reason, when a pair was held, signedOut reports it,
    // also when the delete fails (the failure is passed on after that).
    QCoro::Task<> clear(std::optional<SignOutReason> reason = std::nullopt);

    // clear(reason) only when the pair held still has the given tokens (those given), so a request that
    // failed with an old token never drops a pair that a refresh has just stored. True when it cleared.
    QCoro::Task<bool> clearIfCurrent(std::optional<QString> accessToken, std::optional<QString> refreshToken,
                                     std::optional<SignOutReason> reason);

    // Ends the signedOut stream: nothing is reported afterwards.
    void dispose() { disposed_ = true; }

signals:
    // Delivered on a later turn of the event loop, to the listeners present then.
    void signedOut(tavirelo::network::SignOutReason reason);

private:
    storage::SecureStore& store_;
    std::optional<TokenPair> pair_;
    bool read_ = false;
    bool disposed_ = false;
    LifeGuard life_;
};

}  // namespace tavirelo::network
