#pragma once

// The profile page's rules: how a display name is cleaned, counted and checked, the texts of failed saves
// and uploads, the letters of an avatar without a picture, and the user to keep after a name save.

#include "data/account/app_user.h"

#include <QtCore/QString>

#include <exception>
#include <optional>

namespace tavirelo::account::profile {

// Control, format, private-use, unassigned and line or paragraph separator characters become spaces, every
// run of white space one space, and the ends are trimmed.
QString cleanDisplayName(const QString& text);
// Code points that are not combining diacritical marks (U+0300 to U+036F): a letter written with a separate
// accent counts once.
qsizetype displayNameLength(const QString& text);
// The message for a name that may not be saved (checked on its cleaned form), none for a valid one.
std::optional<QString> validateDisplayName(const QString& text);

// The message under the name field for a failed save.
QString nameErrorText(const std::exception_ptr& error);
// The message under the avatar for a failed upload.
QString avatarErrorText(const std::exception_ptr& error);

// The first grapheme of the first and of the last word of the cleaned name, upper-cased; of a one-word name
// its first; without a name the e-mail address's first, or "".
QString avatarInitials(const QString& name, const QString& email);

// The user to keep after a name save: the service's record when it has an id, else `current` renamed.
AppUser userFromProfile(const AppUser& profile, const AppUser& current, const QString& name);

}  // namespace tavirelo::account::profile
