// The payment history's rules: the order of the list, each card's badge, rows and linh thạch, and the
// summary's total.

#include "features/vip/history/payment_history_rules.h"

#include <QtTest/QtTest>

#include <time.h>

using namespace tavirelo;
using namespace tavirelo::vip;
using namespace Qt::Literals::StringLiterals;

namespace {

// Checks the payment history rules as plain functions, without a page or a server:
// sortPaymentOrders, paymentOrderCard and paymentHistoryView turn order values into a sorted list
// and variant maps, which the tests compare with expected texts. order() makes a 6-month order at
// 259000 with both dates set, and a test then changes only the fields it is about. The 09:00 UTC
// of these dates is 16:00 in the zone initTestCase sets, so the day is the same in both.
PaymentOrder order(const QString& id, std::optional<PaymentOrderStatus> status = std::nullopt, const QString& source = u"app"_s) {
    PaymentOrder made;
    made.orderId = id;
    made.months = 6;
    made.amount = 259000;
    made.source = source;
    made.status = status;
    made.createdAt = QDateTime(QDate(2026, 3, 3), QTime(9, 0), Qt::UTC);
    made.vipUntilAfter = QDateTime(QDate(2026, 9, 3), QTime(9, 0), Qt::UTC);
    return made;
}

// The card's rows as "label=value", in order.
QStringList rows(const QVariantMap& card) {
    QStringList texts;
    for (const QVariant& row : card.value(u"rows"_s).toList())
        texts.append(row.toMap().value(u"label"_s).toString() + u"="_s + row.toMap().value(u"value"_s).toString());
    return texts;
}

}  // namespace

