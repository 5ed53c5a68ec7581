/*
 * Takes a start time when a step begins and logs it with the end time when the step's object is
 * destroyed. A start of -1 carries "not measured" from one end to the other.
 */
#include "toolkit/diagnostics/startup_timing.h"

#include <QtCore/QLoggingCategory>

#include <chrono>

namespace tavirelo::diagnostics {
namespace {

Q_LOGGING_CATEGORY(startupTimingLog, "tavirelo.startup.timing", QtWarningMsg)

qint64 steadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

qint64 startupTimingNow() {
    return startupTimingLog().isInfoEnabled() ? steadyNanoseconds() : -1;
}

void reportStartupStep(const char* name, qint64 begin) {
    // A step begun while the category was off has no start time, so it stays silent even if the
    // category is on by now.
    if (begin < 0) return;
    qCInfo(startupTimingLog, "startup-timing: %s %lld %lld", name, static_cast<long long>(begin),
           static_cast<long long>(steadyNanoseconds()));
}

StartupStep::StartupStep(const char* name) : name_(name), begin_(startupTimingNow()) {}

StartupStep::~StartupStep() {
    reportStartupStep(name_, begin_);
}

}  // namespace tavirelo::diagnostics
