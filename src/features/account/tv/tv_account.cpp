/*
 * Builds the texts of the TV account views and offers them to QML through three providers. Plain
 * functions do the wording, while the providers watch the session, the shop, the device identity
 * and the update check and pass their values in. The update check feeds the app provider through
 * tvAccountUpdateStatusProvider, so the version row changes as the check moves on. The realm and
 * app providers are auto-disposed; the user provider is not.
 */
#include "features/account/tv/tv_account.h"

#include "core/device/device_identity.h"
#include "data/format/formatting.h"
#include "data/session/signed_in_provider.h"
#include "features/shop/shop_providers.h"
#include "features/vip/purchase/purchase_providers.h"
#include "toolkit/scope/qml_provider_registry.h"

#include <QtCore/QVariantMap>

namespace tavirelo::account {

using namespace Qt::StringLiterals;

QString tvAccountName(const QString& name) {
    // Trimming only decides whether the name is blank; a name with text is returned with its own
    // spaces.
    return name.trimmed().isEmpty() ? u"Tài khoản TAVIRELO"_s : name;
}

QString tvDeviceValue(const QString& name) {
    return name.trimmed().isEmpty() ? u"Android TV"_s : name;
}

QString tvPointsLine(qint64 tuvi, qint64 linhthach, bool shopEnabled) {
    QStringList parts{u"Tu vi "_s + formatThousands(tuvi), formatThousands(linhthach) + u" linh thạch"_s};
    // The hint is a third part of the list, so join puts the same separator before it and none is
    // left over while the shop is off.
    if (shopEnabled) parts.append(u"dùng Zu Rad Eva trên điện thoại"_s);
    return parts.join(u" · "_s);
}

QString tvVersionValue(const QString& version, const std::optional<update::UpdateStatus>& status) {
    // Optional and mandatory updates read the same on this row; the difference is not shown here.
    if (status && (std::holds_alternative<update::UpdateOptional>(*status) ||
                   std::holds_alternative<update::UpdateMandatory>(*status)))
        return version + u" · có bản mới ›"_s;
    if (status && std::holds_alternative<update::UpdateNone>(*status)) return version + u" · mới nhất"_s;
    // Covers an unknown status and any outcome not named above, so the row claims neither a new
    // release nor the latest one.
    return version + u" ›"_s;
}

QCoro::Task<update::UpdateStatus> runTvAccountUpdateCheck(Ref& ref) {
    const qint64 build = ref.watch(device::deviceIdentityProvider).buildNumber;
    // Both watched values are taken before the co_await, so ref is not used once the coroutine has
    // been suspended.
    update::UpdateChecker* checker = ref.watch(update::updateCheckerProvider);
    co_return co_await checker->check(build, ReleasePlatform::androidTv);
}

namespace {

// The signed-in user as the TV account views show them; null while signed out.
const auto tvAccountUserProvider = Provider<QVariant>("tvAccountUserProvider", [](Ref& ref) -> QVariant {
    const std::optional<auth::SignedIn> signedIn = ref.watch(auth::signedInProvider);
    if (!signedIn) return QVariant::fromValue(nullptr);
    const AppUser& user = signedIn->user;
    return QVariantMap{{u"name"_s, tvAccountName(user.name)},
                       {u"email"_s, user.email},
                       {u"avatar"_s, user.avatar},
                       {u"tuvi"_s, u"Tu vi "_s + formatThousands(user.tuvi)},
                       {u"linhthach"_s, formatThousands(user.linhthach) + u" linh thạch"_s},
                       {u"points"_s, tvPointsLine(user.tuvi, user.linhthach, ref.watch(vip::shopEnabledProvider))}};
});

// The cultivation card's headline: the realm once the shop has answered, else "Tu vi"; the shop is asked
// only while it is on.
const auto tvAccountRealmProvider = Provider<QString>(
    "tvAccountRealmProvider",
    [](Ref& ref) -> QString {
        // Returning before shopMeProvider is watched is what keeps the shop from being asked while
        // it is off; moving that watch above this line would undo it.
        if (!ref.watch(vip::shopEnabledProvider)) return u"Tu vi"_s;
        const AsyncValue<std::optional<ShopMe>> shop = ref.watch(shop::shopMeProvider);
        // Three things must hold in this order: the request has a value, the optional inside it is
        // filled, and the realm has a name. Otherwise the headline falls back to "Tu vi".
        if (shop.hasValue() && shop.value() && !shop.value()->realm.name.isEmpty()) return shop.value()->realm.name;
        return u"Tu vi"_s;
    },
    AutoDispose);

// The update and device rows' values.
const auto tvAccountAppProvider = Provider<QVariant>(
    "tvAccountAppProvider",
    [](Ref& ref) -> QVariant {
        const device::DeviceIdentity identity = ref.watch(device::deviceIdentityProvider);
        const AsyncValue<update::UpdateStatus> status = ref.watch(tvAccountUpdateStatusProvider);
        // A value still held while a new check is loading counts as unknown, so version 2.3.0
        // reads "2.3.0 ›" and not the previous verdict.
        const std::optional<update::UpdateStatus> known =
            status.hasValue() && !status.isLoading() ? std::optional(status.value()) : std::nullopt;
        return QVariantMap{{u"version"_s, tvVersionValue(identity.appVersion, known)},
                           {u"device"_s, tvDeviceValue(identity.name)}};
    },
    AutoDispose);

}  // namespace

void registerTvAccountQmlProviders() {
    // These two providers already yield a QVariant, so their converter passes it through; the
    // realm provider yields a QString and is registered without one.
    const auto plain = [](const QVariant& value) { return value; };
    registerQmlProvider(u"tvAccountUserProvider"_s, tvAccountUserProvider, plain);
    registerQmlProvider(u"tvAccountRealmProvider"_s, tvAccountRealmProvider);
    registerQmlProvider(u"tvAccountAppProvider"_s, tvAccountAppProvider, plain);
}

}  // namespace tavirelo::account
