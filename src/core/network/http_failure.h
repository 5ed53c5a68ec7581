#pragma once

#include "core/network/http_request.h"
#include "core/network/http_response.h"

#include <QtCore/QString>

#include <exception>
#include <optional>

namespace tavirelo::network {

// Why a request of HttpClient failed. Thrown by HttpClient::send and handed to error interceptors.
class HttpFailure : public std::exception {
public:
    enum class Kind {
        ConnectTimeout,
        SendTimeout,
        ReceiveTimeout,
        ConnectionError,  // no answer: refused, unreachable, reset, TLS handshake failed...
        BadStatus,        // an answer whose status the client does not accept; `response` holds it
        BadCertificate,   // the client's own certificate check refused the server
        Cancelled,
        TooLarge,  // the answer passed the request's maxTextLength or maxBodyBytes; reading stopped there
        Unknown,  // anything else, such as an error an interceptor threw (kept in `cause`)
    };

    HttpFailure(Kind kind, HttpRequest request, QString message, QString errorText = {});

    Kind kind() const { return kind_; }
    const HttpRequest& request() const { return request_; }
    const std::optional<HttpResponse>& response() const { return response_; }
    // The answer's status; 0 without an answer.
    int statusCode() const { return response_ ? response_->statusCode : 0; }
    // What the client says happened, in English, for diagnostics.
    const QString& message() const { return message_; }
    // The transport's own error text, if any.
    const QString& errorText() const { return errorText_; }
    // An error an interceptor threw, to be rethrown or inspected by whoever reads the failure.
    const std::exception_ptr& cause() const { return cause_; }
    bool isTimeout() const;

    // An HttpFailure as it is; any other error, thrown on the way of `request`, as a failure of kind
    // Unknown that carries it.
    static HttpFailure from(const HttpRequest& request, const std::exception_ptr& error);

    HttpFailure withResponse(std::optional<HttpResponse> response) const;
    HttpFailure withCause(std::exception_ptr cause) const;

    const char* what() const noexcept override;

private:
    Kind kind_;
    HttpRequest request_;
    std::optional<HttpResponse> response_;
    QString message_;
    QString errorText_;
    std::exception_ptr cause_;
    QByteArray what_;
};

}  // namespace tavirelo::network
