/*
 * Works out the rows of the device-limit page and the words in them. deviceSlotRows maps the
 * existing device to its slot with deviceSlotKind, then walks the slots in a fixed order and gives
 * each a title and a status. The titles come from deviceDisplayName, which joins the kind with a
 * name or a platform label.
 */
#include "features/auth/device_slots.h"

#include "data/format/formatting.h"

namespace tavirelo::auth {

using namespace Qt::StringLiterals;

namespace {

const QStringList kSlotOrder{u"phone"_s, u"tv"_s, u"desktop"_s};

QString platformLabel(const QString& platform) {
    if (platform == u"windows") return u"Windows"_s;
    if (platform == u"macos") return u"macOS"_s;
    if (platform == u"tvos") return u"Apple TV"_s;
    if (platform == u"tizen") return u"Samsung"_s;
    if (platform == u"webos") return u"LG"_s;
    return {};
}

}  // namespace

QString deviceTitleForm(const QString& type) {
    if (type == u"tv") return u"TV"_s;
    if (type == u"desktop") return u"Máy tính"_s;
    return u"Điện thoại"_s;
}

QString deviceSentenceForm(const QString& type) {
    if (type == u"tv") return u"TV"_s;
    if (type == u"desktop") return u"máy tính"_s;
    return u"điện thoại"_s;
}

QString deviceSlotKind(const QString& type) {
    if (type.isEmpty()) return u"desktop"_s;
    return kSlotOrder.contains(type) ? type : u"phone"_s;
}

QString deviceDisplayName(const QString& kind, const QString& name, const QString& platform) {
    const QString trimmed = name.trimmed();
    // A name wins over the platform, and one made only of white space counts as missing.
    if (!trimmed.isEmpty()) return deviceTitleForm(kind) + u" · "_s + trimmed;
    const QString label = platformLabel(platform);
    if (!label.isEmpty() && (kind == u"desktop" || kind == u"tv")) return deviceTitleForm(kind) + u" · "_s + label;
    return deviceTitleForm(kind);
}

QList<DeviceSlotRow> deviceSlotRows(const ExistingDevice& existing, const QList<ExistingDevice>& devices,
                                    const QDateTime& now) {
    const QString taken = deviceSlotKind(existing.type);
    QList<DeviceSlotRow> rows;
    for (const QString& kind : kSlotOrder) {
        if (kind == taken) {
            // Lower-cased because the relative time continues the sentence begun by "Xem lần
            // cuối".
            const QString status = existing.lastSeenAt
                                       ? u"Xem lần cuối "_s + formatRelative(*existing.lastSeenAt, now).toLower()
                                       : u"Máy cũ đang dùng chỗ này"_s;
            // Prepending puts the marked row first wherever its kind falls in the loop: with a TV
            // as the existing device, the phone row is added, the TV goes before it, and the
            // computer follows, giving TV, phone, computer.
            rows.prepend({kind, deviceDisplayName(kind, existing.name, existing.platform), status, true});
            continue;
        }
        // Only the first device of the kind is shown, since a slot has one row.
        const auto other = std::find_if(devices.cbegin(), devices.cend(),
                                         [&kind](const ExistingDevice& device) { return device.type == kind; });
        if (other != devices.cend()) {
            rows.append({kind, deviceDisplayName(kind, other->name, other->platform),
                         u"Đang đăng nhập, không bị ảnh hưởng"_s, false});
        } else if (devices.isEmpty()) {
            // An empty list does not show that the slot is free, so the text only says it is
            // unaffected. "Chỗ còn trống" is used when other devices are listed but none of this
            // kind.
            rows.append({kind, deviceTitleForm(kind),
                         u"Chỗ của "_s + deviceSentenceForm(kind) + u", không bị ảnh hưởng"_s, false});
        } else {
            rows.append({kind, deviceTitleForm(kind), u"Chỗ còn trống"_s, false});
        }
    }
    return rows;
}

}  // namespace tavirelo::auth
