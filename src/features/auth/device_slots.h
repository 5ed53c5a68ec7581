#pragma once

// The three device slots of an account (one phone, one TV, one computer) as the device-limit page shows
// them after a sign-in refused for the limit: which slot the refused sign-in would take over, and the words
// for a kind of device.

#include "data/auth/auth_records.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

namespace tavirelo::auth {

struct DeviceSlotRow {
    QString kind;  // "phone", "tv" or "desktop"
    QString title;
    QString status;
    bool marked = false;  // the device of this slot is the one that will be signed out

    bool operator==(const DeviceSlotRow&) const = default;
};

// "TV", "Máy tính", or "Điện thoại" for any other type.
QString deviceTitleForm(const QString& type);
// "TV", "máy tính", or "điện thoại" for any other type.
QString deviceSentenceForm(const QString& type);
// The slot a device of the type takes: the type itself for "phone", "tv" and "desktop", "desktop" for an
// empty type (what this client reports for itself), "phone" for anything else.
QString deviceSlotKind(const QString& type);

// "Máy tính · Tên" for a named device; otherwise the kind with a known platform label for a computer or TV
// ("TV · Samsung"), else the kind alone (a phone never shows its platform).
QString deviceDisplayName(const QString& kind, const QString& name, const QString& platform);

// The rows of the three slots, the existing device's slot (marked) first, then the others in the order
// phone, TV, computer. `now` dates the existing device's last-seen time.
QList<DeviceSlotRow> deviceSlotRows(const ExistingDevice& existing, const QList<ExistingDevice>& devices,
                                    const QDateTime& now);

}  // namespace tavirelo::auth
