/*
 * Each call sends one request through the API client and turns the JSON answer into a typed value.
 * The catalogue and the leaderboard ask with ApiAuth::optional, since they are also served without
 * a signed-in user; the other calls keep the client's default.
 */
#include "data/shop/shop_repository.h"

#include "core/network/api_client.h"
#include "data/account/account_json.h"

namespace tavirelo {

using network::ApiAuth;

QCoro::Task<ShopMe> ShopRepository::me() {
    co_return ShopMe::fromJson(co_await api_->get(QStringLiteral("/shop/me")));
}

QCoro::Task<ShopCatalog> ShopRepository::items() {
    const network::HttpQuery noQuery;  // named: GCC 12 destroys a braced temporary of a co_await twice
    co_return ShopCatalog::fromJson(co_await api_->get(QStringLiteral("/shop/items"), noQuery, ApiAuth::optional));
}

QCoro::Task<ShopBuyResult> ShopRepository::buy(QString itemId) {
    const QJsonObject body{{QStringLiteral("itemId"), itemId}};
    co_return ShopBuyResult::fromJson(co_await api_->post(QStringLiteral("/shop/buy"), body));
}

QCoro::Task<bool> ShopRepository::use(QString itemId, bool equipped) {
    const QJsonObject body{{QStringLiteral("itemId"), itemId}, {QStringLiteral("equipped"), equipped}};
    const QJsonObject answer = co_await api_->post(QStringLiteral("/shop/use"), body);
    // The result is the state the answer reports, not the one asked for, so a caller should
    // display this value rather than its own argument.
    co_return account_json::jFlag(answer.value(QLatin1String("equipped")));
}

QCoro::Task<Leaderboard> ShopRepository::leaderboard() {
    const network::HttpQuery noQuery;
    co_return Leaderboard::fromJson(co_await api_->get(QStringLiteral("/shop/leaderboard"), noQuery, ApiAuth::optional));
}

}  // namespace tavirelo