class TestPaymentHistoryRules : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the test slots, so the zone is fixed before a card is made.
    // tzset makes the C library read the new TZ; without it, dates shown in local time could
    // depend on the machine.
    void initTestCase() {
        qputenv("TZ", "Asia/Ho_Chi_Minh");
        tzset();
    }

    void newestFirstAndUndatedLast() {
        PaymentOrder third = order(u"A"_s);
        PaymentOrder undated = order(u"B"_s);
        undated.createdAt = {};
        PaymentOrder fifth = order(u"C"_s);
        fifth.createdAt = QDateTime(QDate(2026, 3, 5), QTime(8, 0), Qt::UTC);
        const QList<PaymentOrder> given{third, undated, fifth};
        // C is from 5 March, A from 3 March and B has no date, which gives C, A, B.
        const QList<PaymentOrder> sorted = sortPaymentOrders(given);
        QStringList ids;
        for (const PaymentOrder& o : sorted) ids.append(o.orderId);
        QCOMPARE(ids, (QStringList{u"C"_s, u"A"_s, u"B"_s}));
        QCOMPARE(given.first().orderId, u"A"_s);  // the input stays as it was
        // Here two undated orders also meet each other in the comparison, and the dated one must
        // come first although it was given last.
        const QList<PaymentOrder> undatedFirst = sortPaymentOrders({undated, undated, third});
        QCOMPARE(undatedFirst.first().orderId, u"A"_s);
    }

    void card_data() {
        QTest::addColumn<PaymentOrder>("given");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("successful");
        QTest::addColumn<QStringList>("rows");
        const QString id = u"TVR2603030001"_s;
        // Without a status an order counts as successful: the badge names its source, and the card
        // has neither an expiry row nor a "Mua qua" row.
        QTest::newRow("no status, app") << order(id) << u"Từ app"_s << true
                                        << QStringList{u"Ngày thanh toán=03/03/2026"_s, u"Mã đơn="_s + id};
        QTest::newRow("no status, web") << order(id, std::nullopt, u"web"_s) << u"Từ web"_s << true
                                        << QStringList{u"Ngày thanh toán=03/03/2026"_s, u"Mã đơn="_s + id};
        QTest::newRow("paid") << order(id, PaymentOrderStatus::paid) << u"Thành công"_s << true
                              << QStringList{u"Ngày thanh toán=03/03/2026"_s, u"Ngày hết hạn=03/09/2026"_s, u"Mua qua=App"_s,
                                             u"Mã đơn="_s + id};
        // An order in processing already counts as successful and keeps the payment date label.
        // Without vipUntilAfter its expiry row stays and shows a dash.
        PaymentOrder processingWithoutUntil = order(id, PaymentOrderStatus::processing, u"web"_s);
        processingWithoutUntil.vipUntilAfter = {};
        QTest::newRow("processing, no expiry yet")
            << processingWithoutUntil << u"Đang cộng VIP"_s << true
            << QStringList{u"Ngày thanh toán=03/03/2026"_s, u"Ngày hết hạn=—"_s, u"Mua qua=Web"_s, u"Mã đơn="_s + id};
        // order() sets vipUntilAfter here too, yet the expiry is a dash: an unsuccessful order
        // must not show a VIP date, and its first row is labelled as the creation date, not the
        // payment date.
        QTest::newRow("expired") << order(id, PaymentOrderStatus::expired) << u"Hết hạn, chưa trả tiền"_s << false
                                 << QStringList{u"Ngày tạo đơn=03/03/2026"_s, u"Ngày hết hạn=—"_s, u"Mua qua=App"_s, u"Mã đơn="_s + id};
        PaymentOrder cancelledUndated = order(id, PaymentOrderStatus::cancelled, u"web"_s);
        cancelledUndated.createdAt = {};
        QTest::newRow("cancelled, no date")
            << cancelledUndated << u"Đã hủy, chưa trả tiền"_s << false
            << QStringList{u"Ngày tạo đơn=—"_s, u"Ngày hết hạn=—"_s, u"Mua qua=Web"_s, u"Mã đơn="_s + id};
        QTest::newRow("pending") << order(id, PaymentOrderStatus::pending) << u"Chờ thanh toán"_s << false
                                 << QStringList{u"Ngày tạo đơn=03/03/2026"_s, u"Ngày hết hạn=—"_s, u"Mua qua=App"_s, u"Mã đơn="_s + id};
        // An unknown status gives the same rows as an unpaid order, so it cannot pass for a
        // payment.
        QTest::newRow("a status this app does not know")
            << order(id, PaymentOrderStatus::other) << u"Chưa rõ trạng thái"_s << false
            << QStringList{u"Ngày tạo đơn=03/03/2026"_s, u"Ngày hết hạn=—"_s, u"Mua qua=App"_s, u"Mã đơn="_s + id};
    }
    void card() {
        QFETCH(PaymentOrder, given);
        const QVariantMap card = paymentOrderCard(given);
        QTEST(card.value(u"status"_s).toString(), "status");
        QTEST(card.value(u"successful"_s).toBool(), "successful");
        // Comparing whole lists also covers the number and order of the rows, so an extra or moved
        // row fails.
        QTEST(rows(card), "rows");
        QCOMPARE(card.value(u"plan"_s).toString(), u"VIP 6 tháng"_s);
        QCOMPARE(card.value(u"amount"_s).toString(), u"259.000 đ"_s);
    }

    void stones_data() {
        QTest::addColumn<std::optional<qint64>>("linhthach");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << std::optional<qint64>() << QString();
        // Zero and negative counts give an empty text just like a missing one, so a card never
        // shows "+0" or "+-5".
        QTest::newRow("zero") << std::optional<qint64>(0) << QString();
        QTest::newRow("negative") << std::optional<qint64>(-5) << QString();
        QTest::newRow("44") << std::optional<qint64>(44) << u"+44 linh thạch"_s;
        // The count on a card has no thousands separator, unlike the summary total, where 12500
        // becomes 12.500.
        QTest::newRow("thousands stay plain") << std::optional<qint64>(1600) << u"+1600 linh thạch"_s;
    }
    void stones() {
        QFETCH(std::optional<qint64>, linhthach);
        PaymentOrder given = order(u"A"_s, PaymentOrderStatus::paid);
        given.linhthach = linhthach;
        QTEST(paymentOrderCard(given).value(u"stones"_s).toString(), "text");
    }

    void summaryTotalOnlyWhenGiven() {
        PaymentHistory history;
        history.orders = {order(u"A"_s)};
        QCOMPARE(paymentHistoryView(history).value(u"linhthachTotalText"_s).toString(), QString());
        QVERIFY(paymentHistoryView(history).value(u"linhthachTotal"_s).isNull());
        // order() sets no linh thạch on the one order, so the 12.500 expected below has to come
        // from this field and not from a sum over the orders.
        history.linhthachTotal = 12500;
        QCOMPARE(paymentHistoryView(history).value(u"linhthachTotalText"_s).toString(), u"12.500"_s);
        QCOMPARE(paymentHistoryView(history).value(u"orders"_s).toList().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestPaymentHistoryRules)
#include "tst_payment_history_rules.moc"
