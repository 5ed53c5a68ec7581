#include "core/realtime/play_taken_over.h"

namespace tavirelo::realtime {

bool shouldStopForTakeOver(const std::optional<QString>& stoppedDeviceRowId, const std::optional<QString>& byDeviceRowId,
                           const std::optional<QString>& currentDeviceRowId) {
    // Without knowing which row this device is, a push cannot be told apart from one about another device.
    if (!currentDeviceRowId)
        return false;
    if (stoppedDeviceRowId)
        return *stoppedDeviceRowId == *currentDeviceRowId;
    return byDeviceRowId != currentDeviceRowId;
}

}  // namespace tavirelo::realtime
