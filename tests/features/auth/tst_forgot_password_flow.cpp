// Password recovery's steps against the local stand-in over real sockets, with a view the test stands in
// for: what each step checks before anything is sent, the service's verdicts on the answer, the way back
// and from the start, and the sign-in with the new password (or the sign-in page when that fails).

#include "../../data/session/session_stand.h"
#include "features/auth/auth_validators.h"
#include "features/auth/forgot_password_flow.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::auth;
using namespace Qt::StringLiterals;
using test::AuthStand;
using test::SessionStand;

namespace {

const QString kQuestionPath = u"/api/v1/auth/forgot/question"_s;
const QString kResetPath = u"/api/v1/auth/forgot/reset"_s;
const QString kNewPassword = u"Mật khẩu mới 2025"_s;

// Stays mounted and only records navigation, so a test can tell from the two lists whether the
// flow itself moved the user.
class FakeView final : public ViewContext {
public:
    bool mounted() const override { return true; }
    std::optional<QString> location() const override { return at; }
    void push(const QString& location) override { pushed << location; }
    void go(const QString& location) override { went << location; }
    QCoro::Task<bool> confirm(ConfirmQuestion) override { co_return false; }

    // The return path is percent-encoded inside the query: "%2Fda-tai" stands for "/da-tai". The
    // fallback to the sign-in page is expected to carry it on in the same form.
    std::optional<QString> at = u"/quen-mat-khau?from=%2Fda-tai"_s;
    QStringList pushed;
    QStringList went;
};

// Members are destroyed in reverse order, so the flow goes before the view and the session whose
// scope it was given as a raw pointer. Keep the session declared first.
struct RecoveryStand {
    SessionStand session;
    std::shared_ptr<FakeView> view = std::make_shared<FakeView>();
    std::unique_ptr<ForgotPasswordFlow> flow = std::make_unique<ForgotPasswordFlow>();
    QString email;

    RecoveryStand() {
        session.settled();
        email = s().newAccount();
        flow->attach(session.scope.get(), view);
    }
    AuthStand& s() { return session.s; }
    QString error(const QString& key) const { return flow->fieldErrors().value(key); }
    // Lets the event loop run once, then waits up to 10 seconds for the flow to stop being busy.
    // False means it was still busy at the end; the outcome itself must be checked by the caller.
    bool settle() {
        QTest::qWait(0);
        return QTest::qWaitFor([this] { return !flow->busy(); }, 10000);
    }
    // Steps 1 and 2 with the account's e-mail (blanks around it) and the answer.
    bool reachStep3(const QString& answer = AuthStand::kAnswer) {
        // The blanks make later checks meaningful: the field keeps them, while the request body
        // must hold the bare address.
        flow->edit(u"email"_s, u"  "_s + email + u" "_s);
        flow->continueFromEmail();
        // Only this step waits, because the question comes from the service. The answer below
        // moves the flow on within the call, so its step can be read at once.
        if (!settle() || flow->step() != 2) return false;
        flow->edit(u"answer"_s, answer);
        flow->continueFromAnswer();
        return flow->step() == 3;
    }
    void typeNewPassword(const QString& password, const QString& confirmation) {
        flow->edit(u"password"_s, password);
        flow->edit(u"password2"_s, confirmation);
    }
    bool signedIn() { return std::holds_alternative<SignedIn>(session.now()); }
};

}  // namespace

class TestForgotPasswordFlow : public QObject {
    Q_OBJECT

private slots:
    void emptyEmailSendsNothing() {
        RecoveryStand stand;
        stand.flow->continueFromEmail();
        // The expected text comes from the validator itself, so a new wording does not break the
        // test.
        QCOMPARE(stand.error(u"email"_s), AuthValidators::login(QString()).value());
        QVERIFY(!stand.flow->busy());
        // A request sent by mistake would leave only once the event loop runs, so it gets a moment
        // to reach the server before the count is read.
        QTest::qWait(50);
        QCOMPARE(stand.s().server.requestCount(kQuestionPath), 0);
        QCOMPARE(stand.flow->step(), 1);
    }

    void theServiceGivesTheQuestionOrAReasonToStay() {
        RecoveryStand stand;
        stand.flow->edit(u"email"_s, u"khong-co-ai@tavirelo.test"_s);
        stand.flow->continueFromEmail();
        // Busy is already set when the call returns, before any event is processed.
        QVERIFY(stand.flow->busy());
        QVERIFY(stand.settle());
        QCOMPARE(stand.flow->step(), 1);
        QCOMPARE(stand.flow->generalError(), u"Không tìm thấy tài khoản với email này."_s);
        // Typing clears the general error; the account's e-mail brings its question.
        stand.flow->edit(u"email"_s, stand.email);
        QCOMPARE(stand.flow->generalError(), QString());
        stand.flow->continueFromEmail();
        QVERIFY(stand.settle());
        QCOMPARE(stand.flow->step(), 2);
        QCOMPARE(stand.flow->question(), u"Tên con vật nuôi đầu tiên của bạn?"_s);
        QCOMPARE(stand.s().server.lastRequestBody(kQuestionPath).value("email").toString(), stand.email);
    }

