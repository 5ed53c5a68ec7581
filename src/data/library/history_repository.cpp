/*
 * Reads, trims and clears the watch history under "/history". The page handed back carries the
 * limit from the answer, which need not be the one asked for.
 */
#include "data/library/history_repository.h"

#include "core/network/api_client.h"
#include "data/library/movie_path.h"

namespace tavirelo {

QCoro::Task<HistoryPage> HistoryRepository::list(qint64 limit, qint64 page) {
    const network::HttpQuery query{{QStringLiteral("page"), QString::number(page)}, {QStringLiteral("limit"), QString::number(limit)}};
    co_return HistoryPage::fromJson(co_await api_->get(QStringLiteral("/history"), query));
}

QCoro::Task<> HistoryEditRepository::removeMovie(QString movieId) {
    co_await api_->del(QStringLiteral("/history/") + movieIdSegment(movieId));
}

QCoro::Task<> HistoryEditRepository::clear() {
    // The same path as list(); only the method separates reading from deleting everything.
    co_await api_->del(QStringLiteral("/history"));
}

}  // namespace tavirelo
