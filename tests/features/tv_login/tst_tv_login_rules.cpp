// The TV sign-in's rules without a service: reading a ticket, the code's lifetime, the retry delays, the
// QR text, the texts shown, and diagnostics that never show the poll secret or the tokens.

#include "features/tv_login/tv_code_api.h"
#include "features/tv_login/tv_login_controller.h"
#include "features/tv_login/tv_login_texts.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::tv;
using namespace std::chrono_literals;
using network::ApiException;
using std::chrono::milliseconds;

// Checks the functions behind the TV sign-in one by one, mostly with tables: a method ending in
// _data fills the rows, and the method of the same name reads them with QFETCH and compares one
// result. These declarations let QtTest carry durations in the table columns. Where a rule depends
// on the time, the test passes kNow in, and the retry rules get the number of failures as an
// argument, so nothing here waits or needs a running controller.
Q_DECLARE_METATYPE(std::chrono::milliseconds)
Q_DECLARE_METATYPE(std::optional<std::chrono::milliseconds>)

namespace {

const QDateTime kNow(QDate(2026, 12, 14), QTime(20, 0), Qt::UTC);

ApiException networkError() {
    return ApiException(QStringLiteral("NETWORK"), QStringLiteral("Không có kết nối mạng."));
}
// Without a value the field is left out altogether, so a missing wait can be tested apart from a
// wait of 0 s.
ApiException rateLimited(std::optional<int> retryAfterSec) {
    QJsonObject extra;
    if (retryAfterSec) extra.insert(QStringLiteral("retryAfterSec"), *retryAfterSec);
    return ApiException(QStringLiteral("RATE_LIMITED"), QStringLiteral("Chậm lại."), 429, extra);
}

}  // namespace

class TestTvLoginRules : public QObject {
    Q_OBJECT

private slots:
    void theTicketHoldsItsPollIntervalWithinTwoAndThirtySeconds_data() {
        QTest::addColumn<QJsonValue>("interval");
        QTest::addColumn<milliseconds>("expected");
        QTest::newRow("0.5 s") << QJsonValue(0.5) << milliseconds(2s);
        QTest::newRow("45 s") << QJsonValue(45) << milliseconds(30s);
        QTest::newRow("30 s stays") << QJsonValue(30) << milliseconds(30s);
        QTest::newRow("2.5 s stays") << QJsonValue(2.5) << milliseconds(2500ms);
        // Undefined marks the row whose answer has no pollIntervalSec at all, since the test then
        // leaves the key out. It gives the default of 4 s, as does the text in the next row, which
        // is not read as a number.
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << milliseconds(4s);
        QTest::newRow("a text") << QJsonValue(QStringLiteral("3")) << milliseconds(4s);
        // The limit has to apply while the value is still a double, because 1e300 seconds don't
        // fit an integer count of milliseconds.
        QTest::newRow("huge") << QJsonValue(1e300) << milliseconds(30s);
    }
    void theTicketHoldsItsPollIntervalWithinTwoAndThirtySeconds() {
        QFETCH(QJsonValue, interval);
        QFETCH(milliseconds, expected);
        QJsonObject answer{{QStringLiteral("code"), QStringLiteral("abcd-efgh")}, {QStringLiteral("pollSecret"), QStringLiteral("s")}};
        if (!interval.isUndefined()) answer.insert(QStringLiteral("pollIntervalSec"), interval);
        const TvCodeTicket ticket = TvCodeTicket::fromApi(answer);
        QCOMPARE(ticket.pollInterval, expected);
        QCOMPARE(ticket.code, QStringLiteral("ABCD-EFGH"));
        // A missing expiry doesn't make the ticket invalid; tvCodeLifetime turns it into ten
        // minutes.
        QVERIFY(!ticket.expiresAt);
    }

