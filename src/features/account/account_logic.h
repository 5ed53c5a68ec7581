#pragma once

// The rules of the account page that views share: the VIP card's four states, the cultivation line, the
// texts of a user, a device and a history tile (its title and progress are the library's), the tabs of the
// desktop view and how a link opens.
// Pure functions of their inputs; "now" comes from the caller's clock.

#include "data/account/vip_status.h"
#include "data/auth/auth_records.h"
#include "data/library/history.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tavirelo::account {

using auth::AuthDevice;

enum class VipAction { none, renew, buy };

struct VipCardModel {
    QString title = QStringLiteral("VIP");
    QString status;
    QString detail;
    VipAction action = VipAction::none;
    std::optional<QString> note;  // shown in place of a button while buying is closed

    // "VIP · còn 12 ngày": the title, then the status with its first letter lower-cased.
    QString desktopHeadline() const;
    bool operator==(const VipCardModel&) const = default;
};

VipCardModel vipCardModel(const VipStatus& vip, bool paymentsOn);
// What the card says where VIP cannot be bought in the app, for the host system.
QString paymentsClosedNoteForPlatform();

// initialsOf the name, else of the e-mail address: "?" when both are blank.
QString accountInitials(const QString& name, const QString& email);

// "Tu vi 1.250", then " / 5.000" when the realm has a next threshold.
QString tuviLine(qint64 tuvi, std::optional<qint64> nextAt);

// The account page's device texts (the devices page has its own, see devices/devices_logic.h): the title
// names every desktop other than a Mac "Windows".
QString deviceTitle(const AuthDevice& device);
QString deviceMeta(const AuthDevice& device, const QDateTime& now);
// The current device first, then the most recently seen; a device never seen counts as the earliest.
QList<AuthDevice> sortDevices(QList<AuthDevice> devices);

// "Đã xem hết", "Còn 5 phút", or the relative time of the last watch for an item without a duration.
QString historyMeta(const HistoryItem& item, const QDateTime& now);

// The tabs of the desktop view, in order.
enum class AccountTab { history, favorites, notifications, payments, devices };
QList<AccountTab> accountTabs();
QString accountTabKey(AccountTab tab);
QString accountTabLabel(AccountTab tab);

// Whether an account link to the location replaces the current location (the top-level destinations) rather
// than being pushed above the account page.
bool accountOpenReplaces(const QString& location);

}  // namespace tavirelo::account
