// The session controller against the local stand-in over real sockets, with a database file, the virtual
// clock and a network source the test drives: the start-up matrix, token refreshes during verification,
// reconnecting an offline session, forced and asked sign-outs, and the wipe when another user signs in.

#include "data/session/session_cache.h"
#include "session_stand.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::auth;
using network::SignOutReason;
using netquality::NetKind;
using netquality::NetworkInfo;
using test::AuthStand;
using test::SessionStand;
using test::waitForTask;

namespace {

const QString kMePath = QStringLiteral("/api/v1/auth/me");
const QString kLogoutPath = QStringLiteral("/api/v1/auth/logout");

// Throws on the wrong kind of state, because QVERIFY cannot be used in a function that returns a
// value. It gives back a copy, as callers often pass a temporary state that is gone after the
// statement.
SignedIn signedIn(const SessionState& state) {
    if (const auto* value = std::get_if<SignedIn>(&state)) return *value;
    throw std::runtime_error("not signed in");
}

SignedOut signedOut(const SessionState& state) {
    if (const auto* value = std::get_if<SignedOut>(&state)) return *value;
    throw std::runtime_error("not signed out");
}

}  // namespace

// Each test has its own SessionStand, and open() replaces the provider scope while the server,
// tokens and database stay, which plays a restart of the program. Most tests sign in through the
// repository alone, open a new scope and wait in settled() for the controller's first state. Later
// changes are read with now(). The requests counted on kMePath tell whether the controller really
// asked the service or went by what it had stored.
class TestSessionController : public QObject {
    Q_OBJECT

private slots:
    void startingWithoutTokensIsSignedOutWithoutReason() {
        SessionStand stand;
        QCOMPARE(signedOut(stand.settled()), SignedOut{});
        // With no tokens there is nothing to verify, so start-up must not touch the network.
        QCOMPARE(stand.s.server.requestCount(kMePath), 0);
    }

    void startingWithTokensAsksTheServiceAndCachesTheSession() {
        SessionStand stand;
        // Stores tokens but no session, so what is found in the cache at the end was written by
        // the controller itself.
        const AuthSession session = stand.signedInEarlier(stand.s.newAccount());
        stand.open();
        const SignedIn state = signedIn(stand.settled());
        QCOMPARE(state.user.id, session.user.id);
        QVERIFY(!state.offline);
        QCOMPARE(state.deviceRowId, std::optional(session.device.id));
        QCOMPARE(stand.get(SessionController::kLastUserKey), std::optional(session.user.id));
        // A missing value becomes an empty text, which does not parse; the test then fails on the
        // next check instead of dereferencing nothing.
        const auto cached = CachedSession::tryParse(stand.get(SessionCache::kKey).value_or(QString()));
        QVERIFY(cached && cached->user.id == session.user.id);
        // The time can be compared exactly because the controller takes it from the stand's
        // virtual clock.
        QCOMPARE(cached->savedAt, std::optional(stand.s.clock.nowUtc()));
    }

    void anUnreachableServiceGivesTheOfflineSession() {
        SessionStand stand;
        const AuthSession session = stand.signedInEarlier(stand.s.newAccount());
        stand.open();
        stand.settled();  // cached
        // A 503 says nothing about the tokens, unlike a 401, so the next start has to fall back on
        // the cached session.
        stand.failMe(503);
        stand.open();
        SignedIn state = signedIn(stand.settled());
        QVERIFY(state.offline);
        QCOMPARE(state.user.id, session.user.id);
        // Going offline must leave the tokens alone, or the user would have to sign in again after
        // a short outage.
        QCOMPARE(stand.s.tokens->current(), std::optional(session.tokens));

        // Now the tokens are there but nobody can say whose they are: the session is offline with
        // an empty user and without VIP. The last user's id is stored under its own key and
        // survives, so ownerId() still gives the right owner for local data.
        waitForTask(stand.database.removeValue(SessionCache::kKey));
        stand.open();
        state = signedIn(stand.settled());
        QVERIFY(state.offline);
        QVERIFY(state.user.id.isEmpty());
        QCOMPARE(state.vip, VipStatus::notVip());
        QCOMPARE(state.lastUserId, std::optional(session.user.id));
        QCOMPARE(state.ownerId(), session.user.id);
    }

