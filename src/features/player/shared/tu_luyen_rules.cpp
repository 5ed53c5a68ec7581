/*
 * Pure functions that advance the minute by one tick and turn progress and flash into shares and
 * text; they keep no state.
 */
#include "features/player/shared/tu_luyen_rules.h"

#include <algorithm>

namespace tavirelo::player {

using namespace Qt::StringLiterals;
using std::chrono::milliseconds;

TuLuyenStep tuLuyenAdvance(milliseconds progress) {
    // With 59,900 ms the sum is 60,100 ms: one point, 100 ms left over.
    const milliseconds p = std::max(progress, milliseconds(0)) + kTuLuyenTick;
    return {int(p / kTuLuyenMinute), p % kTuLuyenMinute};
}

double tuLuyenFraction(milliseconds progress) {
    if (progress <= milliseconds(0)) return 0;
    if (progress >= kTuLuyenMinute) return 1;
    return double(progress.count()) / double(kTuLuyenMinute.count());
}

double tuLuyenFlashT(milliseconds flash) {
    if (flash <= milliseconds(0)) return 0;
    // The value counts down: 1000 ms left gives 1 − 1000/1200, or 1/6.
    return std::clamp(1 - double(flash.count()) / double(kTuLuyenFlash.count()), 0.0, 1.0);
}

QString tuLuyenCounterText(milliseconds progress, int points) {
    // The cast truncates, so 42,800 ms reads 42s.
    const QString seconds = QString::number(std::chrono::duration_cast<std::chrono::seconds>(progress).count())
                            + u"s/60s"_s;
    return points > 0 ? u"+%1 · %2"_s.arg(points).arg(seconds) : seconds;
}

}  // namespace tavirelo::player
