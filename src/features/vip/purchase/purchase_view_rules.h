#pragma once

// What the purchase views compute from an order: whether the countdown still runs, the rows and thanks of
// a paid order.

#include "features/vip/purchase/payment_controller.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QColor>

#include <chrono>
#include <optional>

namespace tavirelo::vip {

// No remaining time (no expiry), or more than nothing left.
bool countdownAlive(const std::optional<std::chrono::milliseconds>& remaining);

// One label and value line of an information grid.
struct VipInfoLine {
    QString label;
    QString value;
    QColor valueColor;
    bool bold = false;

    friend bool operator==(const VipInfoLine&, const VipInfoLine&) = default;
};

// A paid order's lines: the VIP expiry, what was paid, the linh thạch gift (each only when known) and the
// order code.
QList<VipInfoLine> paidInfoRows(const PaymentViewState& state);

QString paidThanksText(qint64 months);

}  // namespace tavirelo::vip
