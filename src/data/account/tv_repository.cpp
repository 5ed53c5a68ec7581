/*
 * Approves a TV's sign-in with the service and reads the TV's name from the answer. The code is
 * normalised first, so "abcd efgh" is sent as "ABCD-EFGH".
 */
#include "data/account/tv_repository.h"

#include "core/network/api_client.h"
#include "data/account/account_json.h"
#include "data/account/tv_code.h"

namespace tavirelo {

using namespace account_json;

TvApproveResult TvApproveResult::fromJson(const QJsonObject& json) {
    return {jStr(jMap(json.value(QLatin1String("tv"))).value(QLatin1String("name")))};
}

QCoro::Task<TvApproveResult> TvRepository::approve(QString code, bool replaceDevice) {
    const std::optional<QString> normal = normalizeTvCode(code);
    if (!normal) {
        // Thrown inside the coroutine, so the caller gets it when awaiting the task, not from the
        // call itself.
        throw network::ApiException(QStringLiteral("CODE_NOT_FOUND"), QStringLiteral("Mã không đúng hoặc đã hết hạn"), 404);
    }
    const QJsonObject body{{QStringLiteral("code"), *normal}, {QStringLiteral("replaceDevice"), replaceDevice}};
    co_return TvApproveResult::fromJson(co_await api_->post(QStringLiteral("/tv/approve"), body));
}

}  // namespace tavirelo
