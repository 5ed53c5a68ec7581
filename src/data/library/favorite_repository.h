#pragma once

#include "data/library/favorite.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QString>

namespace tavirelo {

namespace network {
class ApiClient;
}

// The viewer's favourite titles. Holds only the client, which outlives it; every failure is the call's
// ApiException. Edits of an id that cannot be one path segment fail at once with NOT_FOUND.
class FavoriteRepository {
public:
    explicit FavoriteRepository(network::ApiClient& api) : api_(&api) {}

    // In the service's order, without items whose title has no id.
    QCoro::Task<QList<FavoriteItem>> list();
    QCoro::Task<> add(QString movieId);
    QCoro::Task<> remove(QString movieId);

private:
    network::ApiClient* api_;
};

}  // namespace tavirelo