    void anAuthenticationFailureSignsOutAndWipes_data() {
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<SignOutReason>("reason");
        QTest::addColumn<QString>("message");
        // A bare 401 and a session revoked on the server must look the same to the user: same
        // reason, same message.
        QTest::newRow("401") << "401" << SignOutReason::revoked << "Phiên đăng nhập đã kết thúc trên thiết bị này";
        QTest::newRow("locked") << "locked" << SignOutReason::locked << "Tài khoản đã bị khóa";
        QTest::newRow("revoked") << "revoked" << SignOutReason::revoked
                                 << "Phiên đăng nhập đã kết thúc trên thiết bị này";
    }
    void anAuthenticationFailureSignsOutAndWipes() {
        QFETCH(QString, refusal);
        QFETCH(SignOutReason, reason);
        QFETCH(QString, message);
        SessionStand stand;
        const AuthSession session = stand.signedInEarlier(stand.s.newAccount());
        // One key that belongs to the user and one that belongs to the device: the sign-out must
        // remove the first and keep the second.
        stand.set(QStringLiteral("user.search.recent.v1"), QStringLiteral("[\"đấu phá\"]"));
        stand.set(QStringLiteral("settings.autoplay.v1"), QStringLiteral("true"));
        // The row's text picks how the service refuses: a planted 401, a session really revoked on
        // the server, or a 403 that carries the code ACCOUNT_LOCKED. The last one shows that a 403
        // can end the session as well.
        if (refusal == QLatin1String("401"))
            stand.failMe(401);
        else if (refusal == QLatin1String("revoked"))
            stand.s.server.revokeSession(session.tokens.accessToken);
        else
            stand.s.server.addFault({{"path", kMePath}, {"kind", "status"}, {"status", 403},
                                     {"body", QJsonObject{{"error", QJsonObject{{"code", "ACCOUNT_LOCKED"},
                                                                                {"message", "Tài khoản đã bị khóa."}}}}}});
        stand.open();
        const SignedOut state = signedOut(stand.settled());
        QCOMPARE(state.reason, std::optional(reason));
        QCOMPARE(state.message, std::optional(message));
        // The tokens go with the session; otherwise the next start would try them again.
        QVERIFY(!stand.s.tokens->current());
        QVERIFY(!stand.get(QStringLiteral("user.search.recent.v1")));
        QCOMPARE(stand.get(QStringLiteral("settings.autoplay.v1")), std::optional(QStringLiteral("true")));
    }

    void aTokenRefreshDuringVerificationAsksOnceMore() {
        SessionStand stand;
        const AuthSession session = stand.signedInEarlier(stand.s.newAccount());
        // The pair looks about to expire, so the request refreshes it first; the new pair is good for long.
        network::TokenPair expiring = session.tokens;
        // Ten seconds from now on the virtual clock is close enough for the client to refresh
        // before sending.
        expiring.accessExpiresAt = stand.s.clock.nowUtc().addSecs(10);
        waitForTask(stand.s.tokens->save(expiring));
        stand.failMe(503);
        stand.open();
        QVERIFY(signedIn(stand.settled()).offline);
        // The first request changes the tokens on its way and then fails, so its failure may
        // concern a pair that is no longer in use and the controller asks again. The new pair
        // needs no refresh, so the second 503 settles it: two requests, then offline.
        QCOMPARE(stand.s.server.requestCount(kMePath), 2);
        QVERIFY(stand.s.tokens->current()->accessToken != session.tokens.accessToken);
    }

    void aSecondRefreshGivesTheOfflineSession() {
        SessionStand stand;
        const AuthSession session = stand.signedInEarlier(stand.s.newAccount());
        // Every pair of this session is about to expire, so each request refreshes first.
        const QJsonObject minted = stand.s.server.mintTokens(
            session.user.id, {{"accessTtlSec", 20}, {"deviceId", test::testDeviceIdentity().deviceId}});
        waitForTask(stand.s.tokens->save(*network::TokenPair::fromApi(minted)));
        stand.failMe(503);
        stand.open();
        QVERIFY(signedIn(stand.settled()).offline);
        // The second try also saw new tokens, but there must not be a third. Without this limit,
        // short-lived pairs and a failing service would keep start-up asking.
        QCOMPARE(stand.s.server.requestCount(kMePath), 2);
    }

