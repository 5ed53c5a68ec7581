/*
 * Turns an HTTP client into the download function that the styler calls with an address and
 * headers. Each call starts a coroutine that builds a request, awaits the response and decodes its
 * bytes to text. The client is shared, so it outlives whichever of its holders goes first.
 */
#include "features/subtitle/subtitle_fetch.h"

#include "core/network/http_client.h"

namespace tavirelo::subtitle {

namespace {

// Parameters are taken by value so that they live in the coroutine frame; references could dangle
// once send suspends.
QCoro::Task<QString> fetchText(std::shared_ptr<network::HttpClient> client, qsizetype maxChars, QString url,
                               SubtitleHeaders headers) {
    network::HttpRequest request;
    request.path = url;
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        request.headers.set(it.key().toUtf8(), it.value().toUtf8());
    request.responseType = network::ResponseType::Bytes;
    request.maxTextLength = maxChars;
    // An exception from send skips the decoding and reaches whoever awaits the task.
    const network::HttpResponse response = co_await client->send(std::move(request));
    co_return QString::fromUtf8(response.body);
}

}  // namespace

SubtitleFetch httpSubtitleFetch(std::shared_ptr<network::HttpClient> client, qsizetype maxChars) {
    // Not a coroutine itself: the download keeps its own copy of the client while the function may go.
    return [client = std::move(client), maxChars](QString url, SubtitleHeaders headers) {
        return fetchText(client, maxChars, std::move(url), std::move(headers));
    };
}

std::shared_ptr<network::HttpClient> makeSubtitleHttpClient(std::shared_ptr<network::HttpTransport> transport) {
    network::HttpClientSettings settings;
    settings.timeouts = {std::chrono::seconds(15), std::chrono::seconds(30), std::chrono::seconds(30)};
    return std::make_shared<network::HttpClient>(std::move(settings), std::move(transport));
}

}  // namespace tavirelo::subtitle
