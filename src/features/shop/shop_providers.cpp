/*
 * Reduces the session to a user id, so sign-out selects a different value.
 */
#include "features/shop/shop_providers.h"

namespace tavirelo::shop {

std::optional<QString> signedInUserId(const std::optional<auth::SignedIn>& signedIn) {
    return signedIn ? std::optional<QString>(signedIn->user.id) : std::nullopt;
}

}  // namespace tavirelo::shop
