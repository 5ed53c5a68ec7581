#pragma once

#include "core/network/cancel_token.h"
#include "core/network/http_headers.h"

#include <QtCore/QByteArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtCore/QVariantMap>

#include <chrono>
#include <optional>
#include <variant>

namespace tavirelo::network {

// One part of a multipart form. A part with a file name is sent as a file. (Forms and parts have
// constructors so that no braced aggregate of them is built inside a co_await, which GCC 12 gets wrong.)
struct MultipartPart {
    MultipartPart(QByteArray name, QByteArray data, QString fileName = {}, QByteArray contentType = {})
        : name(std::move(name)),
          data(std::move(data)),
          fileName(std::move(fileName)),
          contentType(std::move(contentType)) {}

    QByteArray name;
    QByteArray data;
    QString fileName;
    QByteArray contentType;
};

// A multipart/form-data body. It is plain data, so a request that carries one can be sent again.
struct MultipartForm {
    explicit MultipartForm(QList<MultipartPart> parts = {}) : parts(std::move(parts)) {}

    QList<MultipartPart> parts;
};

// Bytes sent as they are, with their own content type (the client's default when empty).
struct RawBody {
    QByteArray data;
    QByteArray contentType;
};

// No body, a JSON document, a multipart form or raw bytes.
using HttpBody = std::variant<std::monostate, QJsonDocument, MultipartForm, RawBody>;

// How the answer's body is read into HttpResponse::json.
enum class ResponseType {
    Auto,   // JSON when the answer's content type is a JSON type; otherwise the body stays text
    Json,   // JSON whatever the content type says
    Bytes,  // never decoded
};

// Qt has no separate connect, send and receive time-outs, so the transport emulates them with timers:
// `connect` runs from the start until the connection is up (TLS handshake done, or the request written),
// and so includes a wait for a free connection of the pool; `send` runs from then until the body is
// written; `receive` runs until the answer is complete and restarts whenever answer bytes arrive.
// `total`, when set, bounds the whole exchange (redirects included) however the bytes trickle in.
struct HttpTimeouts {
    std::chrono::milliseconds connect{15000};
    std::chrono::milliseconds send{30000};
    std::chrono::milliseconds receive{30000};
    std::optional<std::chrono::milliseconds> total;
};

using HttpQuery = QList<QPair<QString, QString>>;

// Where a redirect may lead; never from https to plain http in either case.
enum class RedirectScope {
    AnyOrigin,
    // Only to the same scheme, host and port: a request that carries credentials never sends them elsewhere,
    // and a redirect anywhere else fails without an answer.
    SameOrigin,
};

// Everything about one request. The client fills what the caller leaves unset (time-outs, redirects, the
// default headers) before the interceptors see it; `extra` carries flags between interceptors and is never
// sent.
struct HttpRequest {
    QByteArray method = "GET";
    // An address beginning with "http" is used as it is; anything else follows `baseUrl`.
    QString path;
    QString baseUrl;
    HttpQuery query;
    HttpHeaders headers;
    HttpBody body;
    ResponseType responseType = ResponseType::Auto;
    QVariantMap extra;
    std::optional<CancelToken> cancelToken;
    std::optional<HttpTimeouts> timeouts;
    std::optional<int> maxRedirects;
    std::optional<RedirectScope> redirectScope;
    // The answer is UTF-8 text of at most this many UTF-16 units: reading stops as soon as it is longer
    // (HttpFailure::Kind::TooLarge), so an endless answer never fills the memory.
    std::optional<qsizetype> maxTextLength;
    // The answer body is at most this many bytes: reading stops as soon as it is longer, or before it starts
    // when its Content-Length says so (TooLarge).
    std::optional<qint64> maxBodyBytes;

    // The address to send to: base address and path joined (runs of slashes after the scheme collapse to
    // one), then the query appended by the rules of HTML forms.
    QUrl url() const;
};

// Encodes one query name or value as an HTML form does: a blank becomes "+", everything but letters,
// digits and "*-._" is percent-encoded (so a "+" arrives as "+").
QByteArray formEncode(const QString& text);

}  // namespace tavirelo::network
