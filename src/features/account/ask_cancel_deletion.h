#pragma once

// The question put to a user whose sign-in was refused because the account waits for deletion.

#include "core/network/api_exception.h"
#include "features/auth/view_context.h"
#include "toolkit/scope/scope.h"

#include <QtCore/QDateTime>

#include <memory>
#include <optional>

namespace tavirelo::account {

// Asks whether to withdraw the deletion that `refusal` (ACCOUNT_DELETION_PENDING) names, with its date when
// the refusal carries a readable one. Confirmed: withdraws it on the service with the sign-in name and the
// password and answers true; a failure of that request reaches the caller. Kept: answers false.
QCoro::Task<bool> askCancelDeletion(std::shared_ptr<ViewContext> view, ProviderScope& scope,
                                    network::ApiException refusal, QString login, QString password);

// The day the refusal's error object names in "deletion" → "scheduledAt", when that is a readable date-time.
std::optional<QDateTime> pendingDeletionDate(const network::ApiException& refusal);
// The question's message for the refusal's scheduled date, shown as a local date.
QString cancelDeletionMessage(const network::ApiException& refusal);

}  // namespace tavirelo::account
