/*
 * Turns each unsuccessful kind of method response into a PlayerFailure, so callers can await a
 * call and carry on only after a success.
 */
#include "core/player/channel_call.h"

#include "core/player/player_contract.h"

namespace tavirelo::player {

using namespace Qt::StringLiterals;

void requireChannelSuccess(const channel::MethodResponse& response, const QString& method) {
    switch (response.kind()) {
    case channel::MethodResponse::Kind::Success:
        return;
    case channel::MethodResponse::Kind::Error:
        throw PlayerFailure(response.error().code, response.error().message);
    case channel::MethodResponse::Kind::NotImplemented:
        throw PlayerFailure(u"NOT_IMPLEMENTED"_s, u"Bên nhận không xử lý lệnh “%1”."_s.arg(method));
    case channel::MethodResponse::Kind::Failure:
        // Leaves the switch for the throw below, so no kind except Success returns normally.
        break;
    }
    throw PlayerFailure(u"CHANNEL_FAILED"_s, u"Lệnh “%1” không qua được kênh: %2"_s.arg(method, response.failure().message()));
}

}  // namespace tavirelo::player
