/*
 * Decides how the devices page orders, words and checks its rows. isCurrentDevice settles which
 * row is this machine, and sortDevices puts that row on top; the caller hands the same answer as
 * isCurrent to deviceMeta and removeDeviceConfirm. A typed name goes through normalizeDeviceName
 * before its length and characters are judged, so the caller should send the normalised form.
 */
#include "features/account/devices/devices_logic.h"

#include <QtCore/QRegularExpression>

#include <algorithm>

namespace tavirelo::account::devices {

using namespace Qt::StringLiterals;

bool isCurrentDevice(const AuthDevice& device, const std::optional<QString>& rowId) {
    if (device.current) return true;
    // Without the empty check, an empty row id would match a device whose id is empty too.
    return rowId && !rowId->isEmpty() && *rowId == device.id;
}

QList<AuthDevice> sortDevices(QList<AuthDevice> devices, const std::optional<QString>& rowId) {
    const auto lastUse = [](const AuthDevice& device) -> std::optional<qint64> {
        if (device.lastSeenAt) return device.lastSeenAt->toMSecsSinceEpoch();
        if (device.createdAt) return device.createdAt->toMSecsSinceEpoch();
        return std::nullopt;
    };
    // The keys are current, dated, then time. Rows equal in all three, such as two undated ones,
    // compare false both ways and keep their incoming order.
    std::stable_sort(devices.begin(), devices.end(), [&](const AuthDevice& a, const AuthDevice& b) {
        const bool aCurrent = isCurrentDevice(a, rowId);
        if (aCurrent != isCurrentDevice(b, rowId)) return aCurrent;
        const std::optional<qint64> aUse = lastUse(a);
        const std::optional<qint64> bUse = lastUse(b);
        if (aUse.has_value() != bUse.has_value()) return aUse.has_value();
        return aUse && *aUse > *bUse;
    });
    return devices;
}

QString deviceTypeLabel(const QString& type, const QString& platform) {
    if (type == u"phone") return u"Điện thoại"_s;
    if (type == u"tv") {
        if (platform == u"tvos") return u"Apple TV"_s;
        if (platform == u"tizen") return u"TV Samsung"_s;
        if (platform == u"webos") return u"TV LG"_s;
        // Any other TV platform, an empty one included, gets this label.
        return u"Android TV"_s;
    }
    if (type == u"desktop") {
        if (platform == u"windows") return u"Windows"_s;
        if (platform == u"macos") return u"macOS"_s;
        return u"Máy tính"_s;
    }
    return u"Thiết bị"_s;
}

QString deviceTitle(const AuthDevice& device) {
    const QString label = deviceTypeLabel(device.type, device.platform);
    const QString name = device.name.trimmed();
    return name.isEmpty() ? label : label + u" · "_s + name;
}

QString lastSeenText(const QDateTime& time, const QDateTime& now) {
    const QDate day = time.toLocalTime().date();
    // Counts calendar days, not spans of 24 hours: 23:50 seen at 00:10 is one day and reads "hôm
    // qua". A time ahead of now gives zero or less and reads "hôm nay".
    const qint64 days = day.daysTo(now.toLocalTime().date());
    if (days < 1) return u"hôm nay"_s;
    if (days == 1) return u"hôm qua"_s;
    if (days <= 6) return u"%1 ngày trước"_s.arg(days);
    // Day and month are padded to two digits, so 5 March 2025 reads "05/03/2025".
    return u"%1/%2/%3"_s.arg(day.day(), 2, 10, QLatin1Char('0')).arg(day.month(), 2, 10, QLatin1Char('0')).arg(day.year());
}

QString deviceMeta(const AuthDevice& device, bool isCurrent, const QDateTime& now) {
    QStringList parts;
    // Being current wins over the dates, so this machine's row shows no last use.
    if (isCurrent) parts << u"Đang dùng"_s;
    else if (!device.lastSeenAt) parts << u"Chưa rõ lần dùng cuối"_s;
    else parts << u"Xem lần cuối "_s + lastSeenText(*device.lastSeenAt, now);
    const QString version = device.appVersion.trimmed();
    if (!version.isEmpty()) parts << u"bản "_s + version;
    return parts.join(u" · "_s);
}

QStringList deviceRules(int maxStreams) {
    return {u"Mỗi tài khoản dùng được tối đa 1 điện thoại, 1 TV và 1 máy tính. Đăng nhập máy mới cùng loại sẽ thay máy cũ."_s,
            u"Mỗi lúc chỉ xem được trên %1 thiết bị. Máy khác đang xem thì bạn có thể dừng máy kia để xem ở máy này."_s.arg(maxStreams),
            u"Đăng xuất một máy sẽ thu hồi các tập đã tải trên máy đó."_s};
}

RemoveConfirm removeDeviceConfirm(const AuthDevice& device, bool isCurrent) {
    if (isCurrent) {
        return {u"Đăng xuất máy này?"_s,
                u"Bạn sẽ phải đăng nhập lại trên máy này. Các tập đã tải trên máy này sẽ bị thu hồi."_s};
    }
    return {u"Đăng xuất "_s + deviceTitle(device) + u"?"_s,
            u"Máy đó sẽ bị đăng xuất ngay và các tập đã tải trên máy đó sẽ không xem được nữa."_s};
}

QString normalizeDeviceName(const QString& text) {
    return text.simplified();
}

std::optional<QString> validateDeviceName(const QString& text) {
    const QString name = normalizeDeviceName(text);
    if (name.isEmpty()) return u"Tên thiết bị không được để trống"_s;
    // Counted in code points: an emoji outside the basic plane is one here but two in
    // QString::size().
    if (name.toUcs4().size() > kMaxDeviceNameLength) return u"Tên thiết bị tối đa 60 ký tự"_s;
    for (const char32_t c : name.toUcs4()) {
        // Tabs and line breaks inside the text have already become spaces, so they pass; other
        // control characters are refused here.
        const bool control = c <= 0x1F || (c >= 0x7F && c <= 0x9F);
        // Zero-width characters, direction marks and the byte order mark would make names that
        // look alike or display out of order.
        const bool invisible = (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
                               (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
        if (control || invisible || c == U'<' || c == U'>') return u"Tên thiết bị có ký tự không hợp lệ"_s;
    }
    return std::nullopt;
}

}  // namespace tavirelo::account::devices
