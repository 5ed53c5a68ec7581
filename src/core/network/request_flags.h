#pragma once

#include <QtCore/QString>

namespace tavirelo::network::flags {

// Entries of HttpRequest::extra that drive authentication; they travel with a request through the
// interceptors and are never sent.

// false: send without a token; absent or true: the request wants one.
inline const QString kAuth = QStringLiteral("kx_auth");
// true: without a stored token the request goes out without one instead of failing.
inline const QString kAuthOptional = QStringLiteral("kx_auth_optional");
// The access token that was attached.
inline const QString kUsedToken = QStringLiteral("kx_used_token");
// The request counts as an authenticated request in flight.
inline const QString kCounted = QStringLiteral("kx_counted");
// The request is the one replay after an expired token.
inline const QString kRetried = QStringLiteral("kx_retried");

}  // namespace tavirelo::network::flags
