#pragma once

// What the shop's views read from C++: the catalogue and the user's shop state by name, and the shop's rules.
//
//     Watch { id: catalog; provider: "shopCatalogProvider" }
//     Watch { id: me; provider: "shopMeProvider" }               // null while signed out
//     ShopRules.itemView(item, catalog.value.balance).label      // "Luyện hóa"

#include "data/shop/leaderboard.h"
#include "data/shop/shop_catalog.h"
#include "data/shop/shop_me.h"

#include <QtCore/QObject>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

namespace tavirelo::shop {

class ShopRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // {action ("login", "buy", "owned", "needTuvi", "needStone", "blocked"), label, stonesOk, tuviOk, note}
    // for the balance (a ShopBalance or {tuvi, linhthach}, or null).
    Q_INVOKABLE QVariantMap itemView(const tavirelo::ShopItem& item, const QVariant& balance) const;
    // [{title (or null), items}].
    Q_INVOKABLE QVariantList sections(const tavirelo::ShopCategory& category) const;
    // [{id, title}].
    Q_INVOKABLE QVariantList tabs(const QVariantList& categories, bool signedIn) const;
    Q_INVOKABLE QString currentTab(const QVariantList& tabs, const QVariant& held) const;
    // The tab a swipe ending at `velocity` (px/s) leads to, or null to stay.
    Q_INVOKABLE QVariant swipeTarget(const QVariantList& tabs, const QString& current, double velocity) const;
    // The gear a TV leaderboard row opens: [LeaderboardPet].
    Q_INVOKABLE QVariantList gear(const tavirelo::LeaderboardEntry& entry) const;
    Q_INVOKABLE QString realmProgress(qint64 tuvi, const tavirelo::Realm& realm) const;
    // {columns, tileWidth, gap}.
    Q_INVOKABLE QVariantMap itemGrid(double width, bool desktop) const;
    Q_INVOKABLE QVariantMap tvGrid(double width) const;
    Q_INVOKABLE QVariantMap statusGrid(double width) const;
};

// Makes shopCatalogProvider and shopMeProvider reachable by name from QML Watch items; call once before the
// views load.
void registerShopQmlProviders();

}  // namespace tavirelo::shop
