/*
 * Turns account data into plain maps and lists that QML can watch by name, and carries out the
 * account pages' actions. The providers defined here watch the session, the configuration, the
 * shop state and the fetched previews, and registration publishes them together with converters
 * for providers that need no clock. An action finds the provider scope from the calling QML
 * object, does its work through the session or a repository, then invalidates the source provider
 * so that the lists derived from it rebuild. Device actions resolve with a text to show instead of
 * passing the failure on.
 */
#include "features/account/account_qml.h"

#include "core/network/api_exception.h"
#include "data/format/formatting.h"
#include "data/session/signed_in_provider.h"
#include "features/account/account_logic.h"
#include "features/account/account_providers.h"
#include "features/account/devices/devices_logic.h"
#include "features/account/devices/devices_providers.h"
#include "features/account/licenses/account_licenses.h"
#include "features/account/security_question.h"
#include "features/auth/auth_error_text.h"
#include "features/library/library_rules.h"
#include "features/settings/settings_services.h"
#include "features/shop/shop_providers.h"
#include "toolkit/async/clock_providers.h"
#include "toolkit/scope/qml_provider_registry.h"

namespace tavirelo::account {

using namespace Qt::StringLiterals;

namespace {

// The state of a preview with its value turned into what the views show, for the previews whose texts
// need the scope's clock or the session.
template <typename T, typename Convert>
AsyncValue<QVariant> mapAsync(const AsyncValue<T>& value, Convert convert) {
    // The convert function runs only when there is a value. An error and a running reload are then
    // laid over the result, so a list fetched earlier can stay on screen while its reload runs or
    // after it failed.
    AsyncValue<QVariant> mapped =
        value.hasValue() ? AsyncValue<QVariant>::data(convert(value.value())) : AsyncValue<QVariant>::loading();
    if (value.hasError()) mapped = mapped.withError(value.error());
    // Without a value or an error the result already starts as loading, so only the other cases
    // need the switch.
    if (value.isLoading() && (value.hasValue() || value.hasError())) mapped = mapped.toLoading();
    return mapped;
}

// Read once per build of the calling provider, so all rows of one list are measured against the
// same moment. The texts do not advance by themselves as time passes.
QDateTime nowOf(Ref& ref) { return ref.watch(clockProvider)->nowUtc(); }

// The views compare these strings, so changing one means changing the QML that reads it. There is
// no default label, which lets the compiler warn when a new enumerator is not handled here.
QString vipActionName(VipAction action) {
    switch (action) {
    case VipAction::renew: return u"renew"_s;
    case VipAction::buy: return u"buy"_s;
    case VipAction::none: break;
    }
    return u"none"_s;
}

// Who is signed in and the VIP card, as the page's header and cards show them; null while signed out.
const auto accountSessionProvider = Provider<QVariant>("accountSessionProvider", [](Ref& ref) -> QVariant {
    const std::optional<auth::SignedIn> signedIn = ref.watch(auth::signedInProvider);
    // A null pointer value reaches QML as null, whereas an empty QVariant would arrive as
    // undefined.
    if (!signedIn) return QVariant::fromValue(nullptr);
    const AppUser& user = signedIn->user;
    // The payments switch is watched too, so the card is rebuilt when the configuration arrives or
    // changes.
    const VipCardModel card = vipCardModel(signedIn->vip, ref.watch(accountFeaturesProvider).payments);
    // A name made only of blanks counts as missing and gets the placeholder; any other name is
    // shown untrimmed. The initials below are built from the stored name and the email, not from
    // the placeholder.
    const QString shownName = user.name.trimmed().isEmpty() ? u"Tài khoản"_s : user.name;
    return QVariantMap{
        {u"user"_s, QVariantMap{{u"name"_s, shownName},
                                {u"email"_s, user.email},
                                {u"avatar"_s, user.avatar},
                                {u"initials"_s, accountInitials(user.name, user.email)}}},
        {u"vip"_s, QVariantMap{{u"status"_s, card.status},
                               {u"detail"_s, card.detail},
                               {u"action"_s, vipActionName(card.action)},
                               {u"note"_s, card.note.value_or(QString())},
                               {u"headline"_s, card.desktopHeadline()}}}};
});

// The cultivation card: the shop's state of the signed-in user once loaded (read again when a purchase
// spends linh thạch), else the session's points without a realm.
const auto accountRealmProvider = Provider<QVariant>(
    "accountRealmProvider",
    [](Ref& ref) -> QVariant {
        // The session's numbers are the starting point, and zero stands in when nobody is signed
        // in, so the card has something to show before the shop answers.
        const std::optional<auth::SignedIn> signedIn = ref.watch(auth::signedInProvider);
        const AsyncValue<std::optional<ShopMe>> shop = ref.watch(shop::shopMeProvider);
        qint64 tuvi = signedIn ? signedIn->user.tuvi : 0;
        qint64 linhthach = signedIn ? signedIn->user.linhthach : 0;
        std::optional<Realm> realm;
        // Two checks are needed: the shop state may not be loaded, and a loaded state may still
        // hold no user. In both cases the session's points stay and no realm is set.
        if (shop.hasValue() && shop.value()) {
            tuvi = shop.value()->tuvi;
            linhthach = shop.value()->linhthach;
            realm = shop.value()->realm;
        }
        // The percentage becomes a bar fraction held between 0 and 1: 45 gives 0.45, and 130 gives
        // 1.0. Without a realm the bar is empty, the name is a general title and the points line
        // gets no next threshold.
        return QVariantMap{{u"hasRealm"_s, realm.has_value()},
                           {u"name"_s, realm ? realm->name : u"Tu luyện"_s},
                           {u"linhthach"_s, formatThousands(linhthach)},
                           {u"tuviLine"_s, tuviLine(tuvi, realm ? realm->nextAt : std::nullopt)},
                           {u"fraction"_s, realm ? std::clamp(realm->percent / 100.0, 0.0, 1.0) : 0.0},
                           {u"loading"_s, shop.isLoading()}};
    },
    AutoDispose);

// The rows depend on the clock, so they are built in a provider of their own instead of in a
// converter at registration, which receives only the value.
const auto accountHistoryListProvider = Provider<AsyncValue<QVariant>>(
    "accountHistoryListProvider",
    [](Ref& ref) {
        const QDateTime now = nowOf(ref);
        return mapAsync(ref.watch(accountHistoryProvider), [now](const HistoryPage& page) {
            QVariantList list;
            for (const HistoryItem& item : page.items) {
                // The episode's own thumbnail is preferred, and the movie's poster is used when it
                // is empty. The alias and the episode id let a view link the row to what was
                // watched.
                list.append(QVariantMap{{u"title"_s, library::historyTitle(item)},
                                        {u"meta"_s, historyMeta(item, now)},
                                        {u"image"_s, item.episode.thumb.isEmpty() ? item.movie.poster : item.episode.thumb},
                                        {u"progress"_s, library::historyProgress(item)},
                                        {u"alias"_s, item.movie.alias},
                                        {u"episodeId"_s, item.episode.id}});
            }
            return QVariant(list);
        });
    },
    AutoDispose);

const auto accountNotificationListProvider = Provider<AsyncValue<QVariant>>(
    "accountNotificationListProvider",
    [](Ref& ref) {
        const QDateTime now = nowOf(ref);
        return mapAsync(ref.watch(accountNotificationsProvider), [now](const NotificationPage& page) {
            QVariantList list;
            for (const AppNotification& notice : page.items) {
                // A notification without a valid creation time gets an empty time text, and one
                // that is not about a movie gets an empty alias, so a view must test the alias
                // before linking.
                list.append(QVariantMap{{u"message"_s, notice.message},
                                        {u"read"_s, notice.read},
                                        {u"time"_s, notice.createdAt.isValid() ? formatRelative(notice.createdAt, now) : QString()},
                                        {u"alias"_s, notice.movie ? notice.movie->alias : QString()}});
            }
            return QVariant(list);
        });
    },
    AutoDispose);

// The account page's device rows.
const auto accountDeviceListProvider = Provider<AsyncValue<QVariant>>(
    "accountDeviceListProvider",
    [](Ref& ref) {
        const QDateTime now = nowOf(ref);
        return mapAsync(ref.watch(accountDevicesProvider), [now](const QList<AuthDevice>& devices) {
            QVariantList list;
            // These unqualified helpers belong to the account page and take this machine's mark
            // from the device record alone. The devices page below uses the helpers of the same
            // names in the devices namespace, which also take the session's row id.
            for (const AuthDevice& device : sortDevices(devices)) {
                list.append(QVariantMap{{u"id"_s, device.id},
                                        {u"title"_s, deviceTitle(device)},
                                        {u"meta"_s, deviceMeta(device, now)},
                                        {u"current"_s, device.current}});
            }
            return QVariant(list);
        });
    },
    AutoDispose);

// The devices page's rows, with this machine known from the session as well.
const auto devicesPageListProvider = Provider<AsyncValue<QVariant>>(
    "devicesPageListProvider",
    [](Ref& ref) {
        const QDateTime now = nowOf(ref);
        const std::optional<auth::SignedIn> signedIn = ref.watch(auth::signedInProvider);
        // Empty while signed out or when the session knows no row id; the helpers below accept
        // that.
        const std::optional<QString> rowId = signedIn ? signedIn->deviceRowId : std::nullopt;
        // Both device lists watch the same fetched provider, so invalidating it once refreshes the
        // account page and the devices page alike.
        return mapAsync(ref.watch(accountDevicesProvider), [now, rowId](const QList<AuthDevice>& devices) {
            QVariantList list;
            for (const AuthDevice& device : devices::sortDevices(devices, rowId)) {
                // Worked out once and handed to the confirmation and the meta text, so the mark,
                // the wording and the question of one row agree with each other.
                const bool current = devices::isCurrentDevice(device, rowId);
                const devices::RemoveConfirm confirm = devices::removeDeviceConfirm(device, current);
                list.append(QVariantMap{{u"id"_s, device.id},
                                        {u"name"_s, device.name},
                                        {u"title"_s, devices::deviceTitle(device)},
                                        {u"meta"_s, devices::deviceMeta(device, current, now)},
                                        {u"current"_s, current},
                                        {u"confirmTitle"_s, confirm.title},
                                        {u"confirmMessage"_s, confirm.message}});
            }
            return QVariant(list);
        });
    },
    AutoDispose);

// Receives only the loaded items and needs neither clock nor session, so it can serve directly as
// a registration converter.
QVariant favoritesForViews(const QList<FavoriteItem>& items) {
    QVariantList list;
    for (const FavoriteItem& item : items) {
        list.append(QVariantMap{
            {u"alias"_s, item.movie.alias}, {u"title"_s, item.movie.title}, {u"poster"_s, item.movie.poster}});
    }
    return list;
}

QVariant paymentsForViews(const QList<PaymentOrder>& orders) {
    QVariantList list;
    for (const PaymentOrder& order : orders) {
        // An order of 3 months is titled "VIP 3 tháng". An invalid creation date is shown as a
        // dash, and every source other than "web", an empty one included, is shown as "App".
        list.append(QVariantMap{{u"plan"_s, u"VIP %1 tháng"_s.arg(order.months)},
                                {u"amount"_s, formatThousands(order.amount) + u" đ"_s},
                                {u"date"_s, order.createdAt.isValid() ? formatDateVi(order.createdAt) : u"—"_s},
                                {u"place"_s, order.source == u"web" ? u"Web"_s : u"App"_s}});
    }
    return list;
}

// Only the switches copied here reach the views under this provider's name; a view that needs
// another one needs a new entry.
QVariantMap featuresForViews(const config::ConfigFeatures& features) {
    return {{u"offline"_s, features.offline},
            {u"payments"_s, features.payments},
            {u"shop"_s, features.shop},
            {u"tvLogin"_s, features.tvLogin}};
}

// Swallows every failure, so the awaiting action still resolves. The scope is held by reference
// across the wait and has to outlive it.
QCoro::Task<> refreshVipQuietly(ProviderScope& scope) {
    try {
        co_await scope.notifier(auth::sessionControllerProvider)->refreshVip();
    } catch (...) {
        // The card keeps the VIP state the session has.
    }
}

// Carries a failure as an ordinary result, so a caller can refresh the device list first and
// choose the notice afterwards.
struct Outcome {
    std::exception_ptr failure;  // none when it went through
};

// Signs a device out.
QCoro::Task<Outcome> signOut(ProviderScope& scope, QString id, bool current) {
    Outcome outcome;
    try {
        co_await scope.notifier(auth::sessionControllerProvider)->removeDevice(id, current);
    } catch (...) {
        // The exception pointer keeps the exception alive after the handler ends, so callers can
        // still inspect its type and code.
        outcome.failure = std::current_exception();
    }
    co_return outcome;
}

// False for any failure that is not an answer of the API, since there is no code to compare then.
bool isNotFound(const std::exception_ptr& failure) {
    const std::optional<network::ApiException> api = network::ApiException::of(failure);
    return api && api->code() == u"NOT_FOUND";
}

const QString kRemovedBefore = u"Máy này đã được gỡ trước đó."_s;

}  // namespace

// Publishes each provider under the name that views pass to Watch. Providers that already yield a
// QVariant go through the plain converter unchanged; the others get a converter of their own. Some
// names differ from the C++ ones: "accountFavoriteListProvider" publishes
// accountFavoritesProvider.
void registerAccountQmlProviders() {
    const auto plain = [](const QVariant& value) { return value; };
    registerQmlProvider(u"accountFeaturesProvider"_s, accountFeaturesProvider, featuresForViews);
    registerQmlProvider(u"accountLimitsProvider"_s, accountLimitsProvider, [](const config::ConfigLimits& limits) {
        return QVariant(QVariantMap{{u"maxDevices"_s, limits.maxDevices}, {u"maxStreams"_s, limits.maxStreams},
                                    {u"rules"_s, devices::deviceRules(limits.maxStreams)}});
    });
    registerQmlProvider(u"accountSessionProvider"_s, accountSessionProvider, plain);
    registerQmlProvider(u"accountRealmProvider"_s, accountRealmProvider, plain);
    registerQmlProvider(u"accountFavoriteListProvider"_s, accountFavoritesProvider, favoritesForViews);
    registerQmlProvider(u"accountPaymentListProvider"_s, accountPaymentsProvider, paymentsForViews);
    registerQmlProvider(u"accountHistoryListProvider"_s, accountHistoryListProvider, plain);
    registerQmlProvider(u"accountNotificationListProvider"_s, accountNotificationListProvider, plain);
    registerQmlProvider(u"accountDeviceListProvider"_s, accountDeviceListProvider, plain);
    registerQmlProvider(u"devicesPageListProvider"_s, devicesPageListProvider, plain);
    registerQmlProvider(u"deviceRenameSupportedProvider"_s, devices::deviceRenameSupportedProvider);
    registerQmlProvider(u"securityQuestionInfoProvider"_s, securityQuestionInfoProvider,
                        [](const auth::SecurityQuestionInfo& info) {
                            // A missing question is given as null, so the view can tell it from a
                            // question text. The list offered for choosing is derived from the
                            // service's suggestions.
                            return QVariant(QVariantMap{
                                {u"question"_s, info.question ? QVariant(*info.question) : QVariant::fromValue(nullptr)},
                                {u"questions"_s, offeredQuestions(info.suggestions)}});
                        });
}

QCoro::QmlTask AccountActions::refresh(QObject* context) {
    // The lambda captures nothing on purpose: captures would live in the temporary closure, which
    // is gone after the first suspension, while parameters are copied into the coroutine's frame.
    // The other actions here follow the same pattern.
    return [](ProviderScope* scope) -> QCoro::Task<bool> {
        if (!scope) co_return true;
        // Only the sources are invalidated, as the list providers watch them and follow. This
        // happens before the wait, so the previews do not queue behind the VIP request.
        scope->invalidate(shop::shopMeProvider);
        scope->invalidate(accountDevicesProvider);
        scope->invalidate(accountFavoritesProvider);
        scope->invalidate(accountPaymentsProvider);
        scope->invalidate(accountHistoryProvider);
        scope->invalidate(accountNotificationsProvider);
        co_await refreshVipQuietly(*scope);
        co_return true;
    }(ProviderScope::ofQmlObject(context));
}

QCoro::QmlTask AccountActions::refreshVip(QObject* context) {
    return [](ProviderScope* scope) -> QCoro::Task<bool> {
        // Resolves with true without a scope and after a failure as well, so the result says only
        // that the attempt is over.
        if (scope) co_await refreshVipQuietly(*scope);
        co_return true;
    }(ProviderScope::ofQmlObject(context));
}

void AccountActions::reload(QObject* context, const QString& preview) {
    ProviderScope* scope = ProviderScope::ofQmlObject(context);
    if (!scope) return;
    // An unknown name matches no branch and does nothing.
    if (preview == u"shop") scope->invalidate(shop::shopMeProvider);
    else if (preview == u"favorites") scope->invalidate(accountFavoritesProvider);
    else if (preview == u"payments") scope->invalidate(accountPaymentsProvider);
    else if (preview == u"history") scope->invalidate(accountHistoryProvider);
    else if (preview == u"notifications") scope->invalidate(accountNotificationsProvider);
    else if (preview == u"devices") scope->invalidate(accountDevicesProvider);
}

QCoro::QmlTask AccountActions::signOutDevice(QObject* context, const QString& id, bool current) {
    return [](ProviderScope* scope, QString id, bool current) -> QCoro::Task<QString> {
        if (!scope) co_return QString();
        const std::exception_ptr failure = (co_await signOut(*scope, id, current)).failure;
        // Placed before the failure is examined, so the list is read again on both paths.
        scope->invalidate(accountDevicesProvider);
        if (!failure) co_return QString();
        // An API failure is shown with its own message; any other exception gets the general text
        // below.
        if (const std::optional<network::ApiException> api = network::ApiException::of(failure)) co_return api->message();
        co_return u"Không đăng xuất được thiết bị"_s;
    }(ProviderScope::ofQmlObject(context), id, current);
}

QCoro::QmlTask AccountActions::removeDevice(QObject* context, const QString& id, bool current, const QString& title) {
    return [](ProviderScope* scope, QString id, bool current, QString title) -> QCoro::Task<QString> {
        if (!scope) co_return QString();
        const std::exception_ptr failure = (co_await signOut(*scope, id, current)).failure;
        if (!failure) {
            // Removing this machine ends its session, so there is neither a notice to show nor a
            // list to fetch again.
            if (current) co_return QString();
            scope->invalidate(accountDevicesProvider);
            co_return u"Đã đăng xuất "_s + title + u"."_s;
        }
        // The device was already gone, so the user's aim is met: the stale row is dropped by a new
        // fetch and the notice says so. Other failures leave the list as it is.
        if (isNotFound(failure)) {
            scope->invalidate(accountDevicesProvider);
            co_return kRemovedBefore;
        }
        co_return auth::authErrorText(failure);
    }(ProviderScope::ofQmlObject(context), id, current, title);
}

QCoro::QmlTask AccountActions::renameDevice(QObject* context, const QString& id, const QString& name) {
    return [](ProviderScope* scope, QString id, QString name) -> QCoro::Task<QString> {
        if (!scope) co_return QString();
        std::exception_ptr failure;
        QString kept;
        try {
            // The notice quotes the name the repository returns, which need not be the one that
            // was typed.
            kept = co_await scope->read(devices::deviceRenameRepositoryProvider)->rename(id, name);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure) {
            scope->invalidate(accountDevicesProvider);
            co_return u"Đã đổi tên thành \""_s + kept + u"\"."_s;
        }
        // Tested before the not-found case, so a failure that fits both turns renaming off instead
        // of reporting a removed device.
        if (devices::isDeviceRenameUnsupported(failure)) {
            scope->notifier(devices::deviceRenameSupportedProvider)->disable();
            co_return u"Máy chủ chưa hỗ trợ đổi tên thiết bị."_s;
        }
        if (isNotFound(failure)) {
            scope->invalidate(accountDevicesProvider);
            co_return kRemovedBefore;
        }
        co_return auth::authErrorText(failure);
    }(ProviderScope::ofQmlObject(context), id, name);
}

QVariantMap AccountActions::renameOutcome(const QString& currentName, const QString& text) const {
    // The typed text is checked first. Both names are then normalized before comparison, so a
    // difference that normalizing removes counts as unchanged and gives an empty map.
    if (const std::optional<QString> error = devices::validateDeviceName(text)) return {{u"error"_s, *error}};
    const QString name = devices::normalizeDeviceName(text);
    if (name == devices::normalizeDeviceName(currentName)) return {};
    return {{u"name"_s, name}};
}

QVariantList AccountActions::tabs() const {
    QVariantList list;
    for (const AccountTab tab : accountTabs())
        list.append(QVariantMap{{u"key"_s, accountTabKey(tab)}, {u"label"_s, accountTabLabel(tab)}});
    return list;
}

bool AccountActions::opensByReplacing(const QString& location) const {
    return accountOpenReplaces(location);
}

QVariantMap AccountActions::licensePage(QObject* context) const {
    // Has to come before the registry is read below, or the program's own licences could be absent
    // from the page.
    registerAccountLicenses();
    QString version;
    // Only the version needs the scope; without one it stays empty and the packages are still
    // listed.
    if (ProviderScope* scope = ProviderScope::ofQmlObject(context)) version = scope->read(tavirelo::settings::appVersionLabelProvider);
    QVariantList packages;
    for (const LicensePackage& package : LicenseRegistry::packages()) {
        QVariantList licenses;
        // Each licence becomes one element that holds its paragraphs: two licences of 3 and 5
        // paragraphs give two elements, not eight.
        for (const QStringList& paragraphs : package.licenses) licenses.append(QVariant(paragraphs));
        packages.append(QVariantMap{{u"name"_s, package.name}, {u"licenses"_s, licenses}});
    }
    return {{u"version"_s, version}, {u"packages"_s, packages}};
}

}  // namespace tavirelo::account
