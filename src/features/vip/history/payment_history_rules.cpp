/*
 * Turns payment orders into the texts and maps that the views show, without keeping any state.
 * paymentHistoryView builds one card per order through paymentOrderCard, which takes its texts
 * from the small label functions. Sorting is a separate step: the view function keeps the order it
 * is given, so the list must be sorted beforehand. An order without a status counts as a completed
 * purchase here, and its badge names where it was bought.
 */
#include "features/vip/history/payment_history_rules.h"

#include "data/format/formatting.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace tavirelo::vip {

QList<PaymentOrder> sortPaymentOrders(const QList<PaymentOrder>& orders) {
    QList<PaymentOrder> sorted = orders;
    std::stable_sort(sorted.begin(), sorted.end(), [](const PaymentOrder& a, const PaymentOrder& b) {
        // Two undated orders compare as equal and a dated one precedes an undated one, which keeps
        // the strict weak ordering std::stable_sort requires. Equal orders keep their incoming
        // sequence.
        if (!a.createdAt.isValid() || !b.createdAt.isValid()) return a.createdAt.isValid() && !b.createdAt.isValid();
        return a.createdAt > b.createdAt;
    });
    return sorted;
}

QString formatPaymentDate(const QDateTime& date) {
    // The day can shift with the conversion: 20:00 UTC on 1 March shows as 02/03 on a device at
    // UTC+7.
    return date.isValid() ? date.toLocalTime().toString(u"dd/MM/yyyy"_s) : u"—"_s;
}

QString paymentPlanLabel(qint64 months) {
    return u"VIP %1 tháng"_s.arg(months);
}

QString paymentUntilLabel(const PaymentOrder& order) {
    // An empty text makes paymentOrderCard leave the row out, while the dash below keeps the row
    // with no date.
    if (!order.status) return {};
    if (*order.status == PaymentOrderStatus::paid || *order.status == PaymentOrderStatus::processing)
        return formatPaymentDate(order.vipUntilAfter);
    return u"—"_s;
}

QString paymentStonesLabel(std::optional<qint64> linhthach) {
    if (!linhthach || *linhthach < 1) return {};
    return u"+%1 linh thạch"_s.arg(*linhthach);
}

QString paymentSourceLabel(const QString& source) {
    return source == u"app"_s ? u"Từ app"_s : u"Từ web"_s;
}

bool paymentOrderSuccessful(const PaymentOrder& order) {
    return !order.status || *order.status == PaymentOrderStatus::paid || *order.status == PaymentOrderStatus::processing;
}

QString paymentOrderStatusText(const PaymentOrder& order) {
    if (!order.status) return paymentSourceLabel(order.source);
    switch (*order.status) {
    case PaymentOrderStatus::paid: return u"Thành công"_s;
    case PaymentOrderStatus::processing: return u"Đang cộng VIP"_s;
    case PaymentOrderStatus::pending: return u"Chờ thanh toán"_s;
    case PaymentOrderStatus::expired: return u"Hết hạn, chưa trả tiền"_s;
    case PaymentOrderStatus::cancelled: return u"Đã hủy, chưa trả tiền"_s;
    case PaymentOrderStatus::other: return u"Chưa rõ trạng thái"_s;
    }
    // Reached only when the status holds a value outside the cases above.
    return {};
}

namespace {

QVariantMap row(const QString& key, const QString& label, const QString& value) {
    return {{u"key"_s, key}, {u"label"_s, label}, {u"value"_s, value}};
}

}  // namespace

QVariantMap paymentOrderCard(const PaymentOrder& order) {
    const bool successful = paymentOrderSuccessful(order);
    QVariantList rows{row(u"date"_s, successful ? u"Ngày thanh toán"_s : u"Ngày tạo đơn"_s, formatPaymentDate(order.createdAt))};
    const QString until = paymentUntilLabel(order);
    if (!until.isEmpty()) rows.append(row(u"until"_s, u"Ngày hết hạn"_s, until));
    // Without a status the badge already shows the source, so the row would repeat it.
    if (order.status) rows.append(row(u"source"_s, u"Mua qua"_s, order.fromApp() ? u"App"_s : u"Web"_s));
    rows.append(row(u"order"_s, u"Mã đơn"_s, order.orderId));
    return {{u"orderId"_s, order.orderId},
            {u"plan"_s, paymentPlanLabel(order.months)},
            {u"amount"_s, formatVnd(order.amount)},
            {u"status"_s, paymentOrderStatusText(order)},
            {u"successful"_s, successful},
            {u"stones"_s, paymentStonesLabel(order.linhthach)},
            {u"rows"_s, rows}};
}

QVariantMap paymentHistoryView(const PaymentHistory& history) {
    QVariantList cards;
    for (const PaymentOrder& order : history.orders) cards.append(paymentOrderCard(order));
    // A missing total is sent as a null pointer value so QML sees null; an invalid QVariant would
    // arrive as undefined. A total of 0 is present and gets its text.
    return {{u"orders"_s, cards},
            {u"linhthachTotal"_s, history.linhthachTotal ? QVariant(*history.linhthachTotal) : QVariant::fromValue(nullptr)},
            {u"linhthachTotalText"_s, history.linhthachTotal ? formatThousands(*history.linhthachTotal) : QString()}};
}

}  // namespace tavirelo::vip