    void aTicketWithoutCodeOrSecretIsRefused_data() {
        QTest::addColumn<QJsonObject>("answer");
        QTest::newRow("no secret") << QJsonObject{{QStringLiteral("code"), QStringLiteral("ABCD-EFGH")}};
        QTest::newRow("empty secret") << QJsonObject{{QStringLiteral("code"), QStringLiteral("ABCD-EFGH")}, {QStringLiteral("pollSecret"), QString()}};
        QTest::newRow("numeric secret") << QJsonObject{{QStringLiteral("code"), QStringLiteral("ABCD-EFGH")}, {QStringLiteral("pollSecret"), 7}};
        // The digit 1 is not a code symbol, so this code doesn't count as a full one.
        QTest::newRow("bad code") << QJsonObject{{QStringLiteral("code"), QStringLiteral("ABCD-EFG1")}, {QStringLiteral("pollSecret"), QStringLiteral("s")}};
        QTest::newRow("no code") << QJsonObject{{QStringLiteral("pollSecret"), QStringLiteral("s")}};
    }
    void aTicketWithoutCodeOrSecretIsRefused() {
        QFETCH(QJsonObject, answer);
        try {
            TvCodeTicket::fromApi(answer);
            QFAIL("the ticket was read");
        } catch (const ApiException& error) {
            QCOMPARE(error.code(), QStringLiteral("BAD_RESPONSE"));
            QCOMPARE(error.message(), QStringLiteral("Phản hồi mã TV không hợp lệ."));
        }
    }

    void theExpiryIsReadInUtc() {
        // 22:05 at +02:00 is 20:05 in UTC, which is kNow plus 300 s.
        const TvCodeTicket ticket = TvCodeTicket::fromApi({{QStringLiteral("code"), QStringLiteral("ABCD-EFGH")},
                                                           {QStringLiteral("pollSecret"), QStringLiteral("s")},
                                                           {QStringLiteral("expiresAt"), QStringLiteral("2026-12-14T22:05:00+02:00")}});
        QCOMPARE(ticket.expiresAt, std::optional(kNow.addSecs(300)));
        // QDateTime values for the same instant compare equal whatever their zones, so the
        // conversion to UTC needs its own check.
        QCOMPARE(ticket.expiresAt->timeSpec(), Qt::UTC);
    }

    void aCodeIsShownAtMostTenMinutes_data() {
        QTest::addColumn<std::optional<QDateTime>>("expiresAt");
        QTest::addColumn<milliseconds>("lifetime");
        QTest::newRow("300 s ahead") << std::optional(kNow.addSecs(300)) << milliseconds(300s);
        QTest::newRow("600 s ahead") << std::optional(kNow.addSecs(600)) << milliseconds(600s);
        QTest::newRow("630 s ahead") << std::optional(kNow.addSecs(630)) << milliseconds(600s);
        QTest::newRow("700 s ahead") << std::optional(kNow.addSecs(700)) << milliseconds(600s);
        // An expiry that isn't ahead of now is treated like a missing one and gives the full ten
        // minutes. A lifetime of zero or less would have the code replaced as soon as it is shown.
        QTest::newRow("already past") << std::optional(kNow.addSecs(-5)) << milliseconds(600s);
        QTest::newRow("now") << std::optional(kNow) << milliseconds(600s);
        QTest::newRow("missing") << std::optional<QDateTime>() << milliseconds(600s);
    }
    void aCodeIsShownAtMostTenMinutes() {
        QFETCH(std::optional<QDateTime>, expiresAt);
        QFETCH(milliseconds, lifetime);
        QCOMPARE(tvCodeLifetime(expiresAt, kNow), lifetime);
    }

