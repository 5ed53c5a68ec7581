/*
 * Carries out the shop page's purchases and equip requests and reports their outcome through
 * signals. act() answers a tap with navigation, a confirmation or a toast; buy() and toggle() mark
 * the item busy and start a detached coroutine, which clears the mark once the answer arrives.
 * busyItemId_ therefore acts as the lock shared by both kinds of request. A scope must be attached
 * first, since without one buy, toggle and refresh do nothing.
 */
#include "features/shop/shop_page_model.h"

#include "core/network/api_exception.h"
#include "data/account/account_providers.h"
#include "data/format/formatting.h"
#include "features/shop/shop_logic.h"
#include "features/shop/shop_providers.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/errors.h"

#include <QtCore/QDebug>

using namespace Qt::Literals::StringLiterals;

namespace tavirelo::shop {

namespace {

// Any failure as the service's kind of failure; one that is not keeps only the general text.
network::ApiException asApiException(const std::exception_ptr& failure) {
    try {
        // This call can throw for a failure it cannot convert; the handler logs that and returns
        // the code UNKNOWN, so callers always have a code to test.
        return network::ApiException::fromError(failure);
    } catch (...) {
        qWarning().noquote() << "shop: thao tác thất bại:" << describeError(std::current_exception());
        return network::ApiException(u"UNKNOWN"_s, network::ApiException::genericMessage(std::nullopt));
    }
}

}  // namespace

std::optional<ShopBalance> shopBalanceOf(const QVariant& balance) {
    if (balance.metaType() == QMetaType::fromType<ShopBalance>()) return qvariant_cast<ShopBalance>(balance);
    const QVariantMap map = balance.toMap();
    // Both keys are required, since a missing one would otherwise read as 0 and look like a real
    // shortage. A null variant gives an empty map and ends here as well.
    if (!map.contains(u"tuvi"_s) || !map.contains(u"linhthach"_s)) return std::nullopt;
    ShopBalance known;
    known.tuvi = map.value(u"tuvi"_s).toLongLong();
    known.linhthach = map.value(u"linhthach"_s).toLongLong();
    return known;
}

QString shopFailureText(const std::exception_ptr& failure) { return shopErrorMessage(asApiException(failure)); }

void ShopPageModel::componentComplete() {
    if (ProviderScope* scope = ProviderScope::ofQmlObject(this)) attach(*scope);
    else qWarning().noquote() << "shop: trang Zu Rad Eva chưa được gắn với phạm vi provider";
}

void ShopPageModel::setBusy(const QString& itemId) {
    // Skips the signal when nothing changed, so bindings are not evaluated for nothing.
    if (busyItemId_ == itemId) return;
    busyItemId_ = itemId;
    emit busyItemIdChanged();
}

void ShopPageModel::act(const ShopItem& item, const QVariant& balance) {
    const ShopItemView view = shopItemView(item, shopBalanceOf(balance));
    switch (view.action) {
    case ShopAction::login:
        emit navigate(u"/dang-nhap"_s);
        return;
    case ShopAction::buy:
        // Only the purchase prompt waits for a running request; sign-in and notes are still
        // answered.
        if (!busyItemId_.isEmpty()) return;
        emit confirmBuy(item, (item.isEquippable() ? u"Luyện hóa "_s : u"Sử dụng "_s) + item.title + u"?"_s,
                        u"Tốn "_s + formatThousands(item.price) + u" linh thạch."_s);
        return;
    default:
        if (view.note) emit toast(*view.note);
    }
}

void ShopPageModel::buy(const ShopItem& item) {
    // Tested again after act(), because another request may have started while the confirmation
    // was open.
    if (!busyItemId_.isEmpty() || !scope_) return;
    setBusy(item.id);
    runDetached(runBuy(item));
}

// The item is taken by value so that the coroutine owns a copy; a reference could dangle once it
// suspends.
QCoro::Task<> ShopPageModel::runBuy(ShopItem item) {
    // Taken before the first suspension, because the page may be destroyed while the request runs.
    // Members may be touched afterwards only if the token still holds.
    const AliveToken alive = life_.alive();
    ProviderScope& scope = *scope_;
    std::optional<ShopBuyResult> bought;
    std::exception_ptr failure;
    try {
        ShopRepository* repository = scope.read(shopRepositoryProvider);
        bought = co_await repository->buy(item.id);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive) co_return;
    // Cleared before any signal below, so that a buy() called straight from a confirmRetry handler
    // is not refused as busy.
    if (busyItemId_ == item.id) setBusy(QString());
    if (bought) {
        emit toast(bought->message.isEmpty() ? u"Đã mua "_s + item.title + u"."_s : bought->message);
        refresh();
        co_return;
    }
    const network::ApiException error = asApiException(failure);
    if (error.code() == u"CONFLICT") {
        emit confirmRetry(item, shopErrorMessage(error));
        co_return;
    }
    emit toast(shopErrorMessage(error));
    // These codes show that the page's idea of ownership or balance is out of date, so it is read
    // again. The prefix covers both NOT_ENOUGH_LINHTHACH and NOT_ENOUGH_TUVI.
    if (error.code() == u"ALREADY_OWNED" || error.code().startsWith(u"NOT_ENOUGH")) refresh();
}

void ShopPageModel::toggle(const InventoryItem& item) {
    if (!busyItemId_.isEmpty() || !scope_) return;
    setBusy(item.id);
    runDetached(runToggle(item));
}

QCoro::Task<> ShopPageModel::runToggle(InventoryItem item) {
    const AliveToken alive = life_.alive();
    ProviderScope& scope = *scope_;
    std::exception_ptr failure;
    try {
        ShopRepository* repository = scope.read(shopRepositoryProvider);
        // The copy keeps the state from before the request: an equipped item sends false here and
        // is reported as taken off below.
        co_await repository->use(item.id, !item.equipped);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive) co_return;
    setBusy(QString());
    if (failure) {
        emit toast(shopFailureText(failure));
        co_return;
    }
    emit toast((item.equipped ? u"Đã tháo "_s : u"Đã mặc "_s) + item.title + u"."_s);
    refresh();
}

void ShopPageModel::refresh() {
    if (!scope_) return;
    scope_->invalidate(shopCatalogProvider);
    scope_->invalidate(shopMeProvider);
}

}  // namespace tavirelo::shop
