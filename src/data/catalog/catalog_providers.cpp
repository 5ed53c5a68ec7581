#include "data/catalog/catalog_providers.h"

#include "toolkit/scope/qml_provider_registry.h"

#include <QtCore/QVariantMap>

namespace tavirelo {

QCoro::Task<Paged<MovieCard>> SearchNotifier::fetchPage(qint64 page) {
    // Read, not watched: a new repository does not restart a search that is on screen.
    return ref().read(catalogRepositoryProvider)->search(query_, page);
}

namespace {

template <typename T>
QVariantList variantList(const QList<T>& items) {
    QVariantList list;
    list.reserve(items.size());
    for (const T& item : items) list.append(QVariant::fromValue(item));
    return list;
}

// A stored answer as views read it: value.data and value.fromCache.
template <typename T>
QVariant cachedToQml(const Cached<T>& cached, QVariant data) {
    return QVariantMap{{QStringLiteral("data"), std::move(data)}, {QStringLiteral("fromCache"), cached.fromCache}};
}

}  // namespace

void registerCatalogQmlProviders() {
    // Views name a ranking by its range text ("day", "week", "month").
    QMetaType::registerConverter<QString, RankingRange>(
        [](const QString& text) { return rankingRangeFromApi(QJsonValue(text)); });

    registerQmlProvider(QStringLiteral("homeProvider"), homeProvider, [](const Cached<HomeData>& home) {
        return cachedToQml(home, QVariant::fromValue(home.data));
    });
    registerQmlProvider(QStringLiteral("categoriesProvider"), categoriesProvider,
                        [](const Cached<QList<Category>>& categories) {
                            return cachedToQml(categories, variantList(categories.data));
                        });
    registerQmlProvider(QStringLiteral("movieDetailProvider"), movieDetailProvider);
    registerQmlProvider(QStringLiteral("rankingProvider"), rankingProvider);
    registerQmlProvider(QStringLiteral("scheduleMineProvider"), scheduleMineProvider);
    registerQmlProvider(QStringLiteral("searchResultsProvider"), searchResultsProvider);
}

}  // namespace tavirelo
