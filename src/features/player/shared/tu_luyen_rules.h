#pragma once

// The arithmetic of the cultivation badge: playing time is counted in 200 ms ticks within the current
// minute, and each completed minute is one point, announced by a 1.2 s flash.

#include <QtCore/QString>

#include <chrono>

namespace tavirelo::player {

inline constexpr std::chrono::milliseconds kTuLuyenTick{200};
inline constexpr std::chrono::milliseconds kTuLuyenMinute{60'000};
inline constexpr std::chrono::milliseconds kTuLuyenFlash{1200};

struct TuLuyenStep {
    int gain = 0;                       // minutes completed by the tick
    std::chrono::milliseconds progress; // what is left within the minute, below 60 s
    bool operator==(const TuLuyenStep&) const = default;
};

// One tick of playing time added to `progress` (a negative progress counts as zero).
TuLuyenStep tuLuyenAdvance(std::chrono::milliseconds progress);
// The share of the minute filled: 0 at 0 or less, 1 at 60 s or more.
double tuLuyenFraction(std::chrono::milliseconds progress);
// How far the flash has run, 0 to 1 (0 without a flash): 1/6 on its first drawn tick, 5/6 on its last.
double tuLuyenFlashT(std::chrono::milliseconds flash);
// "42s/60s" without points, "+3 · 42s/60s" with.
QString tuLuyenCounterText(std::chrono::milliseconds progress, int points);

}  // namespace tavirelo::player
