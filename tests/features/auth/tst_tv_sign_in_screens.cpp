// The TV account sign-in page and the approval page in the routed application against the local stand-in:
// what the account form refuses before sending, the remote's text entry, the password's mask, a sign-in,
// and the approval page's phases (a code from the address, unknown codes, the device limit and its
// replacement).

#include "data/account/tv_repository.h"
#include "login_screen_stand.h"

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::LoginScreenStand;

namespace {

// Runs the TV account form and the approval page inside the routed application, with a local
// server answering the requests. Tests set the configuration and the signed-in account on a stand,
// open a path, then act through keys, clicks or the page's own methods, and read the outcome from
// item properties, the route and the server's request counts. Those counts prove that a refusal
// happened before anything was sent. Where a TV and a computer take part together, the second
// stand is built on the first one's server, so both see the same state.
const QString kLoginPath = u"/api/v1/auth/login"_s;

// A missing item reads as an empty string, so the polling checks can start before the item exists.
// For the same reason an empty result doesn't prove that the item is there.
QString textOf(LoginScreenStand& stand, const QString& name) {
    QQuickItem* item = stand.find(name);
    return item ? item->property("text").toString() : QString();
}

// The events carry only text with an unknown key, as typed characters that match no remote key.
// The loop goes by UTF-16 code unit, so a character outside the basic plane would arrive as two
// events.
void typeText(QWindow* window, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(window, &press);
    }
}

// The pages switch a button off by giving it no action, so an undefined or null action property
// counts as disabled.
bool enabledAction(QQuickItem* button) {
    const QVariant action = button->property("action");
    return action.isValid() && !action.isNull();
}

// A code that a TV of the name shows now.
QString tvCode(LoginScreenStand& stand, const QString& name) {
    return stand.session.s.server.admin("POST", u"/__admin/tv/codes"_s, {{"name", name}}).json().value("code").toString();
}

}  // namespace

class TestTvSignInScreens : public QObject {
    Q_OBJECT

private slots:
    void theAccountFormRefusesBeforeSending_data() {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("error");
        // Spaces alone count as nothing typed.
        QTest::newRow("blank login") << "   " << "matkhau" << "Vui lòng nhập email hoặc tên đăng nhập.";
        QTest::newRow("no password") << "ban@vidu.vn" << "" << "Vui lòng nhập mật khẩu.";
        QTest::newRow("201 characters") << "ban@vidu.vn" << QString(201, u'a') << "Mật khẩu tối đa 200 ký tự.";
        // The limit of 200 counts UTF-16 code units, not visible characters: each emoji takes two,
        // so 101 of them make 202 and are refused.
        QTest::newRow("101 emoji are 202 code units") << "ban@vidu.vn" << QString(u"😀"_s).repeated(101) << "Mật khẩu tối đa 200 ký tự.";
    }
    void theAccountFormRefusesBeforeSending() {
        QFETCH(QString, login);
        QFETCH(QString, password);
        QFETCH(QString, error);
        LoginScreenStand stand(layout::DeviceKind::tv);
        stand.open(u"/dang-nhap-tai-khoan-tv"_s, {1280, 720});
        QQuickItem* page = stand.find(u"tv-account-login"_s);
        page->setProperty("login", login);
        page->setProperty("password", password);
        // The call runs on the same thread and the refusal is set before it returns, so the checks
        // below need no waiting.
        QMetaObject::invokeMethod(page, "signIn");
        QCOMPARE(textOf(stand, u"auth-error"_s), error);
        QCOMPARE(page->property("busy").toBool(), false);
        QCOMPARE(stand.session.s.server.requestCount(kLoginPath), 0);
    }

