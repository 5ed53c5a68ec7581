#include "core/offline/download_http_client.h"

#include "core/device/device_identity.h"
#include "core/network/certificate_pinning.h"
#include "toolkit/async/clock_providers.h"

namespace tavirelo::offline {

std::unique_ptr<transfer::RangedTransfer> DownloadHttpClient::get(const QUrl& url, qint64 from,
                                                                  network::CancelToken cancel) const {
    transfer::TransferRequest request(url, from, tls_);
    request.connectTimeout = kConnectTimeout;
    request.receiveTimeout = kReceiveTimeout;
    request.userAgent = userAgent_;
    return std::make_unique<transfer::RangedTransfer>(std::move(request), std::move(cancel), timers_);
}

std::unique_ptr<DownloadHttpClient> buildDownloadHttpClient(Ref& ref) {
    const device::DeviceIdentity identity = ref.watch(device::deviceIdentityProvider);
    return std::make_unique<DownloadHttpClient>(network::publicTlsConfiguration(), identity.userAgent().toUtf8(),
                                                *ref.watch(timerFactoryProvider));
}

}  // namespace tavirelo::offline
