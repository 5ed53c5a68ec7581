// The input rules of the sign-in forms as a table of texts and the message each rule gives.

#include "features/auth/auth_validators.h"

#include <QtTest/QtTest>

using namespace tavirelo::auth;
using namespace Qt::StringLiterals;

namespace {

// Shared text for the byte limit, which is separate from the limit of 200 characters and has its
// own message.
const QString tooLongBytes = u"Mật khẩu quá dài (tối đa 72 byte; chữ có dấu tính 2 đến 3 byte)."_s;

// Picks the validator by the row's rule name. The throw keeps a misspelt rule from passing as an
// accepted text. confirmPassword takes two texts, so it has its own test below.
std::optional<QString> check(const QString& rule, const QString& text) {
    if (rule == u"login"_s) return AuthValidators::login(text);
    if (rule == u"email"_s) return AuthValidators::email(text);
    if (rule == u"name"_s) return AuthValidators::name(text);
    if (rule == u"newPassword"_s) return AuthValidators::newPassword(text);
    if (rule == u"currentPassword"_s) return AuthValidators::currentPassword(text);
    if (rule == u"question"_s) return AuthValidators::question(text);
    if (rule == u"answer"_s) return AuthValidators::answer(text);
    throw std::invalid_argument("no such rule");
}

}  // namespace

// Each row of the table runs one validator through check; the rules that need two texts or return
// a folded text are tested apart from it.
class TestAuthValidators : public QObject {
    Q_OBJECT
private slots:
    void rules_data() {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");  // empty: accepted

        QTest::newRow("login empty") << u"login"_s << u"   "_s << u"Vui lòng nhập email hoặc tên đăng nhập."_s;
        // Length is measured after trimming: 256 characters are typed, 254 count, and that is the
        // longest login accepted.
        QTest::newRow("login 254") << u"login"_s << u" "_s + QString(254, u'a') + u" "_s << QString();
        QTest::newRow("login 255") << u"login"_s << QString(255, u'a') << u"Email hoặc tên đăng nhập quá dài."_s;

        QTest::newRow("email capitals and blanks") << u"email"_s << u"  Nguoi.Xem+1@TAVIRELO.Test "_s << QString();
        // A blank text is reported as missing before its form is looked at, so the viewer is not
        // told that nothing is an invalid email.
        QTest::newRow("email empty") << u"email"_s << u" "_s << u"Vui lòng nhập email."_s;
        QTest::newRow("email one-letter top label") << u"email"_s << u"a@b.c"_s << u"Email không hợp lệ."_s;
        // An apostrophe may stand inside the part before the "@" but may not end it, as this row
        // and the next show together.
        QTest::newRow("email ends with apostrophe") << u"email"_s << u"o'@x.vn"_s << u"Email không hợp lệ."_s;
        QTest::newRow("email apostrophe inside") << u"email"_s << u"o'neil@x.vn"_s << QString();
        QTest::newRow("email 255") << u"email"_s << QString(245, u'a') + u"@tavirelo.vn"_s << u"Email không hợp lệ."_s;

        QTest::newRow("name empty") << u"name"_s << u" "_s << u"Vui lòng nhập tên."_s;
        QTest::newRow("name 51") << u"name"_s << QString(51, u'ê') << u"Tên tối đa 50 ký tự."_s;

        // The letter takes three bytes in UTF-8, so 24 of them make exactly 72 bytes and pass. The
        // next row's 25 make 75 and are refused, though 25 characters are far below 200.
        QTest::newRow("password 24 three-byte letters") << u"newPassword"_s << QString(24, u'ệ') << QString();
        QTest::newRow("password 25 three-byte letters") << u"newPassword"_s << QString(25, u'ệ') << tooLongBytes;
        // Passwords are not trimmed: eight spaces are eight characters, where a login of spaces
        // counts as empty.
        QTest::newRow("password of 8 spaces") << u"newPassword"_s << QString(8, u' ') << QString();
        QTest::newRow("password empty") << u"newPassword"_s << QString() << u"Vui lòng nhập mật khẩu."_s;
        QTest::newRow("password 7") << u"newPassword"_s << u"1234567"_s << u"Mật khẩu cần ít nhất 8 ký tự."_s;
        // This text breaks both limits, 201 characters and 201 bytes, and the character message
        // must win.
        QTest::newRow("password 201") << u"newPassword"_s << QString(201, u'a') << u"Mật khẩu tối đa 200 ký tự."_s;
        QTest::newRow("current empty") << u"currentPassword"_s << QString() << u"Vui lòng nhập mật khẩu hiện tại."_s;
        // The current password has no minimum length and is not trimmed, so a single space goes
        // through for the service to judge.
        QTest::newRow("current short, blanks kept") << u"currentPassword"_s << u" "_s << QString();
        QTest::newRow("current 201") << u"currentPassword"_s << QString(201, u'a') << u"Mật khẩu tối đa 200 ký tự."_s;

        QTest::newRow("question 4 in spaces") << u"question"_s << u"  abcd  "_s << u"Câu hỏi cần ít nhất 5 ký tự."_s;
        QTest::newRow("question none") << u"question"_s << u" "_s << u"Vui lòng chọn hoặc nhập câu hỏi bí mật."_s;
        QTest::newRow("question 201") << u"question"_s << QString(201, u'a') << u"Câu hỏi tối đa 200 ký tự."_s;

        // Four characters are typed but nothing remains once the marks are removed. The minimum
        // counts the folded answer, yet the message is "too short", not the one for a blank
        // answer.
        QTest::newRow("answer combining marks only") << u"answer"_s << u"\u0301\u0300\u0303\u0309"_s
                                                     << u"Câu trả lời cần ít nhất 3 ký tự."_s;
        QTest::newRow("answer two letters in spaces") << u"answer"_s << u"  ab  "_s << u"Câu trả lời cần ít nhất 3 ký tự."_s;
        // The inner space counts towards the three characters; the outer spaces of the row above
        // do not.
        QTest::newRow("answer two letters and a space") << u"answer"_s << u"a b"_s << QString();
        QTest::newRow("answer two accented and one more") << u"answer"_s << u"Ơđx"_s << QString();
        QTest::newRow("answer blank") << u"answer"_s << u"   "_s << u"Vui lòng nhập câu trả lời."_s;
        // The upper limit is taken before trimming, unlike that of the login: 1 + 200 = 201 is
        // refused although only 200 would remain.
        QTest::newRow("answer 201 untrimmed") << u"answer"_s << u" "_s + QString(200, u'a') << u"Câu trả lời tối đa 200 ký tự."_s;
    }
    void rules() {
        QFETCH(QString, rule);
        QFETCH(QString, text);
        QFETCH(QString, message);
        // Acceptance is an empty optional, compared here as the empty message of the table.
        QCOMPARE(check(rule, text).value_or(QString()), message);
    }

