#pragma once

#include "data/releases/release_info.h"
#include "data/releases/speedtest_ticket.h"

#include <QCoro/QCoroTask>

namespace tavirelo {

namespace network {
class ApiClient;
}

// The release check. Holds only the client, which outlives it; failures are the call's ApiException (the
// service answers "NO_RELEASE" when it has none for the platform).
class ReleaseRepository {
public:
    explicit ReleaseRepository(network::ApiClient& api) : api_(&api) {}

    // The latest release for the platform, asked without a token, as the service gave it: the update check
    // decides whether an offered installer can be fetched (ReleaseInfo::downloadProblem).
    QCoro::Task<ReleaseInfo> latest(ReleasePlatform platform, qint64 build);

private:
    network::ApiClient* api_;
};

// The speed test's ticket. Holds only the client, which outlives it; failures are the call's ApiException.
class SpeedtestRepository {
public:
    explicit SpeedtestRepository(network::ApiClient& api) : api_(&api) {}

    // Signed-in user required.
    QCoro::Task<SpeedtestTicket> ticket();

private:
    network::ApiClient* api_;
};

}  // namespace tavirelo
