#pragma once

// The buy-VIP page's choices: the plan shown as picked, the monthly linh thạch of the desktop perks, how the
// desktop splits plans and aside by width, and the inline payment panel's status line.

#include "features/vip/purchase/payment_controller.h"
#include "features/vip/purchase/vip_purchase_logic.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <optional>

namespace tavirelo::vip {

// The months of the plan shown as picked: the user's choice while the views offer it, else the first
// choice of the service's plans (initialPlanMonths), else the first view's; none without views.
std::optional<qint64> selectedPlanMonths(const QList<VipPlan>& plans, const QList<VipPlanView>& views,
                                         std::optional<qint64> chosen);

// The one-month plan's gift, else the picked plan's gift spread over its months (remainder dropped).
qint64 monthlyLinhthach(const QList<VipPlanView>& views, const VipPlanView& selected);

struct DesktopSplit {
    bool sideBySide = false;
    double asideWidth = 0;

    friend bool operator==(const DesktopSplit&, const DesktopSplit&) = default;
};

// From 808 wide the aside stands beside the plans, (W − 808) / 2 + 340 wide within 340..400; narrower, it
// goes below them, at most 400 wide.
DesktopSplit desktopSplit(double width);

// The QR code of the inline panel can still be paid: waiting, with a QR text, and time left.
bool inlinePaymentLive(const PaymentViewState& state, std::optional<std::chrono::milliseconds> remaining);

// The inline panel's status line: the failure, the wait with the time left, the last check once the
// countdown ran out while the order still waits, or why the code is gone.
QString inlinePaymentStatus(const PaymentViewState& state, std::optional<std::chrono::milliseconds> remaining);

// Why the inline code can no longer be paid: the failure, "Đơn đã bị hủy" or "Mã QR đã hết hạn".
QString inlinePaymentGone(const PaymentViewState& state);

// QML: BuyVipRules.desktopSplit(width), BuyVipRules.inlineStatus(order, remaining)...
class BuyVipRulesQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(BuyVipRules)
    QML_SINGLETON

public:
    using QObject::QObject;

    // {sideBySide, asideWidth}
    Q_INVOKABLE QVariantMap desktopSplit(double width) const;
    Q_INVOKABLE bool inlineLive(const QVariant& state, const QVariant& remaining) const;
    Q_INVOKABLE QString inlineStatus(const QVariant& state, const QVariant& remaining) const;
    Q_INVOKABLE QString inlineGone(const QVariant& state) const;
};

}  // namespace tavirelo::vip
