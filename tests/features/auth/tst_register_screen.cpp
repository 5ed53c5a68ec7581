// The registration form in the routed application against the local stand-in: the security question
// (the service's suggestions, the first preselected, a question of one's own), where a refusal of the
// service shows, what the request carries, and the TV layout's page.

#include "features/auth/auth_validators.h"
#include "login_screen_stand.h"

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::AuthStand;
using test::LoginScreenStand;

namespace {

const QString kRegisterPath = u"/api/v1/auth/register"_s;
const QSize kDesktop{1280, 1000};
const QString kOwnQuestionEntry = u"Tự đặt câu hỏi…"_s;

struct RegisterStand : LoginScreenStand {
    using LoginScreenStand::LoginScreenStand;

    bool openForm() {
        open(u"/dang-ky"_s, kDesktop);
        return QTest::qWaitForWindowExposed(view.get()) && form();
    }
    QQuickItem* picker() const { return find(u"auth-question-picker"_s); }
    // Picks an entry of the drop-down as a user would (its last entry is the question of one's own).
    void pick(int index) { QMetaObject::invokeMethod(picker(), "activated", Q_ARG(int, index)); }
    void fill(const QString& email) {
        QQuickItem* f = form();
        f->setProperty("nameText", u"  Người Mới  "_s);
        f->setProperty("emailText", u" "_s + email + u"  "_s);
        f->setProperty("passwordText", AuthStand::kPassword);
        f->setProperty("answerText", u" Mèo Mướp "_s);
    }
};

}  // namespace

class TestRegisterScreen : public QObject {
    Q_OBJECT

private slots:
    void theFirstSuggestionIsPreselected() {
        RegisterStand stand;
        QVERIFY(stand.openForm());
        QCOMPARE(stand.form()->property("mode").toString(), u"register"_s);
        // The stand-in's eight suggestions replace the seven built-in ones once they arrive.
        QTRY_COMPARE(stand.picker()->property("count").toInt(), 9);
        QCOMPARE(stand.picker()->property("currentIndex").toInt(), 0);
        QCOMPARE(stand.find(u"auth-field-question"_s), nullptr);
        QCOMPARE(stand.form()->property("chosenQuestion").toString(), u"Tên con vật nuôi đầu tiên của bạn?"_s);
    }

    // An own question left empty: the rule's message stands in the custom field; nothing is sent.
    void anEmptyOwnQuestionShowsTheQuestionMessage() {
        RegisterStand stand;
        QVERIFY(stand.openForm());
        QTRY_COMPARE(stand.picker()->property("count").toInt(), 9);
        stand.fill(u"moi@tavirelo.test"_s);
        stand.pick(8);
        QCOMPARE(stand.picker()->property("displayText").toString(), kOwnQuestionEntry);
        QVERIFY(stand.find(u"auth-field-question"_s));
        stand.click(u"auth-submit"_s);
        QCOMPARE(stand.fieldError(u"question"_s), auth::AuthValidators::question(QString()).value());
        QCOMPARE(stand.find(u"auth-question-error"_s), nullptr);
        QTest::qWait(50);
        QCOMPARE(stand.session.s.server.requestCount(kRegisterPath), 0);
        // Typing removes it; choosing a suggestion again hides the field.
        stand.type(u"question"_s, u"Câu"_s);
        QCOMPARE(stand.fieldError(u"question"_s), QString());
        stand.pick(1);
        QCOMPARE(stand.find(u"auth-field-question"_s), nullptr);
    }

    // A chosen index beyond the list takes the own question's text; empty, the message shows under the picker.
    void anIndexOutsideTheListUsesTheOwnQuestion() {
        RegisterStand stand;
        QVERIFY(stand.openForm());
        stand.fill(u"moi@tavirelo.test"_s);
        stand.form()->setProperty("selectedQuestion", 20);
        stand.click(u"auth-submit"_s);
        QQuickItem* below = stand.find(u"auth-question-error"_s);
        QVERIFY(below);
        QCOMPARE(below->property("message").toString(), auth::AuthValidators::question(QString()).value());
        QCOMPARE(stand.session.s.server.requestCount(kRegisterPath), 0);
    }

