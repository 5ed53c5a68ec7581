/*
 * Carries a failed request with its answer, cause and diagnostic text. Instances are extended by
 * copying: withResponse and withCause return a changed copy and leave the original alone.
 */
#include "core/network/http_failure.h"

namespace tavirelo::network {

HttpFailure::HttpFailure(Kind kind, HttpRequest request, QString message, QString errorText)
    : kind_(kind),
      request_(std::move(request)),
      message_(std::move(message)),
      errorText_(std::move(errorText)),
      // Only the method and the address without its query: a diagnostic line never carries headers.
      what_((request_.method + ' ' + request_.url().toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo).toUtf8() + ": " +
             message_.toUtf8())) {}

bool HttpFailure::isTimeout() const {
    return kind_ == Kind::ConnectTimeout || kind_ == Kind::SendTimeout || kind_ == Kind::ReceiveTimeout;
}

HttpFailure HttpFailure::from(const HttpRequest& request, const std::exception_ptr& error) {
    try {
        // The error must not be null, as rethrowing a null exception_ptr is undefined.
        std::rethrow_exception(error);
    } catch (const HttpFailure& failure) {
        // Keeps the failure's own request, even if it differs from the one passed in.
        return failure;
    } catch (...) {
        return HttpFailure(Kind::Unknown, request, QStringLiteral("interrupted by an error")).withCause(error);
    }
}

HttpFailure HttpFailure::withResponse(std::optional<HttpResponse> response) const {
    HttpFailure copy = *this;
    copy.response_ = std::move(response);
    return copy;
}

HttpFailure HttpFailure::withCause(std::exception_ptr cause) const {
    HttpFailure copy = *this;
    copy.cause_ = std::move(cause);
    return copy;
}

const char* HttpFailure::what() const noexcept { return what_.constData(); }

}  // namespace tavirelo::network
