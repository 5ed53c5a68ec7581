/*
 * Keeps three things in step: the stored tokens, the cached session with the last user's id, and
 * the published state. verify() decides what the tokens are worth; build() returns its answer as
 * the first state and revalidate() publishes it. Sign-outs that happen later run through
 * signOutTransition(), which wipes before it publishes, and most account changes run through
 * publishCached(), which stores before it publishes. An await may outlast the controller, so an
 * AliveToken taken beforehand tells whether it may still be touched, and state is read again after
 * a request instead of being trusted from before it.
 */
#include "data/session/session_controller.h"

#include "core/db/app_database_provider.h"
#include "core/netquality/network_info_providers.h"
#include "core/network/api_providers.h"
#include "data/auth/auth_providers.h"
#include "data/auth/auth_repository.h"
#include "data/session/session_providers.h"
#include "toolkit/async/clock_providers.h"
#include "toolkit/async/detached.h"

namespace tavirelo::auth {

namespace {

using network::ApiException;
using network::SignOutReason;

// The service no longer accepts this device's session, or the account is locked.
bool isAuthenticationFailure(const ApiException& error) {
    // The two codes count whatever the HTTP status is, so a 403 carrying ACCOUNT_LOCKED is enough.
    return error.statusCode() == 401 || error.code() == QLatin1String("ACCOUNT_LOCKED") ||
           error.code() == QLatin1String("SESSION_REVOKED");
}

std::optional<QString> nonEmpty(const QString& text) {
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

SignedIn signedInFrom(const MeResult& me) {
    return SignedIn{me.user, me.vip, me.needsSecurityQuestion, me.mustChangePassword, me.deviceRowId, me.deviceType};
}

// Keeps a raised count raised exactly while an operation the user asked for runs; a controller disposed
// meanwhile is not touched.
class SuppressionScope {
public:
    // A count and not a flag, because operations can overlap: two of them raise it to 2, and the
    // first to end leaves 1, so the other stays covered.
    SuppressionScope(int& count, AliveToken alive) : count_(count), alive_(std::move(alive)) { ++count_; }
    ~SuppressionScope() {
        // count_ refers to a member of the controller, and the coroutine holding this scope may
        // end later than the controller does.
        if (alive_) --count_;
    }
    // A copy would lower the count a second time for a single raise.
    SuppressionScope(const SuppressionScope&) = delete;
    SuppressionScope& operator=(const SuppressionScope&) = delete;

private:
    int& count_;
    AliveToken alive_;
};

}  // namespace

SessionController::~SessionController() = default;

QCoro::Task<SessionState> SessionController::build(Ref& ref) {
    const std::shared_ptr<network::TokenStore> tokens = ref.read(network::tokenStoreProvider);
    UserDataCleanup* cleanup = ref.read(userDataCleanupProvider);
    // A rebuild runs this again; without dropping the old connection, each forced sign-out would
    // be delivered twice.
    QObject::disconnect(signedOutConnection_);
    // Connected before the first await, so a sign-out announced while the tokens load is not
    // missed.
    signedOutConnection_ = connect(tokens.get(), &network::TokenStore::signedOut, this,
                                   &SessionController::onForcedSignOut);

    std::optional<network::TokenPair> stored;
    try {
        stored = co_await tokens->load();
    } catch (...) {
        stored.reset();  // an unreadable store counts as no tokens
    }
    // A build that is no longer mounted stops here by throwing, before it uses its providers or
    // produces a state. The same check follows the migration.
    if (!ref.mounted()) throw ProviderException(ref.providerName() + QStringLiteral(" đã được dựng lại"));
    co_await cleanup->migrateLegacyKeys(stored.has_value());
    if (!ref.mounted()) throw ProviderException(ref.providerName() + QStringLiteral(" đã được dựng lại"));
    if (stored) co_return co_await verify();

    // Without stored tokens the service is not asked about the session; the signed-out state waits
    // for this cleanup to finish.
    co_await cleanup->retryPending(true);
    co_return SignedOut{};
}

QCoro::Task<SessionState> SessionController::verify(bool retried) {
    const AliveToken alive = this->alive();
    const std::shared_ptr<network::TokenStore> tokens = ref().read(network::tokenStoreProvider);
    AuthRepository* repository = ref().read(authRepositoryProvider);
    std::optional<QString> noted;
    // The token the request starts with. Comparing it with the store afterwards shows whether the
    // answer is about the pair still held.
    if (tokens->current()) noted = tokens->current()->accessToken;

    std::optional<MeResult> me;
    // Kept for later because C++ does not allow co_await inside a catch handler, and the handling
    // below has to await.
    std::exception_ptr failure;
    try {
        me = co_await repository->me();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive) co_return SignedOut{};
    if (me) {
        const SignedIn signedIn = signedInFrom(*me);
        co_await cache(signedIn);
        co_return signedIn;
    }

    // A failure that is not an ApiException is no verdict from the service, so the tokens and the
    // local data stay.
    const std::optional<ApiException> error = ApiException::of(failure);
    if (!error) co_return co_await offlineState();
    const std::optional<network::TokenPair>& held = tokens->current();
    // If the request began with token A and the store now holds B, the failure may concern only A,
    // so the question is asked again with B. Should the token change once more during that second
    // try, the session goes offline instead of looping.
    if (held && held->accessToken != noted) {
        // The client refreshed the tokens meanwhile: ask once more with the new pair.
        if (retried) co_return co_await offlineState();
        co_return co_await verify(true);
    }
    // With the pair still held, a 503 gives an offline session and a 401 goes on to the sign-out.
    // With no pair left in the store, any ApiException goes on, since there is nothing to stay
    // signed in with.
    if (!isAuthenticationFailure(*error) && held) co_return co_await offlineState();

    if (noted) co_await tokens->clearIfCurrent(noted, std::nullopt, std::nullopt);
    if (!alive) co_return SignedOut{};
    // The wipe is finished before the signed-out state is returned, so whoever sees that state no
    // longer shares it with the old user's data.
    co_await clearUserData();
    co_return SignedOut::of(error->code() == QLatin1String("ACCOUNT_LOCKED") ? SignOutReason::locked
                                                                             : SignOutReason::revoked);
}

// Prefers the cached session, marked offline by the closing true. Without one it builds a session
// that is not VIP and knows at most the last user's id. The watch starts first because both
// outcomes need it to get back online.
QCoro::Task<SessionState> SessionController::offlineState() {
    const AliveToken alive = this->alive();
    startReconnectWatch();
    SessionCache* sessionCache = ref().read(sessionCacheProvider);
    db::AppDatabase* database = ref().read(db::appDatabaseProvider);

    const std::optional<CachedSession> cached = co_await sessionCache->read();
    if (cached) {
        co_return SignedIn{cached->user, cached->vip, cached->needsSecurityQuestion, cached->mustChangePassword,
                           cached->deviceRowId, cached->deviceType, true};
    }
    std::optional<QString> lastUserId;
    try {
        lastUserId = co_await database->getValue(kLastUserKey);
    } catch (...) {
        lastUserId.reset();
    }
    if (lastUserId && lastUserId->isEmpty()) lastUserId.reset();
    if (!alive) co_return SignedOut{};
    SignedIn offline;
    offline.vip = VipStatus::notVip();
    offline.offline = true;
    offline.lastUserId = lastUserId;
    co_return offline;
}

void SessionController::startReconnectWatch() {
    // A revalidation that ends offline again comes back here and keeps the watch it already has.
    if (reconnectWatch_) return;
    try {
        reconnectWatch_ = ref().read(netquality::networkInfoSourceProvider)->changes();
    } catch (...) {
        // Without a watch the offline session still stands; it is just not revalidated by itself.
        reconnectWatch_.reset();
        return;
    }
    connect(reconnectWatch_.get(), &netquality::NetworkInfoStream::changed, this,
            [this](const netquality::NetworkInfo& info) {
                if (info.kind == netquality::NetKind::none || revalidating_ || isDisposed()) return;
                const std::optional<SignedIn> signedIn = currentSignedIn();
                if (!signedIn || !signedIn->offline) return;
                // Raised before the task starts, so a burst of network changes leads to one
                // request and not one for each.
                revalidating_ = true;
                runDetached(
                    [](SessionController* self, AliveToken alive) -> QCoro::Task<> {
                        std::exception_ptr failure;
                        try {
                            co_await self->revalidate();
                        } catch (...) {
                            failure = std::current_exception();
                        }
                        // Lowered on success and failure alike, otherwise one failed attempt would
                        // block all later ones. The error is passed on only afterwards.
                        if (alive) self->revalidating_ = false;
                        if (failure) std::rethrow_exception(failure);
                    }(this, alive()));
            });
}

void SessionController::stopReconnectWatch() { reconnectWatch_.reset(); }

// Returns a copy, so a caller can go on using it across an await while the published state is
// replaced.
std::optional<SignedIn> SessionController::currentSignedIn() const {
    if (isDisposed() || !state().hasValue()) return std::nullopt;
    if (const auto* signedIn = std::get_if<SignedIn>(&state().value())) return *signedIn;
    return std::nullopt;
}

void SessionController::publish(SessionState next) {
    if (isDisposed()) return;
    // Whatever road led to it, a signed-out state drops the password kept for the security question: the
    // next user to sign in must never send it.
    if (std::holds_alternative<SignedOut>(next)) keptPassword_.reset();
    setState(AsyncValue<SessionState>::data(std::move(next)));
}

void SessionController::onForcedSignOut(SignOutReason reason) {
    // While suppressed, the running operation makes the transition itself. A state that is already
    // signed out has nothing left to wipe, but one still loading is not skipped.
    if (isDisposed() || suppressSignOut_ > 0) return;
    if (state().hasValue() && std::holds_alternative<SignedOut>(state().value())) return;
    runDetached(signOutTransition(reason));
}

QCoro::Task<> SessionController::signOutTransition(SignOutReason reason) {
    const AliveToken alive = this->alive();
    keptPassword_.reset();  // at once: the wipe below takes a while
    // Stopped before the wipe, so that a network change in the middle of it cannot revalidate the
    // session being ended.
    stopReconnectWatch();
    co_await clearUserData();
    if (alive) publish(SignedOut::of(reason));
}

QCoro::Task<> SessionController::clearUserData() {
    SessionCache* sessionCache = ref().read(sessionCacheProvider);
    UserDataCleanup* cleanup = ref().read(userDataCleanupProvider);
    try {
        co_await sessionCache->clear();
    } catch (...) {
        // A cache that cannot be removed is overwritten by the next session.
    }
    co_await cleanup->run();
}

QCoro::Task<> SessionController::cache(SignedIn signedIn) {
    // An offline session built without a cached record may lack a user id; storing it would
    // overwrite the id of the last known user.
    if (signedIn.user.id.isEmpty()) co_return;
    const AliveToken alive = this->alive();
    db::AppDatabase* database = ref().read(db::appDatabaseProvider);
    const QDateTime now = ref().read(clockProvider)->nowUtc();
    try {
        // Written in a try of its own, so a failure here does not keep the full record from being
        // stored.
        co_await database->setValue(kLastUserKey, signedIn.user.id);
    } catch (...) {
        // Only an offline start without a cached session reads it.
    }
    // The scope may have ended during the write, and the session cache with it.
    if (!alive) co_return;
    CachedSession record{signedIn.user, signedIn.vip, signedIn.needsSecurityQuestion, signedIn.mustChangePassword,
                         signedIn.deviceRowId, signedIn.deviceType, now};
    try {
        co_await ref().read(sessionCacheProvider)->write(std::move(record));
    } catch (...) {
        // The session goes on; only an offline start would miss it.
    }
}

QCoro::Task<> SessionController::publishCached(SignedIn signedIn) {
    const AliveToken alive = this->alive();
    co_await cache(signedIn);
    // Published after the write, so listeners that react to the new state find the cache already
    // up to date.
    if (alive) publish(std::move(signedIn));
}

QCoro::Task<SignedIn> SessionController::login(QString login, QString password, bool replaceDevice) {
    AuthRepository* repository = ref().read(authRepositoryProvider);
    // A refused sign-in throws here, before adopt() runs, and leaves the present state and local
    // data as they were.
    AuthSession session = co_await repository->login(std::move(login), std::move(password), replaceDevice);
    co_return co_await adopt(std::move(session));
}

QCoro::Task<SignedIn> SessionController::registerAccount(QString name, QString email, QString password,
                                                         QString question, QString answer) {
    AuthRepository* repository = ref().read(authRepositoryProvider);
    AuthSession session = co_await repository->registerAccount(std::move(name), std::move(email), std::move(password),
                                                               std::move(question), std::move(answer));
    co_return co_await adopt(std::move(session));
}

QCoro::Task<SignedIn> SessionController::adopt(AuthSession session) {
    const AliveToken alive = this->alive();
    UserDataCleanup* cleanup = ref().read(userDataCleanupProvider);
    SessionCache* sessionCache = ref().read(sessionCacheProvider);
    db::AppDatabase* database = ref().read(db::appDatabaseProvider);

    // Cleanup left over from before is dealt with ahead of any write for the new user.
    co_await cleanup->retryPending(false);
    cleanup->cancelDeferred();

    std::optional<QString> previousId;
    // The cached record names the previous user; the separately stored id stands in when that
    // record is missing or unreadable.
    if (const std::optional<CachedSession> cached = co_await sessionCache->read()) {
        previousId = cached->user.id;
    } else {
        try {
            previousId = co_await database->getValue(kLastUserKey);
        } catch (...) {
            previousId.reset();
        }
    }
    if (!alive) throw ProviderException(QStringLiteral("Notifier đã bị huỷ"));
    // Going from user "a" to "b" wipes, signing in again as "a" keeps the data, and an unknown
    // previous user wipes nothing. It must come before cache(), which would otherwise have its new
    // record wiped too.
    if (previousId && !previousId->isEmpty() && *previousId != session.user.id) co_await clearUserData();

    const SignedIn signedIn{session.user,
                            session.vip,
                            session.needsSecurityQuestion,
                            session.mustChangePassword,
                            nonEmpty(session.device.id),
                            nonEmpty(session.device.type),
                            false};
    co_await cache(signedIn);
    if (alive) {
        stopReconnectWatch();
        publish(signedIn);
    }
    co_return signedIn;
}

QCoro::Task<> SessionController::logout() {
    AuthRepository* repository = ref().read(authRepositoryProvider);
    // Lives until the coroutine ends, so it covers both the request and the transition. If the
    // request throws, the transition is not reached and the state stays signed in.
    const SuppressionScope suppressed(suppressSignOut_, this->alive());
    co_await repository->logout();
    co_await signOutTransition(SignOutReason::manual);
}

QCoro::Task<> SessionController::removeDevice(QString id, bool current) {
    AuthRepository* repository = ref().read(authRepositoryProvider);
    const std::optional<SignedIn> signedIn = currentSignedIn();
    // The caller may pass current as false for its own row: with id "d1" and deviceRowId "d1" this
    // still counts as this device. An unknown row id matches nothing, which leaves the decision to
    // current.
    const bool thisDevice = current || (signedIn && signedIn->deviceRowId == id);
    if (!thisDevice) {
        co_await repository->removeDevice(std::move(id), false);
        co_return;
    }
    const SuppressionScope suppressed(suppressSignOut_, this->alive());
    co_await repository->removeDevice(std::move(id), true);
    co_await signOutTransition(SignOutReason::manual);
}

QCoro::Task<> SessionController::forgotReset(QString email, QString answer, QString newPassword) {
    AuthRepository* repository = ref().read(authRepositoryProvider);
    const AliveToken alive = this->alive();
    const SuppressionScope suppressed(suppressSignOut_, this->alive());
    co_await repository->forgotReset(std::move(email), std::move(answer), std::move(newPassword));
    // The reset can also be used while signed out, and then there is no session to end.
    if (alive && currentSignedIn()) co_await signOutTransition(SignOutReason::manual);
}

QCoro::Task<> SessionController::revalidate() {
    if (!currentSignedIn()) co_return;
    const AliveToken alive = this->alive();
    SessionState next = co_await verify();
    if (!alive) co_return;
    const auto* signedIn = std::get_if<SignedIn>(&next);
    // The watch survives only while the outcome is still offline, so the next network change can
    // try again.
    if (!signedIn || !signedIn->offline) stopReconnectWatch();
    publish(std::move(next));
}

QCoro::Task<std::optional<VipStatus>> SessionController::refreshVip(std::optional<VipStatus> fresh) {
    if (!currentSignedIn()) co_return std::nullopt;
    const AliveToken alive = this->alive();
    if (fresh) {
        SignedIn next = currentSignedIn()->copyWith({.vip = *fresh});
        co_await publishCached(std::move(next));
        co_return fresh;
    }
    AuthRepository* repository = ref().read(authRepositoryProvider);
    const MeResult me = co_await repository->me();
    // The user may have signed out during the request; the answer is then returned but neither
    // stored nor published.
    const std::optional<SignedIn> signedIn = alive ? currentSignedIn() : std::nullopt;
    if (signedIn) {
        SignedInChanges changes{.user = me.user,
                                .vip = me.vip,
                                .needsSecurityQuestion = me.needsSecurityQuestion,
                                .mustChangePassword = me.mustChangePassword,
                                .offline = false};
        // An answer without device fields keeps the known ones, which removeDevice() needs to
        // recognise this device.
        if (me.deviceRowId) changes.deviceRowId = me.deviceRowId;
        if (me.deviceType) changes.deviceType = me.deviceType;
        co_await publishCached(signedIn->copyWith(changes));
    }
    co_return std::optional<VipStatus>(me.vip);
}

QCoro::Task<> SessionController::addTuvi(qint64 points) {
    const std::optional<SignedIn> signedIn = currentSignedIn();
    if (points <= 0 || !signedIn || signedIn->user.id.isEmpty()) co_return;
    const SignedIn next = signedIn->copyWith({.user = signedIn->user.copyWith({.tuvi = signedIn->user.tuvi + points})});
    // Published before the write, unlike the other changes. There is no await between reading and
    // publishing, so with 120 points two quick calls adding 5 and 3 give 128; waiting for the
    // write first could let both start from 120.
    publish(next);
    co_await cache(next);
}

QCoro::Task<> SessionController::applyUser(AppUser user) {
    const std::optional<SignedIn> signedIn = currentSignedIn();
    if (!signedIn || user.id.isEmpty()) co_return;
    // A session with no user id yet accepts the record; otherwise the ids must match, so a late
    // answer for a previous user is dropped.
    if (!signedIn->user.id.isEmpty() && signedIn->user.id != user.id) co_return;
    SignedIn next = signedIn->copyWith({.user = std::move(user)});
    co_await publishCached(std::move(next));
}

QCoro::Task<ChangePasswordResult> SessionController::changePassword(QString currentPassword, QString newPassword) {
    AuthRepository* repository = ref().read(authRepositoryProvider);
    const AliveToken alive = this->alive();
    // newPassword is copied and not moved, because it may be kept below.
    const ChangePasswordResult result = co_await repository->changePassword(std::move(currentPassword), newPassword);
    const std::optional<SignedIn> signedIn = alive ? currentSignedIn() : std::nullopt;
    if (signedIn && signedIn->mustChangePassword) {
        // Set before the new state is published, so a listener moving on to the security question
        // can already take it. With no question due, any older one is dropped.
        keptPassword_ = signedIn->needsSecurityQuestion ? std::optional<QString>(newPassword) : std::nullopt;
        SignedIn next = signedIn->copyWith({.mustChangePassword = false});
        co_await publishCached(std::move(next));
    }
    co_return result;
}

QCoro::Task<> SessionController::setSecurityQuestion(QString currentPassword, QString question, QString answer) {
    AuthRepository* repository = ref().read(authRepositoryProvider);
    const AliveToken alive = this->alive();
    co_await repository->setSecurityQuestion(std::move(currentPassword), std::move(question), std::move(answer));
    const std::optional<SignedIn> signedIn = alive ? currentSignedIn() : std::nullopt;
    // Checked against the state after the request, so a session that ended meanwhile is not
    // brought back.
    if (signedIn && signedIn->needsSecurityQuestion) {
        SignedIn next = signedIn->copyWith({.needsSecurityQuestion = false});
        co_await publishCached(std::move(next));
    }
}

// The exchange empties the member as it hands the text over, so a second call gets none.
std::optional<QString> SessionController::takePasswordForQuestion() { return std::exchange(keptPassword_, std::nullopt); }

std::optional<SessionState> presentSession(const AsyncValue<SessionState>& value) {
    if (!value.hasValue()) return std::nullopt;
    return value.value();
}

}  // namespace tavirelo::auth