    void refusalsShowWhereTheyBelong_data() {
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("e-mail taken") << QString() << u"email"_s << u"Email này đã được sử dụng."_s;
        QTest::newRow("password too long") << u"PASSWORD_TOO_LONG"_s << u"password"_s << u"Mật khẩu quá dài, tối đa 72 byte."_s;
        QTest::newRow("invalid input") << u"INVALID_INPUT"_s << QString() << u"Thông tin chưa hợp lệ, kiểm tra lại các ô."_s;
    }
    void refusalsShowWhereTheyBelong() {
        QFETCH(QString, refusal);
        QFETCH(QString, field);
        QFETCH(QString, text);
        RegisterStand stand;
        // Without a refusal the e-mail of an existing account is taken for real.
        const QString email = refusal.isEmpty() ? stand.session.s.newAccount() : u"moi@tavirelo.test"_s;
        if (!refusal.isEmpty()) stand.session.s.refuse(kRegisterPath, refusal);
        QVERIFY(stand.openForm());
        stand.fill(email);
        stand.click(u"auth-submit"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!stand.form()->property("busy").toBool(), 10000);
        QCOMPARE(stand.session.s.server.requestCount(kRegisterPath), 1);
        QQuickItem* general = stand.find(u"auth-error"_s);
        if (field.isEmpty()) {
            QVERIFY(general);
            QCOMPARE(general->property("message").toString(), text);
        } else {
            QCOMPARE(general, nullptr);
            QCOMPARE(stand.fieldError(field), text);
        }
        QCOMPARE(stand.appRouter->location(), u"/dang-ky"_s);
    }

    // The name, the e-mail and the question go trimmed, the password and the answer as typed, with this
    // device's record; the new account is signed in and the page moves on.
    void aRegistrationSignsInAndSendsTrimmedFields() {
        RegisterStand stand;
        QVERIFY(stand.openForm());
        QTRY_COMPARE(stand.picker()->property("count").toInt(), 9);
        stand.fill(u"nguoimoi@tavirelo.test"_s);
        stand.pick(8);
        stand.type(u"question"_s, u"  Con mèo đầu tiên tên gì?  "_s);
        stand.click(u"auth-submit"_s);
        QTRY_COMPARE_WITH_TIMEOUT(stand.appRouter->location(), u"/"_s, 10000);
        const QJsonObject body = stand.session.s.server.lastRequestBody(kRegisterPath);
        QCOMPARE(body.value("name").toString(), u"Người Mới"_s);
        QCOMPARE(body.value("email").toString(), u"nguoimoi@tavirelo.test"_s);
        QCOMPARE(body.value("question").toString(), u"Con mèo đầu tiên tên gì?"_s);
        QCOMPARE(body.value("password").toString(), AuthStand::kPassword);
        QCOMPARE(body.value("answer").toString(), u" Mèo Mướp "_s);
        QCOMPARE(body.value("device").toObject().value("deviceId").toString(), test::testDeviceIdentity().deviceId);
        const std::optional<auth::SessionState> session = auth::presentSession(stand.scope->read(auth::sessionControllerProvider));
        QVERIFY(session && std::holds_alternative<auth::SignedIn>(*session));
    }

    void theAnswerFieldSubmits() {
        RegisterStand stand;
        QVERIFY(stand.openForm());
        stand.type(u"answer"_s, u"x"_s);
        QTest::keyClick(stand.view.get(), Qt::Key_Return);
        QCOMPARE(stand.fieldError(u"name"_s), auth::AuthValidators::name(QString()).value());
        QVERIFY(!stand.fieldError(u"answer"_s).isEmpty());
    }

    void theTvLayoutSendsTheUserToAnotherDevice() {
        RegisterStand stand(layout::DeviceKind::tv);
        stand.open(u"/dang-ky"_s, kDesktop);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QCOMPARE(stand.form(), nullptr);
        QQuickItem* qrLogin = stand.find(u"auth-tv-qr-login"_s);
        QVERIFY(qrLogin);
        QTRY_VERIFY(qrLogin->hasActiveFocus());
        QTest::keyClick(stand.view.get(), Qt::Key_Return);
        QCOMPARE(stand.appRouter->location(), u"/dang-nhap-tv"_s);
    }
};

QTEST_MAIN(TestRegisterScreen)
#include "tst_register_screen.moc"
