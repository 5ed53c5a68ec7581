#pragma once

#include <QtCore/QString>

namespace tavirelo::device {

// Text that is safe as an HTTP header value: Vietnamese letters lose their marks (precomposed letters
// only), tab and line breaks become spaces, other printable ASCII stays, and every other code point
// (combining marks and characters outside the BMP included) becomes "?"; runs of spaces shrink to one and
// the ends are trimmed.
QString asciiHeaderValue(const QString& text);

}  // namespace tavirelo::device
