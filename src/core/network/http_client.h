#pragma once

#include "core/network/http_failure.h"
#include "core/network/http_interceptor.h"
#include "core/network/http_request.h"
#include "core/network/http_response.h"
#include "core/network/http_transport.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <vector>

namespace tavirelo::network {

// What a client applies to every request that does not say otherwise.
struct HttpClientSettings {
    QString baseUrl;
    HttpTimeouts timeouts;
    int maxRedirects = 5;
    RedirectScope redirectScope = RedirectScope::AnyOrigin;
    HttpHeaders defaultHeaders;
    // The content type of JSON and raw bodies that name none; a multipart form always sends its own.
    QByteArray contentType = "application/json";
    // Which statuses are a success; any other answer fails as HttpFailure::Kind::BadStatus.
    std::function<bool(int status)> acceptStatus = [](int status) { return status >= 200 && status <= 299; };
};

// An HTTP client with an interceptor chain over a transport (by default a NetworkTransport of its own).
// It lives on the thread that created it; calls may overlap and end in any order.
class HttpClient {
public:
    explicit HttpClient(HttpClientSettings settings = {}, std::shared_ptr<HttpTransport> transport = {});

    void addInterceptor(std::shared_ptr<HttpInterceptor> interceptor);

    // Fills in the client's settings, runs the interceptors and the transport, and gives the accepted
    // answer; throws HttpFailure otherwise.
    QCoro::Task<HttpResponse> send(HttpRequest request);

    const HttpClientSettings& settings() const { return settings_; }
    const std::shared_ptr<HttpTransport>& transport() const { return transport_; }

private:
    HttpRequest prepared(HttpRequest request) const;
    HttpResponse decoded(HttpResponse response) const;

    HttpClientSettings settings_;
    std::shared_ptr<HttpTransport> transport_;
    std::vector<std::shared_ptr<HttpInterceptor>> interceptors_;
};

}  // namespace tavirelo::network
