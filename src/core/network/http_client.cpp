/*
 * Runs a request through the interceptor chain and the transport. send fills in the client's
 * defaults, passes the request through the onRequest hooks, sends it and checks the status. An
 * accepted answer then goes through the onResponse hooks, and anything else becomes an HttpFailure
 * for the onError hooks, which may still turn it into an answer. JSON bodies are decoded before
 * either set of hooks sees them.
 */
#include "core/network/http_client.h"

#include "core/network/network_transport.h"
#include "core/network/outcome.h"

#include <QtCore/QJsonParseError>

namespace tavirelo::network {

namespace {

bool isJsonType(const QByteArray& contentType) {
    // Parameters and case are ignored: "Application/Problem+JSON; charset=utf-8" becomes
    // "application/problem+json" and matches by its suffix.
    const QByteArray mime = contentType.split(';').first().trimmed().toLower();
    return mime == "application/json" || mime == "text/json" || mime.endsWith("+json");
}

}  // namespace

HttpClient::HttpClient(HttpClientSettings settings, std::shared_ptr<HttpTransport> transport)
    : settings_(std::move(settings)),
      transport_(transport ? std::move(transport) : std::make_shared<NetworkTransport>()) {}

void HttpClient::addInterceptor(std::shared_ptr<HttpInterceptor> interceptor) {
    // send works on a copy of the list, so an addition affects only calls that start later.
    interceptors_.push_back(std::move(interceptor));
}

HttpRequest HttpClient::prepared(HttpRequest request) const {
    if (request.baseUrl.isEmpty()) request.baseUrl = settings_.baseUrl;
    if (!request.timeouts) request.timeouts = settings_.timeouts;
    if (!request.maxRedirects) request.maxRedirects = settings_.maxRedirects;
    if (!request.redirectScope) request.redirectScope = settings_.redirectScope;
    // Starts from the defaults and merges the request's headers over them, so the request wins
    // where both name a header.
    HttpHeaders headers = settings_.defaultHeaders;
    headers.merge(request.headers);
    if (!headers.contains("Content-Type")) {
        // A raw body's own type comes first; one without a type falls through to the client's
        // setting, as JSON does. Other bodies get no header here.
        if (const auto* raw = std::get_if<RawBody>(&request.body); raw && !raw->contentType.isEmpty()) {
            headers.set("Content-Type", raw->contentType);
        } else if (std::holds_alternative<QJsonDocument>(request.body) || raw) {
            headers.set("Content-Type", settings_.contentType);
        }
    }
    request.headers = std::move(headers);
    return request;
}

HttpResponse HttpClient::decoded(HttpResponse response) const {
    const ResponseType type = response.request.responseType;
    if (type == ResponseType::Json ||
        (type == ResponseType::Auto && isJsonType(response.headers.value("Content-Type")))) {
        QJsonParseError error;
        // QJsonDocument reads only objects and arrays; wrapping reads any JSON value.
        const QJsonDocument document = QJsonDocument::fromJson("[" + response.body + "]", &error);
        // A body of 12 is read as [12] and gives 12. An empty body gives no element and "1,2"
        // gives two, so both leave json unset, as a parse error does; the request itself does not
        // fail for it.
        if (error.error == QJsonParseError::NoError && document.array().size() == 1)
            response.json = document.array().first();
    }
    return response;
}

QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request) {
    // Everything the call needs after its first suspension is held here, so the client may go away meanwhile.
    const auto interceptors = interceptors_;
    const auto transport = transport_;
    const auto acceptStatus = settings_.acceptStatus;
    request = prepared(std::move(request));

    for (const auto& interceptor : interceptors) {
        // The hook gets a copy, so the request is still at hand to describe a failure if the hook
        // throws.
        auto step = co_await outcomeOf(interceptor->onRequest(request));
        if (step.error) throw HttpFailure::from(request, step.error);
        // This answer skips the transport, the decoding and the onResponse hooks.
        if (auto* answer = std::get_if<HttpResponse>(&*step.value)) co_return std::move(*answer);
        request = std::get<HttpRequest>(std::move(*step.value));
    }

    auto sent = co_await outcomeOf(transport->send(request));
    std::optional<HttpFailure> failure;
    if (sent.error) {
        failure = HttpFailure::from(request, sent.error);
    } else if (!acceptStatus(sent.value->statusCode)) {
        // Read before the answer is moved into the failure. The refused answer is decoded too, so
        // error hooks can read its JSON.
        const int status = sent.value->statusCode;
        failure =
            HttpFailure(HttpFailure::Kind::BadStatus, request, QStringLiteral("status %1 not accepted").arg(status))
                .withResponse(decoded(std::move(*sent.value)));
    } else {
        HttpResponse answer = decoded(std::move(*sent.value));
        for (const auto& interceptor : interceptors) {
            auto handled = co_await outcomeOf(interceptor->onResponse(std::move(answer)));
            // Goes straight to the caller; the onError hooks do not see an error thrown by an
            // onResponse hook.
            if (handled.error) throw HttpFailure::from(request, handled.error);
            answer = std::move(*handled.value);
        }
        co_return answer;
    }

    for (const auto& interceptor : interceptors) {
        auto step = co_await outcomeOf(interceptor->onError(*failure));
        if (step.error) throw HttpFailure::from(request, step.error);
        // A recovered answer is returned as it is, without passing the onResponse hooks.
        if (auto* answer = std::get_if<HttpResponse>(&*step.value)) co_return std::move(*answer);
        failure = std::get<HttpFailure>(std::move(*step.value));
    }
    throw *failure;
}

}  // namespace tavirelo::network