    void codeRequestRetryDelays_data() {
        QTest::addColumn<ApiException>("error");
        QTest::addColumn<int>("failures");
        QTest::addColumn<std::optional<milliseconds>>("delay");
        const ApiException network = networkError();
        // The failure count includes the current one, so 1 gives the base of 5 s. Each further
        // failure doubles it until the limit of 60 s, which still holds at the ninth.
        QTest::newRow("network 1") << network << 1 << std::optional<milliseconds>(5s);
        QTest::newRow("network 2") << network << 2 << std::optional<milliseconds>(10s);
        QTest::newRow("network 3") << network << 3 << std::optional<milliseconds>(20s);
        QTest::newRow("network 4") << network << 4 << std::optional<milliseconds>(40s);
        QTest::newRow("network 5") << network << 5 << std::optional<milliseconds>(60s);
        QTest::newRow("network 9") << network << 9 << std::optional<milliseconds>(60s);
        QTest::newRow("503") << ApiException(QStringLiteral("SERVER_ERROR"), QString(), 503) << 2 << std::optional<milliseconds>(10s);
        // This code is retried like a network failure although its status is in the 400 range,
        // where INVALID_DEVICE below is not.
        QTest::newRow("TRY_AGAIN") << ApiException(QStringLiteral("TRY_AGAIN"), QString(), 409) << 1 << std::optional<milliseconds>(5s);
        // The wait a rate limit asks for is held between 5 s and 600 s, so 2 s is raised and 1000
        // s is cut. Without one it is 60 s.
        QTest::newRow("rate limit 2 s") << rateLimited(2) << 1 << std::optional<milliseconds>(5s);
        QTest::newRow("rate limit, no wait") << rateLimited(std::nullopt) << 1 << std::optional<milliseconds>(60s);
        QTest::newRow("rate limit 1000 s") << rateLimited(1000) << 1 << std::optional<milliseconds>(600s);
        // An empty delay means no automatic retry.
        QTest::newRow("another 400") << ApiException(QStringLiteral("INVALID_DEVICE"), QString(), 400) << 1 << std::optional<milliseconds>();
    }
    void codeRequestRetryDelays() {
        QFETCH(ApiException, error);
        QFETCH(int, failures);
        QFETCH(std::optional<milliseconds>, delay);
        QCOMPARE(createRetryDelay(error, failures), delay);
    }

    void pollRetryDelays_data() {
        QTest::addColumn<ApiException>("error");
        QTest::addColumn<int>("failures");
        QTest::addColumn<milliseconds>("delay");
        for (const auto& [failures, delay] : {std::pair{1, 4s}, {2, 8s}, {3, 16s}, {4, 30s}, {5, 30s}})
            QTest::addRow("network %d", failures) << networkError() << failures << milliseconds(delay);
        // For a poll the wait is cut at 60 s, far below the 600 s that a code request accepts.
        QTest::newRow("rate limit 90 s") << rateLimited(90) << 1 << milliseconds(60s);
        // A wait of 0 s is not taken literally: the normal doubling applies, and the second
        // failure gives 8 s instead of an immediate poll.
        QTest::newRow("rate limit 0 s backs off") << rateLimited(0) << 2 << milliseconds(8s);
        QTest::newRow("another 403") << ApiException(QStringLiteral("INVALID_POLL_SECRET"), QString(), 403) << 3 << milliseconds(16s);
    }
    void pollRetryDelays() {
        QFETCH(ApiException, error);
        QFETCH(int, failures);
        QFETCH(milliseconds, delay);
        QCOMPARE(pollRetryDelay(error, 4s, failures), delay);
    }

    void theQrTextHasOneSlashBeforeTheCode_data() {
        QTest::addColumn<QString>("base");
        QTest::newRow("plain") << QStringLiteral("https://api.tavirelo.vn");
        QTest::newRow("one slash") << QStringLiteral("https://api.tavirelo.vn/");
        // Blanks around the base and all the slashes at its end go, so exactly one slash is left
        // before the path.
        QTest::newRow("slashes and blanks") << QStringLiteral(" https://api.tavirelo.vn/// ");
    }
    void theQrTextHasOneSlashBeforeTheCode() {
        QFETCH(QString, base);
        QCOMPARE(tvLoginQrData(base, QStringLiteral("ABCD-EFGH")), QStringLiteral("https://api.tavirelo.vn/tv?code=ABCD-EFGH"));
    }

