#pragma once

#include "data/library/history.h"

#include <QCoro/QCoroTask>
#include <QtCore/QString>

namespace tavirelo {

namespace network {
class ApiClient;
}

// The viewer's watch history, read a page at a time. Holds only the client, which outlives it; every
// failure is the call's ApiException.
class HistoryRepository {
public:
    explicit HistoryRepository(network::ApiClient& api) : api_(&api) {}

    // The home row and the history page ask for 20, the account page for 12.
    QCoro::Task<HistoryPage> list(qint64 limit, qint64 page = 1);

private:
    network::ApiClient* api_;
};

// Removing titles from the watch history.
class HistoryEditRepository {
public:
    explicit HistoryEditRepository(network::ApiClient& api) : api_(&api) {}

    // Fails at once with NOT_FOUND, sending nothing, for an id that cannot be one path segment (empty, "."
    // or ".."): the bare collection path would clear the whole history.
    QCoro::Task<> removeMovie(QString movieId);
    QCoro::Task<> clear();

private:
    network::ApiClient* api_;
};

}  // namespace tavirelo
