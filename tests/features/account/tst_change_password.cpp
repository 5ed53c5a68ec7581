// The change-password form's rules: what is refused on the device (lengths in code units, the 72-byte
// limit, a new password equal to the current one, the confirmation), how the service's refusals land on
// the form, and the message after a change.

#include "features/account/change_password.h"

#include "form_errors_text.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace Qt::StringLiterals;
using account::FormErrors;
using test::describe;
using test::fieldErrors;
using network::ApiException;

// Checks the change-password form's rules as plain function calls, without a window or a service.
// Tables feed validateChangePassword with the typed texts and changePasswordErrors with
// exceptions; both answer with a FormErrors, which holds messages per field, a general message and
// a flag to sign in again. Expected and actual values are both put through describe before they
// are compared. The metatypes declared here let these types serve as columns of the test tables.
Q_DECLARE_METATYPE(tavirelo::account::FormErrors)
Q_DECLARE_METATYPE(std::optional<QString>)

class TestChangePassword : public QObject {
    Q_OBJECT

private slots:
    void validation_data() {
        // No value means that no confirmation is asked for; an empty string means it is asked for
        // and was left blank, which is refused.
        QTest::addColumn<std::optional<QString>>("confirmation");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("next");
        QTest::addColumn<FormErrors>("errors");
        const QString threeByteLetters = QString(30, QChar(0x1EA5));  // "ấ": 3 bytes each, 90 in all
        const QString seventyTwoBytes = QString(24, QChar(0x1EA5));

        // All the empty fields are reported together; checking does not stop at the first.
        QTest::newRow("all empty, with confirmation")
            << std::optional(QString()) << QString() << QString()
            << fieldErrors({{u"current"_s, u"Vui lòng nhập mật khẩu hiện tại."_s},
                            {u"next"_s, u"Vui lòng nhập mật khẩu."_s},
                            {u"confirm"_s, u"Vui lòng nhập lại mật khẩu."_s}});
        QTest::newRow("without confirmation none is asked")
            << std::optional<QString>() << u"tam-thoi-1"_s << u"mat-khau-moi"_s << FormErrors();
        // One code unit over the limit of 200.
        QTest::newRow("current too long") << std::optional<QString>() << QString(201, u'a') << u"mat-khau-moi"_s
                                          << fieldErrors({{u"current"_s, u"Mật khẩu tối đa 200 ký tự."_s}});
        // The confirmation matches the new password, so the reuse is the only complaint.
        QTest::newRow("same as current") << std::optional(u"tam-thoi-1"_s) << u"tam-thoi-1"_s << u"tam-thoi-1"_s
                                         << fieldErrors({{u"next"_s, u"Mật khẩu mới phải khác mật khẩu hiện tại."_s}});
        // The new-password rule comes first; equality is judged only after it passes.
        QTest::newRow("same but short") << std::optional<QString>() << u"ngan"_s << u"ngan"_s
                                        << fieldErrors({{u"next"_s, u"Mật khẩu cần ít nhất 8 ký tự."_s}});
        // 30 letters are well inside 200 code units, so only the byte limit can refuse them.
        QTest::newRow("90 bytes") << std::optional<QString>() << u"tam-thoi-1"_s << threeByteLetters
                                  << fieldErrors({{u"next"_s, u"Mật khẩu quá dài (tối đa 72 byte; chữ có dấu tính 2 đến 3 byte)."_s}});
        // 24 letters × 3 bytes = 72: the limit itself is still accepted.
        QTest::newRow("72 bytes") << std::optional<QString>() << u"tam-thoi-1"_s << seventyTwoBytes << FormErrors();
        // The texts differ in the last letter only, and the message belongs to the confirmation,
        // not to the new password.
        QTest::newRow("confirmation differs") << std::optional(u"mat-khau-moj"_s) << u"tam-thoi-1"_s << u"mat-khau-moi"_s
                                              << fieldErrors({{u"confirm"_s, u"Mật khẩu nhập lại không khớp."_s}});
    }
    void validation() {
        QFETCH(std::optional<QString>, confirmation);
        QFETCH(QString, current);
        QFETCH(QString, next);
        QFETCH(FormErrors, errors);
        QCOMPARE(describe(account::validateChangePassword(confirmation, current, next)), describe(errors));
    }

