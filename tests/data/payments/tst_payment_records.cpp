// The VIP plan, payment order, status and history records: every answer gives a record, and times given
// as epoch seconds or ISO texts are the same UTC instants.

#include "data/payments/payment_history.h"
#include "data/payments/payment_order.h"
#include "data/payments/vip_snapshot.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtTest/QtTest>

using namespace tavirelo;

namespace {

// Malformed text, or text whose top level is not an object, gives an empty object here. A slip in
// a test's literal therefore shows up as default field values further on, not as a parse error.
QJsonObject object(const char* text) {
    return QJsonDocument::fromJson(text).object();
}

// Text with or without milliseconds is read, and an offset is converted away by toUTC(). Text
// without a zone would be taken as local time, so expected values passed here should end in Z to
// mean the same instant on every machine.
QDateTime utc(const char* iso) {
    return QDateTime::fromString(QLatin1String(iso), Qt::ISODateWithMs).toUTC();
}

}  // namespace

// Each record is built by its static fromJson() from literal JSON and compared field by field,
// with no server involved. A slot ending in _data supplies rows to the slot of the same name,
// which runs once per row; the columns are fetched by name and type, so both must match in the two
// slots.
class TestPaymentRecords : public QObject {
    Q_OBJECT
private slots:
    void planReadsItsFields() {
        // The values are of mixed kinds on purpose: months as text still reads as 6, the amount
        // loses its fraction (259000.9 becomes 259000), yet "true" as text does not select the
        // plan. Only a JSON boolean does, as the last check shows.
        const VipPlan plan = VipPlan::fromJson(object(R"({"months": "6", "amount": 259000.9, "linhthach": 70,
            "linhthachPrice": 1600, "selected": "true", "newExpiresAt": "2027-06-08T13:41:10.000+07:00"})"));
        QCOMPARE(plan.months, 6);
        QCOMPARE(plan.amount, 259000);
        QCOMPARE(plan.linhthach, 70);
        QCOMPARE(plan.linhthachPrice, 1600);
        QVERIFY(!plan.selected);
        // 13:41:10 at +07:00 is 06:41:10 in UTC.
        QCOMPARE(plan.newExpiresAt, utc("2027-06-08T06:41:10.000Z"));
        // Comparing two QDateTime values compares instants, so a time still held at +07:00 would
        // pass the check above. The time spec has to be checked separately to prove the
        // conversion.
        QCOMPARE(plan.newExpiresAt.timeSpec(), Qt::UTC);
        QVERIFY(VipPlan::fromJson(object(R"({"selected": true})")).selected);
    }

    void snapshotOfAUserWithoutVipListsThePlans() {
        // The bare 7 in the list is not an object and is skipped without ending the list. Three
        // plans remain, and index 1 is the plan of 6 months, not the skipped entry.
        const VipSnapshot snapshot = VipSnapshot::fromJson(object(R"({"isVip": false, "daysLeft": 0,
            "now": "2026-12-14T10:00:00Z", "plans": [{"months": 1, "amount": 49000}, 7,
            {"months": 6, "amount": 259000, "selected": true}, {"months": 12, "amount": 469000}]})"));
        QCOMPARE(snapshot.status, VipStatus::notVip());
        QCOMPARE(snapshot.plans.size(), 3);
        QCOMPARE(snapshot.plans[1].months, 6);
        QVERIFY(snapshot.plans[1].selected);

        // The two statuses are written differently but must compare equal: 2.9 days left is cut to
        // 2, and the expiry is the same instant with or without milliseconds. An answer without
        // "plans" gives an empty list.
        const VipSnapshot vip = VipSnapshot::fromJson(object(R"({"isVip": true, "daysLeft": 2.9,
            "expiresAt": "2026-12-16T10:00:00Z", "lastPlanMonths": 6, "reminder": {"stage": "d3", "key": "k",
            "showBanner": true}})"));
        QCOMPARE(vip.status, VipStatus::fromJson(object(R"({"isVip": true, "daysLeft": 2,
            "expiresAt": "2026-12-16T10:00:00.000Z", "lastPlanMonths": 6,
            "reminder": {"stage": "d3", "key": "k", "showBanner": true}})")));
        QVERIFY(vip.plans.isEmpty());
    }

    // A plan's price per month divides by its length: a plan without a positive length or price is left
    // out rather than offered.
    void plansThatCannotBeOfferedAreLeftOut() {
        // Only the last of the six entries has both a positive length and a positive price. The
        // fifth has no months at all and is dropped just like the one with 0.
        const VipSnapshot snapshot = VipSnapshot::fromJson(object(R"({"plans": [{"months": 0, "amount": 49000},
            {"months": -1, "amount": 49000}, {"months": 1, "amount": 0}, {"months": 6, "amount": -259000},
            {"amount": 49000}, {"months": 12, "amount": 469000}]})"));
        QCOMPARE(snapshot.plans.size(), 1);
        QCOMPARE(snapshot.plans[0].months, 12);
    }

