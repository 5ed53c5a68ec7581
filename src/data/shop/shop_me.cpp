/*
 * Reads the signed-in user's points, realm and inventory from JSON. ShopMe hands the nested values
 * to the readers of Realm and InventoryItem, and only the details of the next realm are optional.
 */
#include "data/shop/shop_me.h"

#include "data/account/account_json.h"
#include "data/catalog/movie_card.h"

namespace tavirelo {

using namespace account_json;

// A Realm is returned whatever the value is, so ShopMe has no missing realm to handle.
Realm Realm::fromJson(const QJsonValue& value) {
    const QJsonObject json = jMap(value);
    Realm realm;
    realm.name = jStr(json.value(QLatin1String("name")));
    realm.nextName = jStrOrNull(json.value(QLatin1String("nextName")));
    realm.nextAt = jNumberOrNull(json.value(QLatin1String("nextAt")));
    realm.percent = jDouble(json.value(QLatin1String("percent")));
    return realm;
}

QVariant Realm::nextNameValue() const {
    return variantOrNull(nextName);
}

QVariant Realm::nextAtValue() const {
    return variantOrNull(nextAt);
}

InventoryItem InventoryItem::fromJson(const QJsonObject& json) {
    // The values fill the fields by position, so their order must match the declaration; swapping
    // two of the strings would still compile.
    return {jStr(json.value(QLatin1String("id"))), jStr(json.value(QLatin1String("title"))),
            jStr(json.value(QLatin1String("image"))), jFlag(json.value(QLatin1String("equipped")))};
}

QList<InventoryItem> InventoryItem::listFrom(const QJsonValue& value) {
    return jListOf<InventoryItem>(value);
}

ShopMe ShopMe::fromJson(const QJsonObject& json) {
    ShopMe me;
    me.tuvi = jInt(json.value(QLatin1String("tuvi")));
    me.linhthach = jInt(json.value(QLatin1String("linhthach")));
    me.realm = Realm::fromJson(json.value(QLatin1String("realm")));
    me.inventory = InventoryItem::listFrom(json.value(QLatin1String("inventory")));
    return me;
}

}  // namespace tavirelo
