#pragma once

// The take-over request the watch screen leaves for the other-device screen: which device holds the stream,
// the service's message, and the action that stops that device and plays here. Set before the other-device
// screen opens and back to none once it has closed.

#include "core/player/play_grant.h"
#include "toolkit/scope/scope.h"

#include <QCoro/QCoroTask>

#include <functional>

namespace tavirelo::player {

struct OtherDeviceRequest {
    OtherDevice device;
    std::optional<QString> message;
    std::function<QCoro::Task<PlayStartResult>()> takeOver;  // the watch session's take-over and play
};

class PendingOtherDevice : public Notifier<std::optional<OtherDeviceRequest>> {
    Q_OBJECT
public:
    using Notifier::Notifier;
    std::optional<OtherDeviceRequest> build(Ref&) override { return std::nullopt; }
    void set(std::optional<OtherDeviceRequest> request) { setState(std::move(request)); }
};
inline const auto pendingOtherDeviceProvider = NotifierProvider<PendingOtherDevice>("pendingOtherDeviceProvider");

}  // namespace tavirelo::player