    void theRemotesTextEntryFillsTheTilesAndSignsIn() {
        LoginScreenStand stand(layout::DeviceKind::tv);
        const QString email = stand.session.s.newAccount();
        stand.open(u"/dang-nhap-tai-khoan-tv"_s, {1280, 720});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QQuickItem* page = stand.find(u"tv-account-login"_s);
        QTRY_VERIFY(stand.find(u"tv-login-field-login"_s)->hasActiveFocus());

        // OK on the tile opens the keyboard; a plugged-in keyboard types (its spaces add nothing), the remote
        // walks down the four lines of keys and the action row to "Xong".
        QTest::keyClick(stand.view.get(), Qt::Key_Return);
        QTRY_VERIFY(stand.find(u"tv-text-entry"_s));
        // The five Down presses below are counted from this key, so the focus must have arrived
        // here before any key is sent.
        QTRY_VERIFY(stand.find(u"tv-entry-key-a"_s)->hasActiveFocus());
        typeText(stand.view.get(), u"  "_s + email);
        for (int down = 0; down < 5; ++down) QTest::keyClick(stand.view.get(), Qt::Key_Down);
        QVERIFY(stand.find(u"tv-entry-save"_s)->hasActiveFocus());
        QTest::keyClick(stand.view.get(), Qt::Key_Return);
        // The two leading spaces were typed too, yet the field holds exactly the address.
        QTRY_COMPARE(page->property("login").toString(), email);
        // Saving the login moves the focus on to the password tile, so the next Return opens the
        // entry for the password.
        QTRY_VERIFY(stand.find(u"tv-login-field-password"_s)->hasActiveFocus());

        // Back leaves the entry without changing anything.
        QTest::keyClick(stand.view.get(), Qt::Key_Return);
        QTRY_VERIFY(stand.find(u"tv-text-entry"_s));
        typeText(stand.view.get(), u"sai"_s);
        QTest::keyClick(stand.view.get(), Qt::Key_Escape);
        QTRY_VERIFY(!stand.find(u"tv-text-entry"_s));
        QCOMPARE(page->property("password").toString(), QString());

        // Three emoji are three dots.
        page->setProperty("password", u"😀😀😀"_s);
        // The mask counts whole characters: the three emoji are six code units, and a count by
        // unit would show six dots.
        QCOMPARE(stand.find(u"tv-login-field-password"_s)->property("value").toString(), u"•••"_s);

        page->setProperty("password", test::AuthStand::kPassword);
        QMetaObject::invokeMethod(page, "signIn");
        // The label is read right after the call, before the event loop runs again and the
        // server's answer can change the page.
        QCOMPARE(stand.find(u"tv-login-submit"_s)->property("label").toString(), u"Đang đăng nhập…"_s);
        QTRY_COMPARE_WITH_TIMEOUT(stand.appRouter->location(), u"/"_s, 10000);
        const std::optional<auth::SessionState> session = auth::presentSession(stand.scope->read(auth::sessionControllerProvider));
        QVERIFY(session && std::holds_alternative<auth::SignedIn>(*session));
    }

    void withTheSwitchOffNoCodeIsAskedOrApproved() {
        LoginScreenStand tv(layout::DeviceKind::tv);
        tv.config.features.tvLogin = false;
        tv.open(u"/dang-nhap-tv"_s, {1280, 720});
        QVERIFY(QTest::qWaitForWindowExposed(tv.view.get()));
        QTRY_VERIFY(tv.find(u"tv-login-paused"_s));
        QTRY_VERIFY(tv.find(u"tv-login-use-account"_s)->hasActiveFocus());
        QVERIFY(!tv.find(u"tv-code-skeleton"_s));
        QTest::keyClick(tv.view.get(), Qt::Key_Return);
        QTRY_COMPARE(tv.appRouter->location(), u"/dang-nhap-tai-khoan-tv"_s);
        // Checked after the way to the account form, so it covers the whole visit and not just the
        // first moment of the page.
        QCOMPARE(tv.session.s.server.requestCount(u"/api/v1/tv/code"_s), 0);

        // Built on the TV stand's server, while the switch belongs to each stand's own
        // configuration and has to be turned off again here.
        LoginScreenStand computer(layout::DeviceKind::desktop, tv.session.s.server);
        computer.config.features.tvLogin = false;
        computer.session.signedInEarlier(computer.session.s.newAccount());
        // The code is well formed, so the missing approval content comes from the switch and not
        // from a refused code.
        computer.open(u"/xac-nhan-tv?code=ABCD-EFGH"_s, {1280, 720});
        QTRY_VERIFY(computer.find(u"tv-approve-off"_s));
        QVERIFY(!computer.find(u"tv-approve-content"_s));
        QCOMPARE(computer.session.s.server.requestCount(u"/api/v1/tv/approve"_s), 0);
    }

