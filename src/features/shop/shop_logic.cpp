/*
 * Works out what the shop's views show from the catalogue, balance and session values they pass
 * in. shopItemView settles an item's single action by a fixed order of checks, and ShopPageModel
 * acts on that same result. shopTabs builds the list from which currentShopTab picks, and
 * swipeForward gives the direction adjacentShopTab takes. The only data kept between calls are
 * constant texts built on first use.
 */
#include "features/shop/shop_logic.h"

#include "data/format/formatting.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace tavirelo::shop {

namespace {

constexpr double kSwipeVelocity = 350.0;

}  // namespace

QString shopActionName(ShopAction action) {
    // Without a default case the compiler can warn when a new action has no name here.
    switch (action) {
    case ShopAction::login: return u"ShopAction.login"_s;
    case ShopAction::buy: return u"ShopAction.buy"_s;
    case ShopAction::owned: return u"ShopAction.owned"_s;
    case ShopAction::needTuvi: return u"ShopAction.needTuvi"_s;
    case ShopAction::needStone: return u"ShopAction.needStone"_s;
    case ShopAction::blocked: return u"ShopAction.blocked"_s;
    }
    return {};
}

ShopItemView shopItemView(const ShopItem& item, const std::optional<ShopBalance>& balance) {
    // Both flags stay true so that a signed-out card reports no shortage.
    static const ShopItemView signedOut{ShopAction::login, u"Đăng nhập"_s, true, true, std::nullopt};
    if (!balance) return signedOut;
    const bool tuviOk = balance->tuvi >= item.requiredTuvi;
    const bool stonesOk = balance->linhthach >= item.price;
    // A stackable item skips this check and can be bought again while owned. The stonesOk and
    // tuviOk flags still carry the real comparison.
    if (!item.stackable && item.owned == true)
        return {ShopAction::owned, u"Đã sở hữu"_s, stonesOk, tuviOk, u"Bạn đã sở hữu vật phẩm này."_s};
    if (!tuviOk)
        return {ShopAction::needTuvi, u"Chưa đủ tu vi"_s, stonesOk, false,
                u"Cần "_s + formatThousands(item.requiredTuvi) + u" tu vi ("_s + item.requiredRealm + u")."_s};
    if (!stonesOk)
        return {ShopAction::needStone, u"Thiếu linh thạch"_s, false, true,
                u"Cần "_s + formatThousands(item.price) + u" linh thạch."_s};
    // Checked last, so a shortage is explained with its exact figure before the service's own
    // reason is used. Only a value of false blocks the purchase.
    if (item.canBuy == false) {
        const QString reason = item.reason.value_or(QString());
        return {ShopAction::blocked, u"Không thể mua"_s, true, true,
                reason.isEmpty() ? u"Hiện chưa mua được vật phẩm này."_s : reason};
    }
    return {ShopAction::buy, item.isEquippable() ? u"Luyện hóa"_s : u"Sử dụng"_s, true, true, std::nullopt};
}

QList<ShopSection> shopSections(const ShopCategory& category) {
    QList<ShopSection> sections;
    // Empty groups are left out here and below, which keeps the promise that a section has items.
    if (!category.items.isEmpty()) sections.append({std::nullopt, category.items});
    for (const ShopCategory& child : category.children)
        if (!child.items.isEmpty()) sections.append({child.title, child.items});
    return sections;
}

QList<ShopTab> shopTabs(const QList<ShopCategory>& categories, bool signedIn) {
    QList<ShopTab> tabs;
    for (const ShopCategory& category : categories) tabs.append({category.id, category.title});
    if (signedIn) tabs.append({kInventoryTab, u"Túi đồ"_s});
    tabs.append({kTopTab, u"Top Cường Giả"_s});
    return tabs;
}

QString currentShopTab(const QList<ShopTab>& tabs, const std::optional<QString>& held) {
    // A held tab can disappear, as the inventory tab does after sign-out; the first tab then takes
    // over.
    if (held)
        for (const ShopTab& tab : tabs)
            if (tab.id == *held) return tab.id;
    return tabs.isEmpty() ? QString() : tabs.first().id;
}

std::optional<QString> adjacentShopTab(const QList<QString>& ids, const QString& current, bool forward) {
    const qsizetype at = ids.indexOf(current);
    // indexOf gives -1 for an unknown id; going forward from there would wrongly land on index 0.
    if (at < 0) return std::nullopt;
    const qsizetype next = at + (forward ? 1 : -1);
    if (next < 0 || next >= ids.size()) return std::nullopt;
    return ids.at(next);
}

std::optional<bool> swipeForward(std::optional<double> velocity) {
    const double v = velocity.value_or(0.0);
    // NaN needs its own test: it compares false with everything, so it would pass the threshold
    // and count as a swipe back. A missing velocity counts as 0 and stays put.
    if (std::isnan(v) || std::abs(v) < kSwipeVelocity) return std::nullopt;
    return v < 0;
}

QString realmProgressText(qint64 tuvi, const Realm& realm) {
    // Both the threshold and the name of the next realm are needed; with either missing the line
    // reads as the highest realm.
    if (realm.nextAt && realm.nextName)
        return u"Tu vi "_s + formatThousands(tuvi) + u" / "_s + formatThousands(*realm.nextAt) + u" tới "_s + *realm.nextName;
    return u"Tu vi "_s + QString::number(tuvi) + u" · đã đạt cảnh giới cao nhất"_s;
}

QString shopErrorMessage(const network::ApiException& error) {
    static const QList<std::pair<QString, QString>> byCode{
        {u"NOT_ENOUGH_LINHTHACH"_s, u"Bạn chưa đủ linh thạch."_s},
        {u"NOT_ENOUGH_TUVI"_s, u"Bạn chưa đủ tu vi để mua vật phẩm này."_s},
        {u"ALREADY_OWNED"_s, u"Bạn đã sở hữu vật phẩm này."_s},
        {u"ITEM_NOT_FOUND"_s, u"Vật phẩm không còn trong Zu Rad Eva."_s},
        {u"NOT_OWNED"_s, u"Bạn chưa sở hữu vật phẩm này."_s},
        {u"NOT_EQUIPPABLE"_s, u"Vật phẩm này không thể mặc."_s},
        {u"CONFLICT"_s, u"Giao dịch bị trùng, hãy thử lại."_s},
    };
    // Known codes are matched before the network test, so a specific text wins over the general
    // one; an unlisted code falls through to the error's own message.
    for (const auto& [code, text] : byCode)
        if (error.code() == code) return text;
    if (error.isNetwork()) return u"Không có mạng, hãy thử lại."_s;
    return error.message();
}

QList<LeaderboardPet> leaderboardGear(const LeaderboardEntry& entry) {
    if (!entry.items.isEmpty()) return entry.items;
    // Reached only with an empty item list, so the pet is never shown beside items.
    if (entry.pet) return {*entry.pet};
    return {};
}

}  // namespace tavirelo::shop
