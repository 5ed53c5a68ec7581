#pragma once

// The byte sizes of the metered-data figures: decimal units, as a network plan counts them.

#include <QtCore/QString>

namespace tavirelo::netquality {

// 999 → "999 B", 1500 → "2 KB", 1,000,000 → "1 MB", 1,000,000,000 → "1,0 GB", 10^10 → "10 GB".
// A negative count reads as the number and " B".
QString formatBytesVi(qint64 bytes);

}  // namespace tavirelo::netquality
