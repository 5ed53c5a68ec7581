#pragma once

// The answer of a method call to a peer outside the module (the host program, a device's own player) as the
// player's failures: a success passes, an error answered by the peer is a PlayerFailure with the peer's code
// and message, a method the peer does not handle "NOT_IMPLEMENTED", a call that did not get through
// "CHANNEL_FAILED".
//
//     requireChannelSuccess(co_await channel.invokeMethod(u"pause"_s), u"pause"_s);

#include "toolkit/channel/method_channel.h"

namespace tavirelo::player {

void requireChannelSuccess(const channel::MethodResponse& response, const QString& method);

}  // namespace tavirelo::player
