/*
 * Turns device fields and failure codes into Vietnamese texts, and devices into maps and back. An
 * unknown type or platform yields no label instead of the raw value, so the meta line leaves it
 * out. In the maps an absent field is an explicit null, which reading back turns into none again.
 */
#include "features/player/other_device_text.h"

#include "features/player/watch_rules.h"

namespace tavirelo::player {

using namespace Qt::StringLiterals;

namespace {

std::optional<QString> kindLabel(const std::optional<QString>& type) {
    if (type == u"phone"_s) return u"Điện thoại"_s;
    if (type == u"tv"_s) return u"TV"_s;
    if (type == u"desktop"_s) return u"Máy tính"_s;
    return std::nullopt;
}

std::optional<QString> platformLabel(const std::optional<QString>& platform, const std::optional<QString>& type) {
    // Android is the one platform whose label depends on the type: with "tv" it is "Android TV",
    // otherwise, also without a type, "Android".
    if (platform == u"android"_s) return type == u"tv"_s ? u"Android TV"_s : u"Android"_s;
    if (platform == u"tvos"_s) return u"Apple TV"_s;
    if (platform == u"tizen"_s) return u"TV Samsung"_s;
    if (platform == u"webos"_s) return u"TV LG"_s;
    if (platform == u"windows"_s) return u"Windows"_s;
    if (platform == u"macos"_s) return u"macOS"_s;
    return std::nullopt;
}

QVariant optionalText(const std::optional<QString>& text) { return text ? QVariant(*text) : QVariant::fromValue(nullptr); }

std::optional<QString> textOrNone(const QVariant& value) {
    // Tests the type first because toString() would turn a number into text and null into an empty
    // string.
    if (value.metaType() != QMetaType::fromType<QString>()) return std::nullopt;
    return value.toString();
}

}  // namespace

QString otherDeviceMeta(const OtherDevice& device) {
    QStringList labels;
    // A device named "Android TV" with type "tv" and platform "android" keeps only its kind: "TV ·
    // đang xem phim".
    for (const std::optional<QString>& label : {kindLabel(device.type), platformLabel(device.platform, device.type)})
        if (label && *label != device.name) labels.append(*label);
    if (labels.isEmpty()) return u"Đang xem phim"_s;
    return labels.join(u" · "_s) + u" · đang xem phim"_s;
}

// Specific codes come before the network check, and the service's own message serves whatever is
// left.
QString takeOverErrorText(const PlayStartFailed& failure) {
    if (failure.code == u"DEVICE_NOT_FOUND"_s)
        return u"Không tìm thấy máy đó trong tài khoản (có thể vừa bị gỡ). Bấm lại để dừng mọi máy khác."_s;
    if (failure.code == u"SAME_DEVICE"_s) return u"Máy đang xem chính là máy này. Bấm lại để phát."_s;
    if (isNetworkCode(failure.code)) return u"Không kết nối được máy chủ. Kiểm tra mạng rồi thử lại."_s;
    return failure.message;
}

QVariantMap otherDeviceToMap(const OtherDevice& device) {
    return {{u"id"_s, optionalText(device.id)},
            {u"name"_s, device.name},
            {u"type"_s, optionalText(device.type)},
            {u"platform"_s, optionalText(device.platform)}};
}

OtherDevice otherDeviceFromMap(const QVariantMap& map) {
    OtherDevice device;
    device.id = textOrNone(map.value(u"id"_s));
    // Unlike the other fields the name is not optional, so a missing one leaves the default from
    // OtherDevice.
    if (const std::optional<QString> name = textOrNone(map.value(u"name"_s))) device.name = *name;
    device.type = textOrNone(map.value(u"type"_s));
    device.platform = textOrNone(map.value(u"platform"_s));
    return device;
}

}  // namespace tavirelo::player
