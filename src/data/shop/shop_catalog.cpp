/*
 * Reads the shop's catalogue, balance and purchase answer from JSON. The catalogue builds its
 * categories, which build their items and, by recursion, their subcategories; items not for sale
 * are dropped on the way. What the service may leave unsaid stays optional and reaches QML through
 * QVariant getters.
 */
#include "data/shop/shop_catalog.h"

#include "data/account/account_json.h"
#include "data/catalog/movie_card.h"

namespace tavirelo {

using namespace account_json;

namespace {

// Only a real JSON boolean counts: an absent value, null, 1 or "true" gives none, which keeps "not
// said" apart from false.
std::optional<bool> flagOrNull(const QJsonValue& value) {
    return value.isBool() ? std::optional(value.toBool()) : std::nullopt;
}

}  // namespace

ShopItem ShopItem::fromJson(const QJsonObject& json) {
    ShopItem item;
    item.id = jStr(json.value(QLatin1String("id")));
    item.title = jStr(json.value(QLatin1String("title")));
    item.image = jStr(json.value(QLatin1String("image")));
    item.description = jStr(json.value(QLatin1String("description")));
    item.kind = jStr(json.value(QLatin1String("kind")));
    item.price = jInt(json.value(QLatin1String("price")));
    item.requiredTuvi = jInt(json.value(QLatin1String("requiredTuvi")));
    item.requiredRealm = jStr(json.value(QLatin1String("requiredRealm")));
    item.stackable = jFlag(json.value(QLatin1String("stackable")));
    item.owned = flagOrNull(json.value(QLatin1String("owned")));
    item.canBuy = flagOrNull(json.value(QLatin1String("canBuy")));
    item.reason = jStrOrNull(json.value(QLatin1String("reason")));
    return item;
}

QVariant ShopItem::ownedValue() const {
    return variantOrNull(owned);
}

QVariant ShopItem::canBuyValue() const {
    return variantOrNull(canBuy);
}

QVariant ShopItem::reasonValue() const {
    return variantOrNull(reason);
}

ShopCategory ShopCategory::fromJson(const QJsonObject& json) {
    ShopCategory category;
    category.id = jStr(json.value(QLatin1String("id")));
    category.title = jStr(json.value(QLatin1String("title")));
    category.items = jListOf<ShopItem>(json.value(QLatin1String("items")));
    // A price of -1 is removed and 0 stays. A category whose items are all removed is still kept,
    // as it may have children.
    category.items.removeIf([](const ShopItem& item) { return !item.isForSale(); });
    // Each child goes through this same function, so its items are filtered too, at every depth.
    for (const QJsonObject& child : jList(json.value(QLatin1String("children"))))
        category.children.push_back(fromJson(child));
    return category;
}

QVariantList ShopCategory::childrenValue() const {
    QVariantList children;
    // The local list hides the member of the same name, hence this->. Each child is wrapped as its
    // own QVariant, since the property is a QVariantList and not the vector itself.
    for (const ShopCategory& child : this->children) children.append(QVariant::fromValue(child));
    return children;
}

std::optional<ShopBalance> ShopBalance::tryFromJson(const QJsonValue& value) {
    // An absent or null balance gives none, while an empty object still gives a balance.
    if (!value.isObject()) return std::nullopt;
    const QJsonObject json = value.toObject();
    return ShopBalance{jInt(json.value(QLatin1String("tuvi"))), jInt(json.value(QLatin1String("linhthach")))};
}

ShopCatalog ShopCatalog::fromJson(const QJsonObject& json) {
    return {jListOf<ShopCategory>(json.value(QLatin1String("categories"))),
            ShopBalance::tryFromJson(json.value(QLatin1String("balance")))};
}

QVariant ShopCatalog::balanceValue() const {
    return variantOrNull(balance);
}

ShopBuyResult ShopBuyResult::fromJson(const QJsonObject& json) {
    return {jStr(json.value(QLatin1String("message")))};
}

}  // namespace tavirelo
