/*
 * Connects the profile page to the session, the account repository and the picture picker. Each
 * action finds its provider scope from the QML object it is given, then runs a coroutine that
 * resolves with a map. Failures are caught inside the coroutine and become an "error" entry, so
 * the view handles them as ordinary results. A changed name or avatar goes through the session
 * controller's applyUser, and profileUserProvider, which watches the signed-in user, supplies the
 * page with the outcome. Preparing a picture and uploading it are separate steps: the view passes
 * the bytes from the first into the second.
 */
#include "features/account/profile/profile_qml.h"

#include "data/account/account_providers.h"
#include "data/session/signed_in_provider.h"
#include "features/account/profile/avatar_image.h"
#include "features/account/profile/profile_logic.h"
#include "toolkit/scope/qml_provider_registry.h"

namespace tavirelo::account::profile {

using namespace Qt::StringLiterals;

namespace {

const QString kPickerFailed = u"Không mở được thư viện ảnh. Kiểm tra quyền truy cập ảnh rồi thử lại."_s;

// Who is signed in, as the page shows it; null while nobody is (yet).
const auto profileUserProvider = Provider<QVariant>("profileUserProvider", [](Ref& ref) -> QVariant {
    const std::optional<auth::SignedIn> signedIn = ref.watch(auth::signedInProvider);
    // A QVariant holding nullptr reaches QML as null, whereas an empty QVariant would arrive as
    // undefined.
    if (!signedIn) return QVariant::fromValue(nullptr);
    const AppUser& user = signedIn->user;
    return QVariantMap{{u"id"_s, user.id},
                       {u"name"_s, user.name},
                       {u"email"_s, user.email},
                       {u"avatar"_s, user.avatar},
                       {u"initials"_s, avatarInitials(user.name, user.email)}};
});

std::optional<AppUser> signedInUser(ProviderScope& scope) {
    const std::optional<auth::SignedIn> signedIn = scope.read(auth::signedInProvider);
    return signedIn ? std::optional(signedIn->user) : std::nullopt;
}

QVariantMap errorResult(const QString& message) { return {{u"error"_s, message}}; }

// A refusal of the picture shows its own words; any other failure those of a failed upload.
QString pickFailureText(const std::exception_ptr& failure) {
    // An exception_ptr does not reveal its type, so it is rethrown to let the catch clauses tell a
    // picture refusal from the rest.
    try {
        std::rethrow_exception(failure);
    } catch (const AvatarPickException& refusal) {
        return refusal.message();
    } catch (...) {
        return avatarErrorText(failure);
    }
}

QCoro::Task<QVariantMap> saveNameIn(ProviderScope* scope, QString name) {
    const std::optional<AppUser> before = scope ? signedInUser(*scope) : std::nullopt;
    // Nothing is sent without a signed-in user that has an id; the view then gets an empty map,
    // with neither "error" nor "message".
    if (!before || before->id.isEmpty()) co_return QVariantMap{};
    std::exception_ptr failure;
    AppUser applied;
    try {
        const AppUser profile = co_await scope->read(meRepositoryProvider)->patch(name);
        // The session is read again after the request, so a rename based on the current user keeps
        // what changed there meanwhile. The user from before the request stands in if nobody is
        // signed in by then.
        applied = userFromProfile(profile, signedInUser(*scope).value_or(*before), name);
        co_await scope->notifier(auth::sessionControllerProvider)->applyUser(applied);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) co_return errorResult(nameErrorText(failure));
    co_return QVariantMap{{u"name"_s, applied.name}, {u"message"_s, u"Đã lưu tên hiển thị."_s}};
}

QCoro::Task<QVariantMap> prepareIn(ProviderScope* scope) {
    if (!scope) co_return QVariantMap{{u"cancelled"_s, true}};
    std::exception_ptr failure;
    PreparedAvatar prepared;
    try {
        std::optional<PickedImage> picked;
        try {
            picked = co_await scope->read(avatarPickerProvider)->pick();
        } catch (const AvatarPickException&) {
            // A refusal passes unchanged to keep its own message; any other picker failure is
            // replaced by one with the photo library text, or it would be shown as a failed
            // upload.
            throw;
        } catch (...) {
            throw AvatarPickException(kPickerFailed);
        }
        if (!picked) co_return QVariantMap{{u"cancelled"_s, true}};
        QCoro::Task<PreparedAvatar> preparing = prepareAvatar(std::move(*picked), scope->read(avatarResizerProvider));
        prepared = co_await std::move(preparing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) co_return errorResult(pickFailureText(failure));
    // The preview carries the same bytes as the upload, written as a data address the view can
    // show without a file.
    const QString preview = u"data:image/png;base64,"_s + QString::fromLatin1(prepared.bytes.toBase64());
    co_return QVariantMap{{u"bytes"_s, prepared.bytes}, {u"preview"_s, preview}};
}

QCoro::Task<QVariantMap> uploadIn(ProviderScope* scope, QByteArray bytes) {
    if (!scope) co_return QVariantMap{};
    std::exception_ptr failure;
    try {
        const QString address = co_await scope->read(meRepositoryProvider)->uploadAvatar(std::move(bytes));
        const std::optional<AppUser> user = signedInUser(*scope);
        // The user is read after the upload, so the new address lands on the current record. With
        // no user or no address the session stays as it is, yet the success message is still
        // returned.
        if (user && !address.isEmpty()) {
            const AppUser changed = user->copyWith({.avatar = address});
            co_await scope->notifier(auth::sessionControllerProvider)->applyUser(changed);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) co_return errorResult(avatarErrorText(failure));
    co_return QVariantMap{{u"message"_s, u"Đã đổi ảnh đại diện."_s}};
}

}  // namespace

void registerProfileQmlProviders() {
    registerQmlProvider(u"profileUserProvider"_s, profileUserProvider, [](const QVariant& value) { return value; });
}

QString ProfileActions::cleanName(const QString& text) const { return cleanDisplayName(text); }

QString ProfileActions::nameError(const QString& text) const { return validateDisplayName(text).value_or(QString()); }

QCoro::QmlTask ProfileActions::saveName(QObject* context, const QString& text) {
    // The coroutines take their text and bytes by value, because they may still be running after
    // the QML call and its arguments are gone.
    return saveNameIn(ProviderScope::ofQmlObject(context), cleanDisplayName(text));
}

QCoro::QmlTask ProfileActions::prepareAvatar(QObject* context) { return prepareIn(ProviderScope::ofQmlObject(context)); }

QCoro::QmlTask ProfileActions::uploadAvatar(QObject* context, const QByteArray& bytes) {
    return uploadIn(ProviderScope::ofQmlObject(context), bytes);
}

}  // namespace tavirelo::account::profile
