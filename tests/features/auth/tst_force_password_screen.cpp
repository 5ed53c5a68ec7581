// The forced password change page in the routed application against the local stand-in: who is sent to
// it (only an online session), the change with its form (rules on the device, a refusal of the service,
// and the move on to the security question without asking for the password again), one sign-out for a
// double click, and the TV's re-check.

#include "login_screen_stand.h"
#include "page_settled.h"

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::AuthStand;
using test::LoginScreenStand;

namespace {

const QSize kDesktop{1280, 720};
const QString kChangePath = u"/api/v1/auth/change-password"_s;
const QString kLogoutPath = u"/api/v1/auth/logout"_s;
const QString kNewPassword = u"Mat-khau-moi-2026"_s;

QString chpwError(const LoginScreenStand& stand, const QString& field) {
    return stand.find(u"chpw-"_s + field + u"-input"_s)->property("error").toString();
}

void fill(const LoginScreenStand& stand, const QString& current, const QString& next, const QString& confirm) {
    QQuickItem* form = stand.find(u"force-pw-form"_s);
    form->setProperty("currentText", current);
    form->setProperty("nextText", next);
    form->setProperty("confirmText", confirm);
}

}  // namespace

class TestForcePasswordScreen : public QObject {
    Q_OBJECT

private slots:
    void onlyAnOnlineSessionIsSentToTheChange_data() {
        QTest::addColumn<bool>("online");
        QTest::newRow("online") << true;
        QTest::newRow("offline") << false;
    }
    void onlyAnOnlineSessionIsSentToTheChange() {
        QFETCH(bool, online);
        LoginScreenStand stand;
        stand.session.signedInEarlier(stand.session.s.newAccount({{"mustChangePassword", true}}));
        QVERIFY(std::holds_alternative<auth::SignedIn>(stand.session.settled()));  // an earlier run cached it
        if (!online) stand.session.failMe(503);
        stand.open(u"/tai-khoan"_s, kDesktop);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        if (online) {
            QTRY_COMPARE(stand.appRouter->location(), u"/doi-mat-khau?from=%2Ftai-khoan"_s);
            QTRY_VERIFY(stand.find(u"force-pw-form"_s));
        } else {
            const std::optional<auth::SessionState> session =
                auth::presentSession(stand.scope->read(auth::sessionControllerProvider));
            const auto* signedIn = session ? std::get_if<auth::SignedIn>(&*session) : nullptr;
            QVERIFY(signedIn && signedIn->offline && signedIn->mustChangePassword);
            QCoreApplication::processEvents();
            QCOMPARE(stand.appRouter->location(), u"/tai-khoan"_s);
        }
    }

    // The form's own rules send nothing; the service's WRONG_PASSWORD lands under the current password.
    void formMessages() {
        LoginScreenStand stand;
        stand.session.signedInEarlier(stand.session.s.newAccount({{"mustChangePassword", true}}));
        stand.open(u"/"_s, kDesktop);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(u"chpw-submit"_s));
        QVERIFY(test::waitForPagesSettled(stand.view.get()));
        stand.click(u"chpw-submit"_s);
        QCOMPARE(chpwError(stand, u"current"_s), u"Vui lòng nhập mật khẩu hiện tại."_s);
        QCOMPARE(chpwError(stand, u"next"_s), u"Vui lòng nhập mật khẩu."_s);
        QCOMPARE(chpwError(stand, u"confirm"_s), u"Vui lòng nhập lại mật khẩu."_s);
        QCOMPARE(stand.session.s.server.requestCount(kChangePath), 0);

