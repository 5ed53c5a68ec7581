/*
 * Turns an account deletion into texts for the page. confirmMessage finds the view's provider
 * scope, reads the signed-in session and words the question; submit starts a coroutine that sends
 * the password and folds success or failure into one map with a single filled text, so the page
 * reads a result and needs no exception handling. Error texts come from the service's code first,
 * then the HTTP status, then the network state.
 */
#include "features/account/delete_account.h"

#include "data/account/account_providers.h"
#include "data/format/formatting.h"
#include "data/session/signed_in_provider.h"
#include "toolkit/scope/provider_scope.h"

#include <QtQuick/QQuickItem>

#include <stdexcept>

namespace tavirelo::account {

using namespace Qt::StringLiterals;

namespace {

const QString kFailed = u"Có lỗi xảy ra, thử lại sau."_s;
const QString kWrongPassword = u"Mật khẩu không đúng."_s;

QVariantMap outcome(const QString& message, const QString& fieldError, const QString& generalError) {
    return {{u"message"_s, message}, {u"fieldError"_s, fieldError}, {u"generalError"_s, generalError}};
}

// The password is taken by value because the coroutine outlives the caller's reference once it
// suspends. The scope is used before the first suspension and not after it.
QCoro::Task<QVariantMap> requestDeletion(ProviderScope* scope, QString password) {
    std::exception_ptr failure;
    DeletionScheduled scheduled;
    try {
        // Thrown inside the try, so a view without a scope fills the map like a failed request.
        if (!scope) throw std::runtime_error("no provider scope");
        scheduled = co_await scope->read(accountDeletionApiProvider)->request(password);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return outcome(deletionDoneMessage(scheduled), QString(), QString());
    const std::optional<network::ApiException> refusal = network::ApiException::of(failure);
    const QString text = deleteAccountErrorText(failure);
    // A wrong password belongs under the input. A RATE_LIMITED refusal, for example, gives an
    // empty message, an empty fieldError and its text in generalError.
    if (refusal && refusal->code() == u"WRONG_PASSWORD") co_return outcome(QString(), text, QString());
    co_return outcome(QString(), QString(), text);
}

}  // namespace

QString deletionConfirmMessage(const std::optional<VipStatus>& vip) {
    // Twelve days left gives "Gói VIP còn 12 ngày"; no session, no VIP or zero days falls back to
    // the wording with "nếu có".
    const QString lost = vip && vip->isVip && vip->daysLeft >= 1
                             ? u"Gói VIP còn "_s + QString::number(vip->daysLeft) + u" ngày sẽ mất, không hoàn tiền."_s
                             : u"Gói VIP (nếu có) sẽ mất, không hoàn tiền."_s;
    return u"Mọi thiết bị đăng xuất ngay, phim đã tải không mở được nữa."_s + u"\n\n"_s + lost + u"\n\n"_s
           + u"Trong 30 ngày, đăng nhập lại để hủy yêu cầu. Sau đó lịch sử xem, thiết bị, thông báo, tu vi trong app bị xóa vĩnh viễn."_s;
}

QString deletionDoneMessage(const DeletionScheduled& scheduled) {
    const QString when = scheduled.scheduledAt.isValid() ? u"vào ngày "_s + formatDateVi(scheduled.scheduledAt)
                                                         : u"sau "_s + QString::number(scheduled.graceDays) + u" ngày"_s;
    return u"Đã gửi yêu cầu xóa tài khoản. Tài khoản sẽ bị xóa "_s + when + u". Đăng nhập lại trước ngày đó để hủy."_s;
}

QString deleteAccountErrorText(const std::exception_ptr& failure) {
    const std::optional<network::ApiException> refusal = network::ApiException::of(failure);
    if (!refusal) return kFailed;
    // Codes are tested before the status, so a refusal with a known code keeps its own text even
    // when it arrives as a 404.
    if (refusal->code() == u"WRONG_PASSWORD") return kWrongPassword;
    if (refusal->code() == u"ADMIN_ACCOUNT") return u"Tài khoản quản trị không xóa được trong app."_s;
    if (refusal->code() == u"RATE_LIMITED") return u"Bạn thử quá nhiều lần. Vui lòng thử lại sau."_s;
    if (refusal->statusCode() == 404)
        return u"Máy chủ chưa hỗ trợ xóa tài khoản. Cập nhật lại sau hoặc liên hệ hỗ trợ."_s;
    if (refusal->isNetwork()) return u"Không kết nối được máy chủ. Kiểm tra mạng rồi thử lại."_s;
    return refusal->message().isEmpty() ? kFailed : refusal->message();
}

QString DeleteAccountActions::confirmMessage(QQuickItem* view) const {
    ProviderScope* scope = ProviderScope::ofQmlObject(view);
    const std::optional<auth::SignedIn> signedIn = scope ? scope->read(auth::signedInProvider) : std::nullopt;
    // Without a scope or a session the VIP state is none, and the question still appears.
    return deletionConfirmMessage(signedIn ? std::optional(signedIn->vip) : std::nullopt);
}

QCoro::QmlTask DeleteAccountActions::submit(QQuickItem* view, const QString& password) {
    return requestDeletion(ProviderScope::ofQmlObject(view), password);
}

}  // namespace tavirelo::account
