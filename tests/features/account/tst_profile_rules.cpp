// The profile page's rules: cleaning, counting and checking a display name, the texts of failed saves and
// uploads, the initials of an avatar without a picture, and the user kept after a save.

#include "core/network/api_exception.h"
#include "features/account/profile/profile_logic.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::account::profile;
using namespace Qt::StringLiterals;
using network::ApiException;

// Checks the profile page's text rules as plain function calls: no window, no requests. Tables
// pair an input with the exact text expected from cleaning, validation, the two error texts and
// the initials, where an empty string stands for no message or no initials. Failures are built by
// hand as exception_ptr values, which the metatype declared here lets the tables carry. The last
// test checks which user is kept after a save, depending on what the service answered.
Q_DECLARE_METATYPE(std::exception_ptr)

namespace {

const QString kOffline = u"Không có kết nối mạng."_s;

// Builds a service refusal as the page would receive it. The status is 400 in each case, so the
// tests below tell refusals apart by code, message and wait alone.
std::exception_ptr refusal(const QString& code, const QString& message = {}, std::optional<int> retryAfter = std::nullopt) {
    QJsonObject error{{u"code"_s, code}, {u"message"_s, message}};
    // The key is left out when there is no wait, which gives the "rate limited" rows without a
    // number.
    if (retryAfter) error.insert(u"retryAfterSec"_s, *retryAfter);
    return std::make_exception_ptr(ApiException(code, message, 400, error));
}

}  // namespace

