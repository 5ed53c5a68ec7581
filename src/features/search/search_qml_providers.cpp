/*
 * Registers the search providers under the names QML uses to find them. The stories provider also
 * gets a converter that wraps each Story in a QVariant, while the other two are registered without
 * one.
 */
#include "features/search/search_qml_providers.h"

#include "features/search/recent_searches.h"
#include "features/search/search_results.h"
#include "features/search/search_stories.h"
#include "toolkit/scope/qml_provider_registry.h"

namespace tavirelo::search {

void registerSearchQmlProviders() {
    registerQmlProvider(QStringLiteral("recentSearchesProvider"), recentSearchesProvider);
    registerQmlProvider(QStringLiteral("filteredSearchProvider"), filteredSearchProvider);
    registerQmlProvider(QStringLiteral("searchStoriesProvider"), searchStoriesProvider,
                        [](const QList<Story>& stories) {
                            QVariantList list;
                            for (const Story& story : stories) list.append(QVariant::fromValue(story));
                            // Wrapped explicitly so the lambda's return type is QVariant; no
                            // stories give an empty list, not null.
                            return QVariant(list);
                        });
}

}  // namespace tavirelo::search
