#include "data/free_hd/free_hd_repository.h"

#include "core/network/api_client.h"
#include "core/network/api_exception.h"

namespace tavirelo {

QCoro::Task<QList<FreeHdCard>> FreeHdRepository::firstPage(qint64 limit) {
    const network::HttpQuery query{{QStringLiteral("limit"), QString::number(limit)},
                                   {QStringLiteral("page"), QStringLiteral("1")}};
    try {
        const QJsonObject answer = co_await api_->get(QStringLiteral("/hoat-hinh"), query, network::ApiAuth::none);
        co_return FreeHdCard::listFrom(answer.value(QLatin1String("items")));
    } catch (const network::ApiException& error) {
        if (error.code() != QLatin1String("HOAT_HINH_TAT")) throw;
    }
    co_return QList<FreeHdCard>();
}

}  // namespace tavirelo
