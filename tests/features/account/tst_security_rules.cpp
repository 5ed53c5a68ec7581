// The security page's rules: which question shows first, what the question form refuses on the device and
// how the service's refusals land on it, the questions offered, and the deletion's texts (the reply read
// leniently, the confirmation's VIP line, the failures, the day a refused sign-in names).

#include "features/account/ask_cancel_deletion.h"
#include "features/account/delete_account.h"
#include "features/account/security_question.h"
#include "data/auth/auth_repository.h"

#include "form_errors_text.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace Qt::StringLiterals;
using account::FormErrors;
using test::describe;
using test::fieldErrors;
using account::QuestionChoice;
using network::ApiException;

// Checks the security page's rules as plain function calls, for the secret question and for
// deleting the account. Tables run from raw input (typed texts, JSON replies, exceptions) to the
// exact Vietnamese sentence, the FormErrors or the chosen question. JSON goes through the same
// fromJson and exception types as a real reply, so parsing and wording are checked together. Dates
// are built in local time and handed over as UTC, which keeps the expected day the same in every
// time zone. The metatypes let these types be table columns.
Q_DECLARE_METATYPE(tavirelo::account::FormErrors)
Q_DECLARE_METATYPE(tavirelo::account::QuestionChoice)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<tavirelo::VipStatus>)

namespace {

// The order matters: the tests below expect the positions 0 and 1 in this list.
const QStringList kSuggestions{u"Tên trường tiểu học của bạn?"_s, u"Món ăn bạn ghét nhất?"_s};


// Joins test::describe as an overload, chosen by the argument's type. The quotation marks make
// stray blanks visible: a trimmed own question reads -1 «Con đường đến trường?».
QString describe(const QuestionChoice& choice) { return QString::number(choice.index) + u" «"_s + choice.customText + u"»"_s; }

// Parses and words the reply in one step, so each row covers the way from JSON to the final
// sentence.
QString doneMessage(const QJsonObject& reply) {
    return account::deletionDoneMessage(DeletionScheduled::fromJson(reply));
}

// Sets just the two fields that the deletion message is tested on; the others keep their defaults.
VipStatus vip(bool isVip, qint64 daysLeft) {
    VipStatus status;
    status.isVip = isVip;
    status.daysLeft = daysLeft;
    return status;
}

}  // namespace

class TestSecurityRules : public QObject {
    Q_OBJECT

private slots:
    void initialQuestion_data() {
        QTest::addColumn<std::optional<QString>>("question");
        QTest::addColumn<QStringList>("suggestions");
        QTest::addColumn<QuestionChoice>("choice");
        // Index 0 selects the first suggestion and the own text stays empty.
        QTest::newRow("none set: the first suggestion") << std::optional<QString>() << kSuggestions << QuestionChoice{{}, 0};
        QTest::newRow("blank counts as none") << std::optional(u"   "_s) << kSuggestions << QuestionChoice{{}, 0};
        // With nothing to select the index is -1, which stands for the user's own question.
        QTest::newRow("none set, no suggestions: the own field") << std::optional<QString>() << QStringList()
                                                                  << QuestionChoice{{}, -1};
        // The stored question is trimmed before it is compared, and then equals the suggestion at
        // position 1.
        QTest::newRow("matches once trimmed") << std::optional(u"  Món ăn bạn ghét nhất? "_s) << kSuggestions
                                              << QuestionChoice{{}, 1};
        // Here the blanks are in the suggestion, so both sides have to be trimmed for a match.
        QTest::newRow("matches a suggestion with blanks")
            << std::optional(u"Món ăn bạn ghét nhất?"_s) << QStringList{u"A?"_s, u" Món ăn bạn ghét nhất?  "_s}
            << QuestionChoice{{}, 1};
        // No match: the question becomes the user's own text, trimmed, so that it is not lost.
        QTest::newRow("matches none: the own question, trimmed")
            << std::optional(u" Con đường đến trường? "_s) << kSuggestions << QuestionChoice{u"Con đường đến trường?"_s, -1};
    }
    void initialQuestion() {
        QFETCH(std::optional<QString>, question);
        QFETCH(QStringList, suggestions);
        QFETCH(QuestionChoice, choice);
        QCOMPARE(describe(account::initialQuestionChoice(question, suggestions)), describe(choice));
    }

