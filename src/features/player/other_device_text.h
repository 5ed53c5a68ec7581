#pragma once

// The texts of the other-device screen that depend on the device or on a failed take-over.
//
//     otherDeviceMeta(device)        // "TV · TV Samsung · đang xem phim"
//     takeOverErrorText(failure)     // "Không kết nối được máy chủ. Kiểm tra mạng rồi thử lại." for TIMEOUT

#include "core/player/play_grant.h"

#include <QtCore/QVariantMap>

namespace tavirelo::player {

// The device's kind and platform labels, kind first, without a label equal to its name, then
// " · đang xem phim"; "Đang xem phim" without labels. Type and platform match exactly.
QString otherDeviceMeta(const OtherDevice& device);
// What a failed take-over tells the viewer: a text of its own for a missing device, this very device and
// the network codes, the service's message otherwise.
QString takeOverErrorText(const PlayStartFailed& failure);

// The device as views see it: {id, name, type, platform}, absent fields as null; and back.
QVariantMap otherDeviceToMap(const OtherDevice& device);
OtherDevice otherDeviceFromMap(const QVariantMap& map);

}  // namespace tavirelo::player
