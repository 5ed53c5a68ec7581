/*
 * Reads a page of title cards together with the filters named in the answer, which applied can
 * then check.
 */
#include "data/catalog/filtered_page.h"

namespace tavirelo {

FilteredPage FilteredPage::fromJson(const QJsonValue& body, qint64 defaultLimit) {
    FilteredPage result;
    result.page = Paged<MovieCard>::fromJson(body, &MovieCard::fromJson, defaultLimit);
    const QJsonValue filters = body.toObject().value(QLatin1String("filters"));
    if (filters.isObject()) result.filters = filters.toObject();
    return result;
}

bool FilteredPage::applied(const QString& key, const QJsonValue& value) const {
    // The comparison covers the JSON type too: a number 2 does not match the text "2".
    return filters && filters->contains(key) && filters->value(key) == value;
}

}  // namespace tavirelo
