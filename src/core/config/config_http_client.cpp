#include "core/config/config_http_client.h"

#include "core/network/http_interceptor.h"

namespace tavirelo::config {
namespace {

// Ties every request to the client's own cancel token.
class CancelOnClose final : public network::HttpInterceptor {
public:
    explicit CancelOnClose(network::CancelToken closed) : closed_(std::move(closed)) {}

    QCoro::Task<network::HttpRequestStep> onRequest(network::HttpRequest request) override {
        request.cancelToken = closed_;
        co_return request;
    }

private:
    network::CancelToken closed_;
};

}  // namespace

std::shared_ptr<network::HttpClient> makeConfigHttpClient(const QByteArray& userAgent, network::CancelToken closed,
                                                          std::shared_ptr<network::HttpTransport> transport) {
    network::HttpClientSettings settings;
    settings.timeouts = {std::chrono::seconds(5), std::chrono::seconds(5), std::chrono::seconds(8)};
    // A source that trickles its answer restarts the receive time-out with every byte; the whole exchange
    // gets no more than the three phases together.
    settings.timeouts.total = settings.timeouts.connect + settings.timeouts.send + settings.timeouts.receive;
    settings.maxRedirects = 3;
    settings.defaultHeaders = {{"User-Agent", userAgent}, {"Accept", "application/json"}};
    settings.acceptStatus = [](int status) { return status == 200; };
    auto client = std::make_shared<network::HttpClient>(std::move(settings), std::move(transport));
    client->addInterceptor(std::make_shared<CancelOnClose>(std::move(closed)));
    return client;
}

}  // namespace tavirelo::config