        fill(stand, u"khong-phai-mat-khau"_s, kNewPassword, kNewPassword);
        stand.click(u"chpw-submit"_s);
        QTRY_COMPARE_WITH_TIMEOUT(chpwError(stand, u"current"_s), u"Mật khẩu hiện tại không đúng."_s, 10000);
        QCOMPARE(stand.session.s.server.requestCount(kChangePath), 1);
        QVERIFY(stand.appRouter->location().startsWith(u"/doi-mat-khau"_s));
    }

    // With the question also due, the new password goes on to the question page, which does not ask again.
    void changeLeadsToTheQuestionWithoutAskingThePasswordAgain() {
        LoginScreenStand stand;
        stand.session.signedInEarlier(
            stand.session.s.newAccount({{"mustChangePassword", true}, {"needsSecurityQuestion", true}}));
        stand.open(u"/da-tai"_s, kDesktop);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(u"force-pw-form"_s));
        QVERIFY(test::waitForPagesSettled(stand.view.get()));
        QCOMPARE(stand.appRouter->location(), u"/doi-mat-khau?from=%2Fda-tai"_s);
        fill(stand, AuthStand::kPassword, kNewPassword, kNewPassword);
        stand.click(u"chpw-submit"_s);
        QTRY_COMPARE_WITH_TIMEOUT(stand.appRouter->location(), u"/cau-hoi-bi-mat?from=%2Fda-tai"_s, 10000);
        QTRY_VERIFY(stand.find(u"auth-security-dialog"_s));
        QVERIFY(test::waitForPagesSettled(stand.view.get()));
        QCOMPARE(stand.find(u"auth-field-password"_s), nullptr);
        stand.find(u"security-question-screen"_s)->setProperty("answerText", u"Mèo Mun"_s);
        stand.click(u"auth-submit"_s);
        QTRY_COMPARE_WITH_TIMEOUT(stand.appRouter->location(), u"/da-tai"_s, 10000);
        QCOMPARE(stand.session.s.server.lastRequestBody(u"/api/v1/auth/security-question"_s, "PUT")
                     .value("currentPassword").toString(),
                 kNewPassword);
    }

    void doubleClickSignsOutOnce() {
        LoginScreenStand stand;
        stand.session.signedInEarlier(stand.session.s.newAccount({{"mustChangePassword", true}}));
        stand.open(u"/"_s, {1280, 1100});  // the whole page, the button at its foot included
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(u"force-pw-logout"_s));
        QVERIFY(test::waitForPagesSettled(stand.view.get()));
        stand.session.s.server.addFault({{"path", kLogoutPath}, {"kind", "delay"}, {"delayMs", 800}});
        const QPoint centre = stand.rectOf(u"force-pw-logout"_s).center().toPoint();
        QTest::mouseDClick(stand.view.get(), Qt::LeftButton, {}, centre);
        QTest::mouseClick(stand.view.get(), Qt::LeftButton, {}, centre);
        QTRY_COMPARE_WITH_TIMEOUT(stand.appRouter->location(), u"/dang-nhap"_s, 10000);
        QCOMPARE(stand.session.s.server.requestCount(kLogoutPath, "POST"), 1);
    }

    // The TV cannot change the password: its re-check says so while the password is still temporary, and
    // leads on once it was changed elsewhere.
    void tvRecheck() {
        LoginScreenStand stand(layout::DeviceKind::tv);
        stand.session.signedInEarlier(stand.session.s.newAccount({{"mustChangePassword", true}}));
        stand.open(u"/"_s, kDesktop);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(u"force-pw-recheck"_s));
        QVERIFY(test::waitForPagesSettled(stand.view.get()));
        // The page takes the focus as a routed page does in the app (the focus guard hands it on).
        stand.view->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(stand.view.get()));
        stand.find(u"force-pw-recheck"_s)->forceActiveFocus();
        QTest::keyClick(stand.view.get(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(stand.find(u"force-pw-notice"_s), 10000);
        QCOMPARE(stand.find(u"force-pw-notice"_s)->property("text").toString(),
                 u"Tài khoản vẫn chưa đổi mật khẩu. Đổi trên điện thoại hoặc máy tính rồi thử lại."_s);

        test::waitForTask(stand.session.s.auth.changePassword(AuthStand::kPassword, kNewPassword));
        QTRY_VERIFY(stand.find(u"force-pw-recheck"_s)->hasActiveFocus());
        QTest::keyClick(stand.view.get(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(stand.appRouter->location(), u"/"_s, 10000);
    }
};

QTEST_MAIN(TestForcePasswordScreen)
#include "tst_force_password_screen.moc"
