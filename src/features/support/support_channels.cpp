/*
 * Turns the optional support links into labelled channels, and those into maps for QML, so that
 * order and labels are decided in one place.
 */
#include "features/support/support_channels.h"

namespace tavirelo::support {

config::ConfigSupport configSupportOf(const AsyncValue<config::LoadedConfig>& config) {
    return config.hasValue() ? config.value().config.support : config::ConfigSupport{};
}

QList<SupportChannel> supportChannels(const config::ConfigSupport& support) {
    QList<SupportChannel> channels;
    // A link that is not configured adds no entry, so the list may be empty.
    if (support.zalo) channels.append({QStringLiteral("Nhóm Zalo"), *support.zalo});
    if (support.facebook) channels.append({QStringLiteral("Facebook"), *support.facebook});
    return channels;
}

QVariantList supportChannelsForViews(const config::ConfigSupport& support) {
    QVariantList list;
    for (const SupportChannel& channel : supportChannels(support))
        list.append(QVariantMap{{QStringLiteral("label"), channel.label}, {QStringLiteral("url"), channel.url}});
    return list;
}

}  // namespace tavirelo::support