    void serviceErrors_data() {
        QTest::addColumn<ApiException>("failure");
        QTest::addColumn<FormErrors>("errors");
        // Without a readable answer the change may or may not have been made, so the form says so
        // and sets the flag to sign in again.
        const FormErrors unknown{{}, u"Không rõ đã đổi mật khẩu hay chưa. Máy đã đăng xuất, hãy đăng nhập lại (thử mật khẩu mới trước)."_s, true};
        QTest::newRow("no connection") << ApiException(u"NETWORK"_s, u"Không có kết nối mạng."_s) << unknown;
        // A 502 leaves the outcome as open as a lost connection does; the service's own text "x"
        // must not show.
        QTest::newRow("server error") << ApiException(u"SERVER_ERROR"_s, u"x"_s, 502) << unknown;
        QTest::newRow("unreadable answer") << ApiException::badResponse() << unknown;
        // A clear refusal: the code picks the field and the text, and the service's "x" is
        // dropped.
        QTest::newRow("wrong password") << ApiException(u"WRONG_PASSWORD"_s, u"x"_s, 400)
                                        << fieldErrors({{u"current"_s, u"Mật khẩu hiện tại không đúng."_s}});
        QTest::newRow("same password") << ApiException(u"SAME_PASSWORD"_s, u"x"_s, 400)
                                       << fieldErrors({{u"next"_s, u"Mật khẩu mới phải khác mật khẩu hiện tại."_s}});
        QTest::newRow("too long") << ApiException(u"PASSWORD_TOO_LONG"_s, u"x"_s, 400)
                                  << fieldErrors({{u"next"_s, u"Mật khẩu quá dài (tối đa 72 byte; chữ có dấu tính 2 đến 3 byte)."_s}});
        // The outcome is known here, yet the flag is set as well, with a text of its own.
        QTest::newRow("changed elsewhere")
            << ApiException(u"PASSWORD_CHANGED_ELSEWHERE"_s, u"x"_s, 409)
            << FormErrors{{}, u"Mật khẩu vừa được đổi ở nơi khác. Vui lòng đăng nhập lại."_s, true};
        // A code without a text of its own passes the service's message on as the general error
        // and leaves the flag unset.
        QTest::newRow("any other") << ApiException(u"FORBIDDEN"_s, u"Không được phép."_s, 403)
                                   << FormErrors{{}, u"Không được phép."_s, false};
    }
    void serviceErrors() {
        QFETCH(ApiException, failure);
        QFETCH(FormErrors, errors);
        // The function gets an exception_ptr, so it has to rethrow to learn the type of the
        // failure.
        QCOMPARE(describe(account::changePasswordErrors(std::make_exception_ptr(failure))), describe(errors));
    }

    // A failure that is no ApiException must still give some general text, on no field and without
    // a new sign-in. The wording is left open.
    void notAServiceErrorIsGeneral() {
        const FormErrors errors = account::changePasswordErrors(std::make_exception_ptr(std::runtime_error("hỏng")));
        QVERIFY(errors.fields.isEmpty());
        QVERIFY(errors.general && !errors.general->isEmpty());
        QVERIFY(!errors.signInAgain);
    }

    // Zero has its own sentence; one and two share a pattern, as the Vietnamese noun has no plural
    // form.
    void messages() {
        QCOMPARE(account::passwordChangedMessage(0), u"Đã đổi mật khẩu. Không có thiết bị khác cần đăng xuất."_s);
        QCOMPARE(account::passwordChangedMessage(1), u"Đã đổi mật khẩu. Đã đăng xuất 1 thiết bị khác."_s);
        QCOMPARE(account::passwordChangedMessage(2), u"Đã đổi mật khẩu. Đã đăng xuất 2 thiết bị khác."_s);
    }
};

QTEST_APPLESS_MAIN(TestChangePassword)
#include "tst_change_password.moc"
