#pragma once

#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtCore/QJsonValue>

#include <optional>

namespace tavirelo::config {

// An API base in its one canonical form: "https://" + lower-case host (+ ":port" unless 443) + path without
// trailing slashes. Nothing for anything that is not a plain https address (user info, query, fragment,
// whitespace), so two spellings of one base compare equal.
std::optional<QString> normalizeHttpsBase(const QString& text);

// An https address with a host and no user info or fragment; a query is allowed. Given back as parsed.
std::optional<QUrl> parseHttpsUrl(const QString& text);

// A link the app may hand to the browser: text of 1 to 500 characters once trimmed, https, a host, no user
// info and no port other than 443. Written out again whole, query and fragment included.
std::optional<QString> cleanExternalHttpsUrl(const QJsonValue& value);

}  // namespace tavirelo::config
