#pragma once

#include "core/network/http_failure.h"
#include "toolkit/async/errors.h"

#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>

#include <exception>
#include <optional>

namespace tavirelo::network {

// Every failure of a call to the service: a code to compare, a Vietnamese message to show as it is, the
// HTTP status when there was an answer, and the rest of the server's error object.
class ApiException : public Exception {
public:
    ApiException(QString code, QString message, std::optional<int> statusCode = std::nullopt, QJsonObject error = {});

    const QString& code() const { return code_; }
    const std::optional<int>& statusCode() const { return statusCode_; }
    // The server's error object without its "code" and "message".
    const QJsonObject& error() const { return error_; }

    // No usable answer of the server arrived ("NETWORK" or "TIMEOUT").
    bool isNetwork() const;
    // The longest wait a server can ask for: one day.
    static constexpr int kMaxRetryAfterSec = 86400;
    // The error's "retryAfterSec" cut to whole seconds and held within 0 … kMaxRetryAfterSec, when it is a
    // number.
    std::optional<int> retryAfterSec() const;
    // "ApiException(429 RATE_LIMITED: ...)", "null" without a status.
    QString toString() const override;

    // The server's error body {"error": {"code": "...", "message": "...", ...}}, or nothing when the body is
    // not one. A missing or empty message takes the generic one for the status.
    static std::optional<ApiException> fromBody(const QJsonValue& body, std::optional<int> statusCode);
    // A failure of the HTTP client. An ApiException that an interceptor threw comes back unchanged.
    static ApiException fromHttpError(const HttpFailure& failure);
    // The ApiException that `error` is, if it is one.
    static std::optional<ApiException> of(const std::exception_ptr& error);
    // fromHttpError for an HttpFailure, the exception itself for an ApiException; anything else is rethrown.
    static ApiException fromError(const std::exception_ptr& error);

    // "Máy chủ đang bận, thử lại sau ít phút." from 500 on, otherwise "Có lỗi xảy ra, thử lại sau.".
    static QString genericMessage(std::optional<int> statusCode);

    // Errors the client itself makes.
    static ApiException unauthorized();
    static ApiException badResponse();

private:
    QString code_;
    std::optional<int> statusCode_;
    QJsonObject error_;
};

// Makes views read a service failure (Watch.failure) as {"code", "message" (the service's text),
// "statusCode" (null without an answer), "isNetwork"}; call once before the views load.
void installApiFailureDetails();

}  // namespace tavirelo::network
