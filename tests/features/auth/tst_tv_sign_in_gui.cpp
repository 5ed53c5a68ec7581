// The TV sign-in pages and the approval page in real windows against one local stand-in: a TV shows a code
// and its QR code, which a phone's camera reads off the screen; a signed-in computer approves it on
// "/xac-nhan-tv?code=…"; the TV lands home signed in. Screenshots of the TV sign-in page, the account
// sign-in form on TV and the desktop approval page.

#include "login_screen_stand.h"
#include "qr_reader.h"
#include "screenshot.h"

using namespace tavirelo;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using test::LoginScreenStand;

namespace {

bool signedIn(LoginScreenStand& stand) {
    const std::optional<auth::SessionState> session = auth::presentSession(stand.scope->read(auth::sessionControllerProvider));
    return session && std::holds_alternative<auth::SignedIn>(*session);
}

QString textOf(LoginScreenStand& stand, const QString& name) {
    QQuickItem* item = stand.find(name);
    return item ? item->property("text").toString() : QString();
}

}  // namespace

class TestTvSignInGui : public QObject {
    Q_OBJECT

private slots:
    void aComputerApprovesTheCodeThatTheTvShows() {
        LoginScreenStand tv(layout::DeviceKind::tv);
        QVERIFY2(tv.session.s.server.isRunning(), qPrintable(tv.session.s.server.errorString()));
        tv.identity.name = u"TV phòng khách"_s;
        tv.open(u"/dang-nhap-tv"_s, {1280, 720});
        QVERIFY(QTest::qWaitForWindowExposed(tv.view.get()));
        QTRY_VERIFY_WITH_TIMEOUT(tv.find(u"tv-code"_s), 10000);
        const QString shown = textOf(tv, u"tv-code"_s);
        QCOMPARE(shown.size(), 9);
        QTest::qWait(300);  // the fonts and the logo settle
        const QImage screen = tv.view->grabWindow();
        QVERIFY(!test::saveScreenshot(screen, u"tv_sign_in_code"_s).isEmpty());
        const std::optional<QString> scanned = test::readQrCode(screen);
        QVERIFY(scanned);
        const QString code = QString(shown).replace(u' ', u'-');
        QVERIFY2(scanned->endsWith(u"/tv?code="_s + code), qPrintable(*scanned));

        // The computer of a signed-in viewer, against the same stand-in, opens the scanned address's code.
        LoginScreenStand computer(layout::DeviceKind::desktop, tv.session.s.server);
        computer.session.signedInEarlier(computer.session.s.newAccount());
        computer.open(u"/xac-nhan-tv?code="_s + QUrl::toPercentEncoding(*scanned), {1280, 720});
        QVERIFY(QTest::qWaitForWindowExposed(computer.view.get()));
        QTRY_COMPARE_WITH_TIMEOUT(textOf(computer, u"tv-approve-title"_s), u"Duyệt đăng nhập cho TV phòng khách"_s, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(computer.find(u"tv-approve-confirm"_s)->property("action").isValid()
                                     && !computer.find(u"tv-approve-confirm"_s)->property("action").isNull(), 10000);
        QTest::qWait(300);
        QVERIFY(!test::saveScreenshot(computer.view.get(), u"tv_approve_desktop_confirm"_s).isEmpty());
        computer.click(u"tv-approve-confirm"_s);
        QTRY_COMPARE_WITH_TIMEOUT(textOf(computer, u"tv-approve-title"_s), u"Đã đăng nhập TV TV phòng khách"_s, 10000);
        QVERIFY(!test::saveScreenshot(computer.view.get(), u"tv_approve_desktop_success"_s).isEmpty());

        // The TV's next poll picks the session up.
        QTRY_VERIFY_WITH_TIMEOUT((tv.session.s.clock.advance(1s), signedIn(tv) && tv.appRouter->location() == u"/"_s), 15000);
    }

    void theAccountFormOnTv() {
        LoginScreenStand tv(layout::DeviceKind::tv);
        tv.open(u"/dang-nhap-tai-khoan-tv"_s, {1920, 1080});
        QVERIFY(QTest::qWaitForWindowExposed(tv.view.get()));
        QTRY_VERIFY(tv.find(u"tv-login-field-login"_s) && tv.find(u"tv-login-field-login"_s)->hasActiveFocus());
        QTRY_VERIFY(tv.find(u"support-Nhóm Zalo"_s));
        QTest::keyClick(tv.view.get(), Qt::Key_Down);
        QTest::keyClick(tv.view.get(), Qt::Key_Down);
        QTest::keyClick(tv.view.get(), Qt::Key_Return);  // "Đăng nhập" with nothing typed
        QTRY_COMPARE(textOf(tv, u"auth-error"_s), u"Vui lòng nhập email hoặc tên đăng nhập."_s);
        QTest::qWait(300);
        QVERIFY(!test::saveScreenshot(tv.view.get(), u"tv_account_sign_in"_s).isEmpty());

        // The remote's keyboard over it, for the password.
        QTest::keyClick(tv.view.get(), Qt::Key_Up);
        QTest::keyClick(tv.view.get(), Qt::Key_Return);
        QTRY_VERIFY(tv.find(u"tv-text-entry"_s));
        for (const QChar c : u"mk😀"_s) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(tv.view.get(), &press);
        }
        QTest::qWait(300);
        QVERIFY(!test::saveScreenshot(tv.view.get(), u"tv_text_entry"_s).isEmpty());
    }
};

QTEST_MAIN(TestTvSignInGui)
#include "tst_tv_sign_in_gui.moc"
