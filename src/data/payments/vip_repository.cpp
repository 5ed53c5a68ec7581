/*
 * Awaits the VIP status request and turns its JSON answer into a snapshot.
 */
#include "data/payments/vip_repository.h"

#include "core/network/api_client.h"

namespace tavirelo {

QCoro::Task<VipSnapshot> VipRepository::status() {
    co_return VipSnapshot::fromJson(co_await api_->get(QStringLiteral("/vip/status")));
}

}  // namespace tavirelo
