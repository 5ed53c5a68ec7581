/*
 * Saves and reads playback positions under "/progress", one episode at a time when saving and one
 * title at a time when reading.
 */
#include "data/library/progress_repository.h"

#include "core/network/api_client.h"
#include "data/account/account_json.h"

#include <algorithm>

namespace tavirelo {

QCoro::Task<bool> ProgressRepository::put(Update update) {
    // Each number is limited on its own and the two are not compared; a position of -5 is sent as
    // 0.
    const QJsonObject body{{QStringLiteral("episodeId"), update.episodeId},
                           {QStringLiteral("positionSec"), std::clamp<qint64>(update.positionSec, 0, kLongestSec)},
                           {QStringLiteral("durationSec"), std::clamp<qint64>(update.durationSec, 0, kLongestSec)}};
    const QJsonObject answer = co_await api_->put(QStringLiteral("/progress"), body);
    // Whether the episode counts as completed is taken from the answer, not worked out here.
    co_return account_json::jFlag(answer.value(QLatin1String("completed")));
}

QCoro::Task<QList<ProgressItem>> ProgressRepository::forMovie(QString movieId) {
    const network::HttpQuery query{{QStringLiteral("movieId"), movieId}};
    const QJsonObject answer = co_await api_->get(QStringLiteral("/progress"), query);
    QList<ProgressItem> items = account_json::jListOf<ProgressItem>(answer.value(QLatin1String("items")));
    // Without an episode id a position cannot be matched to an episode.
    items.removeIf([](const ProgressItem& item) { return item.episodeId.isEmpty(); });
    co_return items;
}

}  // namespace tavirelo
