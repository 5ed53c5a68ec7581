// Timing for the benchmarks: the median of several runs, which one slow run (a page fault, a scheduler
// hiccup) does not move.
#pragma once

#include <QtCore/QElapsedTimer>

#include <algorithm>
#include <functional>
#include <vector>

namespace tavirelo::bench {

// The median time of `runs` calls of `run`, in milliseconds.
inline double medianMs(int runs, const std::function<void()>& run) {
    std::vector<double> times;
    times.reserve(runs);
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The median of measured values; one slow value does not move it.
inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace tavirelo::bench
