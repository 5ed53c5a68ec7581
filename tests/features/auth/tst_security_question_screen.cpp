// The security-question page in the routed application against the local stand-in: the password typed
// at sign-in goes with the question without being asked again, a restarted app asks for it, a remembered
// password the service refuses turns into a field, the own question and its message, signing out, and on
// TV the question tile that goes round the list.

#include "features/auth/auth_validators.h"
#include "features/auth/sign_in_flow_state.h"
#include "login_screen_stand.h"
#include "page_settled.h"

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::AuthStand;
using test::LoginScreenStand;

namespace {

const QSize kDesktop{1280, 720};
const QString kQuestionPath = u"/api/v1/auth/security-question"_s;
const QString kFirstQuestion = u"Tên con vật nuôi đầu tiên của bạn?"_s;

QString accountNeedingQuestion(LoginScreenStand& stand) {
    return stand.session.s.newAccount({{"needsSecurityQuestion", true}});
}

// Signs in through the form from "/dang-nhap?from=/da-tai"; the redirect then shows the question page.
bool signInThroughTheForm(LoginScreenStand& stand, const QString& email) {
    stand.open(u"/dang-nhap?from=%2Fda-tai"_s, kDesktop);
    if (!QTest::qWaitForWindowExposed(stand.view.get())) return false;
    stand.form()->setProperty("emailText", email);
    stand.form()->setProperty("passwordText", AuthStand::kPassword);
    stand.click(u"auth-submit"_s);
    return QTest::qWaitFor([&] { return stand.find(u"auth-security-dialog"_s) != nullptr; }, 10000)
           && test::waitForPagesSettled(stand.view.get());
}

// The TV page takes the focus as a routed page does in the app (the focus guard hands it on).
void focusTv(LoginScreenStand& stand, QQuickItem* item) {
    stand.view->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(stand.view.get()));
    item->forceActiveFocus();
}

QQuickItem* screen(const LoginScreenStand& stand) { return stand.find(u"security-question-screen"_s); }

std::optional<QString> recentPassword(LoginScreenStand& stand) {
    stand.scope->flush();
    return stand.scope->read(auth::recentPasswordProvider);
}

}  // namespace

class TestSecurityQuestionScreen : public QObject {
    Q_OBJECT

private slots:
    void savesWithThePasswordTypedAtSignIn() {
        LoginScreenStand stand;
        QVERIFY(signInThroughTheForm(stand, accountNeedingQuestion(stand)));
        QCOMPARE(stand.appRouter->location(), u"/cau-hoi-bi-mat?from=%2Fda-tai"_s);
        QCOMPARE(stand.find(u"auth-field-password"_s), nullptr);
        stand.type(u"answer"_s, u"Mèo Mun"_s);
        stand.click(u"auth-submit"_s);
        QTRY_COMPARE_WITH_TIMEOUT(stand.appRouter->location(), u"/da-tai"_s, 10000);
        const QJsonObject body = stand.session.s.server.lastRequestBody(kQuestionPath, "PUT");
        QCOMPARE(body.value("currentPassword").toString(), AuthStand::kPassword);
        QCOMPARE(body.value("question").toString(), kFirstQuestion);
        QCOMPARE(body.value("answer").toString(), u"Mèo Mun"_s);
        QVERIFY(!recentPassword(stand));
    }

