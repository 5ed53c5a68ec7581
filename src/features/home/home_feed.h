#pragma once

// The home feed's operations: the refresh that the reload keys, the pull and the shell run, and the
// hero's favourite action.

#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <functional>

namespace tavirelo {
class ProviderScope;
}

namespace tavirelo::home {

// Loads the feed again: the continue row, the free row, the favourites and the hero's page, then the
// catalogue's home itself; when the caller is still mounted and the answer came from the network, records
// the fetch time. Never fails: the views show the providers' own error states.
QCoro::Task<> refreshHome(ProviderScope& scope, std::function<bool()> mounted);

enum class FavoriteToggleOutcome { needsSignIn, saved, failed };

// The text shown for 4 seconds when the service did not take a favourite change.
QString favoriteFailedNotice();

// The hero's favourite button: signed out asks for sign-in and changes nothing; otherwise toggles the
// title in the favourite set, which is already back as it was when the service refused.
QCoro::Task<FavoriteToggleOutcome> toggleHomeFavorite(ProviderScope& scope, QString movieId);

}  // namespace tavirelo::home
