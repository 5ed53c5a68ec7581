/*
 * Tells a user whose account awaits deletion when that is due, and withdraws the request if they
 * agree. The date is read from the refusal's error object, put into the question, and the request
 * goes out only after a confirmation.
 */
#include "features/account/ask_cancel_deletion.h"

#include "data/account/account_providers.h"
#include "data/account/account_json.h"
#include "data/format/formatting.h"

namespace tavirelo::account {

using namespace Qt::StringLiterals;

std::optional<QDateTime> pendingDeletionDate(const network::ApiException& refusal) {
    const QJsonValue deletion = refusal.error().value(QLatin1String("deletion"));
    const QDateTime when = account_json::jDate(deletion.toObject().value(QLatin1String("scheduledAt")));
    // A missing or non-object "deletion" reads as an empty object above, so the lookup cannot
    // fail; this line turns that case and an unreadable date into no date.
    if (!deletion.isObject() || !when.isValid()) return std::nullopt;
    return when;
}

QString cancelDeletionMessage(const network::ApiException& refusal) {
    const std::optional<QDateTime> when = pendingDeletionDate(refusal);
    if (!when) return u"Tài khoản đang chờ xóa. Hủy yêu cầu để tiếp tục dùng tài khoản này."_s;
    return u"Tài khoản đang chờ xóa vào ngày "_s + formatDateVi(*when) + u". Hủy yêu cầu để tiếp tục dùng tài khoản này."_s;
}

QCoro::Task<bool> askCancelDeletion(std::shared_ptr<ViewContext> view, ProviderScope& scope,
                                    network::ApiException refusal, QString login, QString password) {
    // Fetched before the question is shown, so the scope is not used again after the wait.
    AccountDeletionApi* deletion = scope.read(accountDeletionApiProvider);
    // Named, not braced into the call: GCC 12 destroys a braced argument of an awaited call twice.
    ConfirmQuestion question{u"Hủy yêu cầu xóa tài khoản?"_s, cancelDeletionMessage(refusal), u"Hủy yêu cầu xóa"_s,
                             u"Để nguyên"_s};
    const bool confirmed = co_await view->confirm(std::move(question));
    if (!confirmed) co_return false;
    co_await deletion->cancel(login, password);
    co_return true;
}

}  // namespace tavirelo::account
