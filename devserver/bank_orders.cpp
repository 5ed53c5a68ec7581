/*
 * Keeps bank transfer orders in memory from opening to settlement. open makes a pending order and
 * stores its paid handler; poll, ordersOf, control and checkoutPage find it again by scanning
 * entries_. No timer runs, so an order expires when one of these next looks at it. A change asked
 * for through control lands at once or during a later poll, and settle alone calls the paid
 * handler. Once an order has left PENDING, nothing here changes its status again.
 */
#include "bank_orders.h"

#include "fixtures.h"

namespace tavirelo::devserver {

namespace {

// The receiving account of every transfer: a Vietcombank account of the service.
constexpr char bankBin[] = "970436";
constexpr char bankAccount[] = "1029384756";
constexpr char bankAccountName[] = "CONG TY TNHH TAVIRELO";

// One EMVCo field: id, two-digit length, value.
QString field(const char* id, const QString& value) {
    // The length is padded to two digits: field("53", "704") gives "5303704".
    return QLatin1String(id) + QStringLiteral("%1").arg(value.size(), 2, 10, QLatin1Char('0')) + value;
}

// CRC-16/CCITT-FALSE, the checksum that closes an EMVCo payload.
quint16 crc16(const QByteArray& bytes) {
    quint16 crc = 0xFFFF;
    for (const char byte : bytes) {
        crc ^= quint16(quint8(byte)) << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    return crc;
}

HttpResponse orderNotFound() {
    return apiError(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Không tìm thấy đơn hàng."));
}

}  // namespace

QString vndText(qint64 amount) {
    // Dots go in from the right, so an insertion never moves a position still to come: 1234567
    // gets one at 4, then at 1, giving "1.234.567".
    QString digits = QString::number(amount);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char('.'));
    return digits + QStringLiteral(" đ");
}

void BankOrders::registerRoutes(Router& api, Router& admin) {
    api.get(QStringLiteral("/checkout/{code}"), [this](const HttpRequest& request) { return checkoutPage(request); });
    admin.post(QStringLiteral("/__admin/orders"), [this](const HttpRequest& request) { return control(request); });
}

BankOrder& BankOrders::open(const QString& prefix, const QString& userId, qint64 amount, const QString& purpose,
                            qint64 ttlSec, PaidHandler onPaid) {
    auto created = std::make_unique<Entry>();
    BankOrder& order = created->order;
    order.createdAt = QDateTime::currentDateTimeUtc();
    // The counter runs on across days and prefixes, and the day is the UTC one: "TVR" + "250305" +
    // "0001" may be followed by "DN2503050002".
    order.code = prefix + order.createdAt.toString(QStringLiteral("yyMMdd")) +
                 QStringLiteral("%1").arg(++sequence_, 4, 10, QLatin1Char('0'));
    order.userId = userId;
    order.amount = amount;
    order.purpose = purpose;
    order.expiresAt = order.createdAt.addSecs(ttlSec);
    created->onPaid = std::move(onPaid);
    // Each entry has its own heap block, so the reference returned here and the pointers from poll
    // and ordersOf stay valid when the vector grows.
    entries_.push_back(std::move(created));
    return order;
}

BankOrders::Entry* BankOrders::entry(const QString& code) {
    for (const auto& entry : entries_) {
        if (entry->order.code == code)
            return entry.get();
    }
    return nullptr;
}

QList<BankOrder*> BankOrders::ordersOf(const QString& userId, const QString& prefix) {
    QList<BankOrder*> orders;
    for (const auto& entry : entries_) {
        if (entry->order.userId == userId && entry->order.code.startsWith(prefix)) {
            lapseIfDue(entry->order);
            orders.append(&entry->order);
        }
    }
    return orders;
}

void BankOrders::lapseIfDue(BankOrder& order) {
    // Due from the very moment of expiresAt. A scheduled status may stay behind, but poll ignores
    // it once the order is no longer pending.
    if (order.pending() && order.expiresAt <= QDateTime::currentDateTimeUtc())
        order.status = QStringLiteral("EXPIRED");
}

BankOrders::Poll BankOrders::poll(const HttpRequest& request, const QString& userId, const QString& prefix) {
    const QString code = queryText(request, "orderCode");
    if (code.isEmpty())
        return {nullptr, apiError(400, QStringLiteral("BAD_REQUEST"), QStringLiteral("Thiếu mã đơn hàng."))};
    // The prefix keeps an order of one area from being polled through another area's call, even by
    // its owner.
    Entry* polled = code.startsWith(prefix) ? entry(code) : nullptr;
    if (!polled || polled->order.userId != userId)
        return {nullptr, orderNotFound()};
    // With afterPolls 2 the counter goes 2, 1, 0 over two polls that still answer PENDING; the
    // third poll settles the order.
    if (polled->order.pending() && !polled->scheduledStatus.isEmpty()) {
        if (polled->pollsLeft == 0)
            settle(*polled, polled->scheduledStatus);
        else
            --polled->pollsLeft;
    }
    // Runs after the scheduled change, so a PAID due on this poll wins even when the expiry time
    // has passed.
    lapseIfDue(polled->order);
    return {&polled->order, std::nullopt};
}

// status is a copy because poll passes the entry's own scheduledStatus, which is emptied first.
// Callers check pending() beforehand; that is what keeps onPaid to a single call.
void BankOrders::settle(Entry& entry, QString status) {
    entry.scheduledStatus.clear();
    entry.order.status = std::move(status);
    if (entry.order.status == u"PAID" && entry.onPaid)
        entry.onPaid(entry.order);
}

QString BankOrders::qrCode(const BankOrder& order) const {
    const QString account = field("00", QStringLiteral("A000000727")) +
                            field("01", field("00", QLatin1String(bankBin)) + field("01", QLatin1String(bankAccount))) +
                            field("02", QStringLiteral("QRIBFTTA"));
    // For "VIP 6 thang" and "TVR2503050001" the inner text has 25 characters, so it becomes
    // "0825..." with 29, wrapped as "6229...". The closing "6304" is the id and length of the
    // checksum field; it must be in place before crc16 runs, as the checksum covers it.
    const QString payload = field("00", QStringLiteral("01")) + field("01", QStringLiteral("12")) +
                            field("38", account) + field("53", QStringLiteral("704")) +
                            field("54", QString::number(order.amount)) + field("58", QStringLiteral("VN")) +
                            field("62", field("08", order.purpose + QLatin1Char(' ') + order.code)) +
                            QStringLiteral("6304");
    // Zero-padded to fill the four characters already announced; toUpper touches the checksum
    // only.
    return payload + QStringLiteral("%1").arg(crc16(payload.toLatin1()), 4, 16, QLatin1Char('0')).toUpper();
}

QString BankOrders::checkoutUrl(const BankOrder& order) const {
    return QStringLiteral("https://") + checkoutHost_ + QStringLiteral("/checkout/") + order.code;
}

HttpResponse BankOrders::control(const HttpRequest& request) {
    const QJsonObject body = request.jsonBody();
    Entry* found = entry(body.value(QStringLiteral("orderCode")).toString());
    if (!found)
        return orderNotFound();
    const QString status = body.value(QStringLiteral("status")).toString();
    if (status != u"PAID" && status != u"CANCELLED" && status != u"EXPIRED")
        return apiError(400, QStringLiteral("BAD_REQUEST"), QStringLiteral("status: PAID, CANCELLED or EXPIRED"));
    // Lapsing first makes an overdue order answer 409 instead of being settled late.
    lapseIfDue(found->order);
    if (!found->order.pending())
        return apiError(409, QStringLiteral("ORDER_SETTLED"), QStringLiteral("the order is ") + found->order.status);
    // A missing count reads as 0 and settles now; a later call replaces a schedule still waiting.
    const int afterPolls = body.value(QStringLiteral("afterPolls")).toInt();
    if (afterPolls <= 0) {
        settle(*found, status);
    } else {
        found->scheduledStatus = status;
        found->pollsLeft = afterPolls;
    }
    return HttpResponse::json({{QStringLiteral("orderCode"), found->order.code},
                               {QStringLiteral("status"), found->order.status},
                               {QStringLiteral("afterPolls"), qMax(afterPolls, 0)}});
}

HttpResponse BankOrders::checkoutPage(const HttpRequest& request) {
    Entry* found = entry(request.params[0]);
    if (!found)
        return orderNotFound();
    BankOrder& order = found->order;
    lapseIfDue(order);
    const QString state = order.status == u"PAID"        ? QStringLiteral("Đã thanh toán")
                          : order.status == u"CANCELLED" ? QStringLiteral("Đã hủy")
                          : order.status == u"EXPIRED"   ? QStringLiteral("Đã hết hạn")
                                                         : QStringLiteral("Chờ thanh toán");
    // The multi-argument arg fills the places in one pass, so a "%3" inside a purpose stays plain
    // text.
    const QString page =
        QStringLiteral("<!doctype html>\n<html lang=\"vi\"><head><meta charset=\"utf-8\"><title>Thanh toán %1</title>"
                       "</head>\n<body><h1>Thanh toán đơn hàng %1</h1>\n<p>Nội dung: %2</p>\n<p>Số tiền: %3</p>\n"
                       "<p>Người nhận: %4 – %5</p>\n<p>Trạng thái: %6</p>\n<p>Hết hạn lúc: %7</p>\n</body></html>\n")
            .arg(order.code, order.purpose.toHtmlEscaped(), vndText(order.amount), QLatin1String(bankAccountName),
                 QLatin1String(bankAccount), state, isoTime(order.expiresAt));
    return HttpResponse::bytes(page.toUtf8(), "text/html; charset=utf-8");
}

}  // namespace tavirelo::devserver
