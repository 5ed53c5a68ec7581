#pragma once

#include "data/catalog/catalog_json.h"

#include <QtCore/QJsonValue>
#include <QtCore/QList>

#include <algorithm>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

namespace tavirelo {

// One page of a list that the service hands out page by page.
template <typename T>
struct Paged {
    QList<T> items;  // in server order
    qint64 page = 1;   // 1-based
    qint64 limit = 0;  // page size the server used
    qint64 total = 0;  // records of the whole list

    using ItemReader = std::function<T(const QJsonValue&)>;

    // Reads an answer { items, page, limit, total }; a missing or unusable limit is the caller's default,
    // a missing page is 1, a missing total the number of items read.
    static Paged fromJson(const QJsonValue& value, const ItemReader& readItem, qint64 defaultLimit) {
        using namespace catalog_json;
        const QJsonObject json = jMap(value);
        Paged result;
        const QList<QJsonObject> maps = jMapList(json.value(QLatin1String("items")));
        result.items.reserve(maps.size());
        for (const QJsonObject& map : maps) result.items.append(readItem(map));
        result.limit = jInt(json.value(QLatin1String("limit")), defaultLimit);
        if (result.limit < 1) result.limit = defaultLimit;
        result.page = std::max<qint64>(1, jInt(json.value(QLatin1String("page")), 1));
        result.total = jInt(json.value(QLatin1String("total")), result.items.size());
        return result;
    }

    friend bool operator==(const Paged&, const Paged&) = default;
};

// The state of a paged list on screen: what is loaded so far, where it stands, and the load that runs.
template <typename T>
struct PagedState {
    QList<T> items;
    qint64 page = 0;   // the last page loaded
    qint64 limit = 0;  // page size of the last page loaded
    qint64 total = 0;  // total reported with the last page loaded
    bool loading = true;       // a load that will replace the items runs
    bool loadingMore = false;  // a load that will append to the items runs
    std::exception_ptr error;  // the failure of the last load, as thrown

    struct Changes {
        std::optional<QList<T>> items;
        std::optional<qint64> total;
        std::optional<bool> loading;
        std::optional<bool> loadingMore;
        std::exception_ptr error;
        bool clearError = false;
    };

    // A copy with the given fields replaced; page and limit always stay.
    PagedState copyWith(Changes changes) const {
        PagedState next = *this;
        if (changes.items) next.items = std::move(*changes.items);
        if (changes.total) next.total = *changes.total;
        if (changes.loading) next.loading = *changes.loading;
        if (changes.loadingMore) next.loadingMore = *changes.loadingMore;
        if (changes.clearError) {
            next.error = nullptr;
        } else if (changes.error) {
            next.error = std::move(changes.error);
        }
        return next;
    }

    // Nothing to show and nothing coming: no replacing load, no failure, no items.
    bool isEmpty() const { return !loading && !error && items.isEmpty(); }

    friend bool operator==(const PagedState&, const PagedState&) = default;
};

}  // namespace tavirelo
