/*
 * Picks the decimal unit from the size of the count and rounds to whole units, but keeps one
 * decimal, after a comma, below 10 GB.
 */
#include "core/netquality/byte_text.h"

#include <cmath>

namespace tavirelo::netquality {

QString formatBytesVi(qint64 bytes) {
    if (bytes < 1000) return QString::number(bytes) + QStringLiteral(" B");
    if (bytes < 1000000) return QString::number(std::llround(bytes / 1e3)) + QStringLiteral(" KB");
    if (bytes < 1000000000) return QString::number(std::llround(bytes / 1e6)) + QStringLiteral(" MB");
    const double gigabytes = bytes / 1e9;
    // 2,340,000,000 gives "2,3 GB" and 12,600,000,000 gives "13 GB".
    const QString number = gigabytes < 10 ? QString::number(gigabytes, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','))
                                          : QString::number(std::llround(gigabytes));
    return number + QStringLiteral(" GB");
}

}  // namespace tavirelo::netquality
