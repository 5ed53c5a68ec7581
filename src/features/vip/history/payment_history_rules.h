#pragma once

// How the payment history lists and labels the user's VIP orders, on every layout: newest first, orders
// without a date last; the status badge, the date rows and the linh thạch credited.

#include "data/payments/payment_history.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <optional>

namespace tavirelo::vip {

// A sorted copy: the later createdAt first, orders without one after all dated ones.
QList<PaymentOrder> sortPaymentOrders(const QList<PaymentOrder>& orders);

// "—" for none, else the local date as dd/MM/yyyy.
QString formatPaymentDate(const QDateTime& date);
// "VIP 6 tháng".
QString paymentPlanLabel(qint64 months);
// Empty without a status; the VIP expiry after the order when it is paid or being credited; "—" otherwise.
QString paymentUntilLabel(const PaymentOrder& order);
// "+44 linh thạch"; empty for none or below 1.
QString paymentStonesLabel(std::optional<qint64> linhthach);
// "Từ app" for an order made in the app, else "Từ web".
QString paymentSourceLabel(const QString& source);

// Paid, being credited, or without a status (a missing one is taken as a plain past purchase). A status this
// app does not know is never taken as paid.
bool paymentOrderSuccessful(const PaymentOrder& order);
// The badge text: the status's text ("Chưa rõ trạng thái" for one this app does not know), or the source's
// without a status.
QString paymentOrderStatusText(const PaymentOrder& order);

// What an order card shows, for the views: "plan", "amount", "status", "successful", "stones", and "rows",
// a list of {"label", "value", "key"} in the card's order.
QVariantMap paymentOrderCard(const PaymentOrder& order);

// The history for the views: "orders" (cards, in the given order), "linhthachTotal" (null for none) and
// "linhthachTotalText".
QVariantMap paymentHistoryView(const PaymentHistory& history);

}  // namespace tavirelo::vip
