/*
 * Latches the first reason before signalling, so connected slots can already read it.
 */
#include "core/network/cancel_token.h"

namespace tavirelo::network {

void CancelState::cancel(const QString& reason) {
    if (cancelled_) return;
    cancelled_ = true;
    reason_ = reason;
    emit cancelled();
}

}  // namespace tavirelo::network
