#pragma once

// The support channels that the configuration names, in the order the support links show them.

#include "core/config/app_config_provider.h"
#include "toolkit/scope/scope.h"

#include <QtCore/QList>
#include <QtCore/QVariantList>

namespace tavirelo::support {

struct SupportChannel {
    QString name;  // shown on its button
    QString url;   // https
};

// Zalo, then Facebook, each when configured; none without a configuration.
inline const auto configSupportProvider = Provider<QList<SupportChannel>>(QStringLiteral("configSupportProvider"), [](Ref& ref) {
    const AsyncValue<config::LoadedConfig> loaded = ref.watch(config::appConfigProvider);
    QList<SupportChannel> channels;
    if (!loaded.hasValue()) return channels;
    const config::ConfigSupport& support = loaded.value().config.support;
    if (support.zalo) channels.append({QStringLiteral("Zalo"), *support.zalo});
    if (support.facebook) channels.append({QStringLiteral("Facebook"), *support.facebook});
    return channels;
});

// The channels for views: a list of {name, url}.
QVariantList supportChannelsForViews(const QList<SupportChannel>& channels);

}  // namespace tavirelo::support