    void createResultExpiry_data() {
        // The column holds raw JSON that is spliced into an object, so one column can carry
        // numbers, texts, booleans and null. Text values therefore bring their own escaped quotes.
        QTest::addColumn<QByteArray>("expiresAt");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("whole seconds") << QByteArray("90") << utc("1970-01-01T00:01:30Z");
        // Cut, not rounded: 90.7 gives 00:01:30 exactly, without 700 milliseconds left over.
        QTest::newRow("a fraction is cut off") << QByteArray("90.7") << utc("1970-01-01T00:01:30Z");
        QTest::newRow("ISO with Z") << QByteArray("\"1970-01-01T00:01:30Z\"") << utc("1970-01-01T00:01:30Z");
        QTest::newRow("ISO with an offset") << QByteArray("\"1970-01-01T07:01:30+07:00\"") << utc("1970-01-01T00:01:30Z");
        // The expected value is itself built from local time, so this row holds in whatever time
        // zone the machine runs.
        QTest::newRow("ISO without a zone is local time")
            << QByteArray("\"2026-12-14T10:15:00\"")
            << QDateTime(QDate(2026, 12, 14), QTime(10, 15), Qt::LocalTime).toUTC();
        // 1797243300 is 2026-12-14 10:15:00 UTC. In milliseconds it no longer fits 32 bits, unlike
        // the small values above.
        QTest::newRow("epoch seconds today") << QByteArray("1797243300") << QDateTime::fromSecsSinceEpoch(1797243300, Qt::UTC);
        QTest::newRow("not a date") << QByteArray("\"sắp hết hạn\"") << QDateTime();
        // 1e300 is valid JSON but far outside a 64-bit integer, and converting such a double
        // directly is undefined in C++. The result has to be an invalid time, as for text that is
        // not a date.
        QTest::newRow("beyond any date") << QByteArray("1e300") << QDateTime();
        // A boolean must not slip through as the number 1, which would be one second after the
        // epoch.
        QTest::newRow("boolean") << QByteArray("true") << QDateTime();
        QTest::newRow("null") << QByteArray("null") << QDateTime();
    }
    void createResultExpiry() {
        QFETCH(QByteArray, expiresAt);
        QFETCH(QDateTime, expected);
        const PaymentCreateResult result = PaymentCreateResult::fromJson(object("{\"expiresAt\": " + expiresAt + "}"));
        QCOMPARE(result.expiresAt, expected);
        // Two invalid times compare equal, which covers the rows without a date. A default
        // QDateTime has the local time spec, so the UTC check applies only where a time was read.
        if (expected.isValid()) QCOMPARE(result.expiresAt.timeSpec(), Qt::UTC);
    }

    void createResultReadsItsFields() {
        // The order code arrives as a number above 2147483647, the largest signed 32-bit value,
        // and must come out as its plain digits without an exponent or a wrapped sign. The empty
        // checkout URL becomes no value, so callers need only one test for a missing link.
        const PaymentCreateResult result = PaymentCreateResult::fromJson(object(R"({"paid": false, "reused": true,
            "orderCode": 2612140001, "checkoutUrl": "", "qrCode": "00020101021238570010A000000727", "amount": "259000",
            "months": 6})"));
        QVERIFY(!result.paid);
        QCOMPARE(result.orderCode, QStringLiteral("2612140001"));
        QCOMPARE(result.checkoutUrl, std::nullopt);
        QCOMPARE(result.qrCode, std::optional<QString>(QStringLiteral("00020101021238570010A000000727")));
        QCOMPARE(result.amount, 259000);
        QCOMPARE(result.months, 6);
        QVERIFY(!result.expiresAt.isValid());
        // Unlike the order code, a number is not turned into text for the QR code; it counts as
        // absent.
        QCOMPARE(PaymentCreateResult::fromJson(object(R"({"qrCode": 5})")).qrCode, std::nullopt);
    }

