// The texts of waiting times and of failed sign-ins.

#include "core/network/api_exception.h"
#include "features/auth/auth_error_text.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::auth;
using namespace Qt::StringLiterals;

// Table rows check two functions: formatWait, which turns seconds into words, and authErrorText,
// which turns a caught exception into the sentence a user reads. The second table also shows waits
// inside those sentences in the same wording, as 90 seconds gives "2 phút" in both. No window is
// needed, so the program runs without a GUI application.
class TestAuthErrorText : public QObject {
    Q_OBJECT
private slots:
    void formatsWaits_data() {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        // Zero and negative waits are raised to one second, so the text never tells the user to
        // wait for nothing.
        QTest::newRow("negative") << qint64(-5) << u"1 giây"_s;
        QTest::newRow("0") << qint64(0) << u"1 giây"_s;
        QTest::newRow("59") << qint64(59) << u"59 giây"_s;
        QTest::newRow("60") << qint64(60) << u"1 phút"_s;
        // Minutes round up: 90 / 60 is 1.5 and gives 2, so nobody is told to return too early.
        QTest::newRow("90") << qint64(90) << u"2 phút"_s;
        QTest::newRow("3540") << qint64(3540) << u"59 phút"_s;
        // One second past 59 minutes rounds up to 60, which must turn into a whole hour with no
        // minutes part, not "60 phút".
        QTest::newRow("3541") << qint64(3541) << u"1 giờ"_s;
        QTest::newRow("3660") << qint64(3660) << u"1 giờ 1 phút"_s;
        QTest::newRow("5400") << qint64(5400) << u"1 giờ 30 phút"_s;
    }
    void formatsWaits() {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(formatWait(seconds), text);
    }

    void textsOfErrors_data() {
        QTest::addColumn<QString>("code");  // empty: not a service error
        QTest::addColumn<QJsonObject>("error");
        QTest::addColumn<QString>("text");
        const QJsonObject none;
        QTest::newRow("not a service error") << QString() << none << u"Có lỗi xảy ra, thử lại sau."_s;
        QTest::newRow("rate limited 90 s") << u"RATE_LIMITED"_s << QJsonObject{{"retryAfterSec", 90}}
                                           << u"Bạn thử quá nhiều lần. Thử lại sau 2 phút."_s;
        // Without retryAfterSec the sentence names no time, whereas a locked answer falls back to
        // one hour.
        QTest::newRow("rate limited, no wait") << u"RATE_LIMITED"_s << none
                                               << u"Bạn thử quá nhiều lần. Vui lòng thử lại sau."_s;
        QTest::newRow("answer locked, no wait") << u"ANSWER_LOCKED"_s << none
                                                << u"Bạn đã trả lời sai quá nhiều lần. Thử lại sau 1 giờ."_s;
        QTest::newRow("answer locked 45 s") << u"ANSWER_LOCKED"_s << QJsonObject{{"retryAfterSec", 45}}
                                            << u"Bạn đã trả lời sai quá nhiều lần. Thử lại sau 45 giây."_s;
        QTest::newRow("invalid input") << u"INVALID_INPUT"_s << none << u"Thông tin chưa hợp lệ, kiểm tra lại các ô."_s;
        // Only INVALID_INPUT speaks of the form's fields; a malformed exchange gets the general
        // text, as the user can't correct it there.
        QTest::newRow("invalid json") << u"INVALID_JSON"_s << none << u"Có lỗi xảy ra, thử lại sau."_s;
        QTest::newRow("bad response") << u"BAD_RESPONSE"_s << none << u"Có lỗi xảy ra, thử lại sau."_s;
        // A code without a text of its own passes the server's message through.
        QTest::newRow("own message") << u"EMAIL_TAKEN"_s << none << u"Lời của máy chủ."_s;
    }
    void textsOfErrors() {
        QFETCH(QString, code);
        QFETCH(QJsonObject, error);
        QFETCH(QString, text);
        // Every service error is built with the same server message, so rows that expect another
        // text also prove that the message was replaced.
        const std::exception_ptr failure =
            code.isEmpty() ? std::make_exception_ptr(std::runtime_error("hỏng"))
                           : std::make_exception_ptr(network::ApiException(code, u"Lời của máy chủ."_s, 400, error));
        QCOMPARE(authErrorText(failure), text);
    }
};

QTEST_GUILESS_MAIN(TestAuthErrorText)
#include "tst_auth_error_text.moc"
