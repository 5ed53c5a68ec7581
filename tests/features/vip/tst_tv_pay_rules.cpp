// What the TV purchase views show of a payment state: the status line by phase and time left, the code's
// text (the checkout address only on the gateway's host) and the message in the code's place.

#include "core/network/api_exception.h"
#include "features/vip/purchase/purchase_providers.h"
#include "features/vip/tv/tv_pay_rules.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::vip;
using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace {

// Sets phase and months only. Status, time of expiry and error keep their defaults, so each test
// adds just what its case depends on.
TvPayState inPhase(TvPayPhase phase) {
    TvPayState state;
    state.phase = phase;
    state.months = 6;
    return state;
}

// Both texts are optional so that the rows can tell a missing one from an empty one.
PaymentCreateResult orderWith(std::optional<QString> qr, std::optional<QString> checkout) {
    PaymentCreateResult order;
    order.orderCode = u"TVR2612160001"_s;
    order.qrCode = qr;
    order.checkoutUrl = checkout;
    return order;
}

}  // namespace

// All the functions tested here take a state or an order and return text, so the tests need no
// scope, clock or view; the time left is passed in as a plain duration.
class TestTvPayRules : public QObject {
    Q_OBJECT

private slots:
    void statusText_data() {
        QTest::addColumn<int>("phase");
        QTest::addColumn<int>("status");
        QTest::addColumn<qint64>("remainingMs");
        QTest::addColumn<QString>("text");
        // Stands for "no status" in an int column; the test body sets a status only for values
        // from 0 up.
        const int none = -1;
        QTest::newRow("idle") << int(TvPayPhase::idle) << none << qint64(0) << u"Đang tạo mã thanh toán…"_s;
        QTest::newRow("creating") << int(TvPayPhase::creating) << none << qint64(0) << u"Đang tạo mã thanh toán…"_s;
        // 245000 ms are 245 s, which is 4 × 60 + 5 and shows as 04:05, with the minutes padded to
        // two digits.
        QTest::newRow("waiting, 4:05 left") << int(TvPayPhase::waiting) << none << qint64(245000)
                                            << u"Đang chờ thanh toán · mã hết hạn sau 04:05"_s;
        // Zero is what a missing expiry looks like here. It and a negative rest get the same text,
        // so a countdown never shows 00:00 or less while the payment is still being checked.
        QTest::newRow("waiting without expiry") << int(TvPayPhase::waiting) << none << qint64(0) << u"Đang kiểm tra thanh toán…"_s;
        QTest::newRow("waiting past expiry") << int(TvPayPhase::waiting) << none << qint64(-4000) << u"Đang kiểm tra thanh toán…"_s;
        QTest::newRow("paid") << int(TvPayPhase::paid) << none << qint64(0) << u"Đã thanh toán, VIP đã được cập nhật"_s;
        // In the closed phase the status picks the text; the phase alone could not tell a
        // cancelled order from an expired one.
        QTest::newRow("cancelled") << int(TvPayPhase::closed) << int(PaymentStatus::cancelled) << qint64(0) << u"Đơn đã bị hủy"_s;
        QTest::newRow("expired") << int(TvPayPhase::closed) << int(PaymentStatus::expired) << qint64(0) << u"Mã QR đã hết hạn"_s;
        QTest::newRow("error") << int(TvPayPhase::error) << none << qint64(0) << u"Chưa tạo được mã thanh toán"_s;
    }
    void statusText() {
        QFETCH(int, phase);
        QFETCH(int, status);
        QFETCH(qint64, remainingMs);
        TvPayState state = inPhase(TvPayPhase(phase));
        if (status >= 0) state.status = PaymentStatus(status);
        QTEST(tvPayStatusText(state, std::chrono::milliseconds(remainingMs)), "text");
    }

    void qrData_data() {
        QTest::addColumn<PaymentCreateResult>("order");
        QTest::addColumn<QString>("data");
        const QString site = checkoutHost();  // the build's: "host" or "host:port"
        const QString gateway = u"https://"_s + site + u"/checkout/TVR2612160001"_s;
        // Both texts are usable in this row, so it settles the priority: the payment text wins
        // over the checkout address.
        QTest::newRow("the VietQR text first") << orderWith(u"000201010212"_s, gateway) << u"000201010212"_s;
        QTest::newRow("the gateway's checkout") << orderWith(std::nullopt, gateway) << gateway;
        // The payment text is present but empty, which must count as missing and fall through to
        // the address.
        QTest::newRow("a sub-domain of the gateway") << orderWith(u""_s, u"https://pay."_s + site + u"/c/1"_s)
                                                    << u"https://pay."_s + site + u"/c/1"_s;
        const QUrl parsed(u"https://"_s + site);
        // The gateway's host opens the name and its port is kept, so only the foreign ending is
        // left to refuse.
        QTest::newRow("another host") << orderWith(std::nullopt, u"https://%1.evil.example:%2/c/1"_s.arg(parsed.host()).arg(parsed.port(443)))
                                      << QString();
        QTest::newRow("plain http") << orderWith(std::nullopt, u"http://"_s + site + u"/c/1"_s) << QString();
        QTest::newRow("user information") << orderWith(std::nullopt, u"https://x@"_s + site + u"/c/1"_s) << QString();
        QTest::newRow("nothing") << orderWith(std::nullopt, std::nullopt) << QString();
    }
    void qrData() {
        QFETCH(PaymentCreateResult, order);
        // An empty optional is turned into an empty string, so the rows that expect no data need
        // only one kind of value.
        QTEST(tvPayQrData(order).value_or(QString()), "data");
        // No order at all gives no data either, as before the code has been created.
        QVERIFY(!tvPayQrData(std::nullopt));
    }

    void boxMessages() {
        TvPayState paid = inPhase(TvPayPhase::paid);
        QCOMPARE(tvPayBoxMessage(paid), u"Đã lên VIP"_s);
        // The same paid state with an expiry added: the message gains a second line with the new
        // date. Without the VIP status it stays at the one line checked above.
        paid.vip = VipStatus();
        // Noon UTC falls on 8 January in nearly every time zone, so the expected date does not
        // depend on the machine's.
        paid.vip->expiresAt = QDateTime(QDate(2027, 1, 8), QTime(12, 0), Qt::UTC);
        QCOMPARE(tvPayBoxMessage(paid), u"Đã lên VIP\nHạn mới 08/01/2027"_s);
        QCOMPARE(tvPayBoxMessage(inPhase(TvPayPhase::error)), u"Không tạo được mã thanh toán."_s);
        TvPayState failed = inPhase(TvPayPhase::error);
        // The exception is stored without being thrown, the way the state carries a failure. Its
        // wording is not pinned here, only that some message appears.
        failed.error = std::make_exception_ptr(network::ApiException(u"NETWORK"_s, u"Mất mạng"_s));
        QVERIFY(!tvPayBoxMessage(failed).isEmpty());
        // While waiting there is no message, which leaves the place to the code.
        QCOMPARE(tvPayBoxMessage(inPhase(TvPayPhase::waiting)), QString());
    }
};

// Text rules need no windows, so a core application is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestTvPayRules)
#include "tst_tv_pay_rules.moc"
