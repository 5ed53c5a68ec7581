// The recovery page in the routed application against the local stand-in: the whole way from the sign-in
// page to a new password and back where the user came from, a back request within the steps, the busy
// state, and the TV layout's page.

#include "login_screen_stand.h"

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::AuthStand;
using test::LoginScreenStand;

namespace {

const QSize kPhone{400, 780};
const QString kNewPassword = u"Mật khẩu mới 2025"_s;

// Pages take no input while the router's stack moves them: waits until no stack is moving.
bool settled(const LoginScreenStand& stand) {
    return QTest::qWaitFor([&] {
        const QList<QQuickItem*> items = stand.view->contentItem()->findChildren<QQuickItem*>();
        return std::none_of(items.begin(), items.end(), [](QQuickItem* item) {
            return item->inherits("QQuickStackView") && item->property("busy").toBool();
        });
    });
}

}  // namespace

class TestForgotPasswordScreen : public QObject {
    Q_OBJECT

private slots:
    void fromTheSignInPageToANewPasswordAndBack() {
        LoginScreenStand stand;
        const QString email = stand.session.s.newAccount();
        stand.open(u"/dang-nhap?from=%2Fda-tai"_s, kPhone);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        stand.click(u"auth-forgot"_s);
        QTRY_COMPARE(stand.appRouter->location(), u"/quen-mat-khau?from=%2Fda-tai"_s);
        QVERIFY(settled(stand));
        stand.type(u"email"_s, email);
        QTest::keyClick(stand.view.get(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(stand.find(u"auth-forgot-question"_s), 10000);
        QCOMPARE(stand.find(u"auth-forgot-question"_s)->findChildren<QQuickItem*>().first()->property("text").toString(),
                 u"Tên con vật nuôi đầu tiên của bạn?"_s);

        stand.type(u"answer"_s, AuthStand::kAnswer);
        stand.click(u"auth-submit"_s);
        QVERIFY(stand.find(u"auth-field-password2"_s));
        // A back request at step 3 goes to step 2 with the answer kept, and on again.
        QTest::keyClick(stand.view.get(), Qt::Key_Escape);
        QVERIFY(stand.find(u"auth-field-answer"_s));
        QCOMPARE(stand.find(u"auth-field-answer"_s)->property("text").toString(), AuthStand::kAnswer);
        QCOMPARE(stand.appRouter->location(), u"/quen-mat-khau?from=%2Fda-tai"_s);
        stand.click(u"auth-submit"_s);

        stand.type(u"password"_s, kNewPassword);
        stand.type(u"password2"_s, kNewPassword);
        stand.click(u"auth-submit"_s);
        QVERIFY(!stand.find(u"auth-field-password"_s)->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(stand.appRouter->location(), u"/da-tai"_s, 10000);
        const std::optional<auth::SessionState> session = auth::presentSession(stand.scope->read(auth::sessionControllerProvider));
        QVERIFY(session && std::holds_alternative<auth::SignedIn>(*session));
    }

    // At step 1 a back request leaves for the page beneath; the back button does the same.
    void backAtStep1LeavesThePage() {
        LoginScreenStand stand;
        stand.open(u"/dang-nhap"_s, kPhone);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        stand.click(u"auth-forgot"_s);
        QTRY_VERIFY(stand.find(u"auth-step-bar"_s));
        QVERIFY(settled(stand));
        stand.click(u"auth-back"_s);
        QTRY_COMPARE(stand.appRouter->location(), u"/dang-nhap"_s);
        // Opened as the first page, it goes home.
        QVERIFY(settled(stand));
        stand.appRouter->go(u"/quen-mat-khau"_s);
        QVERIFY(settled(stand));
        stand.click(u"auth-back"_s);
        QTRY_COMPARE(stand.appRouter->location(), u"/"_s);
    }

    void theTvLayoutSendsTheUserToAnotherDevice() {
        LoginScreenStand stand(layout::DeviceKind::tv);
        stand.open(u"/quen-mat-khau"_s, {1280, 720});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QVERIFY(settled(stand));
        QCOMPARE(stand.find(u"auth-step-bar"_s), nullptr);
        QQuickItem* qrLogin = stand.find(u"auth-tv-qr-login"_s);
        QVERIFY(qrLogin);
        QTRY_VERIFY(qrLogin->hasActiveFocus());
        QTest::keyClick(stand.view.get(), Qt::Key_Down);
        QVERIFY(stand.find(u"auth-back"_s)->hasActiveFocus());
        QTest::keyClick(stand.view.get(), Qt::Key_Return);
        QCOMPARE(stand.appRouter->location(), u"/"_s);
    }
};

QTEST_MAIN(TestForgotPasswordScreen)
#include "tst_forgot_password_screen.moc"
