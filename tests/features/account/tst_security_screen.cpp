// The security page in the routed application against the local stand-in: the cards on the desktop and
// phone layouts, the password change (other devices signed out, one request for a double press), the
// security question (the question in use, the built-in questions, the rules, the save, a failed load) and
// the account's deletion (nothing asked without a password, a wrong password, the request with its snack
// bar and sign-out, and the cancel at the next sign-in).

#include "account_screen_stand.h"
#include "data/format/formatting.h"
#include "features/account/account_providers.h"

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::AccountScreenStand;
using test::AuthStand;

namespace {

// Drives the security page through its QML items, found by object name, and checks both what the
// page shows and which requests the local server received. Each test builds its own
// AccountScreenStand, signs in, opens the page, fills a form and clicks its button. Anything the
// page must meet on loading, such as a provider override, the account's question or a server
// fault, is set before the page opens. Forms are mostly filled through their properties, while
// typeInto is kept for the checks that an edit clears a message.
const QSize kDesktop{1440, 1100};  // the page 1156 wide beside the sidebar: two cards a line
const QSize kPhone{700, 2200};
const QString kNewPassword = u"Mat-khau-moi-2026"_s;
// These paths leave out "/api/v1": requests() takes them as they are, while lastRequest(),
// lastRequestBody() and addFault() are given the prefix as well.
const QString kChangePath = u"/auth/change-password"_s;
const QString kQuestionPath = u"/auth/security-question"_s;
const QString kDeletePath = u"/me/delete-request"_s;

QString errorOf(const AccountScreenStand& stand, const QString& field) {
    QQuickItem* input = stand.find(field + u"-input"_s);
    return input ? input->property("error").toString() : u"<none>"_s;
}

// The lookup has two steps because the named field wraps the editor: the text goes into the
// kx-field-input inside that one field, not into another field's editor.
void typeInto(AccountScreenStand& stand, const QString& field, const QString& text) {
    stand.typeInto(stand.find(stand.find(field + u"-input"_s), u"kx-field-input"_s), text);
}

// The notice is searched for inside the given card, as every card uses the same two notice names.
// An empty result covers a notice that isn't there, which is how the tests check that a message
// has gone.
QString noticeText(const AccountScreenStand& stand, const QString& card, bool ok) {
    QQuickItem* notice = stand.find(stand.find(card), ok ? u"account-notice-ok"_s : u"account-notice-error"_s);
    return notice ? notice->property("text").toString() : QString();
}

// The confirmation shown: the dialog's message.
QString confirmMessage(const AccountScreenStand& stand) {
    // Climbs from the panel to the nearest ancestor that has both properties; asking for both
    // passes over an item that merely has a message of its own. With no dialog open the loop
    // doesn't run and the result is empty.
    for (QQuickItem* item = stand.find(u"kx-confirm-panel"_s); item; item = item->parentItem()) {
        if (item->property("destructive").isValid() && item->property("message").isValid())
            return item->property("message").toString();
    }
    return QString();
}

// A session that isn't present yet counts as signed out, so the result is true only for a SignedIn
// state.
bool signedIn(const AccountScreenStand& stand) {
    const std::optional<auth::SessionState> session = auth::presentSession(stand.scope->read(auth::sessionControllerProvider));
    return session && std::holds_alternative<auth::SignedIn>(*session);
}

// Call it after signing in. It waits for the question form's button, which appears only once the
// question has loaded, so a test that expects the load to fail has to open the page itself.
void openSecurity(AccountScreenStand& stand, QSize size) {
    stand.open(u"/bao-mat"_s, size);
    QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
    QTRY_VERIFY(stand.find(u"sq-submit"_s));
}

}  // namespace