    void theApprovalPageRefusesWhatIsNotAKnownCode() {
        LoginScreenStand stand;
        stand.session.signedInEarlier(stand.session.s.newAccount());
        stand.open(u"/xac-nhan-tv?code=xin-chao"_s, {1280, 720});
        // The address's code is judged on opening, without a press of the button.
        QTRY_COMPARE(textOf(stand, u"tv-code-error"_s), u"Mã không đúng hoặc đã hết hạn"_s);
        QQuickItem* page = stand.find(u"tv-approve"_s);
        QQuickItem* field = stand.find(u"tv-code-field"_s);

        field->setProperty("text", u"ABC"_s);
        QVERIFY(!enabledAction(stand.find(u"tv-approve-next"_s)));
        // The button has no action for three characters, so the page's method is called directly
        // to show that it refuses by itself and explains the format.
        QMetaObject::invokeMethod(page, "next");
        QCOMPARE(textOf(stand, u"tv-code-error"_s), u"Mã gồm 8 ký tự, ví dụ ABCD-EFGH"_s);

        // A well-formed code that no TV shows: back to the field with the service's words.
        field->setProperty("text", u"2345-6789"_s);
        QVERIFY(enabledAction(stand.find(u"tv-approve-next"_s)));
        stand.click(u"tv-approve-next"_s);
        QTRY_COMPARE_WITH_TIMEOUT(page->property("phase").toString(), u"input"_s, 10000);
        QTRY_VERIFY(!textOf(stand, u"tv-code-error"_s).isEmpty());
        // The refused code stays in the field, so a mistyped character can be corrected without
        // entering it all again.
        QCOMPARE(field->property("text").toString(), u"2345-6789"_s);
        // Only POST is counted: the look-up of a code uses the same path with GET.
        QCOMPARE(stand.session.s.server.requestCount(u"/api/v1/tv/approve"_s, "POST"), 0);
    }

    void theDeviceLimitOffersToReplaceTheTv() {
        LoginScreenStand stand;
        stand.session.signedInEarlier(stand.session.s.newAccount());
        TvRepository tvs(stand.session.s.api);
        // The account's single TV place is taken first, so that the approval through the page
        // below meets the limit.
        QCOMPARE(test::waitForTask(tvs.approve(tvCode(stand, u"TV phòng ngủ"_s), false)).name, u"TV phòng ngủ"_s);
        // Without the look-up's details the page learns of the account's TV from the refusal.
        stand.session.s.server.addFault({{"path", u"/api/v1/tv/approve"_s}, {"method", "GET"}, {"kind", "status"}, {"status", 503}});
        const QString code = tvCode(stand, u"TV phòng khách"_s);
        // The code is put in the address in lower case and must still be accepted.
        stand.open(u"/xac-nhan-tv?code="_s + code.toLower(), {1280, 720});
        QQuickItem* page = stand.find(u"tv-approve"_s);
        QTRY_COMPARE(page->property("phase").toString(), u"confirm"_s);
        QTRY_VERIFY_WITH_TIMEOUT(enabledAction(stand.find(u"tv-approve-confirm"_s)), 10000);
        QCOMPARE(textOf(stand, u"tv-approve-title"_s), u"Đăng nhập trên TV này?"_s);
        QCOMPARE(stand.find(u"tv-approve-confirm"_s)->property("label").toString(), u"Xác nhận"_s);

        stand.click(u"tv-approve-confirm"_s);
        // The first confirmation is refused because of the limit. The page then names the TV
        // already signed in and keeps the same button with a new label and meaning.
        QTRY_COMPARE_WITH_TIMEOUT(page->property("phase").toString(), u"deviceLimit"_s, 10000);
        QCOMPARE(textOf(stand, u"tv-approve-title"_s), u"Tài khoản đã có một TV"_s);
        QCOMPARE(page->property("existingTv").toString(), u"TV phòng ngủ"_s);
        QCOMPARE(stand.find(u"tv-approve-confirm"_s)->property("label").toString(), u"Thay TV này"_s);
        // The second press of that button is the consent to replace, and only the request it
        // causes is read below for replaceDevice.
        stand.click(u"tv-approve-confirm"_s);
        // The doubled "TV" is expected: the sentence has its own, and the name "TV phòng khách"
        // begins with another.
        QTRY_COMPARE_WITH_TIMEOUT(textOf(stand, u"tv-approve-title"_s), u"Đã đăng nhập TV TV phòng khách"_s, 10000);
        QCOMPARE(stand.session.s.server.lastRequestBody(u"/api/v1/tv/approve"_s, "POST").value("replaceDevice"), QJsonValue(true));
        stand.click(u"tv-approve-done"_s);
        QTRY_COMPARE(stand.appRouter->location(), u"/tai-khoan"_s);
    }
};

QTEST_MAIN(TestTvSignInScreens)
#include "tst_tv_sign_in_screens.moc"