    void statusOfAPoll_data() {
        // Status and paid are read independently and neither corrects the other, which is why the
        // first two rows let them disagree.
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<PaymentStatus>("status");
        QTest::addColumn<bool>("paid");
        QTest::newRow("PAID even when paid is false") << QByteArray(R"({"status": "PAID", "paid": false})")
                                                      << PaymentStatus::paid << false;
        // The match is case-sensitive: "paid" is not "PAID" and falls back to pending, the same as
        // unknown, missing or non-text values.
        QTest::newRow("paid in lower case is pending") << QByteArray(R"({"status": "paid", "paid": true})")
                                                       << PaymentStatus::pending << true;
        QTest::newRow("CANCELLED") << QByteArray(R"({"status": "CANCELLED"})") << PaymentStatus::cancelled << false;
        QTest::newRow("EXPIRED") << QByteArray(R"({"status": "EXPIRED"})") << PaymentStatus::expired << false;
        QTest::newRow("PENDING") << QByteArray(R"({"status": "PENDING"})") << PaymentStatus::pending << false;
        QTest::newRow("unknown text") << QByteArray(R"({"status": "REFUNDED"})") << PaymentStatus::pending << false;
        QTest::newRow("missing") << QByteArray("{}") << PaymentStatus::pending << false;
        // The number 1 is neither a status text nor a boolean, so both fields keep their defaults.
        QTest::newRow("paid as a number") << QByteArray(R"({"status": 1, "paid": 1})") << PaymentStatus::pending << false;
    }
    void statusOfAPoll() {
        QFETCH(QByteArray, answer);
        QFETCH(PaymentStatus, status);
        QFETCH(bool, paid);
        const PaymentStatusResult result = PaymentStatusResult::fromJson(QJsonDocument::fromJson(answer).object());
        QCOMPARE(result.status, status);
        QCOMPARE(result.paid, paid);
    }

    void pollKeepsTheNewVipState() {
        // The poll keeps "vip" as a JSON object and leaves its reading to VipStatus::fromJson.
        // Anything but an object, such as an array or null, gives no value, so the optional tells
        // whether a new VIP state came with the answer.
        const PaymentStatusResult paid = PaymentStatusResult::fromJson(object(R"({"orderCode": "TVR1", "status": "PAID",
            "paid": true, "amount": 259000, "months": "6", "vip": {"isVip": true, "lastPlanMonths": 6}})"));
        QCOMPARE(paid.amount, 259000);
        QCOMPARE(paid.months, 6);
        QVERIFY(paid.vip.has_value());
        QCOMPARE(VipStatus::fromJson(*paid.vip).lastPlanMonths, 6);
        QCOMPARE(PaymentStatusResult::fromJson(object(R"({"vip": [1]})")).vip, std::nullopt);
        QCOMPARE(PaymentStatusResult::fromJson(object(R"({"vip": null})")).vip, std::nullopt);
    }

    void historyOrderStatus_data() {
        // The column is a QJsonValue, not text, so that a number, null and a missing key can each
        // be a row.
        QTest::addColumn<QJsonValue>("status");
        QTest::addColumn<std::optional<PaymentOrderStatus>>("expected");
        QTest::newRow("paid") << QJsonValue("paid") << std::optional(PaymentOrderStatus::paid);
        QTest::newRow("processing") << QJsonValue("processing") << std::optional(PaymentOrderStatus::processing);
        QTest::newRow("pending") << QJsonValue("pending") << std::optional(PaymentOrderStatus::pending);
        QTest::newRow("expired") << QJsonValue("expired") << std::optional(PaymentOrderStatus::expired);
        QTest::newRow("cancelled") << QJsonValue("cancelled") << std::optional(PaymentOrderStatus::cancelled);
        // A status this app does not know is never read as none, which the history shows as a past purchase.
        const std::optional<PaymentOrderStatus> other(PaymentOrderStatus::other);
        // Names match exactly, in lower case here, while a poll's status is matched in upper case.
        // A different case or a trailing blank is enough to give other.
        QTest::newRow("PAID in upper case") << QJsonValue("PAID") << other;
        QTest::newRow("with a blank") << QJsonValue("paid ") << other;
        QTest::newRow("a later refunded") << QJsonValue("refunded") << other;
        // Empty text is still a status that was sent, so it gives other; null and an absent key
        // are the two rows that give none.
        QTest::newRow("empty text") << QJsonValue("") << other;
        QTest::newRow("a number") << QJsonValue(1) << other;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << std::optional<PaymentOrderStatus>();
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << std::optional<PaymentOrderStatus>();
    }
    void historyOrderStatus() {
        QFETCH(QJsonValue, status);
        QFETCH(std::optional<PaymentOrderStatus>, expected);
        // An undefined value stands for a missing key, so that row gets an object without "status"
        // at all.
        const QJsonObject json = status.isUndefined() ? QJsonObject() : QJsonObject{{"status", status}};
        QCOMPARE(PaymentOrder::fromJson(json).status, expected);
        // The name must lead back to the text that was read. The value other is left out because
        // several inputs map to it, such as "refunded" and 1, and the original cannot be
        // recovered.
        if (expected && *expected != PaymentOrderStatus::other) QCOMPARE(paymentOrderStatusName(*expected), status.toString());
    }

