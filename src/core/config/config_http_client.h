#pragma once

#include "core/network/cancel_token.h"
#include "core/network/http_client.h"

#include <memory>

namespace tavirelo::config {

// The HTTP client used for the configuration only: time-outs of 5 s to connect, 5 s to send and 8 s to
// receive (emulated with timers, see network::HttpTimeouts) and 18 s for the whole exchange however the
// answer trickles in, at most 3 redirects and never from https to
// http, only the status 200 counts, the body is read as bytes; "User-Agent" and "Accept: application/json"
// go with every request. It neither pins certificates nor authenticates. Cancelling `closed` aborts
// whatever it has in flight and fails whatever it is asked afterwards.
std::shared_ptr<network::HttpClient> makeConfigHttpClient(const QByteArray& userAgent, network::CancelToken closed,
                                                          std::shared_ptr<network::HttpTransport> transport = {});

}  // namespace tavirelo::config
