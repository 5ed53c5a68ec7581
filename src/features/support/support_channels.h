#pragma once

// The support channels that the configuration names, in the order the support links show them.

#include "core/config/app_config_provider.h"
#include "toolkit/scope/scope.h"

#include <QtCore/QList>
#include <QtCore/QVariantList>

namespace tavirelo::support {

struct SupportChannel {
    QString label;  // shown on its button
    QString url;    // a clean https link
    bool operator==(const SupportChannel&) const = default;
};

// The support links of the loaded configuration (kept while it reloads or after a failed reload); none of
// either before one loaded.
config::ConfigSupport configSupportOf(const AsyncValue<config::LoadedConfig>& config);
inline const auto configSupportProvider = Provider<config::ConfigSupport>(
    QStringLiteral("configSupportProvider"), [](Ref& ref) { return ref.select(config::appConfigProvider, configSupportOf); });

// "Nhóm Zalo", then "Facebook", each when configured.
QList<SupportChannel> supportChannels(const config::ConfigSupport& support);

// The channels for views: a list of {label, url}.
QVariantList supportChannelsForViews(const config::ConfigSupport& support);

}  // namespace tavirelo::support
