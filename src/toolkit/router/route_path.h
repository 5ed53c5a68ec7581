#pragma once

// The one reading of an in-app location that route matching and redirect rules share, so that no variant
// of a path (letter case aside, which callers fold themselves), percent-encoding, doubled or trailing
// slashes, "." or ".." segments can be told apart by one and not the other.

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace tavirelo::router {

using QueryItems = QList<QPair<QString, QString>>;

// A location split at its first "?" (a "#" and what follows is dropped); an empty path reads as "/".
struct SplitLocation {
    QString path;
    QString query;  // without the "?"
};
SplitLocation splitLocation(const QString& location);

// The path's segments, each percent-decoded as UTF-8, with empty and "." segments dropped and ".."
// removing the segment before it (never above the root). Decoding happens per segment, so "%2F" stays
// inside its segment, and a segment that decodes to "." or ".." counts as that dot segment.
QStringList normalizedSegments(const QString& path);

// The path as rules compare it, read from the normalised segments: "/" followed by the segments joined by
// "/", with empty, "." and ".." pieces of that text resolved once more. So "/%2Ftai-khoan" reads as
// "/tai-khoan", while a path whose segments match a route of plain words reads exactly as that route.
QString normalizePath(const QString& path);

// One path segment percent-encoded as an address component: all but letters, digits and
// - _ . ! ~ * ' ( ) as %XX of the UTF-8 bytes; a space is %20.
QString encodePathComponent(const QString& text);
// One query value by the rules of HTML forms: all but letters, digits and - . _ ~ as %XX; a space is "+".
QString encodeQueryValue(const QString& text);

// Query pairs in order, decoded by the rules of HTML forms ("+" is a space).
QueryItems parseQuery(const QString& query);

}  // namespace tavirelo::router
