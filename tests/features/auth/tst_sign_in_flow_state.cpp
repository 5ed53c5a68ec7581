// The pending device-limit sign-in and the recent password forget themselves as the session moves on.

#include "../../data/session/fake_session.h"
#include "features/auth/sign_in_flow_state.h"
#include "toolkit/scope/provider_scope.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::auth;
using namespace Qt::StringLiterals;
using test::FakeSession;

namespace {

// Moves a provider scope through session states and checks which of two remembered values outlive
// the change: the sign-in held back by the device limit and the recently typed password. The tests
// start from a fixture that has both set, replace the session's state, flush the scope and read
// the providers again. A signed-in state drops the pending sign-in, and the password lasts only
// while that state still needs the security question.
SignedIn signedIn(bool question = false) {
    SignedIn state;
    state.user.id = u"u1"_s;
    state.needsSecurityQuestion = question;
    return state;
}

struct Fixture {
    Fixture() {
        scope.flush();
        pending()->set({u"nguoixem"_s, u"mật khẩu"_s, {}, {}});
        recent()->set(u"mật khẩu"_s);
    }
    // The cast holds only because the scope below overrides the session provider with a
    // FakeSession.
    FakeSession* session() { return static_cast<FakeSession*>(scope.notifier(sessionControllerProvider)); }
    PendingDeviceLimitNotifier* pending() { return scope.notifier(pendingDeviceLimitProvider); }
    RecentPasswordNotifier* recent() { return scope.notifier(recentPasswordProvider); }
    void change(SessionState next) {
        session()->set(std::move(next));
        scope.flush();
    }
    bool pendingKept() { return scope.read(pendingDeviceLimitProvider).has_value(); }
    bool recentKept() { return scope.read(recentPasswordProvider).has_value(); }

    ProviderScope scope{{sessionControllerProvider.overrideWith([] { return new FakeSession; })}};
};

}  // namespace

class TestSignInFlowState : public QObject {
    Q_OBJECT
private slots:
    void aSignInThatNeedsTheQuestionKeepsThePasswordAndDropsThePendingSignIn() {
        Fixture f;
        f.change(signedIn(true));
        QVERIFY(!f.pendingKept());
        QCOMPARE(f.scope.read(recentPasswordProvider), std::optional(u"mật khẩu"_s));
        f.change(signedIn(false));
        QVERIFY(!f.recentKept());
    }

    void signingOutForgetsBoth() {
        Fixture f;
        f.change(signedIn(true));
        // The signed-in state has already dropped the pending sign-in, so it is set again;
        // otherwise the check after signing out would pass without proving anything.
        f.pending()->set({u"nguoixem"_s, u"mật khẩu"_s, {}, {}});
        f.change(SignedOut{network::SignOutReason::manual, std::nullopt});
        QVERIFY(!f.pendingKept());
        QVERIFY(!f.recentKept());
    }

    // A revoked session still forgets the password, but unlike the manual sign-out above it leaves
    // the pending sign-in in place.
    void anotherSignedOutStateKeepsThePendingSignIn() {
        Fixture f;
        f.change(SignedOut{network::SignOutReason::revoked, u"Phiên đăng nhập đã kết thúc trên thiết bị này"_s});
        QVERIFY(f.pendingKept());
        QVERIFY(!f.recentKept());
    }
};

QTEST_GUILESS_MAIN(TestSignInFlowState)
#include "tst_sign_in_flow_state.moc"
