#include "app/config_error_detail.h"

#include "core/config/config_repository.h"
#include "core/network/http_failure.h"
#include "toolkit/async/errors.h"

#include <QtCore/QStringList>
#include <QtCore/QUrl>

namespace tavirelo {

namespace {

using network::HttpFailure;

QString kindName(HttpFailure::Kind kind) {
    switch (kind) {
    case HttpFailure::Kind::ConnectTimeout: return QStringLiteral("connectTimeout");
    case HttpFailure::Kind::SendTimeout: return QStringLiteral("sendTimeout");
    case HttpFailure::Kind::ReceiveTimeout: return QStringLiteral("receiveTimeout");
    case HttpFailure::Kind::ConnectionError: return QStringLiteral("connectionError");
    case HttpFailure::Kind::BadStatus: return QStringLiteral("badStatus");
    case HttpFailure::Kind::BadCertificate: return QStringLiteral("badCertificate");
    case HttpFailure::Kind::Cancelled: return QStringLiteral("cancelled");
    case HttpFailure::Kind::TooLarge: return QStringLiteral("tooLarge");
    case HttpFailure::Kind::Unknown: return QStringLiteral("unknown");
    }
    return QStringLiteral("unknown");
}

QString describeHttpFailure(const HttpFailure& failure) {
    QStringList parts{kindName(failure.kind())};
    if (failure.response()) parts.append(QStringLiteral("HTTP ") + QString::number(failure.statusCode()));
    if (!failure.message().isEmpty()) parts.append(failure.message());
    if (!failure.errorText().isEmpty()) parts.append(failure.errorText());
    if (failure.cause()) parts.append(describeError(failure.cause()));
    return parts.join(QStringLiteral(" · "));
}

// Host and path of an address, without scheme, port, user information or query.
QString hostAndPath(const QString& address) {
    const QUrl url(address);
    if (!url.isValid() || url.host().isEmpty()) return address;
    return url.host() + url.path();
}

}  // namespace

QString describeLoadError(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const HttpFailure& failure) {
        return describeHttpFailure(failure);
    } catch (...) {
        return describeError(error);
    }
}

QString configErrorDetail(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const config::ConfigUnavailableException& unavailable) {
        if (unavailable.attempts().isEmpty()) return QStringLiteral("Không có địa chỉ nào để thử.");
        QStringList lines;
        for (const config::ConfigAttempt& attempt : unavailable.attempts()) {
            const QString failure = std::visit(
                [](const auto& attemptError) { return describeLoadError(std::make_exception_ptr(attemptError)); },
                attempt.error);
            lines.append(hostAndPath(attempt.uri) + QStringLiteral(": ") + failure);
        }
        return lines.join(QLatin1Char('\n'));
    } catch (...) {
        return describeLoadError(error);
    }
}

}  // namespace tavirelo
