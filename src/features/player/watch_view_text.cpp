/*
 * Hands QML the wording rules of the player namespace: the methods keep no state and pass their
 * arguments to free functions, turning the variant and the map into typed values first.
 */
#include "features/player/watch_view_text.h"

#include "core/device/host_os.h"
#include "features/player/other_device_text.h"
#include "features/player/watch_rules.h"

#include <QtCore/QDateTime>

namespace tavirelo::player {

QString WatchViewText::paymentsClosedNote() const { return device::vipPaymentsClosedNote(device::hostOsOf()); }

QString WatchViewText::vipRequiredDetail(const QString& message, const QVariant& expiry) const {
    // The type must match exactly: null, undefined or a date written as a string counts as no
    // expiry and is not parsed.
    if (expiry.metaType() != QMetaType::fromType<QDateTime>()) return player::vipRequiredDetail(message, std::nullopt);
    return player::vipRequiredDetail(message, expiry.toDateTime());
}

QString WatchViewText::playFailedTitle(const QString& code) const { return player::playFailedTitle(code); }

bool WatchViewText::isNetworkCode(const QString& code) const { return player::isNetworkCode(code); }

QString WatchViewText::otherDeviceMeta(const QVariantMap& device) const {
    return player::otherDeviceMeta(otherDeviceFromMap(device));
}

}  // namespace tavirelo::player
