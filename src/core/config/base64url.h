#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>

namespace tavirelo::config {

// Base64url (URL-safe alphabet) with optional padding: at most "==" is removed from the end, what remains
// must be non-empty, of that alphabet only, and not of a length 4n+1. Checked before any decoder sees it.
std::optional<QByteArray> decodeBase64Url(const QString& text);

}  // namespace tavirelo::config