    void anOfflineSessionRevalidatesOnceWhenANetworkComesBack() {
        SessionStand stand;
        const AuthSession session = stand.signedInEarlier(stand.s.newAccount());
        stand.failMe(503);
        stand.open();
        QVERIFY(signedIn(stand.settled()).offline);
        // Taken as a starting point, so the checks below count just the requests made since going
        // offline.
        const int asked = stand.s.server.requestCount(kMePath);

        // Losing the network is a change too, but it gives no reason to ask.
        stand.network.report({NetKind::none, false});
        QCOMPARE(stand.s.server.requestCount(kMePath), asked);
        stand.s.server.clearFaults();
        // Three reports in a row while the service works again: the first starts the revalidation
        // and the other two must not add requests of their own, which is why the count below is
        // asked + 1.
        stand.network.report({NetKind::wifi, false});
        stand.network.report({NetKind::cellular, true});
        stand.network.report({NetKind::wifi, false});
        QTRY_VERIFY(!signedIn(stand.now()).offline);
        QCOMPARE(stand.s.server.requestCount(kMePath), asked + 1);
        QCOMPARE(signedIn(stand.now()).user.id, session.user.id);

        stand.network.report({NetKind::ethernet, false});  // online: the watch has stopped
        // An unwanted request would be sent from the event loop, so it gets some time to appear
        // before the count is checked.
        QTest::qWait(50);
        QCOMPARE(stand.s.server.requestCount(kMePath), asked + 1);
    }

    void aRevokedAnnouncementDuringLogoutEndsManual() {
        SessionStand stand;
        stand.signedInEarlier(stand.s.newAccount());
        stand.open();
        stand.settled();
        // The task starts running at once and is kept, not waited for, so the logout is under way
        // when the tokens are cleared with another reason in the next step.
        QCoro::Task<> loggingOut = stand.controller()->logout();
        waitForTask(stand.s.tokens->clear(SignOutReason::revoked));  // announced while the logout runs
        waitForTask(std::move(loggingOut));
        QTest::qWait(20);  // the announcement's turn of the event loop
        // The user asked to sign out, so that reason stands although the revocation was announced
        // in between; otherwise a wrong explanation would be shown.
        QCOMPARE(signedOut(stand.now()), SignedOut::of(SignOutReason::manual));

        // Stores tokens again behind the controller's back, so that clearing them has something to
        // announce. The controller's own state is still signed out.
        waitForTask(stand.s.tokens->save(stand.signedInEarlier(stand.s.newAccount()).tokens));
        waitForTask(stand.s.tokens->clear(SignOutReason::locked));  // already signed out: ignored
        QTest::qWait(20);
        QCOMPARE(signedOut(stand.now()), SignedOut::of(SignOutReason::manual));
    }

    void aForcedSignOutSignsOutWithItsReason() {
        SessionStand stand;
        stand.signedInEarlier(stand.s.newAccount());
        stand.open();
        stand.settled();
        stand.set(QStringLiteral("user.notif.since.v1"), QStringLiteral("2026-12-01T00:00:00Z"));
        waitForTask(stand.s.tokens->clear(SignOutReason::revoked));
        // The announcement reaches the controller through the event loop, so the state changes
        // some time after clear() has finished.
        QTRY_VERIFY(stand.now() == SessionState(SignedOut::of(SignOutReason::revoked)));
        // The wipe works on the database and may end after the new state is visible, so it is
        // waited for separately.
        QTRY_VERIFY(!stand.get(QStringLiteral("user.notif.since.v1")));
        QVERIFY(!stand.get(SessionCache::kKey));
    }

    // A revalidation that the service answers with a 401 of its own code clears the tokens without an
    // announcement: the signed-out state is published straight away, and the kept password must go with it.
    void theKeptPasswordGoesWithAnySignOut() {
        SessionStand stand;
        // Both flags are needed: the first makes the password change due, and the pending security
        // question is what the new password is kept for.
        stand.signedInEarlier(stand.s.newAccount({{"mustChangePassword", true}, {"needsSecurityQuestion", true}}));
        stand.open();
        QVERIFY(signedIn(stand.settled()).mustChangePassword);
        waitForTask(stand.controller()->changePassword(AuthStand::kPassword, QStringLiteral("mật khẩu mới 2026")));
        QVERIFY(!signedIn(stand.now()).mustChangePassword);

        // An error code of its own in the body sets this apart from the bare 401 that failMe(401)
        // plants.
        stand.s.server.addFault({{"path", kMePath}, {"kind", "status"}, {"status", 401},
                                 {"body", QJsonObject{{"error", QJsonObject{{"code", "TOKEN_INVALID"}}}}}});
        waitForTask(stand.controller()->revalidate());
        QCOMPARE(signedOut(stand.now()), SignedOut::of(SignOutReason::revoked));
        // Had the password been left behind, whoever signs in next on this device could be given
        // it.
        QCOMPARE(stand.controller()->takePasswordForQuestion(), std::nullopt);
    }

