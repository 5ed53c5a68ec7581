/*
 * Decides when playback on a metered network needs a warning or a pause. meteredWarningNeeded
 * combines the setting, the suppressed flag and the network; recordMeteredDecision may set that
 * flag, which later calls then read from the same scope. A setting that cannot be read counts as
 * on, while a network that cannot be read means no warning.
 */
#include "features/netquality/metered_warning.h"

namespace tavirelo::netquality {
namespace {

// Indexed by MeteredChoice in both directions, so the names must follow the order of the enum.
constexpr std::array kChoiceNames{"watch", "lighter", "later"};

}  // namespace

QString toString(MeteredChoice choice) {
    return QStringLiteral("MeteredChoice.") + QLatin1String(kChoiceNames[static_cast<int>(choice)]);
}

std::optional<MeteredChoice> meteredChoiceNamed(const QString& name) {
    for (std::size_t i = 0; i < kChoiceNames.size(); ++i)
        if (name == QLatin1String(kChoiceNames[i])) return static_cast<MeteredChoice>(i);
    return std::nullopt;
}

QCoro::Task<bool> MeteredWarnEnabled::build(Ref& ref) {
    const AsyncValue<settings::AppSettings> loaded = ref.watch(settings::appSettingsProvider);
    // A settled value or error answers at once; while a load is running, the code below waits for
    // its result.
    if (loaded.hasValue() && !loaded.isLoading()) co_return loaded.value().meteredWarning();
    if (loaded.hasError() && !loaded.isLoading()) co_return true;
    try {
        const settings::AppSettings settings = co_await ref.future(settings::appSettingsProvider);
        co_return settings.meteredWarning();
    } catch (...) {
        co_return true;  // settings that cannot be loaded keep the warning on
    }
}

bool shouldShowMeteredWarning(bool enabled, const std::optional<NetworkInfo>& info, bool suppressed) {
    return enabled && !suppressed && info && info->kind != NetKind::none && info->metered;
}

QCoro::Task<std::optional<NetworkInfo>> meteredWarningNeeded(ProviderScope& scope) {
    bool enabled = true;
    try {
        enabled = co_await scope.future(meteredWarnEnabledProvider);
    } catch (...) {
        enabled = true;
    }
    // Read after the wait, so a silence set during it still counts.
    const bool suppressed = scope.read(meteredWarnSuppressedProvider);
    if (!enabled || suppressed) co_return std::nullopt;
    std::optional<NetworkInfo> info;
    const AsyncValue<NetworkInfo> latest = scope.read(networkInfoProvider);
    if (latest.hasValue()) {
        info = latest.value();
    } else {
        // The provider holds no value, so the source is asked once directly.
        try {
            NetworkInfoSource* source = scope.read(networkInfoSourceProvider);
            info = co_await source->current();
        } catch (...) {
            info.reset();  // a network that cannot be told: no warning
        }
    }
    if (!shouldShowMeteredWarning(enabled, info, suppressed)) co_return std::nullopt;
    co_return info;
}

void recordMeteredDecision(ProviderScope& scope, const std::optional<MeteredDecision>& decision, bool dontAskAgain) {
    if (!decision || decision->choice != MeteredChoice::watch) return;
    bool everyLaunch = false;
    try {
        everyLaunch = scope.read(meteredAskAgainProvider) == settings::MeteredAskAgain::everyLaunch;
    } catch (...) {
        everyLaunch = false;
    }
    if (dontAskAgain || everyLaunch) scope.notifier(meteredWarnSuppressedProvider)->suppress();
}

bool shouldPauseForMetered(const std::optional<NetworkInfo>& previous, const NetworkInfo& next) {
    // Only a known switch pauses: a first reading, or one after no network, does not.
    return next.metered && previous && previous->kind != NetKind::none && !previous->metered;
}

}  // namespace tavirelo::netquality
