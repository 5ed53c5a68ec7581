#pragma once

#include "data/shop/leaderboard.h"
#include "data/shop/shop_catalog.h"
#include "data/shop/shop_me.h"

#include <QCoro/QCoroTask>
#include <QtCore/QString>

namespace tavirelo {

namespace network {
class ApiClient;
}

// The shop: the user's own state, the catalogue, buying, equipping and the leaderboard. Holds only the
// client, which outlives it; every failure is the call's ApiException (a refused purchase too).
class ShopRepository {
public:
    explicit ShopRepository(network::ApiClient& api) : api_(&api) {}

    // Signed-in user required.
    QCoro::Task<ShopMe> me();
    // With the user's ownership and balance when signed in, without otherwise.
    QCoro::Task<ShopCatalog> items();
    // Signed-in user required.
    QCoro::Task<ShopBuyResult> buy(QString itemId);
    // Equips (true) or takes off (false) a magic treasure; gives its equipped state afterwards.
    QCoro::Task<bool> use(QString itemId, bool equipped);
    // With the user's own entry when signed in.
    QCoro::Task<Leaderboard> leaderboard();

private:
    network::ApiClient* api_;
};

}  // namespace tavirelo
