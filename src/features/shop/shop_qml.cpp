/*
 * Carries values between the shop's QML views and its C++ rules. On the way in, maps and variants
 * from QML are rebuilt as shop structs; the decisions are then made by free functions from the
 * shop headers, and their results go back as maps and lists. ShopRules holds no state, so an
 * answer depends on the arguments alone. An absent optional is returned as a nullptr variant,
 * which QML reads as null, while an invalid QVariant would read as undefined.
 */
#include "features/shop/shop_qml.h"

#include "features/shop/shop_layout.h"
#include "features/shop/shop_logic.h"
#include "features/shop/shop_page_model.h"
#include "features/shop/shop_providers.h"
#include "toolkit/scope/qml_provider_registry.h"

using namespace Qt::Literals::StringLiterals;

namespace tavirelo::shop {

namespace {

QVariantMap gridMap(const ShopGrid& grid) {
    return {{u"columns"_s, grid.columns}, {u"tileWidth"_s, grid.tileWidth}, {u"gap"_s, grid.gap}};
}

// Reads back the maps that tabs() handed to QML. A missing id or title becomes an empty string,
// not an error.
QList<ShopTab> tabsOf(const QVariantList& list) {
    QList<ShopTab> tabs;
    for (const QVariant& tab : list) {
        const QVariantMap map = tab.toMap();
        tabs.append({map.value(u"id"_s).toString(), map.value(u"title"_s).toString()});
    }
    return tabs;
}

}  // namespace

QVariantMap ShopRules::itemView(const ShopItem& item, const QVariant& balance) const {
    const ShopItemView view = shopItemView(item, shopBalanceOf(balance));
    QString action = shopActionName(view.action);
    // QML compares bare words, so "ShopAction.buy" goes out as "buy".
    action.remove(u"ShopAction."_s);
    return {{u"action"_s, action},
            {u"label"_s, view.label},
            {u"stonesOk"_s, view.stonesOk},
            {u"tuviOk"_s, view.tuviOk},
            {u"note"_s, view.note ? QVariant(*view.note) : QVariant::fromValue(nullptr)}};
}

QVariantList ShopRules::sections(const ShopCategory& category) const {
    QVariantList list;
    for (const ShopSection& section : shopSections(category)) {
        QVariantList items;
        // The item keeps its C++ type inside the variant, so QML can pass it on to itemView().
        for (const ShopItem& item : section.items) items.append(QVariant::fromValue(item));
        list.append(QVariantMap{{u"title"_s, section.title ? QVariant(*section.title) : QVariant::fromValue(nullptr)},
                                {u"items"_s, items}});
    }
    return list;
}

QVariantList ShopRules::tabs(const QVariantList& categories, bool signedIn) const {
    QList<ShopCategory> list;
    // An entry that cannot be read as a ShopCategory becomes a default-constructed one, so the
    // list keeps its length.
    for (const QVariant& category : categories) list.append(qvariant_cast<ShopCategory>(category));
    QVariantList tabs;
    for (const ShopTab& tab : shopTabs(list, signedIn)) tabs.append(QVariantMap{{u"id"_s, tab.id}, {u"title"_s, tab.title}});
    return tabs;
}

QString ShopRules::currentTab(const QVariantList& tabs, const QVariant& held) const {
    // Undefined, null and "" from QML all mean that no tab is held.
    const bool none = !held.isValid() || held.isNull() || held.toString().isEmpty();
    return currentShopTab(tabsOf(tabs), none ? std::optional<QString>() : std::optional(held.toString()));
}

QVariant ShopRules::swipeTarget(const QVariantList& tabs, const QString& current, double velocity) const {
    const std::optional<bool> forward = swipeForward(velocity);
    // Without a direction there is no neighbour to look for: null tells the view to stay.
    if (!forward) return QVariant::fromValue(nullptr);
    QList<QString> ids;
    for (const ShopTab& tab : tabsOf(tabs)) ids.append(tab.id);
    const std::optional<QString> next = adjacentShopTab(ids, current, *forward);
    return next ? QVariant(*next) : QVariant::fromValue(nullptr);
}

QVariantList ShopRules::gear(const LeaderboardEntry& entry) const {
    QVariantList list;
    for (const LeaderboardPet& piece : leaderboardGear(entry)) list.append(QVariant::fromValue(piece));
    return list;
}

QString ShopRules::realmProgress(qint64 tuvi, const Realm& realm) const { return realmProgressText(tuvi, realm); }

QVariantMap ShopRules::itemGrid(double width, bool desktop) const { return gridMap(shopItemGrid(width, desktop)); }

QVariantMap ShopRules::tvGrid(double width) const { return gridMap(tvShopGrid(width)); }

QVariantMap ShopRules::statusGrid(double width) const { return gridMap(shopStatusGrid(width)); }

void registerShopQmlProviders() {
    registerQmlProvider(u"shopCatalogProvider"_s, shopCatalogProvider);
    // The optional is unwrapped here, so QML sees either a plain ShopMe or null.
    registerQmlProvider(u"shopMeProvider"_s, shopMeProvider, [](const std::optional<ShopMe>& me) {
        return me ? QVariant::fromValue(*me) : QVariant::fromValue(nullptr);
    });
}

}  // namespace tavirelo::shop
