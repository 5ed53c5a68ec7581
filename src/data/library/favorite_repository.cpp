/*
 * Lists, adds and removes the viewer's favourites under "/favorites". An add carries the title id
 * in a JSON body, a removal carries it in the path.
 */
#include "data/library/favorite_repository.h"

#include "core/network/api_client.h"
#include "data/account/account_json.h"
#include "data/library/movie_path.h"

namespace tavirelo {

QCoro::Task<QList<FavoriteItem>> FavoriteRepository::list() {
    const QJsonObject answer = co_await api_->get(QStringLiteral("/favorites"));
    QList<FavoriteItem> items = account_json::jListOf<FavoriteItem>(answer.value(QLatin1String("items")));
    // remove() refuses an empty id, so a title listed without one could not be taken off again.
    items.removeIf([](const FavoriteItem& item) { return item.movie.id.isEmpty(); });
    co_return items;
}

QCoro::Task<> FavoriteRepository::add(QString movieId) {
    if (movieId.isEmpty()) throw movieNotFound();
    const QJsonObject body{{QStringLiteral("movieId"), movieId}};
    co_await api_->post(QStringLiteral("/favorites"), body);
}

QCoro::Task<> FavoriteRepository::remove(QString movieId) {
    // The segment is made before the call, so a refused id throws before the client is asked for
    // anything.
    co_await api_->del(QStringLiteral("/favorites/") + movieIdSegment(movieId));
}

}  // namespace tavirelo