    void confirmsPasswords() {
        QCOMPARE(AuthValidators::confirmPassword(u"mật khẩu"_s, QString()), u"Vui lòng nhập lại mật khẩu."_s);
        // The comparison is exact, so one trailing space is a mismatch; trimming here would let
        // the viewer confirm a different password.
        QCOMPARE(AuthValidators::confirmPassword(u"mật khẩu"_s, u"mật khẩu "_s), u"Mật khẩu nhập lại không khớp."_s);
        QCOMPARE(AuthValidators::confirmPassword(u"mật khẩu"_s, u"mật khẩu"_s), std::nullopt);
    }

    void foldsAnswers() {
        // Outer blanks go, inner runs (the tab too) become one space, and case and marks are
        // dropped. "Đ" needs a rule of its own, since Unicode does not decompose it into "D" and a
        // mark.
        QCOMPARE(AuthValidators::normalizeAnswer(u"  Nguyễn   ĐỨC\tAnh "_s), u"nguyen duc anh"_s);
        QCOMPARE(AuthValidators::normalizeAnswer(u"Nguye\u0302\u0303n"_s), u"nguyen"_s);  // marks typed apart
        // Both sides fold to "meo muop", so an answer typed without accents still matches.
        QCOMPARE(AuthValidators::normalizeAnswer(u"Mèo Mướp"_s), AuthValidators::normalizeAnswer(u"meo  muop"_s));
    }
};

QTEST_GUILESS_MAIN(TestAuthValidators)
#include "tst_auth_validators.moc"