class TestProfileRules : public QObject {
    Q_OBJECT

private slots:
    void cleaning_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cleaned");
        QTest::newRow("spaces around, two NBSPs between") << u"  Minh\u00a0\u00a0Anh  "_s << u"Minh Anh"_s;
        // The invisible character turns into a space instead of vanishing, so the word is split in
        // two.
        QTest::newRow("zero-width space splits the word") << u"Min\u200bh"_s << u"Min h"_s;
        QTest::newRow("tab, line and paragraph separators") << u"A\t\u2028B\u2029C"_s << u"A B C"_s;
        // U+3FFFD takes two UTF-16 code units, yet it must leave a single space like the others.
        QTest::newRow("control, private use, unassigned") << u"A\u0007B\ue000C\U0003ffffD"_s << u"A B C D"_s;
        // The marks stay separate code points: cleaning neither drops nor composes them.
        QTest::newRow("combining accent kept") << u"Nguye\u0302\u0303n"_s << u"Nguye\u0302\u0303n"_s;
        // Both characters become spaces and the ends are trimmed, so nothing is left.
        QTest::newRow("only format characters") << u"\u200b\u200e"_s << QString();
    }
    void cleaning() {
        QFETCH(QString, text);
        QFETCH(QString, cleaned);
        QCOMPARE(cleanDisplayName(text), cleaned);
    }

    void validation_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString accented = u"a\u0301"_s;  // one letter, two code points
        const QString lengthMessage = u"Tên cần từ 2 đến 40 ký tự."_s;
        // 5 × 2 + 35 = 45 code points but 40 letters, so the name is exactly at the upper limit
        // and passes.
        QTest::newRow("40 letters, five with a separate accent") << accented.repeated(5) + QString(35, u'b') << QString();
        QTest::newRow("41 letters") << QString(41, u'b') << lengthMessage;
        QTest::newRow("one letter") << u"b"_s << lengthMessage;
        // Two code points would meet the minimum of 2; counted as a letter it is one, and refused.
        QTest::newRow("one letter with its accent") << accented << lengthMessage;
        // A name that cleans to nothing gets the "please enter" text, not the one about length.
        QTest::newRow("blank") << u" \u00a0 "_s << u"Vui lòng nhập tên hiển thị."_s;
        QTest::newRow("@") << u"an@tavirelo"_s << u"Tên không được chứa ký tự @, <, >."_s;
        QTest::newRow("<") << u"<b>An</b>"_s << u"Tên không được chứa ký tự @, <, >."_s;
        // "@" breaks both rules, one letter and a forbidden character; the length is reported.
        QTest::newRow("length before characters") << u"@"_s << lengthMessage;
        // Five characters as typed, one after cleaning.
        QTest::newRow("counted after cleaning") << u"  A  "_s << lengthMessage;
    }
    void validation() {
        QFETCH(QString, text);
        QFETCH(QString, message);
        // An accepted name returns no value, which is compared as the empty string of the table.
        QCOMPARE(validateDisplayName(text).value_or(QString()), message);
    }

    void nameErrors_data() {
        QTest::addColumn<std::exception_ptr>("error");
        QTest::addColumn<QString>("text");
        // The server's words are trimmed and given a closing stop; the next row shows that an
        // existing stop is not doubled.
        QTest::newRow("invalid name, the server's words") << refusal(u"INVALID_NAME"_s, u"  Tên đã có người dùng "_s)
                                                          << u"Tên đã có người dùng."_s;
        QTest::newRow("invalid name ending in a stop") << refusal(u"INVALID_NAME"_s, u"Tên quá dài."_s) << u"Tên quá dài."_s;
        // With no words from the server the page's own text names both the length and the
        // forbidden characters.
        QTest::newRow("invalid name without words") << refusal(u"INVALID_NAME"_s)
                                                    << u"Tên cần từ 2 đến 40 ký tự, không chứa @, <, >."_s;
        QTest::newRow("not allowed") << refusal(u"NAME_NOT_ALLOWED"_s, u"x"_s) << u"Tên có từ không phù hợp, hãy chọn tên khác."_s;
        // 90 seconds are 1.5 minutes, rounded up to 2 so that the user does not retry too early.
        QTest::newRow("rate limited with a wait") << refusal(u"RATE_LIMITED"_s, u"x"_s, 90)
                                                  << u"Bạn đổi tên quá nhiều lần. Thử lại sau 2 phút."_s;
        QTest::newRow("rate limited") << refusal(u"RATE_LIMITED"_s, u"x"_s) << u"Bạn đổi tên quá nhiều lần. Vui lòng thử lại sau."_s;
        // A code without a text of its own shows the exception's message unchanged.
        QTest::newRow("network") << std::make_exception_ptr(ApiException(u"NETWORK"_s, kOffline)) << kOffline;
    }
    void nameErrors() {
        QFETCH(std::exception_ptr, error);
        QFETCH(QString, text);
        QCOMPARE(nameErrorText(error), text);
    }

    void avatarErrors_data() {
        QTest::addColumn<std::exception_ptr>("error");
        QTest::addColumn<QString>("text");
        QTest::newRow("too large") << refusal(u"FILE_TOO_LARGE"_s) << u"Ảnh quá lớn, tối đa 2 MB."_s;
        QTest::newRow("unsupported") << refusal(u"UNSUPPORTED_IMAGE"_s) << u"Chỉ nhận ảnh JPEG, PNG hoặc WebP."_s;
        // Two different codes lead to the same text.
        QTest::newRow("unsupported media type") << refusal(u"UNSUPPORTED_MEDIA_TYPE"_s) << u"Chỉ nhận ảnh JPEG, PNG hoặc WebP."_s;
        QTest::newRow("no file") << refusal(u"NO_FILE"_s) << u"Chưa chọn ảnh."_s;
        QTest::newRow("not configured") << refusal(u"NOT_CONFIGURED"_s)
                                        << u"Tính năng đổi ảnh đại diện chưa sẵn sàng, vui lòng thử lại sau."_s;
        QTest::newRow("upload failed") << refusal(u"UPLOAD_FAILED"_s) << u"Không tải được ảnh lên, vui lòng thử lại sau."_s;
        // Below a minute the wait stays in seconds: 45 is not rounded up to a minute.
        QTest::newRow("rate limited with a wait") << refusal(u"RATE_LIMITED"_s, {}, 45)
                                                  << u"Bạn đổi ảnh quá nhiều lần (tối đa 5 lần mỗi giờ). Thử lại sau 45 giây."_s;
        QTest::newRow("rate limited") << refusal(u"RATE_LIMITED"_s)
                                      << u"Bạn đổi ảnh quá nhiều lần (tối đa 5 lần mỗi giờ). Vui lòng thử lại sau."_s;
        QTest::newRow("network") << std::make_exception_ptr(ApiException(u"NETWORK"_s, kOffline)) << kOffline;
    }
    void avatarErrors() {
        QFETCH(std::exception_ptr, error);
        QFETCH(QString, text);
        QCOMPARE(avatarErrorText(error), text);
    }

    void initials_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("initials");
        // First and last word, in capitals: N from "nguyễn" and A from "an". The middle word and
        // the address are not used.
        QTest::newRow("three words") << u"nguyễn văn an"_s << u"an@tavirelo.vn"_s << u"NA"_s;
        QTest::newRow("one word") << u"an"_s << u"x@tavirelo.vn"_s << u"A"_s;
        // Without a name the address supplies one letter, its leading space skipped.
        QTest::newRow("empty name") << QString() << u" hà@tavirelo.vn"_s << u"H"_s;
        // A name of one zero-width space counts as empty, and so does a blank address, so no
        // initials remain.
        QTest::newRow("nothing") << u"\u200b"_s << u"  "_s << QString();
        // A letter with a separate accent is one grapheme.
        QTest::newRow("decomposed first letters") << u"e\u0301lan a\u0302\u0300n"_s << QString() << u"E\u0301A\u0302\u0300"_s;
    }
    void initials() {
        QFETCH(QString, name);
        QFETCH(QString, email);
        QFETCH(QString, initials);
        QCOMPARE(avatarInitials(name, email), initials);
    }

    void userAfterSave() {
        const AppUser current{.id = u"u1"_s, .name = u"An"_s, .email = u"an@tavirelo.vn"_s, .avatar = u"a.png"_s, .tuvi = 7};
        const AppUser answered{.id = u"u1"_s, .name = u"Minh Anh"_s, .email = u"an@tavirelo.vn"_s};
        // A filled answer is taken whole: its name wins over the typed "Minh", and the current
        // avatar and tuvi are not merged into it.
        QCOMPARE(userFromProfile(answered, current, u"Minh"_s), answered);
        AppUser renamed = current;
        renamed.name = u"Minh"_s;
        // An empty answer keeps the current user, avatar and tuvi included, and changes only the
        // name to the one that was saved.
        QCOMPARE(userFromProfile(AppUser(), current, u"Minh"_s), renamed);
    }
};

QTEST_GUILESS_MAIN(TestProfileRules)
#include "tst_profile_rules.moc"
