/*
 * Account records become the short Vietnamese texts, button choices and orderings that the account
 * page shows. The VIP card is decided by a chain of checks whose order matters, while the device
 * and history texts return at the first case that fits. The desktop tabs come from one table,
 * which supplies their order, keys and labels together. Nothing is stored between calls, and
 * relative times are measured against the `now` passed in.
 */
#include "features/account/account_logic.h"

#include "core/device/host_os.h"
#include "data/format/formatting.h"
#include "features/account/devices/devices_logic.h"

#include <algorithm>
#include <cmath>

namespace tavirelo::account {

using namespace Qt::StringLiterals;

namespace {

// A date that is not valid gives an empty line, so a VIP without an expiry date still gets a card,
// with no detail.
QString expiryLine(const QDateTime& expiresAt) {
    return expiresAt.isValid() ? u"Hết hạn "_s + formatDateVi(expiresAt) : QString();
}

}  // namespace

QString VipCardModel::desktopHeadline() const {
    // The separator appears only with a status, so a default-constructed card reads just "VIP".
    return status.isEmpty() ? title : title + u" · "_s + lowerFirst(status);
}

QString paymentsClosedNoteForPlatform() {
    return device::vipPaymentsClosedNote(device::hostOsOf());
}

VipCardModel vipCardModel(const VipStatus& vip, bool paymentsOn) {
    VipCardModel card;
    // Checked first, so an administrator's card ignores the VIP fields and returns before the
    // payments note is set: it has neither button nor note.
    if (vip.isSuperadmin) {
        card.status = u"Quản trị viên"_s;
        card.detail = u"Xem mọi phim, không giới hạn hạn dùng"_s;
        return card;
    }
    if (vip.isVip) {
        // A negative count of days shows as 0.
        card.status = u"Còn %1 ngày"_s.arg(std::max<qint64>(0, vip.daysLeft));
        card.detail = expiryLine(vip.expiresAt);
        card.action = paymentsOn ? VipAction::renew : VipAction::none;
    } else if (!vip.expiresAt.isValid()) {
        card.status = u"Chưa có VIP"_s;
        card.detail = device::vipUpsellText(u"Mua VIP để xem phim 4K và tải về xem offline"_s,
                                    u"Tài khoản VIP xem được phim 4K và tải về xem offline"_s);
        card.action = paymentsOn ? VipAction::buy : VipAction::none;
    } else {
        card.status = u"Đã hết hạn"_s;
        card.detail = expiryLine(vip.expiresAt);
        card.action = paymentsOn ? VipAction::buy : VipAction::none;
    }
    // Covers the three remaining states, whose action is then none, so a card carries either a
    // button or this note.
    if (!paymentsOn) card.note = paymentsClosedNoteForPlatform();
    return card;
}

QString accountInitials(const QString& name, const QString& email) {
    // The name is trimmed only for the test; initialsOf receives it as it was given.
    return initialsOf(name.trimmed().isEmpty() ? email : name);
}

QString tuviLine(qint64 tuvi, std::optional<qint64> nextAt) {
    QString line = u"Tu vi "_s + formatThousands(tuvi);
    if (nextAt) line += u" / "_s + formatThousands(*nextAt);
    return line;
}

QString deviceTitle(const AuthDevice& device) {
    // A Mac goes to the shared label along with the devices that are not desktops. A name of
    // blanks leaves the kind alone, without a separator.
    const QString kind = device.type == u"desktop" && device.platform != u"macos"
                             ? u"Windows"_s
                             : devices::deviceTypeLabel(device.type, device.platform);
    const QString name = device.name.trimmed();
    return name.isEmpty() ? kind : kind + u" · "_s + name;
}

QString deviceMeta(const AuthDevice& device, const QDateTime& now) {
    if (device.current) return u"Đang dùng"_s;
    if (!device.lastSeenAt) return u"Chưa rõ lần dùng cuối"_s;
    return u"Xem lần cuối "_s + lowerFirst(formatRelative(*device.lastSeenAt, now));
}

QList<AuthDevice> sortDevices(QList<AuthDevice> devices) {
    const auto seen = [](const AuthDevice& device) {
        // The smallest qint64 puts a device never seen after those with a real time, even one
        // before 1970.
        return device.lastSeenAt ? device.lastSeenAt->toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
    };
    // Stable, so devices that tie keep the order in which they came.
    std::stable_sort(devices.begin(), devices.end(), [&](const AuthDevice& a, const AuthDevice& b) {
        if (a.current != b.current) return a.current;
        return seen(a) > seen(b);
    });
    return devices;
}

QString historyMeta(const HistoryItem& item, const QDateTime& now) {
    // The duration must be at least 1 here, or an unfinished item with position 0 and duration 0
    // would count as watched to the end.
    if (item.completed || (item.durationSec >= 1 && item.positionSec >= item.durationSec)) return u"Đã xem hết"_s;
    if (item.durationSec < 1) return item.watchedAt.isValid() ? formatRelative(item.watchedAt, now) : QString();
    // Rounded up: 600 s watched to 290 leaves 310 s, about 5.17 minutes, shown as 6. Dividing by
    // 60.0 keeps the fraction that ceil needs.
    const qint64 minutes = static_cast<qint64>(std::ceil((item.durationSec - item.positionSec) / 60.0));
    return u"Còn %1 phút"_s.arg(std::max<qint64>(1, minutes));
}

namespace {

// Pointers to literals let the table be constexpr; the QString is built when a key or label is
// asked for.
struct TabInfo {
    AccountTab tab;
    const char16_t* key;
    const char16_t* label;
};

// In the order the tabs show.
constexpr TabInfo kTabs[] = {{AccountTab::history, u"history", u"Lịch sử xem"},
                             {AccountTab::favorites, u"favorites", u"Yêu thích"},
                             {AccountTab::notifications, u"notifications", u"Thông báo"},
                             {AccountTab::payments, u"payments", u"Thanh toán"},
                             {AccountTab::devices, u"devices", u"Thiết bị"}};

// Every AccountTab value needs a row in kTabs, because the search result is dereferenced without a
// check for the end. A new tab must be added in both places.
const TabInfo& infoOf(AccountTab tab) {
    return *std::find_if(std::begin(kTabs), std::end(kTabs), [tab](const TabInfo& info) { return info.tab == tab; });
}

}  // namespace

QList<AccountTab> accountTabs() {
    QList<AccountTab> tabs;
    for (const TabInfo& info : kTabs) tabs.append(info.tab);
    return tabs;
}

QString accountTabKey(AccountTab tab) { return QString::fromUtf16(infoOf(tab).key); }

QString accountTabLabel(AccountTab tab) { return QString::fromUtf16(infoOf(tab).label); }

bool accountOpenReplaces(const QString& location) {
    // Whole-text matches only: "/da-tai/" or a location with a query is pushed instead.
    return location == u"/da-tai" || location == u"/tu-bao-cac";
}

}  // namespace tavirelo::account
