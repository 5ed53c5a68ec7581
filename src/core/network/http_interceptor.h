#pragma once

#include "core/network/http_failure.h"
#include "core/network/http_request.h"
#include "core/network/http_response.h"

#include <QCoro/QCoroTask>

#include <variant>

namespace tavirelo::network {

// Carry on with this (possibly changed) request, or answer it without sending.
using HttpRequestStep = std::variant<HttpRequest, HttpResponse>;
// Pass this (possibly replaced) failure on, or answer the request after all.
using HttpErrorStep = std::variant<HttpFailure, HttpResponse>;

// A step of HttpClient's chain. Requests pass the interceptors in the order they were added, and so do
// answers and failures. A hook that throws ends the request at once with that error: an HttpFailure as it
// is, anything else as an HttpFailure of kind Unknown whose cause is the thrown error; the hooks of later
// interceptors are skipped then, and so is every hook after one that answers.
class HttpInterceptor {
public:
    virtual ~HttpInterceptor() = default;

    virtual QCoro::Task<HttpRequestStep> onRequest(HttpRequest request);
    // An answer whose status the client accepts.
    virtual QCoro::Task<HttpResponse> onResponse(HttpResponse response);
    // A failure of the transport or an answer with a status the client does not accept.
    virtual QCoro::Task<HttpErrorStep> onError(HttpFailure failure);
};

}  // namespace tavirelo::network
