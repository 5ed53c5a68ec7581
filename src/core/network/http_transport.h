#pragma once

#include "core/network/http_request.h"
#include "core/network/http_response.h"

#include <QCoro/QCoroTask>

namespace tavirelo::network {

// Carries a prepared request to the server. Gives the answer whatever its status, with the body as bytes;
// throws HttpFailure when no answer arrives (time-out, connection error, cancellation).
class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    virtual QCoro::Task<HttpResponse> send(HttpRequest request) = 0;
};

}  // namespace tavirelo::network
