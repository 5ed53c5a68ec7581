#pragma once

// Whether the metered warning is due before playback, how the viewer's answer keeps it quiet for the rest of
// the run, and when playback must pause because the network has just turned metered.
//
//     const std::optional<NetworkInfo> info = co_await meteredWarningNeeded(scope);   // none: just play
//     ... the warning view asks ...
//     co_await recordMeteredDecision(scope, decision, dontAskAgain);

#include "core/netquality/network_info_providers.h"
#include "core/settings/app_settings_store.h"
#include "toolkit/scope/scope.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace tavirelo::netquality {

// In this order; the text form is "MeteredChoice." and the name.
enum class MeteredChoice { watch, lighter, later };
QString toString(MeteredChoice choice);
std::optional<MeteredChoice> meteredChoiceNamed(const QString& name);

// The viewer's answer: watch (from the start when restart is set), the lighter variant, or download for later.
struct MeteredDecision {
    MeteredChoice choice = MeteredChoice::watch;
    bool restart = false;

    bool operator==(const MeteredDecision&) const = default;
};

// The "meteredWarning" setting once the settings have loaded; on when they cannot be loaded.
class MeteredWarnEnabled : public AsyncNotifier<bool> {
    Q_OBJECT
public:
    using AsyncNotifier::AsyncNotifier;
    QCoro::Task<bool> build(Ref& ref) override;
};
inline const auto meteredWarnEnabledProvider = AsyncNotifierProvider<MeteredWarnEnabled>("meteredWarnEnabledProvider");

// Set once the viewer has silenced the warning; never set back, so it lasts until the program ends.
class MeteredWarnSuppressed : public Notifier<bool> {
    Q_OBJECT
public:
    using Notifier::Notifier;
    bool build(Ref&) override { return false; }
    bool suppress() {
        setState(true);
        return true;
    }
};
inline const auto meteredWarnSuppressedProvider = NotifierProvider<MeteredWarnSuppressed>("meteredWarnSuppressedProvider");

inline const auto meteredAskAgainProvider = Provider<settings::MeteredAskAgain>("meteredAskAgainProvider", [](Ref& ref) {
    return ref.watch(settings::appSettingsValueProvider).meteredAskAgain();
});

// The setting is on, the warning is not silenced, and the network is known, present and metered.
bool shouldShowMeteredWarning(bool enabled, const std::optional<NetworkInfo>& info, bool suppressed);

// The network to warn about, or none when no warning is due (also when the network cannot be told).
QCoro::Task<std::optional<NetworkInfo>> meteredWarningNeeded(ProviderScope& scope);

// A watch answer silences the warning for the rest of the run when the viewer ticked "do not ask again" or
// the setting asks once a launch; any other answer (or none) leaves it.
void recordMeteredDecision(ProviderScope& scope, const std::optional<MeteredDecision>& decision,
                           bool dontAskAgain = false);

// The network has changed from a known unmetered network to a metered one.
bool shouldPauseForMetered(const std::optional<NetworkInfo>& previous, const NetworkInfo& next);

}  // namespace tavirelo::netquality
