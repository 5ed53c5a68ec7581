#pragma once

#include "data/free_hd/free_hd_card.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>

namespace tavirelo {

namespace network {
class ApiClient;
}

// The free catalogue's lists, read without sign-in. Holds only the client, which outlives it.
class FreeHdRepository {
public:
    explicit FreeHdRepository(network::ApiClient& api) : api_(&api) {}

    // The first page of GET "/hoat-hinh" with `limit` cards; the service's switch-off (HOAT_HINH_TAT) gives no
    // cards, every other failure is the call's ApiException.
    QCoro::Task<QList<FreeHdCard>> firstPage(qint64 limit);

private:
    network::ApiClient* api_;
};

}  // namespace tavirelo
