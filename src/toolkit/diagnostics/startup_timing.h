#pragma once

// How long each step of start-up takes, for the start-up benchmark. With the logging category
// "tavirelo.startup.timing" on (QT_LOGGING_RULES="tavirelo.startup.timing.info=true"), a step prints
//     startup-timing: <step> <begin> <end>
// in nanoseconds of the steady clock, which the benchmark lines up with the moment it started the process.
// Off by default, when a step costs one check of the category.
//
//     const StartupStep step("database open");   // measures until the end of the enclosing block

#include <QtCore/QtGlobal>

namespace tavirelo::diagnostics {

class StartupStep {
public:
    explicit StartupStep(const char* name);
    ~StartupStep();
    StartupStep(const StartupStep&) = delete;
    StartupStep& operator=(const StartupStep&) = delete;

private:
    const char* name_;
    qint64 begin_;  // negative while the category is off
};

// A step that began at `begin` (steady clock, from startupTimingNow) and ends now.
void reportStartupStep(const char* name, qint64 begin);
// The steady clock in nanoseconds, or -1 while the category is off.
qint64 startupTimingNow();

}  // namespace tavirelo::diagnostics
