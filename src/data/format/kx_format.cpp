/*
 * Exposes the free formatting functions to QML by plain forwarding and holds no state of its own,
 * so wording and rounding rules are changed in those functions.
 */
#include "data/format/kx_format.h"

#include "data/format/formatting.h"
#include "toolkit/async/clock.h"

namespace tavirelo {

QString KxFormat::thousands(qint64 n) const { return formatThousands(n); }
QString KxFormat::vnd(qint64 amount) const { return formatVnd(amount); }
QString KxFormat::bytes(qint64 bytes) const { return formatBytes(bytes); }
QString KxFormat::views(qint64 count) const { return formatViews(count); }
QString KxFormat::viewsSpoken(qint64 count) const { return formatViewsSpoken(count); }
QString KxFormat::clock(double seconds) const { return formatClock(seconds); }
QString KxFormat::durationText(double seconds) const { return formatDurationText(seconds); }
// The default argument is an invalid QDateTime, which selects the system clock.
QString KxFormat::relative(const QDateTime& time, const QDateTime& now) const {
    return formatRelative(time, now.isValid() ? now : SystemClock::instance().nowUtc());
}
// The namespace qualifier is needed: the bare name would find this member and call it again.
double KxFormat::roundHalfAwayFromZero(double value) const { return double(tavirelo::roundHalfAwayFromZero(value)); }

}  // namespace tavirelo
