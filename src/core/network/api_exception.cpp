/*
 * Turns the failures of service calls into one exception type with a code, a message to show and,
 * when known, a status and the server's details. fromError is the entry for a caught failure and
 * hands an HttpFailure to fromHttpError. That looks first for an ApiException as the cause, then
 * at the kind of failure, then at the server's error body, and ends with a generic answer. The
 * hook installed at the end reads the same type back for views.
 */
#include "core/network/api_exception.h"

#include <algorithm>
#include <cmath>

namespace tavirelo::network {

ApiException::ApiException(QString code, QString message, std::optional<int> statusCode, QJsonObject error)
    : Exception(std::move(message)), code_(std::move(code)), statusCode_(statusCode), error_(std::move(error)) {}

// A rejected certificate counts as well, since it carries the code NETWORK; a cancelled call does
// not. ApiClient::postExclusive relies on this to go on with the old token when a refresh fails
// offline.
bool ApiException::isNetwork() const { return code_ == QLatin1String("NETWORK") || code_ == QLatin1String("TIMEOUT"); }

std::optional<int> ApiException::retryAfterSec() const {
    const QJsonValue value = error_.value(QLatin1String("retryAfterSec"));
    // A number sent as a string, such as "30", is not converted and gives nothing.
    if (!value.isDouble()) return std::nullopt;
    const double seconds = value.toDouble();
    // NaN has no place in an ordering and no int value, so it must be sorted out before the clamp
    // and the conversion. Of the rest, 2.9 gives 2, -5 gives 0 and 1e12 gives 86400.
    if (std::isnan(seconds)) return std::nullopt;
    // Clamped before the conversion: a server's 1e12 must not wrap to a negative wait.
    return int(std::trunc(std::clamp(seconds, 0.0, double(kMaxRetryAfterSec))));
}

QString ApiException::toString() const {
    const QString status = statusCode_ ? QString::number(*statusCode_) : QStringLiteral("null");
    // The call with three arguments fills all markers in one pass, so a "%1" inside a server's
    // message stays as it is.
    return QStringLiteral("ApiException(%1 %2: %3)").arg(status, code_, message());
}

QString ApiException::genericMessage(std::optional<int> statusCode) {
    // A status of 503 gives the first text; 404 or no status at all gives the second.
    return statusCode && *statusCode >= 500 ? QStringLiteral("Máy chủ đang bận, thử lại sau ít phút.")
                                            : QStringLiteral("Có lỗi xảy ra, thử lại sau.");
}

ApiException ApiException::unauthorized() {
    // Carries the status 401 although no answer need have arrived: postExclusive throws it before
    // sending anything.
    return ApiException(QStringLiteral("UNAUTHORIZED"), QStringLiteral("Bạn cần đăng nhập."), 401);
}

ApiException ApiException::badResponse() {
    return ApiException(QStringLiteral("BAD_RESPONSE"), QStringLiteral("Phản hồi không hợp lệ."));
}

std::optional<ApiException> ApiException::fromBody(const QJsonValue& body, std::optional<int> statusCode) {
    if (!body.isObject() || !body[QLatin1String("error")].isObject()) return std::nullopt;
    QJsonObject error = body[QLatin1String("error")].toObject();
    // take() also removes the entry, so what is left in the object afterwards is just the extra
    // details kept as error().
    const QJsonValue code = error.take(QLatin1String("code"));
    const QJsonValue message = error.take(QLatin1String("message"));
    if (!code.isString()) return std::nullopt;
    // toString() gives an empty string for a missing or non-string message, so both end up with
    // the generic text. A missing or non-string code, in contrast, rejects the whole body.
    const QString text = message.toString();
    return ApiException(code.toString(), text.isEmpty() ? genericMessage(statusCode) : text, statusCode,
                        std::move(error));
}

// An exception_ptr can only be looked into by rethrowing it. The result is a copy, so it does not
// depend on how long the pointer lives.
std::optional<ApiException> ApiException::of(const std::exception_ptr& error) {
    if (!error) return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const ApiException& exception) {
        return exception;
    } catch (...) {
        return std::nullopt;
    }
}

ApiException ApiException::fromHttpError(const HttpFailure& failure) {
    // Must come first: an interceptor's own ApiException travels as the cause, and its code would
    // be lost if the kind were judged before it.
    if (auto refusal = of(failure.cause())) return std::move(*refusal);
    using Kind = HttpFailure::Kind;
    switch (failure.kind()) {
        case Kind::ConnectTimeout:
        case Kind::SendTimeout:
        case Kind::ReceiveTimeout:
            return ApiException(QStringLiteral("TIMEOUT"),
                                QStringLiteral("Máy chủ phản hồi quá lâu. Kiểm tra mạng rồi thử lại."));
        case Kind::BadCertificate:
            return ApiException(QStringLiteral("NETWORK"), QStringLiteral("Chứng chỉ máy chủ không hợp lệ."));
        case Kind::Cancelled:
            return ApiException(QStringLiteral("CANCELLED"), QStringLiteral("Đã hủy."));
        // The remaining kinds are told apart below by whether an answer arrived.
        default:
            break;
    }
    const auto& response = failure.response();
    if (!response) {
        return ApiException(QStringLiteral("NETWORK"),
                            QStringLiteral("Không kết nối được máy chủ. Kiểm tra mạng rồi thử lại."));
    }
    // The server's own code and message win. A 502 whose body is no error object becomes
    // BAD_RESPONSE with status 502 and the busy text.
    if (auto fromServer = fromBody(response->json, response->statusCode)) return std::move(*fromServer);
    return ApiException(QStringLiteral("BAD_RESPONSE"), genericMessage(response->statusCode), response->statusCode);
}

// The pointer must not be null, as rethrowing a null one is undefined; ApiClient::answer tests it
// first. Without a catch-all, exceptions of other types leave this function unchanged.
ApiException ApiException::fromError(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const ApiException& exception) {
        return exception;
    } catch (const HttpFailure& failure) {
        return fromHttpError(failure);
    }
}

void installApiFailureDetails() {
    setFailureDetails([](const std::exception_ptr& error) -> std::optional<QVariantMap> {
        const std::optional<ApiException> failure = ApiException::of(error);
        if (!failure) return std::nullopt;
        return QVariantMap{{QStringLiteral("code"), failure->code()},
                           {QStringLiteral("message"), failure->message()},
                           {QStringLiteral("statusCode"), failure->statusCode() ? QVariant(*failure->statusCode())
                                                                                : QVariant::fromValue(nullptr)},
                           {QStringLiteral("isNetwork"), failure->isNetwork()}};
    });
}

}  // namespace tavirelo::network
