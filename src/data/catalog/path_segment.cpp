/*
 * Percent-encodes a single path segment, so that "a/b" becomes "a%2Fb" and cannot add a path
 * level.
 */
#include "data/catalog/path_segment.h"

#include <QtCore/QUrl>

namespace tavirelo {

std::optional<QString> encodePathSegment(const QString& segment) {
    // Percent-encoding leaves dots as they are, so these two would otherwise act as path steps.
    if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String("..")) return std::nullopt;
    return QString::fromLatin1(QUrl::toPercentEncoding(segment));
}

}  // namespace tavirelo