    void noSuggestionsOfferTheSevenBuiltInQuestions() {
        const QStringList offered = account::offeredQuestions({});
        QCOMPARE(offered.size(), 7);
        // The questions must come in the same order as the repository's list, not just be the same
        // seven.
        QCOMPARE(offered, auth::AuthRepository::fallbackQuestions());
        QCOMPARE(offered.first(), u"Tên con vật nuôi đầu tiên của bạn?"_s);
        QCOMPARE(offered.last(), u"Món ăn bạn ghét nhất?"_s);
        // A list that is not empty is passed on as it is; two suggestions are not filled up to
        // seven.
        QCOMPARE(account::offeredQuestions(kSuggestions), kSuggestions);
    }

    void questionValidation_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("question");
        QTest::addColumn<FormErrors>("errors");
        const QString question = u"Tên trường tiểu học của bạn?"_s;
        // All three fields are reported together, so the user can correct them in one go.
        QTest::newRow("all empty") << QString() << QString() << QString()
                                   << fieldErrors({{u"question"_s, u"Vui lòng chọn hoặc nhập câu hỏi bí mật."_s},
                                                   {u"answer"_s, u"Vui lòng nhập câu trả lời."_s},
                                                   {u"current"_s, u"Vui lòng nhập mật khẩu hiện tại."_s}});
        // Five spaces would meet a minimum of three by plain length; they count as no answer at
        // all.
        QTest::newRow("an answer of spaces") << u"     "_s << u"mat-khau"_s << question
                                             << fieldErrors({{u"answer"_s, u"Vui lòng nhập câu trả lời."_s}});
        // Three code units as typed, one letter once the tone marks are folded.
        QTest::newRow("short once normalised") << u"a\u0301\u0301"_s << u"mat-khau"_s << question
                                               << fieldErrors({{u"answer"_s, u"Câu trả lời cần ít nhất 3 ký tự."_s}});
        // Folding the marks still leaves three letters, exactly the minimum.
        QTest::newRow("three letters with marks") << u"Mèo"_s << u"mat-khau"_s << question << FormErrors();
        // 201 is the first length over the limit of 200, which also holds for the question and the
        // password below.
        QTest::newRow("answer too long") << QString(201, u'a') << u"mat-khau"_s << question
                                         << fieldErrors({{u"answer"_s, u"Câu trả lời tối đa 200 ký tự."_s}});
        // Six code units as typed, three after trimming, so the minimum of five is missed.
        QTest::newRow("short own question") << u"Mèo"_s << u"mat-khau"_s << u"  Ai? "_s
                                            << fieldErrors({{u"question"_s, u"Câu hỏi cần ít nhất 5 ký tự."_s}});
        QTest::newRow("long own question") << u"Mèo"_s << u"mat-khau"_s << QString(201, u'h')
                                           << fieldErrors({{u"question"_s, u"Câu hỏi tối đa 200 ký tự."_s}});
        QTest::newRow("password too long") << u"Mèo"_s << QString(201, u'p') << question
                                           << fieldErrors({{u"current"_s, u"Mật khẩu tối đa 200 ký tự."_s}});
    }
    void questionValidation() {
        QFETCH(QString, answer);
        QFETCH(QString, current);
        QFETCH(QString, question);
        QFETCH(FormErrors, errors);
        QCOMPARE(describe(account::validateSecurityQuestion(answer, current, question)), describe(errors));
    }

    void questionServiceErrors_data() {
        QTest::addColumn<ApiException>("failure");
        QTest::addColumn<FormErrors>("errors");
        // The code decides the field and the text; the service's "x" is not shown.
        QTest::newRow("wrong password") << ApiException(u"WRONG_PASSWORD"_s, u"x"_s, 400)
                                        << fieldErrors({{u"current"_s, u"Mật khẩu hiện tại không đúng."_s}});
        QTest::newRow("answer too short") << ApiException(u"ANSWER_TOO_SHORT"_s, u"x"_s, 400)
                                          << fieldErrors({{u"answer"_s, u"Câu trả lời cần ít nhất 3 ký tự."_s}});
        // Although the code is about the question, it has no field of its own: the service's
        // message becomes the general error, with no new sign-in.
        QTest::newRow("any other") << ApiException(u"INVALID_SECURITY_QUESTION"_s, u"Cần có câu hỏi bí mật."_s, 400)
                                   << FormErrors{{}, u"Cần có câu hỏi bí mật."_s, false};
    }
    void questionServiceErrors() {
        QFETCH(ApiException, failure);
        QFETCH(FormErrors, errors);
        QCOMPARE(describe(account::securityQuestionErrors(std::make_exception_ptr(failure))), describe(errors));
    }

    void deletionReply_data() {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("when");
        // The local day is sent as UTC and must be turned back into local time to read 05/03/2026.
        const QDateTime day = QDateTime(QDate(2026, 3, 5), QTime(10, 0), Qt::LocalTime);
        // When both are present, the day wins over the 14 days.
        QTest::newRow("a day") << QJsonObject{{"scheduledAt", day.toUTC().toString(Qt::ISODateWithMs)}, {"graceDays", 14}}
                               << u"vào ngày 05/03/2026"_s;
        QTest::newRow("14 days, no day") << QJsonObject{{"graceDays", 14}} << u"sau 14 ngày"_s;
        // Without a usable day or count the sentence falls back to 30 days.
        QTest::newRow("neither") << QJsonObject{} << u"sau 30 ngày"_s;
        // A text that does not parse as a date is passed over, and the count beside it is used.
        QTest::newRow("a day that is no date") << QJsonObject{{"scheduledAt", "sắp tới"}, {"graceDays", 7}} << u"sau 7 ngày"_s;
        // A number is not taken for a timestamp, even though it could be read as one.
        QTest::newRow("a day that is no text") << QJsonObject{{"scheduledAt", 1767225600}} << u"sau 30 ngày"_s;
        // The text "14" is not converted to a number, so the fallback of 30 applies.
        QTest::newRow("days as text") << QJsonObject{{"graceDays", "14"}} << u"sau 30 ngày"_s;
        // 14.5 is neither rounded nor cut to 14; it counts as missing.
        QTest::newRow("days not whole") << QJsonObject{{"graceDays", 14.5}} << u"sau 30 ngày"_s;
    }
    void deletionReply() {
        QFETCH(QJsonObject, reply);
        QFETCH(QString, when);
        QCOMPARE(doneMessage(reply),
                 u"Đã gửi yêu cầu xóa tài khoản. Tài khoản sẽ bị xóa "_s + when + u". Đăng nhập lại trước ngày đó để hủy."_s);
    }

    // Neither the text "true" nor the number 1 is converted; both read as not pending.
    void alreadyPendingIsOnlyTheBooleanTrue() {
        QVERIFY(DeletionScheduled::fromJson({{"alreadyPending", true}}).alreadyPending);
        QVERIFY(!DeletionScheduled::fromJson({{"alreadyPending", "true"}}).alreadyPending);
        QVERIFY(!DeletionScheduled::fromJson({{"alreadyPending", 1}}).alreadyPending);
    }

    void deletionConfirmation_data() {
        QTest::addColumn<std::optional<VipStatus>>("status");
        QTest::addColumn<QString>("vipLine");
        // The cautious line for whenever no remaining VIP days can be named.
        const QString none = u"Gói VIP (nếu có) sẽ mất, không hoàn tiền."_s;
        QTest::newRow("VIP, 12 days") << std::optional(vip(true, 12)) << u"Gói VIP còn 12 ngày sẽ mất, không hoàn tiền."_s;
        QTest::newRow("VIP, 1 day") << std::optional(vip(true, 1)) << u"Gói VIP còn 1 ngày sẽ mất, không hoàn tiền."_s;
        // VIP with 0 days left gets the general line, since "0 days left" would tell the user
        // nothing.
        QTest::newRow("VIP, 0 days") << std::optional(vip(true, 0)) << none;
        // The 12 days are ignored because the status is not VIP.
        QTest::newRow("not VIP") << std::optional(vip(false, 12)) << none;
        QTest::newRow("signed out") << std::optional<VipStatus>() << none;
    }
    void deletionConfirmation() {
        QFETCH(std::optional<VipStatus>, status);
        QFETCH(QString, vipLine);
        // The 30 days here are fixed text, shown before the request is sent; the sentence after
        // the reply uses the service's own day or count.
        QCOMPARE(account::deletionConfirmMessage(status),
                 u"Mọi thiết bị đăng xuất ngay, phim đã tải không mở được nữa.\n\n"_s + vipLine
                     + u"\n\nTrong 30 ngày, đăng nhập lại để hủy yêu cầu. Sau đó lịch sử xem, thiết bị, thông báo, tu vi trong app bị xóa vĩnh viễn."_s);
    }

    void deletionErrors_data() {
        QTest::addColumn<ApiException>("failure");
        QTest::addColumn<QString>("text");
        // Deletion has its own wording, shorter than the question form's message for the same
        // code.
        QTest::newRow("wrong password") << ApiException(u"WRONG_PASSWORD"_s, u"x"_s, 400) << u"Mật khẩu không đúng."_s;
        QTest::newRow("administrator") << ApiException(u"ADMIN_ACCOUNT"_s, u"x"_s, 403)
                                       << u"Tài khoản quản trị không xóa được trong app."_s;
        QTest::newRow("rate limited") << ApiException(u"RATE_LIMITED"_s, u"x"_s, 429)
                                      << u"Bạn thử quá nhiều lần. Vui lòng thử lại sau."_s;
        // A 404 is taken to mean that the service does not offer deletion, and is not passed on as
        // "not found".
        QTest::newRow("no such endpoint") << ApiException(u"NOT_FOUND"_s, u"x"_s, 404)
                                          << u"Máy chủ chưa hỗ trợ xóa tài khoản. Cập nhật lại sau hoặc liên hệ hỗ trợ."_s;
        // A lost connection and a time-out share one text, and the exception's own message is not
        // used.
        QTest::newRow("no connection") << ApiException(u"NETWORK"_s, u"x"_s)
                                       << u"Không kết nối được máy chủ. Kiểm tra mạng rồi thử lại."_s;
        QTest::newRow("time-out") << ApiException(u"TIMEOUT"_s, u"x"_s)
                                  << u"Không kết nối được máy chủ. Kiểm tra mạng rồi thử lại."_s;
        QTest::newRow("the service's message") << ApiException(u"FORBIDDEN"_s, u"Không được phép."_s, 403)
                                               << u"Không được phép."_s;
        // An empty message would leave the user with a blank error, so the general text steps in.
        QTest::newRow("no message") << ApiException(u"FORBIDDEN"_s, QString(), 403) << u"Có lỗi xảy ra, thử lại sau."_s;
    }
    void deletionErrors() {
        QFETCH(ApiException, failure);
        QFETCH(QString, text);
        QCOMPARE(account::deleteAccountErrorText(std::make_exception_ptr(failure)), text);
    }

    // An exception from outside the service gives the same general text and does not show its own
    // what().
    void notAServiceFailure() {
        QCOMPARE(account::deleteAccountErrorText(std::make_exception_ptr(std::runtime_error("hỏng"))),
                 u"Có lỗi xảy ra, thử lại sau."_s);
    }

    void pendingDeletionDay_data() {
        QTest::addColumn<QJsonObject>("error");
        QTest::addColumn<QString>("message");
        const QString without = u"Tài khoản đang chờ xóa. Hủy yêu cầu để tiếp tục dùng tài khoản này."_s;
        // Half past eleven at night, local time: in a zone at UTC-5 this is sent as 04:30 on 6
        // March, and the message must still name the 5th.
        const QDateTime day = QDateTime(QDate(2026, 3, 5), QTime(23, 30), Qt::LocalTime);
        QTest::newRow("a day") << QJsonObject{{"deletion", QJsonObject{{"scheduledAt", day.toUTC().toString(Qt::ISODate)}}}}
                               << u"Tài khoản đang chờ xóa vào ngày 05/03/2026. Hủy yêu cầu để tiếp tục dùng tài khoản này."_s;
        QTest::newRow("no deletion") << QJsonObject{} << without;
        // The date itself would parse, but it must sit in an object under "scheduledAt"; a bare
        // text is passed over.
        QTest::newRow("deletion not an object") << QJsonObject{{"deletion", "2026-03-05T10:00:00Z"}} << without;
        QTest::newRow("day not a date") << QJsonObject{{"deletion", QJsonObject{{"scheduledAt", "mai"}}}} << without;
    }
    void pendingDeletionDay() {
        QFETCH(QJsonObject, error);
        QFETCH(QString, message);
        // The day travels in the error body of the refused sign-in, and both functions below read
        // it from the same exception.
        const ApiException refusal(u"ACCOUNT_DELETION_PENDING"_s, u"x"_s, 403, error);
        QCOMPARE(account::cancelDeletionMessage(refusal), message);
        // A date is present exactly when the message names one. The sentence repeats the "without"
        // text of the table, so the two must be changed together.
        QCOMPARE(account::pendingDeletionDate(refusal).has_value(), message != u"Tài khoản đang chờ xóa. Hủy yêu cầu để tiếp tục dùng tài khoản này."_s);
    }
};

// No application object is created, so the rules tested here must work without an event loop.
QTEST_APPLESS_MAIN(TestSecurityRules)
#include "tst_security_rules.moc"
