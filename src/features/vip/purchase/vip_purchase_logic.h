#pragma once

// The pure rules of buying VIP that every layout shares: the transfer note of a VietQR code, the countdown
// text, prices per month and the plan views, the plan chosen first, the account's VIP lines, the payment
// page's address and the texts of a failed order. They keep no state and call nothing.

#include "data/payments/vip_snapshot.h"

#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QUrlQuery>

#include <chrono>
#include <exception>
#include <optional>

namespace tavirelo::vip {

// What a VietQR code tells the app: only the transfer note (EMVCo tag 62, sub-tag 08, "purpose of
// transaction"). The account, bank and amount are not read.
struct VietQrInfo {
    std::optional<QString> note;  // trimmed, never blank when present

    friend bool operator==(const VietQrInfo&, const VietQrInfo&) = default;
};

// None for no text, fewer than 8 characters, a text that does not start with the payload-format tag "00", or
// one whose tag-length-value walk finds no "00" entry. The checksum is not verified.
std::optional<VietQrInfo> parseVietQr(const std::optional<QString>& text);

// "mm:ss" under an hour, "h:mm:ss" from one; a negative time reads "00:00"; fractions of a second dropped.
QString formatCountdown(std::chrono::duration<double> remaining);

struct PerMonthPrice {
    bool exact = false;
    qint64 price = 0;

    friend bool operator==(const PerMonthPrice&, const PerMonthPrice&) = default;
};
// Exact when the amount divides by the months into a multiple of 100; otherwise rounded to hundreds
// (halves away from zero). Months of 0 or less give the amount itself as exact.
PerMonthPrice perMonthPrice(qint64 amount, qint64 months);

// One plan as the plan pickers show it.
struct VipPlanView {
    Q_GADGET
    Q_PROPERTY(qint64 months MEMBER months CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString price MEMBER price CONSTANT)
    Q_PROPERTY(QString perMonth MEMBER perMonth CONSTANT)
    Q_PROPERTY(QString tag MEMBER tag CONSTANT)
    Q_PROPERTY(QString note MEMBER note CONSTANT)
    Q_PROPERTY(QString newExpiry MEMBER newExpiry CONSTANT)
    Q_PROPERTY(QString newExpiryDate MEMBER newExpiryDate CONSTANT)
    Q_PROPERTY(qint64 linhthach MEMBER linhthach CONSTANT)

public:
    qint64 months = 0;
    QString title;      // "6 tháng"
    QString price;      // "120.000 đ"
    QString perMonth;   // "20.000 đ/tháng", "≈18.300 đ/tháng" when not exact
    QString tag;        // "Gia hạn tay" for one month, else the saving ("Tiết kiệm 12.000 đ") or empty
    QString note;       // the saving and the exact price per month, " · " between; may be empty
    QString newExpiry;  // "Hạn mới dd/MM/yyyy", empty without a new expiry
    QString newExpiryDate;  // the date alone, for the TV reminder's "Hạn mới: dd/MM/yyyy"
    qint64 linhthach = 0;

    friend bool operator==(const VipPlanView&, const VipPlanView&) = default;
};

// The plans by months, ascending, with the saving of each against the one-month plan.
QList<VipPlanView> buildPlanViews(QList<VipPlan> plans);

// The plan picked first (plans in the service's order): the first selected one, else one month when sold,
// else the first; none for no plans.
std::optional<qint64> initialPlanMonths(const QList<VipPlan>& plans);

// The account's VIP line above the plans.
struct VipStatusText {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString detail MEMBER detail CONSTANT)
    Q_PROPERTY(bool active MEMBER active CONSTANT)

public:
    QString title;
    QString detail;
    bool active = false;

    friend bool operator==(const VipStatusText&, const VipStatusText&) = default;
};

VipStatusText vipStatusText(const VipSnapshot& snapshot);

// "/thanh-toan?order=<code as one query component>", then "&from=movie" when opened from a title.
QString paymentPath(const QString& orderCode, bool fromMovie);

// The route's "from" is "movie".
bool vipOpenedFromMovie(const QUrlQuery& query);

// The name offered for a saved payment QR picture (without ".png"): "tavirelo-qr-" and the order code's
// letters, digits, "_" and "-" only, so that a code from the service can never name another folder.
QString paymentQrFileName(const QString& orderCode);

// What to tell the user when an order could not be created.
QString paymentCreateErrorMessage(const std::exception_ptr& failure);

}  // namespace tavirelo::vip

Q_DECLARE_METATYPE(tavirelo::vip::VipPlanView)
Q_DECLARE_METATYPE(tavirelo::vip::VipStatusText)