    void historyOrderReadsItsFields() {
        const PaymentOrder order = PaymentOrder::fromJson(object(R"({"orderId": "TVR2609020417", "months": 6,
            "amount": 259000, "source": "web", "createdAt": "2026-09-02T13:41:08.000Z", "status": "paid",
            "linhthach": 22, "vipUntilAfter": "2027-01-08T20:41:10+07:00"})"));
        QCOMPARE(order.orderId, QStringLiteral("TVR2609020417"));
        QCOMPARE(order.months, 6);
        QCOMPARE(order.amount, 259000);
        QVERIFY(!order.fromApp());
        QCOMPARE(order.createdAt, utc("2026-09-02T13:41:08Z"));
        QCOMPARE(order.linhthach, std::optional<qint64>(22));
        QCOMPARE(order.vipUntilAfter, utc("2027-01-08T13:41:10Z"));
        QVERIFY(PaymentOrder::fromJson(object(R"({"source": "app"})")).fromApp());

        // This record is stricter than the create result: a number of epoch seconds is not
        // accepted for createdAt, and linhthach as text is no value, not 22.
        const PaymentOrder bare = PaymentOrder::fromJson(object(R"({"linhthach": "22", "createdAt": 1797243300})"));
        QCOMPARE(bare.linhthach, std::nullopt);
        QVERIFY(!bare.createdAt.isValid());
        QCOMPARE(bare.status, std::nullopt);
    }

    void historySummary_data() {
        // No total and a total of 0 are different answers, so the column is optional. A fraction
        // is cut (150.5 gives 150), while a total sent as text counts as none.
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<std::optional<qint64>>("total");
        QTest::addColumn<QDateTime>("vipExpiresAt");
        QTest::newRow("no summary") << QByteArray(R"({"orders": []})") << std::optional<qint64>() << QDateTime();
        QTest::newRow("summary not an object") << QByteArray(R"({"summary": [1]})") << std::optional<qint64>() << QDateTime();
        QTest::newRow("a total of 0 is a total") << QByteArray(R"({"summary": {"linhthachTotal": 0}})")
                                                 << std::optional<qint64>(0) << QDateTime();
        QTest::newRow("a total as text is none") << QByteArray(R"({"summary": {"linhthachTotal": "150"}})")
                                                 << std::optional<qint64>() << QDateTime();
        QTest::newRow("total and expiry")
            << QByteArray(R"({"summary": {"linhthachTotal": 150.5, "vipExpiresAt": "2027-01-08T13:41:10Z"}})")
            << std::optional<qint64>(150) << utc("2027-01-08T13:41:10Z");
    }
    void historySummary() {
        QFETCH(QByteArray, answer);
        QFETCH(std::optional<qint64>, total);
        QFETCH(QDateTime, vipExpiresAt);
        const PaymentHistory history = PaymentHistory::fromJson(QJsonDocument::fromJson(answer).object());
        QCOMPARE(history.linhthachTotal, total);
        QCOMPARE(history.vipExpiresAt, vipExpiresAt);
    }

    void historyKeepsTheServicesOrder() {
        // "b" stays ahead of "a", which any sorting by id would reverse. The entry "x" is dropped
        // because it is not an object, but the order with an unknown status is kept.
        const PaymentHistory history = PaymentHistory::fromJson(object(R"({"orders": [{"orderId": "b"}, "x",
            {"orderId": "a", "status": "refunded"}]})"));
        QCOMPARE(history.orders.size(), 2);
        QCOMPARE(history.orders[0].orderId, QStringLiteral("b"));
        QCOMPARE(history.orders[1].status, std::optional(PaymentOrderStatus::other));
    }
};

// The guiless main creates a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestPaymentRecords)
#include "tst_payment_records.moc"
