#pragma once

// The rules the shop's views share: the action an item offers to the user, a category split into sections,
// the shop's tabs and their neighbours, the swipe between tabs, the realm progress line and the texts of
// failed shop calls. Pure functions; they accept any input and throw nothing.
//
//     const ShopItemView card = shopItemView(item, balance);      // card.label, card.note when it cannot go ahead

#include "core/network/api_exception.h"
#include "data/shop/leaderboard.h"
#include "data/shop/shop_catalog.h"
#include "data/shop/shop_me.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tavirelo::shop {

enum class ShopAction { login, buy, owned, needTuvi, needStone, blocked };

// "ShopAction.buy"...
QString shopActionName(ShopAction action);

// What an item card offers the user now.
struct ShopItemView {
    ShopAction action = ShopAction::login;
    QString label;   // the action button's caption
    bool stonesOk = true;  // the linh thạch cover the price
    bool tuviOk = true;    // the tu vi reach the required tu vi
    std::optional<QString> note;  // why it cannot go ahead

    friend bool operator==(const ShopItemView&, const ShopItemView&) = default;
};

// Without a balance (signed out, or not known yet) every item asks to sign in. An owned item that cannot be
// held twice is owned before anything else; tu vi is checked before linh thạch, then the service's "canBuy".
ShopItemView shopItemView(const ShopItem& item, const std::optional<ShopBalance>& balance);

struct ShopSection {
    std::optional<QString> title;  // none for the category's own items
    QList<ShopItem> items;         // never empty

    friend bool operator==(const ShopSection&, const ShopSection&) = default;
};

// The category's own items, then one titled section per direct child with items.
QList<ShopSection> shopSections(const ShopCategory& category);

inline const QString kInventoryTab = QStringLiteral("__inventory");
inline const QString kTopTab = QStringLiteral("__top");

struct ShopTab {
    QString id;
    QString title;

    friend bool operator==(const ShopTab&, const ShopTab&) = default;
};

// The categories in order, "Túi đồ" when signed in, then "Top Cường Giả".
QList<ShopTab> shopTabs(const QList<ShopCategory>& categories, bool signedIn);

// The held tab when it is among the tabs, else the first.
QString currentShopTab(const QList<ShopTab>& tabs, const std::optional<QString>& held);

// The neighbour of `current` (no wrap-around); none when it is not listed or at either end.
std::optional<QString> adjacentShopTab(const QList<QString>& ids, const QString& current, bool forward);

// A drag ending at -350 px/s or faster goes forward (true), at 350 or faster back (false); slower stays.
std::optional<bool> swipeForward(std::optional<double> velocity);

// "Tu vi 1.234 / 5.000 tới <next>", or "Tu vi 1234 · đã đạt cảnh giới cao nhất" without a next realm.
QString realmProgressText(qint64 tuvi, const Realm& realm);

QString shopErrorMessage(const network::ApiException& error);

// What a leaderboard entry shows as its gear: its equipped items, else its pet alone, else nothing (an
// entry whose items came as a bare count has no list).
QList<LeaderboardPet> leaderboardGear(const LeaderboardEntry& entry);

}  // namespace tavirelo::shop
