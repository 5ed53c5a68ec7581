#include "data/releases/release_repository.h"

#include "core/network/api_client.h"

namespace tavirelo {

QCoro::Task<ReleaseInfo> ReleaseRepository::latest(ReleasePlatform platform, qint64 build) {
    const network::HttpQuery query{{QStringLiteral("platform"), releasePlatformName(platform)},
                                   {QStringLiteral("build"), QString::number(build)}};
    const ReleaseInfo release = ReleaseInfo::fromJson(
        co_await api_->get(QStringLiteral("/releases/latest"), query, network::ApiAuth::none));
    // An offered update is downloaded and run, so its installer must be checkable; with nothing offered
    // nothing is downloaded and the answer needs no installer.
    const bool offersUpdate = release.updateAvailable || release.mandatory;
    if (offersUpdate && !release.hasVerifiableInstaller()) throw network::ApiException::badResponse();
    co_return release;
}

QCoro::Task<SpeedtestTicket> SpeedtestRepository::ticket() {
    co_return SpeedtestTicket::fromJson(co_await api_->get(QStringLiteral("/speedtest")));
}

}  // namespace tavirelo
