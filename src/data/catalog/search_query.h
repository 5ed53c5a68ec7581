#pragma once

#include <QtCore/QString>

namespace tavirelo {

// Whether a typed text is worth a search: at least two code points once trimmed (an emoji and a letter are
// two, whatever their UTF-16 length).
bool isSearchable(const QString& text);

}  // namespace tavirelo
