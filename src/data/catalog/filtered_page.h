#pragma once

#include "data/catalog/movie_card.h"
#include "data/paging/paged.h"

#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QString>

#include <optional>

namespace tavirelo {

// A page of a filtered title list, with the filters that the server says it applied.
struct FilteredPage {
    Paged<MovieCard> page;
    std::optional<QJsonObject> filters;  // none when the answer names no filters

    static FilteredPage fromJson(const QJsonValue& body, qint64 defaultLimit);

    // The server applied this filter with this value.
    bool applied(const QString& key, const QJsonValue& value) const;

    friend bool operator==(const FilteredPage&, const FilteredPage&) = default;
};

}  // namespace tavirelo
