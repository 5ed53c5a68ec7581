#pragma once

#include <QtCore/QString>

#include <optional>

namespace tavirelo {

// One path segment of a request (an id or an alias): percent-encoded, so "/", "?" and blanks stay inside
// it. None for a segment that would change the path instead: empty, "." or "..".
std::optional<QString> encodePathSegment(const QString& segment);

}  // namespace tavirelo
