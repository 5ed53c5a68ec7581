// The sign-in screen in a real window: a viewer types an e-mail address and a password against the local
// stand-in and lands where they came from; screenshots of the desktop form at 840 and 1280, the phone
// form and the TV layout's sign-in page.

#include "login_screen_stand.h"
#include "screenshot.h"

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::LoginScreenStand;

Q_DECLARE_METATYPE(tavirelo::layout::DeviceKind)

class TestLoginScreenGui : public QObject {
    Q_OBJECT

private slots:
    void signsInByTypingAndReturnsWhereTheViewerCameFrom() {
        LoginScreenStand stand;
        const QString password = u"mat-khau-cua-toi"_s;
        const QString email = stand.session.s.newAccount({{"password", password}});
        stand.open(u"/dang-nhap?from=%2Fda-tai"_s, {1280, 720});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        stand.type(u"email"_s, email);
        stand.type(u"password"_s, password);
        QTest::keyClick(stand.view.get(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(stand.appRouter->location(), u"/da-tai"_s, 10000);
        const std::optional<auth::SessionState> session = auth::presentSession(stand.scope->read(auth::sessionControllerProvider));
        QVERIFY(session && std::holds_alternative<auth::SignedIn>(*session));
    }

    void screenshots_data() {
        QTest::addColumn<layout::DeviceKind>("kind");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("name");
        QTest::newRow("desktop 840") << layout::DeviceKind::desktop << QSize(840, 720) << u"login_desktop_840"_s;
        QTest::newRow("desktop 1280") << layout::DeviceKind::desktop << QSize(1280, 720) << u"login_desktop_1280"_s;
        QTest::newRow("phone") << layout::DeviceKind::handheld << QSize(400, 820) << u"login_phone"_s;
        QTest::newRow("tv") << layout::DeviceKind::tv << QSize(1280, 720) << u"login_tv"_s;
    }
    void screenshots() {
        QFETCH(layout::DeviceKind, kind);
        QFETCH(QSize, size);
        QFETCH(QString, name);
        LoginScreenStand stand(kind);
        stand.session.signedInEarlier(stand.session.s.newAccount());
        stand.session.failMe(401);
        stand.open(u"/dang-nhap"_s, size);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        if (kind != layout::DeviceKind::tv) {
            stand.type(u"email"_s, u"ban"_s);
            stand.click(u"auth-submit"_s);
            QCOMPARE(stand.fieldError(u"password"_s), u"Vui lòng nhập mật khẩu."_s);
        }
        QTest::qWait(300);  // the logo picture and the fonts settle
        QVERIFY(!test::saveScreenshot(stand.view.get(), name).isEmpty());
    }
};

QTEST_MAIN(TestLoginScreenGui)
#include "tst_login_screen_gui.moc"
