#pragma once

// The free catalogue as the service relays it from its outside source: lists, titles and episodes, read
// without sign-in.
//
//     ApiFreeHdRepository repository(api, [latch] { latch->turnOn(); });
//     const Paged<FreeHdCard> page = co_await repository.list(FreeHdQuery{.q = u"rồng"_s}, 2);
//     const FreeHdPlay play = co_await repository.episode(slug, u"12"_s);

#include "core/network/http_request.h"
#include "data/free_hd/free_hd_title.h"
#include "data/paging/paged.h"

#include <QCoro/QCoroTask>
#include <QtCore/QHashFunctions>

#include <functional>

namespace tavirelo {

namespace network {
class ApiClient;
}

// The key of one catalogue list: the search text, and whether it is shown a page at a time (the desktop
// layout) rather than growing (the phone layout).
struct FreeHdQuery {
    Q_GADGET

public:
    QString q;
    bool paged = false;

    // "q" (the trimmed text, only when not empty), "page" and "limit", in that order.
    network::HttpQuery toQuery(qint64 limit, qint64 page) const;

    friend bool operator==(const FreeHdQuery&, const FreeHdQuery&) = default;
};

inline size_t qHash(const FreeHdQuery& query, size_t seed = 0) {
    return qHashMulti(seed, query.q, query.paged);
}

// The key of one episode's answer.
struct FreeHdEpisodeRef {
    QString slug;
    QString key;

    friend bool operator==(const FreeHdEpisodeRef&, const FreeHdEpisodeRef&) = default;
};

inline size_t qHash(const FreeHdEpisodeRef& ref, size_t seed = 0) {
    return qHashMulti(seed, ref.slug, ref.key);
}

class FreeHdRepository {
public:
    static constexpr qint64 kListLimit = 24;

    virtual ~FreeHdRepository() = default;

    virtual QCoro::Task<Paged<FreeHdCard>> list(FreeHdQuery query, qint64 page = 1, qint64 limit = kListLimit) = 0;
    virtual QCoro::Task<FreeHdDetail> detail(QString slug) = 0;
    virtual QCoro::Task<FreeHdPlay> episode(QString slug, QString key) = 0;
};

// GET "/hoat-hinh", "/hoat-hinh/<slug>" and "/hoat-hinh/<slug>/<key>" without authentication. The service's
// switch-off answer (HOAT_HINH_TAT) first calls onOff, then fails the call as every other failure does. A
// slug or key that cannot be one path segment (empty, "." or "..") sends nothing and fails as not found.
// Holds only the client, which outlives it.
class ApiFreeHdRepository : public FreeHdRepository {
public:
    ApiFreeHdRepository(network::ApiClient& api, std::function<void()> onOff)
        : api_(&api), onOff_(std::move(onOff)) {}

    QCoro::Task<Paged<FreeHdCard>> list(FreeHdQuery query, qint64 page = 1, qint64 limit = kListLimit) override;
    QCoro::Task<FreeHdDetail> detail(QString slug) override;
    QCoro::Task<FreeHdPlay> episode(QString slug, QString key) override;

private:
    QCoro::Task<QJsonObject> get(QString path, network::HttpQuery query);

    network::ApiClient* api_;
    std::function<void()> onOff_;
};

}  // namespace tavirelo

Q_DECLARE_METATYPE(tavirelo::FreeHdQuery)
