#include "data/free_hd/free_hd_providers.h"

#include <QtCore/QSet>

namespace tavirelo {

QCoro::Task<Paged<FreeHdCard>> FreeHdListNotifier::fetchPage(qint64 page) {
    // Read, not watched: a new repository does not restart a list that is on screen.
    FreeHdRepository* repository = ref().read(freeHdRepositoryProvider);
    const FreeHdQuery query = query_;
    const AliveToken alive = this->alive();
    Paged<FreeHdCard> answer = co_await repository->list(query, page);
    if (page <= 1 || query.paged || !alive) co_return answer;

    QSet<QString> seen;
    for (const FreeHdCard& card : state().items) seen.insert(card.slug);
    QList<FreeHdCard> kept;
    for (FreeHdCard& card : answer.items) {
        if (seen.contains(card.slug)) continue;
        seen.insert(card.slug);
        kept.append(std::move(card));
    }
    answer.items = std::move(kept);
    co_return answer;
}

}  // namespace tavirelo