    void signingInAsAnotherUserWipesThePreviousUsersData() {
        SessionStand stand;
        const QString first = stand.s.newAccount();
        const QString second = stand.s.newAccount();
        // Lets the controller finish its start, signed out, before the first login changes its
        // state.
        stand.settled();
        const SignedIn one = waitForTask(stand.controller()->login(first, AuthStand::kPassword));
        stand.set(QStringLiteral("user.search.recent.v1"), QStringLiteral("[\"tiên nghịch\"]"));
        // Starts with "user" but not with "user.", so it must outlast the wipe: the dot is part of
        // the prefix that marks a user's own data.
        stand.set(QStringLiteral("username.v1"), QStringLiteral("giữ lại"));

        waitForTask(stand.controller()->login(first, AuthStand::kPassword));  // the same user: nothing wiped
        QVERIFY(stand.get(QStringLiteral("user.search.recent.v1")));

        // There is no logout in between. The wipe has to come from comparing the new user's id
        // with the one stored as the last user.
        const SignedIn two = waitForTask(stand.controller()->login(second, AuthStand::kPassword));
        QVERIFY(one.user.id != two.user.id);
        QVERIFY(!stand.get(QStringLiteral("user.search.recent.v1")));
        QCOMPARE(stand.get(QStringLiteral("username.v1")), std::optional(QStringLiteral("giữ lại")));
        QCOMPARE(stand.get(SessionController::kLastUserKey), std::optional(two.user.id));
        // The wipe and the storing of the new session have to happen in that order, or the second
        // user's cache would be gone here.
        QCOMPARE(CachedSession::tryParse(*stand.get(SessionCache::kKey))->user.id, two.user.id);
        QCOMPARE(signedIn(stand.now()), two);
    }

    // The program ends while the session is being stored: nothing touches the session cache that went with it
    // (it crashed before). The cached session stays whole, with or without the gain, as the end of the scope
    // may let the write finish first.
    void aScopeEndedDuringTheSessionWriteLeavesTheCacheAlone() {
        SessionStand stand;
        stand.settled();
        const SignedIn in = waitForTask(stand.controller()->login(stand.s.newAccount(), AuthStand::kPassword));
        // Runs up to its first wait and is then left hanging, so the scope ends in the middle of
        // the work.
        QCoro::Task<> adding = stand.controller()->addTuvi(15);  // waits on the write of the last user
        stand.scope.reset();
        // The task still has to finish: neither a crash nor a wait without end is allowed once the
        // controller is gone.
        waitForTask(std::move(adding));
        const auto cached = CachedSession::tryParse(stand.get(SessionCache::kKey).value_or(QString()));
        QVERIFY(cached && cached->user.id == in.user.id);
        // Both outcomes are right: the old amount when the scope ended first, or 15 more when the
        // write got through.
        QVERIFY(cached->user.tuvi == in.user.tuvi || cached->user.tuvi == in.user.tuvi + 15);
    }

    void accountChangesKeepTheSession() {
        SessionStand stand;
        stand.settled();
        const SignedIn in = waitForTask(stand.controller()->login(stand.s.newAccount(), AuthStand::kPassword));
        AppUser other = in.user;
        // A changed id turns the data into another account's, and applying it must leave the
        // session as it was, as must a gain of 0.
        other.id = QStringLiteral("someone-else");
        waitForTask(stand.controller()->applyUser(other));
        waitForTask(stand.controller()->addTuvi(0));
        QCOMPARE(signedIn(stand.now()), in);

        waitForTask(stand.controller()->addTuvi(15));
        QCOMPARE(signedIn(stand.now()).user.tuvi, in.user.tuvi + 15);

        // Removing the device of this session's row signs out even when the caller did not say so.
        waitForTask(stand.controller()->removeDevice(*in.deviceRowId, false));
        QCOMPARE(signedOut(stand.now()), SignedOut::of(SignOutReason::manual));
        QVERIFY(!stand.s.tokens->current());
    }
};

QTEST_MAIN(TestSessionController)
#include "tst_session_controller.moc"
