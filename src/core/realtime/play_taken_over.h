#pragma once

// The realtime push that the account's playback was taken over, and the one rule that decides whether it
// stops the playback of this device.

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

namespace tavirelo::realtime {

// Whether a take-over stops the playback of the current device: never while this device's row is unknown;
// when the stopped device is named, exactly when it is this one; otherwise unless this device took over.
bool shouldStopForTakeOver(const std::optional<QString>& stoppedDeviceRowId, const std::optional<QString>& byDeviceRowId,
                           const std::optional<QString>& currentDeviceRowId);

// No equality on purpose: a stream only announces a value that differs from the last, and two take-overs
// between the same devices are two events.
struct PlayTakenOverEvent {
    std::optional<QString> stoppedDeviceRowId;  // the device row whose stream stopped
    std::optional<QString> byDeviceRowId;       // the device row that took over
    std::optional<QDateTime> timestamp;         // UTC

    bool shouldStop(const std::optional<QString>& currentDeviceRowId) const {
        return shouldStopForTakeOver(stoppedDeviceRowId, byDeviceRowId, currentDeviceRowId);
    }
};

}  // namespace tavirelo::realtime
