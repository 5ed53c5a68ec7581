/*
 * Reads a category from JSON and writes it back under the same five keys, so a record written by
 * toJson can be read again by fromJson.
 */
#include "data/catalog/category.h"

#include "data/catalog/catalog_json.h"

namespace tavirelo {

using namespace catalog_json;

Category Category::fromJson(const QJsonValue& value) {
    const QJsonObject json = jMap(value);
    Category category;
    category.id = jStr(json.value(QLatin1String("id")));
    category.title = jStr(json.value(QLatin1String("title")));
    category.alias = jStr(json.value(QLatin1String("alias")));
    category.image = jStr(json.value(QLatin1String("image")));
    category.count = jInt(json.value(QLatin1String("count")));
    return category;
}

QJsonObject Category::toJson() const {
    return QJsonObject{{QLatin1String("id"), id},
                       {QLatin1String("title"), title},
                       {QLatin1String("alias"), alias},
                       {QLatin1String("image"), image},
                       {QLatin1String("count"), count}};
}

QList<Category> Category::listFromBody(const QJsonValue& body) {
    QList<Category> categories = jMapListOf<Category>(jMap(body).value(QLatin1String("items")));
    // The alias is the category's address, so an entry without one could not be opened. Only lists
    // built here are filtered; fromJson on its own hands back a record with an empty alias.
    categories.removeIf([](const Category& category) { return category.alias.isEmpty(); });
    return categories;
}

}  // namespace tavirelo