    // A stored session that needs a question: nothing remembers the password, so the field asks for it.
    void afterARestartThePasswordIsAsked_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QString() << u"Vui lòng nhập mật khẩu hiện tại."_s;
        QTest::newRow("201") << QString(201, u'a') << u"Mật khẩu tối đa 200 ký tự."_s;
    }
    void afterARestartThePasswordIsAsked() {
        QFETCH(QString, password);
        QFETCH(QString, message);
        LoginScreenStand stand;
        stand.session.signedInEarlier(accountNeedingQuestion(stand));
        stand.open(u"/lich-chieu"_s, kDesktop);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(u"auth-field-password"_s));
        QVERIFY(test::waitForPagesSettled(stand.view.get()));
        QCOMPARE(stand.appRouter->location(), u"/cau-hoi-bi-mat?from=%2Flich-chieu"_s);
        screen(stand)->setProperty("answerText", u"Mèo Mun"_s);
        screen(stand)->setProperty("passwordText", password);
        stand.click(u"auth-submit"_s);
        QCOMPARE(stand.fieldError(u"password"_s), message);
        QCOMPARE(stand.fieldError(u"answer"_s), QString());
        QCoreApplication::processEvents();
        QCOMPARE(stand.session.s.server.requestCount(kQuestionPath, "PUT"), 0);
    }

    // WRONG_PASSWORD for the remembered password: the field shows with the service's message and stays.
    void aRefusedRememberedPasswordBecomesAField() {
        LoginScreenStand stand;
        QVERIFY(signInThroughTheForm(stand, accountNeedingQuestion(stand)));
        stand.scope->notifier(auth::recentPasswordProvider)->set(u"mat-khau-cu-sai"_s);
        screen(stand)->setProperty("answerText", u"Mèo Mun"_s);
        stand.click(u"auth-submit"_s);
        QTRY_VERIFY_WITH_TIMEOUT(stand.find(u"auth-field-password"_s), 10000);
        QTRY_COMPARE(stand.fieldError(u"password"_s), u"Mật khẩu hiện tại không đúng."_s);
        QVERIFY(!recentPassword(stand));
        QCOMPARE(stand.session.s.server.lastRequestBody(kQuestionPath, "PUT").value("currentPassword").toString(),
                 u"mat-khau-cu-sai"_s);

        stand.type(u"password"_s, AuthStand::kPassword);
        QCOMPARE(stand.fieldError(u"password"_s), QString());
        stand.click(u"auth-submit"_s);
        QTRY_COMPARE_WITH_TIMEOUT(stand.appRouter->location(), u"/da-tai"_s, 10000);
        QCOMPARE(stand.session.s.server.requestCount(kQuestionPath, "PUT"), 2);
    }

    // The own question: its field and its message; a listed question hides both. Typing removes a field's
    // message and the general error at the first key.
    void ownQuestionAndTypingRules() {
        LoginScreenStand stand;
        QVERIFY(signInThroughTheForm(stand, accountNeedingQuestion(stand)));
        QQuickItem* page = screen(stand);
        QVERIFY(QMetaObject::invokeMethod(page, "pick", Q_ARG(QVariant, -1)));
        QTRY_VERIFY(stand.find(u"auth-field-question"_s));
        stand.click(u"auth-submit"_s);
        QCOMPARE(stand.fieldError(u"question"_s), auth::AuthValidators::question(QString()).value());
        QCOMPARE(stand.fieldError(u"answer"_s), auth::AuthValidators::answer(QString()).value());
        QVERIFY(QMetaObject::invokeMethod(page, "pick", Q_ARG(QVariant, 2)));
        QCOMPARE(stand.find(u"auth-field-question"_s), nullptr);
        QCOMPARE(stand.find(u"auth-question-error"_s), nullptr);

        page->setProperty("generalError", u"Có lỗi xảy ra, thử lại sau."_s);
        stand.type(u"answer"_s, u"M"_s);
        QCOMPARE(stand.fieldError(u"answer"_s), QString());
        QCOMPARE(stand.find(u"auth-error"_s), nullptr);
        QCoreApplication::processEvents();
        QCOMPARE(stand.session.s.server.requestCount(kQuestionPath, "PUT"), 0);
    }

    // Signing out leaves for the sign-in page and takes the remembered password with it.
    void signingOutLeavesAndForgets() {
        LoginScreenStand stand;
        QVERIFY(signInThroughTheForm(stand, accountNeedingQuestion(stand)));
        QVERIFY(recentPassword(stand));
        stand.click(u"auth-logout"_s);
        QTRY_COMPARE_WITH_TIMEOUT(stand.appRouter->location(), u"/dang-nhap"_s, 10000);
        QTRY_VERIFY(!recentPassword(stand));
        QCOMPARE(stand.session.s.server.requestCount(u"/api/v1/auth/logout"_s, "POST"), 1);
    }

    // Without the service's suggestions the seven built-in questions: seven presses of OK come round to
    // the first one.
    void tvQuestionTileGoesRound() {
        LoginScreenStand stand(layout::DeviceKind::tv);
        stand.session.s.server.addFault(
            {{"path", u"/api/v1/auth/suggested-questions"_s}, {"kind", "status"}, {"status", 503}});
        stand.session.signedInEarlier(accountNeedingQuestion(stand));
        stand.open(u"/"_s, kDesktop);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(u"auth-tv-question"_s));
        QVERIFY(test::waitForPagesSettled(stand.view.get()));
        QQuickItem* tile = stand.find(u"auth-tv-question"_s);
        focusTv(stand, tile);
        QVERIFY(tile->hasActiveFocus());
        const QStringList questions = screen(stand)->property("questions").toStringList();
        QCOMPARE(questions.size(), 7);
        QCOMPARE(tile->property("value").toString(), questions.first());
        QTest::keyClick(stand.view.get(), Qt::Key_Return);
        QCOMPARE(tile->property("value").toString(), questions.at(1));
        for (int press = 1; press < 7; ++press) QTest::keyClick(stand.view.get(), Qt::Key_Return);
        QCOMPARE(tile->property("value").toString(), questions.first());
        QVERIFY(stand.find(u"auth-tv-password"_s));

        // The answer tile opens the remote's keyboard; what it confirms becomes the answer.
        QQuickItem* answer = stand.find(u"auth-tv-answer"_s);
        focusTv(stand, answer);
        QTest::keyClick(stand.view.get(), Qt::Key_Return);
        QTRY_VERIFY(stand.find(u"tv-text-entry"_s));
        QTRY_VERIFY(stand.find(u"tv-entry-key-a"_s)->hasActiveFocus());
        for (const char c : std::string("meomuop")) QTest::keyClick(stand.view.get(), c);
        for (int down = 0; down < 5; ++down) QTest::keyClick(stand.view.get(), Qt::Key_Down);
        QVERIFY(stand.find(u"tv-entry-save"_s)->hasActiveFocus());
        QTest::keyClick(stand.view.get(), Qt::Key_Return);
        QTRY_COMPARE(answer->property("value").toString(), u"meomuop"_s);
    }
};

QTEST_MAIN(TestSecurityQuestionScreen)
#include "tst_security_question_screen.moc"
