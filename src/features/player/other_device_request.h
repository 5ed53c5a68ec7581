#pragma once

// The take-over request the watch screen leaves for the other-device screen: which device holds the stream,
// the service's message, and the action that stops that device and plays here. Set before the other-device
// screen opens and back to none once it has closed. The screen closes through the router's pop(result) with
// the take-over's result wrapped in a QVariant:
//
//     router->pop(otherDeviceResultVariant(result));                       // the other-device screen
//     const std::optional<PlayStartResult> result = otherDeviceResultOf(co_await router->push(path));

#include "core/player/play_grant.h"
#include "toolkit/scope/scope.h"

#include <QCoro/QCoroTask>
#include <QtCore/QVariant>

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

// The result as it crosses the router. A struct of its own: the variant's alternatives have no equality,
// which QMetaType would otherwise try to use.
struct OtherDeviceResult {
    PlayStartResult result;
};

inline QVariant otherDeviceResultVariant(const PlayStartResult& result) {
    return QVariant::fromValue(OtherDeviceResult{result});
}
// The result the screen closed with; none when it closed without one (null or any other value).
inline std::optional<PlayStartResult> otherDeviceResultOf(const QVariant& value) {
    if (value.metaType() != QMetaType::fromType<OtherDeviceResult>()) return std::nullopt;
    return value.value<OtherDeviceResult>().result;
}

}  // namespace tavirelo::player
