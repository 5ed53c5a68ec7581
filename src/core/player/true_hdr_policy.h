#pragma once

// Whether a request plays as true HDR (HDR10 through a native window of the host) or through the texture
// output, and why not when it does not; the inputs of that choice; the libmpv options of a native HDR window.
//
//     const TrueHdrEnvironment environment = co_await readTrueHdrEnvironment(scope);
//     const TrueHdrDecision decision = decideTrueHdr({.display = environment.display, .dvProfile = request.dvProfile,
//         .enabled = environment.enabled, .failedBefore = failed, .supported = environment.supported,
//         .videoRange = request.videoRange});
//     if (decision.plan()) output = nativeOutput(*decision.plan());

#include "core/player/desktop_hdr_platform.h"
#include "core/player/video_output.h"

#include <QtCore/QHashFunctions>
#include <QtCore/QString>

#include <QCoro/QCoroTask>

#include <optional>

namespace tavirelo {
class ProviderScope;
}

namespace tavirelo::player {

// The inputs that do not depend on the request.
struct TrueHdrEnvironment {
    std::optional<DesktopHdrDisplayInfo> display;  // read only when enabled
    bool enabled = false;                          // the viewer's true-HDR setting
    bool supported = false;                        // the platform offers native video windows

    bool operator==(const TrueHdrEnvironment&) const = default;
};

enum class TrueHdrMode { hdr10 };

QString toString(TrueHdrMode mode);

struct TrueHdrPlan {
    TrueHdrMode mode = TrueHdrMode::hdr10;
    std::optional<int> peak;  // nits

    bool operator==(const TrueHdrPlan&) const = default;
    QString toString() const;
};

size_t qHash(const TrueHdrPlan& plan, size_t seed = 0);

enum class TrueHdrSkip {
    unsupported,         // the platform offers no native video windows
    failedBefore,        // native output already failed in this engine's life
    settingOff,          // the viewer turned true HDR off
    sourceSdr,           // the stream is not an HDR stream
    sourceIncompatible,  // Dolby Vision of a profile other than 8
    displayUnknown,      // the display could not be read
    displaySdr,          // the display is not in HDR mode
};

QString toString(TrueHdrSkip skip);

// Either a reason to skip or a plan, never both.
class TrueHdrDecision {
public:
    static TrueHdrDecision skip(TrueHdrSkip reason) { return TrueHdrDecision(reason, std::nullopt); }
    static TrueHdrDecision use(TrueHdrPlan plan) { return TrueHdrDecision(std::nullopt, plan); }

    const std::optional<TrueHdrSkip>& skipReason() const { return skip_; }
    const std::optional<TrueHdrPlan>& plan() const { return plan_; }

    bool operator==(const TrueHdrDecision&) const = default;
    QString toString() const;

private:
    TrueHdrDecision(std::optional<TrueHdrSkip> skip, std::optional<TrueHdrPlan> plan) : skip_(skip), plan_(plan) {}

    std::optional<TrueHdrSkip> skip_;
    std::optional<TrueHdrPlan> plan_;
};

struct TrueHdrInputs {
    std::optional<DesktopHdrDisplayInfo> display;
    std::optional<QString> dvProfile;  // Dolby Vision profile of the stream
    bool enabled = false;
    bool failedBefore = false;
    bool supported = false;
    QString videoRange;
};

// The first check that applies wins: the platform, an earlier failure, the setting, then the stream, and the
// display only for HDR streams.
TrueHdrDecision decideTrueHdr(const TrueHdrInputs& inputs);

// HDR10, HDR10+, HLG, and Dolby Vision of profile 8 (which carries an HDR10 base layer).
bool isTrueHdrSource(const QString& videoRange, const std::optional<QString>& dvProfile);

// The display's peak as libmpv's target, none outside 100..10000 nits (0 is what an unknown display reports).
std::optional<int> usablePeakNits(double maxLuminance);

// The options of an engine that renders into the native window `windowHandle`, in the order they are set.
// Keyboard, mouse and cursor stay with the views.
MpvOptions nativeWindowMpvOptions(const TrueHdrPlan& plan, qint64 windowHandle);

// The setting (true when the settings cannot be read), the platform's support and, only with the setting
// on, the display. `scope` must outlive the wait.
QCoro::Task<TrueHdrEnvironment> readTrueHdrEnvironment(ProviderScope& scope);

}  // namespace tavirelo::player