    void theAnswerIsCheckedHereOnly() {
        RecoveryStand stand;
        stand.flow->edit(u"email"_s, stand.email);
        stand.flow->continueFromEmail();
        QVERIFY(stand.settle());
        // Two characters are refused and three are accepted, which pins the lower limit from both
        // sides.
        stand.flow->edit(u"answer"_s, u"ab"_s);
        stand.flow->continueFromAnswer();
        QCOMPARE(stand.flow->step(), 2);
        QCOMPARE(stand.error(u"answer"_s), AuthValidators::answer(u"ab"_s).value());
        stand.flow->edit(u"answer"_s, u"abc"_s);
        QCOMPARE(stand.error(u"answer"_s), QString());
        stand.flow->continueFromAnswer();
        QCOMPARE(stand.flow->step(), 3);
        QCOMPARE(stand.s().server.requestCount(kResetPath), 0);
    }

    // Only the first failing rule shows: a too short password hides the confirmation's verdict.
    void newPasswordRules_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<bool>("passwordMessage");
        QTest::addColumn<bool>("confirmationMessage");
        // Here the confirmation differs as well, so checking the two rules independently would
        // show two messages. The next row has an acceptable password, which leaves the
        // confirmation as the only fault.
        QTest::newRow("too short") << u"ngan"_s << u"khac"_s << true << false;
        QTest::newRow("differs") << kNewPassword << u"Mật khẩu khác 2025"_s << false << true;
    }
    void newPasswordRules() {
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(bool, passwordMessage);
        QFETCH(bool, confirmationMessage);
        RecoveryStand stand;
        QVERIFY(stand.reachStep3());
        stand.typeNewPassword(password, confirmation);
        // This is the flow's own reset(), which submits the new password.
        stand.flow->reset();
        QCOMPARE(!stand.error(u"password"_s).isEmpty(), passwordMessage);
        QCOMPARE(!stand.error(u"password2"_s).isEmpty(), confirmationMessage);
        QVERIFY(!stand.flow->busy());
        QTest::qWait(50);
        QCOMPARE(stand.s().server.requestCount(kResetPath), 0);
    }

    // The service's verdicts on the answer take the user back to step 2 with the typed answer kept.
    void refusedAnswersReturnToStep2_data() {
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("text");
        QTest::newRow("wrong") << QString() << ForgotPasswordFlow::kWrongAnswerText;
        QTest::newRow("locked") << u"ANSWER_LOCKED"_s << u"Bạn đã trả lời sai quá nhiều lần. Thử lại sau 2 phút."_s;
    }
    void refusedAnswersReturnToStep2() {
        QFETCH(QString, refusal);
        QFETCH(QString, text);
        RecoveryStand stand;
        // Bound to the reset path, so the question request inside reachStep3() still succeeds.
        if (!refusal.isEmpty()) stand.s().refuse(kResetPath, refusal, {{"retryAfterSec", 120}});
        QVERIFY(stand.reachStep3(u"Chó Vàng"_s));
        stand.typeNewPassword(kNewPassword, kNewPassword);
        stand.flow->reset();
        QVERIFY(stand.settle());
        QCOMPARE(stand.flow->step(), 2);
        QCOMPARE(stand.flow->answerError(), text);
        QCOMPARE(stand.flow->answer(), u"Chó Vàng"_s);
        QCOMPARE(stand.flow->generalError(), QString());
        QVERIFY(!stand.signedIn());
        stand.flow->edit(u"answer"_s, u"Mèo"_s);
        QCOMPARE(stand.flow->answerError(), QString());
    }

    void otherRefusalsStayAtStep3_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("field");
        // An empty field name means that the message is expected as the general error instead of
        // under a field.
        QTest::newRow("password too long") << u"PASSWORD_TOO_LONG"_s << u"password"_s;
        QTest::newRow("rate limited") << u"RATE_LIMITED"_s << QString();
    }
    void otherRefusalsStayAtStep3() {
        QFETCH(QString, code);
        QFETCH(QString, field);
        RecoveryStand stand;
        // A wait of 30 seconds is shown in seconds, unlike the 120 above that become minutes. The
        // password row gets the same value, but its text does not use it.
        stand.s().refuse(kResetPath, code, {{"retryAfterSec", 30}});
        QVERIFY(stand.reachStep3());
        stand.typeNewPassword(kNewPassword, kNewPassword);
        stand.flow->reset();
        QVERIFY(stand.settle());
        QCOMPARE(stand.flow->step(), 3);
        if (field.isEmpty()) {
            QCOMPARE(stand.flow->generalError(), u"Bạn thử quá nhiều lần. Thử lại sau 30 giây."_s);
        } else {
            QCOMPARE(stand.error(field), u"Mật khẩu quá dài, tối đa 72 byte."_s);
            QCOMPARE(stand.flow->generalError(), QString());
        }
    }

    void backAndRestart() {
        RecoveryStand stand;
        QVERIFY(stand.reachStep3());
        // Both entries match, so the length rule alone fails and leaves a field error behind.
        stand.typeNewPassword(u"ngan"_s, u"ngan"_s);
        stand.flow->reset();
        QVERIFY(!stand.error(u"password"_s).isEmpty());
        // False means that the flow handled the request by going back a step; true leaves it to
        // the page to close.
        QVERIFY(!stand.flow->back());
        QCOMPARE(stand.flow->step(), 2);
        QCOMPARE(stand.flow->answer(), AuthStand::kAnswer);
        QVERIFY(!stand.flow->back());
        QCOMPARE(stand.flow->step(), 1);
        QVERIFY(stand.flow->back());  // at step 1 the page leaves
        QCOMPARE(stand.flow->step(), 1);

        // Going through the steps again from step 1 also shows that the flow can be reused after
        // going back.
        QVERIFY(stand.reachStep3());
        stand.flow->restart();
        QCOMPARE(stand.flow->step(), 1);
        // Restarting keeps the e-mail exactly as typed, blanks included, and clears the answer,
        // both passwords and the field errors.
        QCOMPARE(stand.flow->email(), u"  "_s + stand.email + u" "_s);
        QCOMPARE(stand.flow->answer(), QString());
        QCOMPARE(stand.flow->password(), QString());
        QCOMPARE(stand.flow->password2(), QString());
        QVERIFY(stand.flow->fieldErrors().isEmpty());
    }

    // The reset carries this device's id; the new password then signs in here, and the router's redirect
    // (not the flow) takes the user on.
    void aResetSignsInWithTheNewPassword() {
        RecoveryStand stand;
        QVERIFY(stand.reachStep3());
        stand.typeNewPassword(kNewPassword, kNewPassword);
        stand.flow->reset();
        // Busy has to cover both the reset and the sign-in that follows, since the session is
        // checked straight after this wait.
        QVERIFY(stand.settle());
        const QJsonObject body = stand.s().server.lastRequestBody(kResetPath);
        QCOMPARE(body.value("deviceId").toString(), test::testDeviceIdentity().deviceId);
        QCOMPARE(body.value("email").toString(), stand.email);
        QCOMPARE(body.value("answer").toString(), AuthStand::kAnswer);
        QCOMPARE(body.value("newPassword").toString(), kNewPassword);
        QVERIFY(stand.signedIn());
        QCOMPARE(stand.s().server.lastRequestBody(AuthStand::kLoginPath).value("password").toString(), kNewPassword);
        QVERIFY(stand.view->went.isEmpty());
    }

    void aFailedSignInAfterTheResetGoesToTheSignInPage() {
        RecoveryStand stand;
        // Only the sign-in is refused, so the password has already been changed when the flow
        // gives up and sends the user to sign in by hand.
        stand.s().refuse(AuthStand::kLoginPath, u"RATE_LIMITED"_s);
        QVERIFY(stand.reachStep3());
        stand.typeNewPassword(kNewPassword, kNewPassword);
        stand.flow->reset();
        QTRY_COMPARE_WITH_TIMEOUT(stand.view->went, QStringList{u"/dang-nhap?from=%2Fda-tai"_s}, 10000);
        QVERIFY(!stand.signedIn());
        QCOMPARE(stand.flow->generalError(), QString());
    }

    // A back request while the reset waits for the service leaves the page; the late answer touches nothing.
    void aLateAnswerAfterTheFlowIsGoneChangesNothing() {
        RecoveryStand stand;
        QVERIFY(stand.reachStep3());
        // Added once step 3 is reached; the 300 ms keep the reset open long enough to go back and
        // destroy the flow.
        stand.s().server.addFault({{"path", kResetPath}, {"kind", "delay"}, {"delayMs", 300}});
        stand.typeNewPassword(kNewPassword, kNewPassword);
        stand.flow->reset();
        QVERIFY(stand.s().waitForRequests(kResetPath, 1));
        // At step 3 this would normally return false and go to step 2. While the request is
        // running it returns true and the step stays.
        QVERIFY(stand.flow->back());
        QCOMPARE(stand.flow->step(), 3);
        // This reset() belongs to the unique_ptr and destroys the flow, unlike flow->reset()
        // above, which submits.
        stand.flow.reset();
        // Outlasts the 300 ms delay, so the answer arrives after the flow is gone. A sign-in
        // request or a navigation would show that something still acted on it.
        QTest::qWait(800);
        QVERIFY(stand.view->went.isEmpty());
        QCOMPARE(stand.s().server.requestCount(AuthStand::kLoginPath), 0);
    }
};

QTEST_MAIN(TestForgotPasswordFlow)
#include "tst_forgot_password_flow.moc"
