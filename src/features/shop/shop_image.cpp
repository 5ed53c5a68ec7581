/*
 * Builds picture addresses for QML, which passes the base from apiBase into url; a missing address
 * becomes null there.
 */
#include "features/shop/shop_image.h"

#include "core/network/api_providers.h"
#include "data/catalog/movie_card.h"

#include <QtQuick/QQuickItem>

namespace tavirelo::shop {

std::optional<QString> shopImageUrl(const QString& path, const QString& base) {
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    if (trimmed.startsWith(QLatin1String("http://")) || trimmed.startsWith(QLatin1String("https://"))) return trimmed;
    // Tested after the absolute addresses, which need no base.
    if (base.isEmpty()) return std::nullopt;
    // "root/" with "a.png" or "/a.png" gives "root/a.png" either way.
    const QString root = base.endsWith(u'/') ? base.chopped(1) : base;
    return root + (trimmed.startsWith(u'/') ? trimmed : QLatin1Char('/') + trimmed);
}

QVariant ShopImages::url(const QString& path, const QString& base) const {
    return variantOrNull(shopImageUrl(path, base));
}

QString ShopImages::apiBase(QQuickItem* view) const {
    ProviderScope* scope = ProviderScope::ofQmlObject(view);
    // The provider holds a resolver, called here on each request.
    return scope ? scope->read(network::apiBaseResolverProvider)() : QString();
}

}  // namespace tavirelo::shop
