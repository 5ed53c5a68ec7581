// The sign-in screen in the routed application against the local stand-in: what a submission checks
// before anything is sent, what stays inert while it runs, the mode switch (with the support links of
// sign-in mode), the desktop layout's split at 840 and the notice after a revoked session.

#include "features/auth/auth_validators.h"
#include "login_screen_stand.h"

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::AuthStand;
using test::LoginScreenStand;

namespace {

const QSize kDesktop{1280, 720};
const QSize kPhone{400, 780};

}  // namespace

class TestLoginScreen : public QObject {
    Q_OBJECT

private slots:
    void emptySubmitShowsBothMessagesAndSendsNothing_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("desktop") << kDesktop;
        QTest::newRow("phone") << kPhone;
    }
    void emptySubmitShowsBothMessagesAndSendsNothing() {
        QFETCH(QSize, size);
        LoginScreenStand stand;
        stand.open(u"/dang-nhap"_s, size);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        stand.click(u"auth-submit"_s);
        QCOMPARE(stand.fieldError(u"email"_s), auth::AuthValidators::login(QString()).value());
        QCOMPARE(stand.fieldError(u"password"_s), u"Vui lòng nhập mật khẩu."_s);
        QVERIFY(!stand.form()->property("busy").toBool());
        QCoreApplication::processEvents();
        QCOMPARE(stand.session.s.server.requestCount(AuthStand::kLoginPath), 0);
        // Typing in a field removes its own message only.
        stand.type(u"password"_s, u"x"_s);
        QCOMPARE(stand.fieldError(u"password"_s), QString());
        QVERIFY(!stand.fieldError(u"email"_s).isEmpty());
    }

    // Counted in code units and not trimmed; the e-mail is left wrong so that nothing is sent.
    void passwordLengthRule_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("200") << QString(200, u'a') << QString();
        QTest::newRow("201") << QString(201, u'a') << u"Mật khẩu tối đa 200 ký tự."_s;
        QTest::newRow("spaces only") << QString(8, u' ') << QString();
    }
    void passwordLengthRule() {
        QFETCH(QString, password);
        QFETCH(QString, message);
        LoginScreenStand stand;
        stand.open(u"/dang-nhap"_s, kDesktop);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        stand.form()->setProperty("passwordText", password);
        stand.click(u"auth-submit"_s);
        QCOMPARE(stand.fieldError(u"password"_s), message);
        QVERIFY(!stand.fieldError(u"email"_s).isEmpty());
        QCOMPARE(stand.session.s.server.requestCount(AuthStand::kLoginPath), 0);
    }

    // While the sign-in request waits for the service: a second press sends nothing more, the mode switch
    // (the phone's tabs, the desktop's link) and the forgot link do nothing, the fields are disabled.
    void busyFormIsInert_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("switcher");
        QTest::newRow("desktop link") << kDesktop << u"auth-switch-mode"_s;
        QTest::newRow("phone tab") << kPhone << u"auth-tab-register"_s;
    }
    void busyFormIsInert() {
        QFETCH(QSize, size);
        QFETCH(QString, switcher);
        LoginScreenStand stand;
        const QString email = stand.session.s.newAccount();
        stand.open(u"/dang-nhap"_s, size);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        stand.session.s.server.addFault({{"path", AuthStand::kLoginPath}, {"kind", "delay"}, {"delayMs", 1500}});
        QQuickItem* form = stand.form();
        form->setProperty("emailText", email);
        form->setProperty("passwordText", AuthStand::kPassword);
        stand.click(u"auth-submit"_s);
        QVERIFY(form->property("busy").toBool());
        QVERIFY(!stand.find(u"auth-field-email"_s)->isEnabled());
        stand.click(u"auth-submit"_s);
        stand.click(switcher);
        stand.click(u"auth-forgot"_s);
        QCOMPARE(form->property("mode").toString(), u"login"_s);
        QCOMPARE(stand.appRouter->location(), u"/dang-nhap"_s);
        QVERIFY(stand.session.s.waitForRequests(AuthStand::kLoginPath, 1));
        QTRY_COMPARE_WITH_TIMEOUT(stand.appRouter->location(), u"/"_s, 10000);
        QCOMPARE(stand.session.s.server.requestCount(AuthStand::kLoginPath), 1);
    }

    void modeSwitchClearsMessagesAndKeepsTexts() {
        LoginScreenStand stand;
        stand.open(u"/dang-nhap"_s, kDesktop);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        stand.type(u"email"_s, u" "_s);
        stand.click(u"auth-submit"_s);
        QVERIFY(!stand.fieldError(u"email"_s).isEmpty());
        QVERIFY(!stand.fieldError(u"password"_s).isEmpty());
        stand.form()->setProperty("generalError", u"Có lỗi xảy ra, thử lại sau."_s);
        QVERIFY(stand.find(u"auth-error"_s));
        QTRY_VERIFY(stand.find(u"support-Nhóm Zalo"_s));

        stand.click(u"auth-switch-mode"_s);
        QCOMPARE(stand.form()->property("mode").toString(), u"register"_s);
        QCOMPARE(stand.find(u"auth-submit"_s)->property("label").toString(), u"Tạo tài khoản"_s);
        QCOMPARE(stand.fieldError(u"email"_s), QString());
        QCOMPARE(stand.fieldError(u"password"_s), QString());
        QCOMPARE(stand.find(u"auth-error"_s), nullptr);
        QCOMPARE(stand.find(u"support-Nhóm Zalo"_s), nullptr);
        QCOMPARE(stand.find(u"auth-field-email"_s)->property("text").toString(), u" "_s);

        stand.click(u"auth-switch-mode"_s);
        QCOMPARE(stand.form()->property("mode").toString(), u"login"_s);
        QCOMPARE(stand.find(u"auth-field-email"_s)->property("text").toString(), u" "_s);
        QCOMPARE(stand.fieldError(u"email"_s), QString());
    }

    // Below 840 one column: the brand panel across the top, at least 360 high, the form under it; from
    // 840 two halves: the panel on the left at full height, the form on the right.
    void desktopSplitsAt840_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("halves");
        QTest::newRow("839") << 839 << false;
        QTest::newRow("840") << 840 << true;
    }
    void desktopSplitsAt840() {
        QFETCH(int, width);
        QFETCH(bool, halves);
        LoginScreenStand stand;
        stand.open(u"/dang-nhap"_s, {width, 720});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(u"auth-brand-panel"_s));
        const QRectF panel = stand.rectOf(u"auth-brand-panel"_s);
        const QRectF form = stand.rectOf(u"auth-form"_s);
        QCOMPARE(panel.topLeft(), QPointF(0, 0));
        if (halves) {
            QCOMPARE(panel.size(), QSizeF(width / 2.0, 720));
            QVERIFY(form.left() >= width / 2.0 && form.right() <= width);
        } else {
            QCOMPARE(panel.width(), double(width));
            QVERIFY(panel.height() >= 360);
            QVERIFY(form.top() >= panel.bottom());
        }
        QVERIFY(stand.find(u"auth-back"_s));
        QVERIFY(form.width() <= 400);
    }

    // A session the service ended (401 at start-up) leaves the notice above the fields, in sign-in mode only.
    void revokedSessionShowsTheNotice() {
        LoginScreenStand stand;
        stand.session.signedInEarlier(stand.session.s.newAccount());
        stand.session.failMe(401);
        stand.open(u"/dang-nhap"_s, kDesktop);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QQuickItem* notice = stand.find(u"auth-signed-out-notice"_s);
        QVERIFY(notice);
        QCOMPARE(notice->property("message").toString(), u"Phiên đăng nhập đã kết thúc trên thiết bị này"_s);
        QVERIFY(stand.rectOf(u"auth-signed-out-notice"_s).bottom() <= stand.rectOf(u"auth-field-email"_s).top());
        stand.click(u"auth-switch-mode"_s);
        QCOMPARE(stand.find(u"auth-signed-out-notice"_s), nullptr);
    }
};

QTEST_MAIN(TestLoginScreen)
#include "tst_login_screen.moc"