// Qt Test calls each slot ending in _data first, then runs the slot of the same name once per row,
// so the column names there must match the QFETCH names.
class TestSecurityScreen : public QObject {
    Q_OBJECT

private slots:
    // Wide enough, the two forms share a line and the deletion card goes below; narrower, one card a line at
    // most 560 wide; the phone stretches them under its top bar.
    void layouts_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("twoOnALine");
        QTest::newRow("desktop, wide") << kDesktop << u"security-desktop"_s << true;
        QTest::newRow("desktop, narrow") << QSize(1000, 2000) << u"security-desktop"_s << false;
        QTest::newRow("phone") << kPhone << u"security-phone"_s << false;
    }
    void layouts() {
        QFETCH(QSize, size);
        QFETCH(QString, layout);
        QFETCH(bool, twoOnALine);
        AccountScreenStand stand;
        stand.signIn();
        openSecurity(stand, size);
        QVERIFY(stand.find(layout));
        const QRectF password = stand.rectOf(u"chpw-form"_s);
        const QRectF question = stand.rectOf(u"security-question-form"_s);
        const QRectF deletion = stand.rectOf(u"delete-account-card"_s);
        QCOMPARE(question.width(), password.width());
        QCOMPARE(deletion.width(), password.width());
        // The two forms may differ in height, so the deletion card has to clear the lower of the
        // two even when they share a line.
        QVERIFY(deletion.top() > std::max(password.bottom(), question.bottom()));
        QCOMPARE(deletion.left(), password.left());
        if (twoOnALine) {
            QCOMPARE(question.top(), password.top());
            QCOMPARE(question.left(), password.right() + 24);
        } else {
            QVERIFY(question.top() > password.bottom());
            QCOMPARE(question.left(), password.left());
        }
        if (layout == u"security-desktop"_s && !twoOnALine) QCOMPARE(password.width(), 560.0);
        // The phone cards take the window's width less 32: 700 gives 668, well past the 560 limit
        // that holds for the narrow desktop.
        if (layout == u"security-phone"_s) QCOMPARE(password.width(), size.width() - 32.0);
    }

    // The message names how many other devices were signed out; a double press sends one request.
    void changePassword_data() {
        QTest::addColumn<bool>("withPhone");
        QTest::addColumn<QString>("message");
        QTest::newRow("one other device") << true << u"Đã đổi mật khẩu. Đã đăng xuất 1 thiết bị khác."_s;
        QTest::newRow("none") << false << u"Đã đổi mật khẩu. Không có thiết bị khác cần đăng xuất."_s;
    }
    void changePassword() {
        QFETCH(bool, withPhone);
        QFETCH(QString, message);
        AccountScreenStand stand;
        stand.signIn();
        // The second device is added before the page opens; it is the one the message counts as
        // signed out.
        if (withPhone) stand.addPhone();
        openSecurity(stand, kDesktop);
        QQuickItem* form = stand.find(u"chpw-form"_s);
        form->setProperty("currentText", AuthStand::kPassword);
        form->setProperty("nextText", kNewPassword);
        form->setProperty("confirmText", kNewPassword);
        stand.click(u"chpw-submit"_s);
        // The second press follows at once, without waiting for the first one's answer, and the
        // count of 1 below shows that it sent nothing.
        stand.click(u"chpw-submit"_s);
        // Waiting for the message comes first: the request count and the emptied fields are
        // compared without a wait, so they need the change to have finished.
        QTRY_COMPARE(noticeText(stand, u"chpw-form"_s, true), message);
        QCOMPARE(stand.requests(kChangePath, "POST"), 1);
        QCOMPARE(form->property("currentText").toString(), QString());
        QCOMPARE(form->property("nextText").toString(), QString());
        const QJsonObject body = stand.session.s.server.lastRequestBody(u"/api/v1"_s + kChangePath, "POST");
        QCOMPARE(body.value("currentPassword").toString(), AuthStand::kPassword);
        // Changing the password ends the other devices' sessions but must leave this one signed
        // in.
        QVERIFY(signedIn(stand));
    }

    // The question in use picks its suggestion; one of the user's own opens the own field already filled.
    void theQuestionInUse_data() {
        QTest::addColumn<QString>("question");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("custom");
        QTest::newRow("a suggestion") << u"Nơi sinh của mẹ bạn?"_s << 4 << QString();
        QTest::newRow("the user's own") << u"Con đường đến trường?"_s << -1 << u"Con đường đến trường?"_s;
    }
    void theQuestionInUse() {
        QFETCH(QString, question);
        QFETCH(int, selected);
        QFETCH(QString, custom);
        AccountScreenStand stand;
        // Takes the place of signIn(), because the account has to be created with its question
        // already set. The e-mail and the device's row id are then filled in by hand.
        stand.email = stand.session.s.newAccount({{"question", question}});
        stand.rowId = stand.session.signedInEarlier(stand.email).device.id;
        openSecurity(stand, kDesktop);
        QQuickItem* form = stand.find(u"security-question-form"_s);
        QTRY_COMPARE(form->property("selected").toInt(), selected);
        // The form marks the user's own question with -1, whereas the picker shows it at index 8.
        // For a suggestion the two agree, as with 4 in the first row.
        QCOMPARE(stand.find(u"auth-question-picker"_s)->property("currentIndex").toInt(),
                 selected == -1 ? 8 : selected);
        QCOMPARE(stand.find(stand.find(u"sq-current"_s), u"sq-current-question"_s)->property("text").toString(), question);
        if (!custom.isEmpty()) QCOMPARE(stand.find(u"sq-custom-input"_s)->property("text").toString(), custom);
        else QCOMPARE(stand.find(u"sq-custom-input"_s), nullptr);
    }

    void noSuggestionsShowTheBuiltInQuestions() {
        AccountScreenStand stand;
        // Replaces the loaded information with an empty one, so no question is set and no
        // suggestions are offered; the picker must then list the built-in questions with the first
        // selected.
        stand.extraOverrides = {account::securityQuestionInfoProvider.overrideWithValue(auth::SecurityQuestionInfo{})};
        stand.signIn();
        openSecurity(stand, kPhone);
        const QStringList questions = stand.find(u"auth-question-picker"_s)->property("questions").toStringList();
        QCOMPARE(questions, auth::AuthRepository::fallbackQuestions());
        QCOMPARE(stand.find(u"security-question-form"_s)->property("selected").toInt(), 0);
        QCOMPARE(stand.text(u"sq-current-caption"_s), u"Chưa đặt câu hỏi bí mật"_s);
    }

    // The device's rules send nothing; the service's wrong password lands under the password.
    void questionRules_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        // Four spaces are long enough for the 3-character rule, yet the message asks for an
        // answer, so blank text is recognised before length matters.
        QTest::newRow("only spaces") << u"    "_s << u"sq-answer"_s << u"Vui lòng nhập câu trả lời."_s;
        // The combining accent and the trailing space bring the typed text to at least three
        // UTF-16 units, so a check of the raw length would let it through. The error shows that
        // the count is taken after normalising.
        QTest::newRow("short once normalised") << u"Ạ\u0301 "_s << u"sq-answer"_s << u"Câu trả lời cần ít nhất 3 ký tự."_s;
        QTest::newRow("wrong password") << u"Trường Kim Đồng"_s << u"sq-password"_s << u"Mật khẩu hiện tại không đúng."_s;
    }
    void questionRules() {
        QFETCH(QString, answer);
        QFETCH(QString, field);
        QFETCH(QString, message);
        AccountScreenStand stand;
        stand.signIn();
        openSecurity(stand, kDesktop);
        QQuickItem* form = stand.find(u"security-question-form"_s);
        form->setProperty("answerText", answer);
        // The password is wrong in every row. In the first two the answer's rule stops the form
        // before the service can judge it, and only the third, with a valid answer, reaches the
        // service and makes the one PUT.
        form->setProperty("passwordText", u"khong-phai-mat-khau"_s);
        stand.click(u"sq-submit"_s);
        QTRY_COMPARE(errorOf(stand, field), message);
        QCOMPARE(stand.requests(kQuestionPath, "PUT"), field == u"sq-password"_s ? 1 : 0);
        // Editing the field drops its message.
        typeInto(stand, field, u"x"_s);
        QCOMPARE(errorOf(stand, field), QString());
    }

    // Saved: the answer and password are emptied, the own question keeps its text, and the question is
    // fetched again and shown as the one in use.
    void savingTheQuestion() {
        AccountScreenStand stand;
        stand.signIn();
        openSecurity(stand, kDesktop);
        QTRY_COMPARE(stand.requests(kQuestionPath, "GET"), 1);
        QQuickItem* form = stand.find(u"security-question-form"_s);
        // Let the form settle on its first question before choosing the own one; a selection made
        // by the load later on would overwrite the -1.
        QTRY_COMPARE(form->property("selected").toInt(), 0);
        form->setProperty("selected", -1);
        form->setProperty("customText", u"  Tên chú chó nhà ngoại?  "_s);
        form->setProperty("answerText", u" Vàng "_s);
        form->setProperty("passwordText", AuthStand::kPassword);
        stand.click(u"sq-submit"_s);
        QTRY_COMPARE(noticeText(stand, u"security-question-form"_s, true), u"Đã lưu câu hỏi bí mật."_s);
        const QJsonObject body = stand.session.s.server.lastRequestBody(u"/api/v1"_s + kQuestionPath, "PUT");
        // The question is sent trimmed, but the answer keeps the spaces around it exactly as
        // typed.
        QCOMPARE(body.value("question").toString(), u"Tên chú chó nhà ngoại?"_s);
        QCOMPARE(body.value("answer").toString(), u" Vàng "_s);
        QCOMPARE(body.value("currentPassword").toString(), AuthStand::kPassword);
        QCOMPARE(form->property("answerText").toString(), QString());
        QCOMPARE(form->property("passwordText").toString(), QString());
        // One GET came from opening the page, so a second one proves that saving fetched the
        // question again.
        QTRY_COMPARE(stand.requests(kQuestionPath, "GET"), 2);
        QTRY_COMPARE(stand.text(u"sq-current-question"_s), u"Tên chú chó nhà ngoại?"_s);
        // The saved text isn't among the suggestions, so the reloaded form must stay on the own
        // question and keep its text.
        QTRY_COMPARE(form->property("selected").toInt(), -1);
        QCOMPARE(stand.find(u"sq-custom-input"_s)->property("text").toString(), u"Tên chú chó nhà ngoại?"_s);
        // The next edit drops the success message.
        typeInto(stand, u"sq-answer"_s, u"M"_s);
        QCOMPARE(noticeText(stand, u"security-question-form"_s, true), QString());
    }

    // A failed load shows its error and retries only when asked.
    void aFailedLoadOffersRetry() {
        AccountScreenStand stand;
        stand.signIn();
        // The fault answers one request with status 500 and is then used up, so the retry
        // succeeds. It has to be in place before the page opens, as opening sends the first GET.
        stand.session.s.server.addFault(
            {{u"path"_s, u"/api/v1"_s + kQuestionPath}, {u"kind"_s, u"status"_s}, {u"status"_s, 500}, {u"times"_s, 1}});
        stand.open(u"/bao-mat"_s, kDesktop);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(u"kx-retry"_s));
        QCOMPARE(stand.requests(kQuestionPath, "GET"), 1);
        QCOMPARE(stand.find(u"sq-submit"_s), nullptr);
        stand.click(u"kx-retry"_s);
        QTRY_VERIFY(stand.find(u"sq-submit"_s));
        QCOMPARE(stand.requests(kQuestionPath, "GET"), 2);
    }

    // Without a password nothing is asked or sent; declined, nothing is sent.
    void deletionAsksFirst() {
        AccountScreenStand stand;
        stand.signIn();
        openSecurity(stand, kDesktop);
        stand.click(u"delete-account-submit"_s);
        QCOMPARE(errorOf(stand, u"delete-account-password"_s), u"Nhập mật khẩu để xác nhận"_s);
        // Lets queued events run first; otherwise a dialog about to open would go unnoticed by the
        // check that none is there.
        QCoreApplication::processEvents();
        QCOMPARE(stand.find(u"kx-confirm-panel"_s), nullptr);
        stand.find(u"delete-account-card"_s)->setProperty("passwordText", AuthStand::kPassword);
        // Setting the property leaves the error in place; it takes an edit typed into the field to
        // clear it.
        QCOMPARE(errorOf(stand, u"delete-account-password"_s), u"Nhập mật khẩu để xác nhận"_s);
        typeInto(stand, u"delete-account-password"_s, u"x"_s);
        QCOMPARE(errorOf(stand, u"delete-account-password"_s), QString());
        stand.click(u"delete-account-submit"_s);
        QTRY_VERIFY(stand.find(u"kx-cancel"_s));
        QVERIFY(confirmMessage(stand).contains(u"\n\nGói VIP (nếu có) sẽ mất, không hoàn tiền.\n\n"_s));
        stand.click(u"kx-cancel"_s);
        QTRY_COMPARE(stand.find(u"kx-confirm-panel"_s), nullptr);
        QCOMPARE(stand.requests(kDeletePath, "POST"), 0);
    }

    void aWrongPasswordShowsUnderTheField() {
        AccountScreenStand stand;
        stand.signIn();
        openSecurity(stand, kDesktop);
        // The device doesn't check the password itself: the dialog opens all the same, and the
        // error arrives only after the request is confirmed.
        stand.find(u"delete-account-card"_s)->setProperty("passwordText", u"khong-phai-mat-khau"_s);
        stand.click(u"delete-account-submit"_s);
        QTRY_VERIFY(stand.find(u"kx-confirm"_s));
        stand.click(u"kx-confirm"_s);
        QTRY_COMPARE(errorOf(stand, u"delete-account-password"_s), u"Mật khẩu không đúng."_s);
        // The error belongs to the field alone and must not appear a second time as the card's
        // notice.
        QCOMPARE(noticeText(stand, u"delete-account-card"_s, false), QString());
        QVERIFY(signedIn(stand));
    }

    // The request names the day in a snack bar and signs this device out; the next sign-in offers to cancel
    // and, confirmed, cancels with the e-mail trimmed and the password as typed, without a token.
    void deletionThenCancelAtSignIn() {
        AccountScreenStand stand;
        stand.signIn();
        openSecurity(stand, kDesktop);
        stand.find(u"delete-account-card"_s)->setProperty("passwordText", AuthStand::kPassword);
        stand.click(u"delete-account-submit"_s);
        QTRY_VERIFY(stand.find(u"kx-confirm"_s));
        stand.click(u"kx-confirm"_s);
        // Worked out here as 30 days from now, since both the snack bar and the later sign-in
        // dialog must name this day.
        const QString day = formatDateVi(QDateTime::currentDateTimeUtc().addDays(30));
        QTRY_COMPARE(stand.snackBar(), u"Đã gửi yêu cầu xóa tài khoản. Tài khoản sẽ bị xóa vào ngày "_s + day
                                           + u". Đăng nhập lại trước ngày đó để hủy."_s);
        QCOMPARE(stand.requests(kDeletePath, "POST"), 1);
        const QJsonObject request = stand.session.s.server.lastRequest(u"/api/v1"_s + kDeletePath, "POST");
        QVERIFY(request.value("headers").toObject().contains("authorization"));
        QCOMPARE(stand.session.s.server.lastRequestBody(u"/api/v1"_s + kDeletePath, "POST").value("password").toString(),
                 AuthStand::kPassword);
        // Signing out and the move to the sign-in page follow the answer, so each is waited for
        // before the form is used.
        QTRY_VERIFY(!signedIn(stand));
        QTRY_VERIFY(stand.appRouter->location().startsWith(u"/dang-nhap"_s));

        QTRY_VERIFY(stand.form());
        // The added spaces test the trimming: the DELETE body below must carry the plain e-mail.
        stand.form()->setProperty("emailText", u"  "_s + stand.email + u" "_s);
        stand.form()->setProperty("passwordText", AuthStand::kPassword);
        stand.click(u"auth-submit"_s);
        QTRY_VERIFY(stand.find(u"kx-confirm"_s));
        QVERIFY(confirmMessage(stand).startsWith(u"Tài khoản đang chờ xóa vào ngày "_s + day));
        // Confirming does two things: it sends the DELETE and then completes the sign-in that the
        // dialog had held up.
        stand.click(u"kx-confirm"_s);
        QTRY_VERIFY(signedIn(stand));
        QCOMPARE(stand.requests(kDeletePath, "DELETE"), 1);
        const QJsonObject cancel = stand.session.s.server.lastRequest(u"/api/v1"_s + kDeletePath, "DELETE");
        // This device was signed out, so the cancel identifies the account by the e-mail and
        // password in its body instead of a token.
        QVERIFY(!cancel.value("headers").toObject().contains("authorization"));
        const QJsonObject body = stand.session.s.server.lastRequestBody(u"/api/v1"_s + kDeletePath, "DELETE");
        QCOMPARE(body.value("email").toString(), stand.email);
        QCOMPARE(body.value("password").toString(), AuthStand::kPassword);
    }
};

QTEST_MAIN(TestSecurityScreen)
#include "tst_security_screen.moc"
