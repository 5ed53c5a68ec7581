/*
 * Checks the text that describes a failed configuration load. The two helpers build network
 * failures by hand, so nothing is sent, and the tests pass them on wrapped in std::exception_ptr.
 * For a single failure describeLoadError and configErrorDetail must give the same text. A
 * ConfigUnavailableException, which carries the list of attempts, goes to configErrorDetail and
 * gives one line per attempt, or a fixed sentence when the list is empty.
 */
#include "app/config_error_detail.h"
#include "core/config/config_rejection.h"
#include "core/config/config_repository.h"
#include "core/network/http_failure.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using config::ConfigAttempt;
using config::ConfigRejectedException;
using config::ConfigRejectReason;
using config::ConfigUnavailableException;
using network::HttpFailure;

namespace {

// The address set here appears in none of the expected texts: a single failure is described
// without saying where it happened.
HttpFailure failure(HttpFailure::Kind kind, const QString& message, const QString& errorText = {}) {
    network::HttpRequest request;
    request.path = QStringLiteral("https://cfg.example.vn/api/v1/config");
    return HttpFailure(kind, request, message, errorText);
}

// The status travels in the attached response, not in the message, and shows up between the kind
// and the message as "HTTP 503".
HttpFailure badStatus(int status) {
    network::HttpResponse response;
    response.statusCode = status;
    return failure(HttpFailure::Kind::BadStatus, QStringLiteral("status not accepted")).withResponse(response);
}

}  // namespace

class TestStartupErrorDetail : public QObject {
    Q_OBJECT

private slots:
    void oneFailedAttempt_data() {
        QTest::addColumn<QString>("expected");
        QTest::addColumn<std::exception_ptr>("error");
        // The parts are the kind, the message and, where there is one, the transport's text,
        // joined by a middle dot.
        QTest::newRow("time-out") << "connectTimeout · no connection within 5 s"
                                  << std::make_exception_ptr(failure(HttpFailure::Kind::ConnectTimeout,
                                                                     "no connection within 5 s"));
        QTest::newRow("refused, with the transport's text")
            << "connectionError · connection failed · Connection refused"
            << std::make_exception_ptr(
                   failure(HttpFailure::Kind::ConnectionError, "connection failed", "Connection refused"));
        QTest::newRow("bad status") << "badStatus · HTTP 503 · status not accepted"
                                    << std::make_exception_ptr(badStatus(503));
        // An empty message takes its separator with it, leaving the kind alone.
        QTest::newRow("empty message") << "cancelled" << std::make_exception_ptr(failure(HttpFailure::Kind::Cancelled, ""));
        // With no transport text, the message of the cause takes the third place.
        QTest::newRow("cause of an unknown failure")
            << "unknown · interrupted by an error · Hỏng"
            << std::make_exception_ptr(failure(HttpFailure::Kind::Unknown, "interrupted by an error")
                                           .withCause(std::make_exception_ptr(Exception("Hỏng"))));
        // The reason comes first and its detail after a colon. Without a detail the reason stands
        // alone, as badSignature does in everyAddressFailed.
        QTest::newRow("rejected configuration")
            << "ConfigRejectedException(expired: issued long ago)"
            << std::make_exception_ptr(ConfigRejectedException(ConfigRejectReason::expired, "issued long ago"));
    }

    void oneFailedAttempt() {
        QFETCH(QString, expected);
        QFETCH(std::exception_ptr, error);
        QCOMPARE(describeLoadError(error), expected);
        QCOMPARE(configErrorDetail(error), expected);  // not a failure of every address: the same text
    }

    void everyAddressFailed() {
        const ConfigUnavailableException unavailable({
            ConfigAttempt{"https://api.example.vn:8443/api/v1/config?x=1", badStatus(500)},
            ConfigAttempt{"https://raw.example.vn/cfg/config.signed.json",
                          ConfigRejectedException(ConfigRejectReason::badSignature)},
        });
        QCOMPARE(configErrorDetail(std::make_exception_ptr(unavailable)),
                 "api.example.vn/api/v1/config: badStatus · HTTP 500 · status not accepted\n"
                 "raw.example.vn/cfg/config.signed.json: ConfigRejectedException(badSignature)");
    }

    // An empty list must still give the error page something to say, not an empty string.
    void noAddressToTry() {
        QCOMPARE(configErrorDetail(std::make_exception_ptr(ConfigUnavailableException({}))),
                 "Không có địa chỉ nào để thử.");
    }
};

QTEST_GUILESS_MAIN(TestStartupErrorDetail)
#include "tst_startup_error_detail.moc"
