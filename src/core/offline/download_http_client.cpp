/*
 * Turns the client's fixed settings and one call's URL, offset and validator into a transfer
 * request, and gives the caller sole ownership of the transfer, which keeps the cancel token and
 * uses the client's timers.
 */
#include "core/offline/download_http_client.h"

namespace tavirelo::offline {

std::unique_ptr<transfer::RangedTransfer> DownloadHttpClient::get(const QUrl& url, qint64 from, network::CancelToken cancel,
                                                                  const QByteArray& validator) const {
    transfer::TransferRequest request(url, from, tls_);
    request.ifRange = validator;
    request.connectTimeout = kConnectTimeout;
    request.receiveTimeout = kReceiveTimeout;
    request.headers.append({"User-Agent", userAgent_});
    return std::make_unique<transfer::RangedTransfer>(std::move(request), std::move(cancel), timers_);
}

}  // namespace tavirelo::offline
