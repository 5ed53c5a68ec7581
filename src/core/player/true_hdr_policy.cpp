/*
 * Decides whether a stream plays as true HDR and which mpv options its native window then gets.
 * readTrueHdrEnvironment gathers platform support, the viewer's setting and the display state.
 * From inputs of that kind decideTrueHdr gives either a plan or the first reason to skip, and
 * nativeWindowMpvOptions turns a plan into options. The decision reads neither scope nor platform,
 * so it can be checked with plain values.
 */
#include "core/player/true_hdr_policy.h"

#include "core/settings/app_settings_store.h"
#include "toolkit/scope/provider_scope.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace tavirelo::player {
namespace {

QCoro::Task<bool> trueHdrEnabled(ProviderScope& scope) {
    try {
        const settings::AppSettings settings = co_await scope.future(settings::appSettingsProvider);
        co_return settings.trueHdr();
    } catch (...) {
        // Settings that cannot be read count as switched on, so the failure does not reach the
        // caller.
        co_return true;
    }
}

}  // namespace

QString toString(TrueHdrMode mode) {
    switch (mode) {
    case TrueHdrMode::hdr10:
        return u"hdr10"_s;
    }
    return {};
}

QString TrueHdrPlan::toString() const {
    const QString peakText = peak ? QString::number(*peak) : u"none"_s;
    return u"TrueHdrPlan(%1, peak: %2)"_s.arg(player::toString(mode), peakText);
}

// Presence is hashed beside the value, so a plan without a peak and one with a peak of 0 feed
// different data to the hash.
size_t qHash(const TrueHdrPlan& plan, size_t seed) {
    return qHashMulti(seed, static_cast<int>(plan.mode), plan.peak.has_value(), plan.peak.value_or(0));
}

QString toString(TrueHdrSkip skip) {
    switch (skip) {
    case TrueHdrSkip::unsupported:
        return u"unsupported"_s;
    case TrueHdrSkip::failedBefore:
        return u"failedBefore"_s;
    case TrueHdrSkip::settingOff:
        return u"settingOff"_s;
    case TrueHdrSkip::sourceSdr:
        return u"sourceSdr"_s;
    case TrueHdrSkip::sourceIncompatible:
        return u"sourceIncompatible"_s;
    case TrueHdrSkip::displayUnknown:
        return u"displayUnknown"_s;
    case TrueHdrSkip::displaySdr:
        return u"displaySdr"_s;
    }
    return {};
}

QString TrueHdrDecision::toString() const {
    if (plan_) return u"TrueHdrDecision.use(%1)"_s.arg(plan_->toString());
    // A decision without a plan must carry a reason, since skip_ is read without a check.
    return u"TrueHdrDecision.skip(%1)"_s.arg(player::toString(*skip_));
}

// The order decides which reason is reported when several apply. The source is judged before the
// display, so an SDR stream on an unknown display gives sourceSdr, not displayUnknown.
TrueHdrDecision decideTrueHdr(const TrueHdrInputs& inputs) {
    if (!inputs.supported) return TrueHdrDecision::skip(TrueHdrSkip::unsupported);
    if (inputs.failedBefore) return TrueHdrDecision::skip(TrueHdrSkip::failedBefore);
    if (!inputs.enabled) return TrueHdrDecision::skip(TrueHdrSkip::settingOff);
    const QString range = inputs.videoRange.trimmed().toLower();
    if (isTrueHdrSource(range, inputs.dvProfile)) {
        if (!inputs.display || !inputs.display->found) return TrueHdrDecision::skip(TrueHdrSkip::displayUnknown);
        if (!inputs.display->hdrActive) return TrueHdrDecision::skip(TrueHdrSkip::displaySdr);
        return TrueHdrDecision::use({TrueHdrMode::hdr10, usablePeakNits(inputs.display->maxLuminance)});
    }
    // Only "dv" can be incompatible here; any other range that was not accepted, an empty one
    // included, counts as SDR.
    return TrueHdrDecision::skip(range == u"dv" ? TrueHdrSkip::sourceIncompatible : TrueHdrSkip::sourceSdr);
}

bool isTrueHdrSource(const QString& videoRange, const std::optional<QString>& dvProfile) {
    const QString range = videoRange.trimmed().toLower();
    if (range == u"hdr10" || range == u"hdr10plus" || range == u"hlg") return true;
    if (range != u"dv") return false;
    const QString profile = dvProfile.value_or(QString()).trimmed();
    // Accepts "8" and "8.1" but not "80" or "5"; a missing profile reads as empty and is refused.
    return profile == u"8" || profile.startsWith(u"8."_s);
}

std::optional<int> usablePeakNits(double maxLuminance) {
    // The bounds are inclusive and tested before rounding: 99.6 is refused, while 499.7 gives 500.
    // NaN needs the finite test because it would pass both comparisons.
    if (!std::isfinite(maxLuminance) || maxLuminance < 100 || maxLuminance > 10000) return std::nullopt;
    return static_cast<int>(std::lround(maxLuminance));
}

MpvOptions nativeWindowMpvOptions(const TrueHdrPlan& plan, qint64 windowHandle) {
    // The output format, output colour space, target-trc and target-prim describe one 10-bit PQ,
    // BT.2020 signal and have to change together. Without a usable peak, target-peak is left to
    // mpv.
    return {
        {u"wid"_s, QString::number(windowHandle)},
        {u"force-window"_s, u"no"_s},
        {u"input-default-bindings"_s, u"no"_s},
        {u"input-vo-keyboard"_s, u"no"_s},
        {u"input-cursor"_s, u"no"_s},
        {u"cursor-autohide"_s, u"no"_s},
        {u"keepaspect"_s, u"yes"_s},
        {u"background"_s, u"#000000"_s},
        {u"vo"_s, u"gpu"_s},
        {u"gpu-api"_s, u"d3d11"_s},
        {u"gpu-context"_s, u"d3d11"_s},
        {u"hwdec"_s, u"auto-safe"_s},
        {u"d3d11-flip"_s, u"yes"_s},
        {u"d3d11-output-format"_s, u"rgb10_a2"_s},
        {u"d3d11-output-csp"_s, u"pq"_s},
        {u"target-trc"_s, u"pq"_s},
        {u"target-prim"_s, u"bt.2020"_s},
        {u"target-peak"_s, plan.peak ? QString::number(*plan.peak) : u"auto"_s},
        {u"tone-mapping"_s, u"bt.2390"_s},
        {u"hdr-compute-peak"_s, u"yes"_s},
        {u"vid"_s, u"auto"_s},
    };
}

QCoro::Task<TrueHdrEnvironment> readTrueHdrEnvironment(ProviderScope& scope) {
    DesktopHdrPlatform* platform = scope.read(desktopHdrPlatformProvider);
    if (!platform->supported()) co_return TrueHdrEnvironment();
    TrueHdrEnvironment environment;
    environment.supported = true;
    environment.enabled = co_await trueHdrEnabled(scope);
    // The display is queried only when the setting is on. Leaving it unset otherwise does no harm,
    // because decideTrueHdr stops at settingOff before it looks at the display.
    if (environment.enabled) environment.display = co_await platform->displayInfo();
    co_return environment;
}

}  // namespace tavirelo::player
