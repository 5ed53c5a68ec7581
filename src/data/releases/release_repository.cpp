/*
 * Turns one GET per call into a typed record; the release check sends its platform and build as
 * query text with ApiAuth::none, while the speed test keeps the client's default authorisation.
 */
#include "data/releases/release_repository.h"

#include "core/network/api_client.h"

namespace tavirelo {

QCoro::Task<ReleaseInfo> ReleaseRepository::latest(ReleasePlatform platform, qint64 build) {
    const network::HttpQuery query{{QStringLiteral("platform"), releasePlatformName(platform)},
                                   {QStringLiteral("build"), QString::number(build)}};
    co_return ReleaseInfo::fromJson(co_await api_->get(QStringLiteral("/releases/latest"), query, network::ApiAuth::none));
}

QCoro::Task<SpeedtestTicket> SpeedtestRepository::ticket() {
    co_return SpeedtestTicket::fromJson(co_await api_->get(QStringLiteral("/speedtest")));
}

}  // namespace tavirelo
