/*
 * Sends a like and reads its outcome. The request does not say which state is wanted, so the
 * caller learns from the answer whether the title is now liked.
 */
#include "data/library/like_repository.h"

#include "core/network/api_client.h"
#include "data/account/account_json.h"

namespace tavirelo {

using namespace account_json;

LikeToggleResult LikeToggleResult::fromJson(const QJsonObject& json) {
    return {jFlag(json.value(QLatin1String("liked"))), jInt(json.value(QLatin1String("tuviGained")))};
}

QCoro::Task<LikeToggleResult> LikeRepository::toggle(QString movieId) {
    const QJsonObject body{{QStringLiteral("movieId"), movieId}};
    co_return LikeToggleResult::fromJson(co_await api_->post(QStringLiteral("/likes"), body));
}

}  // namespace tavirelo
