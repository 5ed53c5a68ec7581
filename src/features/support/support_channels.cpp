#include "features/support/support_channels.h"

namespace tavirelo::support {

QVariantList supportChannelsForViews(const QList<SupportChannel>& channels) {
    QVariantList list;
    for (const SupportChannel& channel : channels)
        list.append(QVariantMap{{QStringLiteral("name"), channel.name}, {QStringLiteral("url"), channel.url}});
    return list;
}

}  // namespace tavirelo::support
