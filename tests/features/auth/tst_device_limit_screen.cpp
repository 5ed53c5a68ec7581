// The device-limit page in the routed application against the local stand-in: a sign-in refused for the
// limit lands on it with its "from", the replacing sign-in (replaceDevice) and where it leads, a failed one,
// cancelling on a route that cannot be popped, the empty state, and that no road away from the page leaves
// the refused sign-in (with its password) behind.

#include "features/auth/sign_in_flow_state.h"
#include "login_screen_stand.h"
#include "page_settled.h"

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::AuthStand;
using test::LoginScreenStand;

namespace {

const QSize kDesktop{1280, 720};
const QString kLimitPath = u"/gioi-han-thiet-bi?from=%2Fphim%2Fabc"_s;

std::optional<auth::PendingDeviceLimit> pendingOf(LoginScreenStand& stand) {
    stand.scope->flush();
    return stand.scope->read(auth::pendingDeviceLimitProvider);
}

// Signs in through the form from "/dang-nhap?from=/phim/abc" while the service refuses the first sign-in for
// the limit; ends on the device-limit page.
QString signInRefused(LoginScreenStand& stand, QSize size = kDesktop) {
    const QString email = stand.session.s.newAccount();
    stand.open(u"/dang-nhap?from=%2Fphim%2Fabc"_s, size);
    if (!QTest::qWaitForWindowExposed(stand.view.get())) return {};
    stand.session.s.refuse(AuthStand::kLoginPath, u"DEVICE_LIMIT"_s, {{"times", 1}, {"devices", 3}});
    stand.form()->setProperty("emailText", email);
    stand.form()->setProperty("passwordText", AuthStand::kPassword);
    stand.click(u"auth-submit"_s);
    return email;
}

// The page once its push has ended, or null.
QQuickItem* settledPage(LoginScreenStand& stand) {
    if (!QTest::qWaitFor([&] { return stand.find(u"auth-replace-device"_s) || stand.find(u"kx-empty-action"_s); }, 10000))
        return nullptr;
    return test::waitForPagesSettled(stand.view.get()) ? stand.find(u"device-limit-screen"_s) : nullptr;
}

}  // namespace

class TestDeviceLimitScreen : public QObject {
    Q_OBJECT

private slots:
    void replacingSignsInAndGoesWhereTheViewerCameFrom() {
        LoginScreenStand stand;
        const QString email = signInRefused(stand);
        QTRY_COMPARE_WITH_TIMEOUT(stand.appRouter->location(), kLimitPath, 10000);
        QQuickItem* page = settledPage(stand);
        QVERIFY(page);
        QCOMPARE(page->property("heading").toString(), u"Tài khoản đã có một máy tính"_s);
        QCOMPARE(stand.find(u"auth-replace-device"_s)->property("label").toString(), u"Đăng xuất máy tính cũ, tiếp tục"_s);
        // The marked slot first, the others in the order phone, TV.
        QVERIFY(stand.rectOf(u"auth-slot-desktop"_s).bottom() < stand.rectOf(u"auth-slot-phone"_s).top());
        QVERIFY(stand.rectOf(u"auth-slot-phone"_s).bottom() < stand.rectOf(u"auth-slot-tv"_s).top());
        QVERIFY(pendingOf(stand));

        stand.click(u"auth-replace-device"_s);
        QTRY_COMPARE_WITH_TIMEOUT(stand.appRouter->location(), u"/phim/abc"_s, 10000);
        QCOMPARE(stand.session.s.server.requestCount(AuthStand::kLoginPath), 2);
        const QJsonObject body = stand.session.s.server.lastRequestBody(AuthStand::kLoginPath);
        QCOMPARE(body.value("replaceDevice").toBool(), true);
        QCOMPARE(body.value("email").toString(), email);
        QCOMPARE(body.value("password").toString(), AuthStand::kPassword);
        QVERIFY(!pendingOf(stand));
    }

    // A failed replacement shows its text above the buttons, which work again; the refused sign-in stays.
    void failedReplacementCanBeRepeated() {
        LoginScreenStand stand;
        signInRefused(stand);
        QTRY_COMPARE_WITH_TIMEOUT(stand.appRouter->location(), kLimitPath, 10000);
        QQuickItem* page = settledPage(stand);
        QVERIFY(page);
        stand.session.s.server.addFault({{"path", AuthStand::kLoginPath}, {"kind", "status"}, {"status", 503}, {"times", 1}});
        stand.click(u"auth-replace-device"_s);
        QVERIFY(page->property("busy").toBool());
        stand.click(u"auth-cancel"_s);  // inert while busy
        QTRY_VERIFY_WITH_TIMEOUT(!page->property("busy").toBool(), 10000);
        QVERIFY(stand.find(u"auth-error"_s));
        QVERIFY(!stand.find(u"auth-error"_s)->property("message").toString().isEmpty());
        QCOMPARE(stand.session.s.server.requestCount(AuthStand::kLoginPath), 2);
        QCOMPARE(stand.appRouter->location(), kLimitPath);
        QVERIFY(pendingOf(stand));
    }

    void cancelWithoutAPageBeneathGoesToSignInWithFrom() {
        LoginScreenStand stand;
        stand.open(u"/"_s, kDesktop);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        stand.scope->notifier(auth::pendingDeviceLimitProvider)
            ->set({u"ban@tavirelo.test"_s, u"mat-khau-1"_s, {u"tv"_s, QString(), u"tizen"_s, std::nullopt}, {}});
        stand.appRouter->go(kLimitPath);
        QQuickItem* page = settledPage(stand);
        QVERIFY(page);
        QVERIFY(!stand.appRouter->canPop());
        QCOMPARE(page->property("heading").toString(), u"Tài khoản đã có một TV"_s);
        stand.click(u"auth-cancel"_s);
        QCOMPARE(stand.appRouter->location(), u"/dang-nhap?from=%2Fphim%2Fabc"_s);
        QVERIFY(!pendingOf(stand));
        QCOMPARE(stand.session.s.server.requestCount(AuthStand::kLoginPath), 0);
    }

    // Back pops to the sign-in page (as AuthBackScope does); the page's going takes the refused sign-in
    // with it.
    void leavingByBackForgetsTheRefusedSignIn() {
        LoginScreenStand stand;
        signInRefused(stand);
        QTRY_COMPARE_WITH_TIMEOUT(stand.appRouter->location(), kLimitPath, 10000);
        QVERIFY(settledPage(stand));
        QVERIFY(pendingOf(stand));
        QVERIFY(stand.appRouter->canPop());
        stand.appRouter->pop();
        QTRY_COMPARE(stand.appRouter->location(), u"/dang-nhap?from=%2Fphim%2Fabc"_s);
        QTRY_VERIFY(!pendingOf(stand));
    }

    void withoutARefusedSignInShowsTheEmptyState() {
        LoginScreenStand stand;
        stand.open(u"/gioi-han-thiet-bi"_s, kDesktop);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QVERIFY(settledPage(stand));
        QCOMPARE(stand.find(u"auth-replace-device"_s), nullptr);
        stand.click(u"kx-empty-action"_s);
        QCOMPARE(stand.appRouter->location(), u"/dang-nhap"_s);
        QCOMPARE(stand.session.s.server.requestCount(AuthStand::kLoginPath), 0);
    }
};

QTEST_MAIN(TestDeviceLimitScreen)
#include "tst_device_limit_screen.moc"
