#pragma once

// A transport made at its first request rather than with its client, for clients made before what the
// transport needs is ready (the configuration's client is made with the first view; its roots decode on a
// thread meanwhile).
//
//     auto transport = std::make_shared<DeferredTransport>([] { return std::make_shared<NetworkTransport>(...); });

#include "core/network/http_transport.h"

#include <functional>
#include <memory>

namespace tavirelo::network {

class DeferredTransport final : public HttpTransport {
public:
    using Make = std::function<std::shared_ptr<HttpTransport>()>;

    explicit DeferredTransport(Make make) : make_(std::move(make)) {}

    QCoro::Task<HttpResponse> send(HttpRequest request) override {
        if (!made_) made_ = make_();
        const std::shared_ptr<HttpTransport> transport = made_;  // kept while the request runs
        co_return co_await transport->send(std::move(request));
    }

private:
    Make make_;
    std::shared_ptr<HttpTransport> made_;
};

}  // namespace tavirelo::network
