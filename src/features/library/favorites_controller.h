#pragma once

// The signed-in viewer's favourite titles as the favourites page lists them: loaded when a page starts
// watching, dropped when none watches any more (each visit loads afresh). A removal shows at once and is
// rolled back when the service refuses; an undo lists the title again at its old place.

#include "data/account/account_providers.h"
#include "toolkit/scope/scope.h"

namespace tavirelo::library {

class FavoritesController : public AsyncNotifier<QList<FavoriteItem>> {
    Q_OBJECT
public:
    QCoro::Task<QList<FavoriteItem>> build(Ref& ref) override;

    // Takes the title out at once and deletes it at the service; gives the index it had (0, sending
    // nothing, when it is not listed). Puts it back at that index and rethrows when the service refuses.
    QCoro::Task<int> remove(FavoriteItem item);
    // Adds the title at the service again, then lists it at the index unless it is listed already; a
    // refusal leaves the list as it is and is rethrown.
    QCoro::Task<> restore(FavoriteItem item, int index);

private:
    QList<FavoriteItem> current() const;
    void insert(const FavoriteItem& item, int index);
};

inline const auto favoritesControllerProvider =
    AsyncNotifierProvider<FavoritesController>(QStringLiteral("favoritesControllerProvider"), AutoDispose);

}  // namespace tavirelo::library