    void countdown_data() {
        QTest::addColumn<milliseconds>("remaining");
        QTest::addColumn<QString>("text");
        // Part seconds are rounded up, so 0:00 appears only when no time is left. Negative times
        // stay at 0:00.
        QTest::newRow("0.2 s") << milliseconds(200ms) << "0:01";
        QTest::newRow("599.5 s") << milliseconds(599500ms) << "10:00";
        QTest::newRow("600 s") << milliseconds(600s) << "10:00";
        QTest::newRow("61 s") << milliseconds(61s) << "1:01";
        QTest::newRow("0 s") << milliseconds(0s) << "0:00";
        QTest::newRow("past") << milliseconds(-1500ms) << "0:00";
    }
    void countdown() {
        QFETCH(milliseconds, remaining);
        QFETCH(QString, text);
        QCOMPARE(formatTvCountdown(remaining), text);
    }

    void theCodeIsShownInTwoGroupsAndReadSymbolBySymbol() {
        QCOMPARE(formatTvCodeDisplay(QStringLiteral("ABCD-EFGH")), QStringLiteral("ABCD EFGH"));
        // The dash is kept between the groups here, while the displayed form has a blank in its
        // place.
        QCOMPARE(tvCodeSpoken(QStringLiteral("ABCD-EFGH")), QStringLiteral("Mã đăng nhập A B C D - E F G H"));
    }

    void errorTexts_data() {
        QTest::addColumn<std::optional<ApiException>>("error");
        QTest::addColumn<QString>("text");
        const QString busy = QStringLiteral("Máy chủ đang bận. TV sẽ tự thử lại.");
        QTest::newRow("none") << std::optional<ApiException>() << "Vui lòng thử lại.";
        QTest::newRow("network") << std::optional(networkError()) << "Không có kết nối mạng. TV sẽ tự thử lại.";
        // Minutes are rounded up, so 61 s reads as 2 minutes and the viewer isn't told to come
        // back too early.
        QTest::newRow("rate limit 61 s") << std::optional(rateLimited(61)) << "TV xin mã quá nhiều lần. Thử lại sau 2 phút.";
        QTest::newRow("rate limit 60 s") << std::optional(rateLimited(60)) << "TV xin mã quá nhiều lần. Thử lại sau 1 phút.";
        QTest::newRow("rate limit") << std::optional(rateLimited(std::nullopt)) << "TV xin mã quá nhiều lần.";
        // The service's message, here x, is ignored for TRY_AGAIN and for a 500. The
        // INVALID_DEVICE rows below show it, or the general text when it is empty.
        QTest::newRow("try again") << std::optional(ApiException(QStringLiteral("TRY_AGAIN"), QStringLiteral("x"), 409)) << busy;
        QTest::newRow("500") << std::optional(ApiException(QStringLiteral("SERVER_ERROR"), QStringLiteral("x"), 500)) << busy;
        QTest::newRow("service words") << std::optional(ApiException(QStringLiteral("INVALID_DEVICE"), QStringLiteral("Thiết bị lạ."), 400)) << "Thiết bị lạ.";
        QTest::newRow("no words") << std::optional(ApiException(QStringLiteral("INVALID_DEVICE"), QString(), 400)) << "Vui lòng thử lại.";
    }
    void errorTexts() {
        QFETCH(std::optional<ApiException>, error);
        QFETCH(QString, text);
        QCOMPARE(tvLoginErrorMessage(error), text);
    }

    void diagnosticsNeverShowTheSecretOrTheTokens() {
        const TvCodeTicket ticket{QStringLiteral("ABCD-EFGH"), QStringLiteral("poll-secret-7f3a9c"), kNow, 4s};
        QString text;
        // The temporary QDebug is gone at the end of this statement, so text is complete when it
        // is compared. trimmed() drops the blank that QDebug adds after the last item.
        QDebug(&text) << ticket << TvPollApproved{{{QStringLiteral("accessToken"), QStringLiteral("tok-123")}}};
        QCOMPARE(text.trimmed(), QStringLiteral("TvCodeTicket(ABCD-EFGH, hết hạn 2026-12-14T20:00:00.000Z) TvPollApproved(…)"));
    }
};

QTEST_GUILESS_MAIN(TestTvLoginRules)
#include "tst_tv_login_rules.moc"
