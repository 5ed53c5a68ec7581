#pragma once

#include "data/payments/vip_snapshot.h"

#include <QCoro/QCoroTask>

namespace tavirelo {

namespace network {
class ApiClient;
}

// The signed-in user's VIP state with the plans on sale. Holds only the client, which outlives it; every
// failure is the call's ApiException.
class VipRepository {
public:
    explicit VipRepository(network::ApiClient& api) : api_(&api) {}

    QCoro::Task<VipSnapshot> status();

private:
    network::ApiClient* api_;
};

}  // namespace tavirelo
