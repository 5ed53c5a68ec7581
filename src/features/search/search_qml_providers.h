#pragma once

namespace tavirelo::search {

// Makes the search providers reachable by name from QML Watch items ("recentSearchesProvider",
// "filteredSearchProvider" keyed by SearchPageState.key, "searchStoriesProvider" keyed by the query);
// call once before the views load.
void registerSearchQmlProviders();

}  // namespace tavirelo::search
