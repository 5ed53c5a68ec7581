// The recovery page in a real window against the local stand-in: screenshots of each step on the desktop
// and the phone (the answer step with the service's verdict) and of the TV layout's page.

#include "login_screen_stand.h"
#include "screenshot.h"

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::AuthStand;
using test::LoginScreenStand;

Q_DECLARE_METATYPE(tavirelo::layout::DeviceKind)

class TestForgotPasswordScreenGui : public QObject {
    Q_OBJECT

private slots:
    void screenshots_data() {
        QTest::addColumn<layout::DeviceKind>("kind");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("name");
        QTest::newRow("desktop 1") << layout::DeviceKind::desktop << QSize(1280, 720) << 1 << u"forgot_desktop_step1"_s;
        QTest::newRow("desktop 2") << layout::DeviceKind::desktop << QSize(1280, 900) << 2 << u"forgot_desktop_step2"_s;
        QTest::newRow("phone 2") << layout::DeviceKind::handheld << QSize(400, 900) << 2 << u"forgot_phone_step2"_s;
        QTest::newRow("phone 3") << layout::DeviceKind::handheld << QSize(400, 820) << 3 << u"forgot_phone_step3"_s;
        QTest::newRow("tv") << layout::DeviceKind::tv << QSize(1280, 720) << 0 << u"forgot_tv"_s;
    }
    void screenshots() {
        QFETCH(layout::DeviceKind, kind);
        QFETCH(QSize, size);
        QFETCH(int, step);
        QFETCH(QString, name);
        LoginScreenStand stand(kind);
        const QString email = stand.session.s.newAccount();
        stand.open(u"/quen-mat-khau"_s, size);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        if (step == 1) {
            stand.click(u"auth-submit"_s);
            QVERIFY(!stand.fieldError(u"email"_s).isEmpty());
        }
        if (step >= 2) {
            stand.type(u"email"_s, email);
            stand.click(u"auth-submit"_s);
            QTRY_VERIFY_WITH_TIMEOUT(stand.find(u"auth-field-answer"_s), 10000);
        }
        if (step == 2) {
            // A wrong answer comes back from the service with its verdict under the field.
            stand.type(u"answer"_s, u"Chó Vàng"_s);
            stand.click(u"auth-submit"_s);
            stand.type(u"password"_s, u"Mật khẩu mới 2025"_s);
            stand.type(u"password2"_s, u"Mật khẩu mới 2025"_s);
            stand.click(u"auth-submit"_s);
            QTRY_VERIFY_WITH_TIMEOUT(stand.find(u"auth-field-answer"_s) && !stand.fieldError(u"answer"_s).isEmpty(), 10000);
        }
        if (step == 3) {
            stand.type(u"answer"_s, AuthStand::kAnswer);
            stand.click(u"auth-submit"_s);
            stand.type(u"password"_s, u"ngan"_s);
            stand.click(u"auth-submit"_s);
            QVERIFY(!stand.fieldError(u"password"_s).isEmpty());
        }
        QTest::qWait(300);  // the logo picture and the fonts settle
        QVERIFY(!test::saveScreenshot(stand.view.get(), name).isEmpty());
    }
};

QTEST_MAIN(TestForgotPasswordScreenGui)
#include "tst_forgot_password_screen_gui.moc"
