#pragma once

// Where the sign-in state sends a location: signed-out users away from the pages that need an account,
// signed-in users through a forced password change or security question, and away from the sign-in pages.

#include "data/session/session_state.h"

#include <QtCore/QStringList>

namespace tavirelo::auth {

// The location to go to instead of `location` (path and query), or none to stay. Never fails.
std::optional<QString> authRedirect(const std::optional<SessionState>& state, const QString& location);

// The path with the query parameter "from" (form-encoded) when `from` is a safe return location, else the
// path alone: pathWithFrom("/gioi-han-thiet-bi", "/da-tai") gives "/gioi-han-thiet-bi?from=%2Fda-tai".
QString pathWithFrom(const QString& path, const std::optional<QString>& from);

// A location that may be sent back to after signing in: at most 2048 characters, a path of this program
// (starting with one "/", no backslash, no control character, no scheme or host) that is not a sign-in
// or forced page.
bool isSafeReturnLocation(const QString& location);

// Pages that send signed-out users to sign in with "from", and the two forced pages.
const QStringList& signInRequiredPaths();
const QStringList& signInPages();

}  // namespace tavirelo::auth
