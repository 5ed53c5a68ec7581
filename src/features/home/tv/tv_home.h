#pragma once

// What the TV home shows besides the feed's own lists: its rows in order (continue watching, or the sign-in
// invitation for a visitor, then the catalogue's rows and the free row, each only when it has cards) and the
// hero's watch button.
//
//     Watch { provider: "tvHomeRowsProvider" }   // [{ id, title, length, invite, items }]

#include "features/home/home_providers.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tavirelo::home {

struct TvHomeRowSpec {
    QString id;  // "continue", "hot", "latest", "airing", "popular" or "freeHd"
    QString title;
    QList<MovieCard> titles;
    QList<HistoryItem> history;
    QList<HomeFreeHdCard> freeCards;
    bool signInInvite = false;

    // 1 for the invitation, else the number of cards.
    int length() const;

    friend bool operator==(const TvHomeRowSpec&, const TvHomeRowSpec&) = default;
};

// In order, the rows with at least one card; a visitor's first row is the invitation, whatever the history.
QList<TvHomeRowSpec> tvHomeRows(const HomeData& home, const QList<HistoryItem>& history,
                                const QList<HomeFreeHdCard>& freeCards, bool signedOut);

// "Xem ngay" without a number, else "Xem tập " and the number.
QString tvHeroWatchLabel(const std::optional<qint64>& episodeNumber);
// The watch page of the title's latest episode when it has an id, else the title page.
QString tvHeroWatchPath(const MovieCard& hero, const std::optional<MovieDetail>& detail);

// True exactly while the session holds a signed-out state (false while it loads).
inline const auto tvHomeSignedOutProvider = Provider<bool>(QStringLiteral("tvHomeSignedOutProvider"), [](Ref& ref) {
    const std::optional<auth::SessionState> session = auth::presentSession(ref.watch(auth::sessionControllerProvider));
    return session && std::holds_alternative<auth::SignedOut>(*session);
});

// The rows of the current feed, the viewer's history and the free row; none until the feed is known (the
// history and the free row count as empty while they load or after a failure).
inline const auto tvHomeRowsProvider = Provider<QList<TvHomeRowSpec>>(QStringLiteral("tvHomeRowsProvider"), [](Ref& ref) {
    const AsyncValue<Cached<HomeData>> feed = ref.watch(homeProvider);
    if (!feed.hasValue()) return QList<TvHomeRowSpec>();
    const bool signedOut = ref.watch(tvHomeSignedOutProvider);
    const QList<HistoryItem> history = signedOut ? QList<HistoryItem>() : ref.watch(homeContinueProvider).valueOr(QList<HistoryItem>());
    const QList<HomeFreeHdCard> free = ref.watch(homeFreeHdProvider).valueOr(QList<HomeFreeHdCard>());
    return tvHomeRows(feed.value().data, history, free, signedOut);
});

}  // namespace tavirelo::home
