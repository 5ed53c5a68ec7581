/*
 * Checks how ApiException turns a failed HTTP call into the code, message, status and error
 * details that callers see. The tests build HttpFailure values by hand, with or without an answer
 * attached, and pass them to fromHttpError() or fromError(), so no network or event loop takes
 * part. An attached answer decides the result through its status and JSON body; without one the
 * kind of failure does. Most slots are driven by tables, where each row of a _data slot runs the
 * slot of the same name once.
 */
#include "core/network/api_exception.h"
#include <limits>

using namespace tavirelo::network;

namespace {

// Builds the failure that a refused request leaves behind. With json set to false the response's
// json field stays at its default, as for a body that was not read as JSON.
HttpFailure answered(int status, const QByteArray& body, bool json = true) {
    HttpResponse response;
    response.statusCode = status;
    response.body = body;
    if (json) response.json = QJsonDocument::fromJson(body).object();
    return HttpFailure(HttpFailure::Kind::BadStatus, {}, QStringLiteral("status")).withResponse(response);
}

}  // namespace

class TstApiException : public QObject {
    Q_OBJECT

private slots:
    void errorAnswers_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("json");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QJsonObject>("error");
        // The code and the message are taken out of the error object, and what remains is given by
        // error(). Here that leaves only retryAfterSec.
        QTest::newRow("rate limited")
            << 429 << QByteArray(R"({"error":{"code":"RATE_LIMITED","message":"Chậm lại","retryAfterSec":30}})") << true
            << "RATE_LIMITED"
            << "Chậm lại" << QJsonObject{{"retryAfterSec", 30}};
        // Without a JSON error the code is BAD_RESPONSE and the text follows the status: 503 gives
        // the "server is busy" text, while the 4xx rows below give the general one.
        QTest::newRow("html from a proxy") << 503 << QByteArray("<html>Bad gateway</html>") << false << "BAD_RESPONSE"
                                           << "Máy chủ đang bận, thử lại sau ít phút." << QJsonObject{};
        QTest::newRow("code without message")
            << 400 << QByteArray(R"({"error":{"code":"INVALID"}})") << true << "INVALID"
            << "Có lỗi xảy ra, thử lại sau." << QJsonObject{};
        // An empty message counts as a missing one, so the user never sees a blank error. The code
        // BOOM is kept all the same.
        QTest::newRow("empty message, server error")
            << 500 << QByteArray(R"({"error":{"code":"BOOM","message":""}})") << true << "BOOM"
            << "Máy chủ đang bận, thử lại sau ít phút." << QJsonObject{};
        // A code that is not a string makes the whole error object unusable: its message "x" is
        // dropped too, not shown under BAD_RESPONSE.
        QTest::newRow("numeric code") << 400 << QByteArray(R"({"error":{"code":42,"message":"x"}})") << true
                                      << "BAD_RESPONSE"
                                      << "Có lỗi xảy ra, thử lại sau." << QJsonObject{};
        QTest::newRow("error not an object") << 404 << QByteArray(R"({"error":"NOT_FOUND"})") << true << "BAD_RESPONSE"
                                             << "Có lỗi xảy ra, thử lại sau." << QJsonObject{};
    }
    void errorAnswers() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, json);
        QFETCH(QString, code);
        QFETCH(QString, message);
        QFETCH(QJsonObject, error);
        const ApiException exception = ApiException::fromHttpError(answered(status, body, json));
        QCOMPARE(exception.code(), code);
        QCOMPARE(exception.message(), message);
        QCOMPARE(exception.statusCode(), std::optional(status));
        QCOMPARE(exception.error(), error);
    }

    // Only a JSON number counts: the text "30" and the boolean give no value at all, which callers
    // can tell from a wait of 0 seconds.
    void retryAfterIsWholeSecondsOfANumber_data() {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<std::optional<int>>("expected");
        QTest::newRow("30") << QJsonValue(30) << std::optional(30);
        // The fraction is cut off and not rounded, so 2.9 gives 2.
        QTest::newRow("2.9 cut") << QJsonValue(2.9) << std::optional(2);
        QTest::newRow("text") << QJsonValue("30") << std::optional<int>();
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << std::optional<int>();
        // A server's number is kept within 0 … one day, so no "Thử lại sau" text can go negative or wrap.
        QTest::newRow("1e12 held at a day") << QJsonValue(1e12) << std::optional(86400);
        QTest::newRow("one day") << QJsonValue(86400) << std::optional(86400);
        QTest::newRow("a day and a second") << QJsonValue(86401) << std::optional(86400);
        QTest::newRow("negative held at 0") << QJsonValue(-5) << std::optional(0);
        QTest::newRow("-1e12 held at 0") << QJsonValue(-1e12) << std::optional(0);
        QTest::newRow("negative fraction") << QJsonValue(-0.5) << std::optional(0);
        QTest::newRow("infinity held at a day") << QJsonValue(std::numeric_limits<double>::infinity())
                                                << std::optional(86400);
        // NaN is neither below nor above a bound, so holding it within the range cannot work; it
        // is treated as if no number had been sent.
        QTest::newRow("not a number") << QJsonValue(std::numeric_limits<double>::quiet_NaN()) << std::optional<int>();
        QTest::newRow("boolean") << QJsonValue(true) << std::optional<int>();
    }
    void retryAfterIsWholeSecondsOfANumber() {
        QFETCH(QJsonValue, value);
        QFETCH(std::optional<int>, expected);
        QJsonObject error;
        // The row for an absent value leaves the error object empty, so the key itself is missing.
        if (!value.isUndefined()) error["retryAfterSec"] = value;
        QCOMPARE(ApiException("RATE_LIMITED", "x", 429, error).retryAfterSec(), expected);
    }

    // The three time-outs share one code and text. A refused certificate is a network failure with
    // its own text, and a cancelled call is the one kind here that does not count as a network
    // problem.
    void failuresWithoutAnAnswer_data() {
        QTest::addColumn<HttpFailure::Kind>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("isNetwork");
        const QString offline = "Không kết nối được máy chủ. Kiểm tra mạng rồi thử lại.";
        const QString slow = "Máy chủ phản hồi quá lâu. Kiểm tra mạng rồi thử lại.";
        QTest::newRow("connect") << HttpFailure::Kind::ConnectTimeout << "TIMEOUT" << slow << true;
        QTest::newRow("send") << HttpFailure::Kind::SendTimeout << "TIMEOUT" << slow << true;
        QTest::newRow("receive") << HttpFailure::Kind::ReceiveTimeout << "TIMEOUT" << slow << true;
        QTest::newRow("certificate") << HttpFailure::Kind::BadCertificate << "NETWORK"
                                     << "Chứng chỉ máy chủ không hợp lệ." << true;
        QTest::newRow("cancelled") << HttpFailure::Kind::Cancelled << "CANCELLED"
                                   << "Đã hủy." << false;
        QTest::newRow("connection") << HttpFailure::Kind::ConnectionError << "NETWORK" << offline << true;
        QTest::newRow("unknown") << HttpFailure::Kind::Unknown << "NETWORK" << offline << true;
    }
    void failuresWithoutAnAnswer() {
        QFETCH(HttpFailure::Kind, kind);
        QFETCH(QString, code);
        QFETCH(QString, message);
        QFETCH(bool, isNetwork);
        const ApiException exception = ApiException::fromHttpError(HttpFailure(kind, {}, "x"));
        QCOMPARE(exception.code(), code);
        QCOMPARE(exception.message(), message);
        // No answer came, so there is no status at all, not a status of 0.
        QCOMPARE(exception.statusCode(), std::optional<int>());
        QCOMPARE(exception.isNetwork(), isNetwork);
    }

    // An answer outweighs the kind of failure. The connection broke, which alone would give
    // NETWORK, but a 502 had been received, so the result is BAD_RESPONSE with that status.
    void connectionErrorWithAnAnswerReadsTheAnswer() {
        const HttpFailure cut = HttpFailure(HttpFailure::Kind::ConnectionError, {}, "reset")
                                    .withResponse(answered(502, "", false).response());
        const ApiException exception = ApiException::fromHttpError(cut);
        QCOMPARE(exception.code(), QStringLiteral("BAD_RESPONSE"));
        QCOMPARE(exception.statusCode(), std::optional(502));
    }

    // A refusal made before sending travels as the cause of an HttpFailure. It has to come out
    // with its own code, text and status, and not as the NETWORK error that the kind Unknown gives
    // otherwise.
    void anInterceptorsRefusalComesBackUnchanged() {
        const ApiException refusal("UNAUTHORIZED", "Bạn cần đăng nhập.", 401);
        const HttpFailure failure =
            HttpFailure(HttpFailure::Kind::Unknown, {}, "refused").withCause(std::make_exception_ptr(refusal));
        const ApiException back = ApiException::fromHttpError(failure);
        QCOMPARE(back.toString(), refusal.toString());
        QCOMPARE(ApiException::fromError(std::make_exception_ptr(failure)).code(), QStringLiteral("UNAUTHORIZED"));
        // An exception that is neither kind of HTTP error is thrown on, so a programming error
        // does not reach the user as a connection problem.
        QVERIFY_THROWS_EXCEPTION(std::logic_error,
                                 ApiException::fromError(std::make_exception_ptr(std::logic_error("bug"))));
    }

    void textForm() {
        const ApiException offline =
            ApiException::fromHttpError(HttpFailure(HttpFailure::Kind::ConnectionError, {}, "x"));
        // A missing status is written as "null" in the text form.
        QVERIFY(offline.toString().startsWith("ApiException(null NETWORK"));
        QCOMPARE(ApiException::unauthorized().toString(),
                 QStringLiteral("ApiException(401 UNAUTHORIZED: Bạn cần đăng nhập.)"));
    }
};

QTEST_GUILESS_MAIN(TstApiException)
#include "tst_api_exception.moc"
