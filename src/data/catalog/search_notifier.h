#pragma once

#include "data/catalog/movie_card.h"
#include "data/paging/paged_list_notifier.h"

namespace tavirelo {

// The search results of one query, page by page. A query shorter than two characters gives an empty first
// page without a request.
class SearchNotifier : public PagedListNotifier<MovieCard> {
public:
    explicit SearchNotifier(QString query) : query_(std::move(query)) {}

    const QString& query() const { return query_; }

protected:
    QCoro::Task<Paged<MovieCard>> fetchPage(qint64 page) override;

private:
    QString query_;
};

}  // namespace tavirelo
