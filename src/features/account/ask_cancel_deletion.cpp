#include "features/account/ask_cancel_deletion.h"

#include "data/auth/auth_providers.h"
#include "data/auth/auth_repository.h"

#include <QtCore/QDateTime>

namespace tavirelo::account {

using namespace Qt::StringLiterals;

QString cancelDeletionMessage(const network::ApiException& refusal) {
    const QString scheduledAt =
        refusal.error().value(QLatin1String("deletion")).toObject().value(QLatin1String("scheduledAt")).toString();
    const QDateTime when = QDateTime::fromString(scheduledAt, Qt::ISODateWithMs);
    if (!when.isValid()) return u"Tài khoản đang chờ xóa. Hủy yêu cầu để tiếp tục dùng tài khoản này."_s;
    return u"Tài khoản đang chờ xóa vào ngày "_s + when.toLocalTime().toString(u"dd/MM/yyyy"_s)
           + u". Hủy yêu cầu để tiếp tục dùng tài khoản này."_s;
}

QCoro::Task<bool> askCancelDeletion(std::shared_ptr<ViewContext> view, ProviderScope& scope,
                                    network::ApiException refusal, QString login, QString password) {
    auth::AuthRepository* repository = scope.read(auth::authRepositoryProvider);
    // Named, not braced into the call: GCC 12 destroys a braced argument of an awaited call twice.
    ConfirmQuestion question{u"Hủy yêu cầu xóa tài khoản?"_s, cancelDeletionMessage(refusal), u"Hủy yêu cầu xóa"_s,
                             u"Để nguyên"_s};
    const bool confirmed = co_await view->confirm(std::move(question));
    if (!confirmed) co_return false;
    co_await repository->cancelDeletion(login, password);
    co_return true;
}

}  // namespace tavirelo::account
