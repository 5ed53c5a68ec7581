#pragma once

// The shop page's state and operations, apart from its views: the busy item, an item card's action, buying,
// wearing and taking off, and reloading the shop. Confirmations, toasts and navigation are asked of the view
// through signals; the view answers a confirmation by calling buy() again.
//
//     ShopPageModel { id: shop; onToast: text => ...; onConfirmBuy: (item, title, message) => ... }
//     shop.act(item, catalog.balance)       // sign in, ask to buy, or say why it cannot
//
// One purchase or equip request runs at a time; answers that arrive after the page closed are dropped.

#include "data/shop/shop_catalog.h"
#include "data/shop/shop_me.h"
#include "toolkit/async/life_guard.h"
#include "toolkit/scope/provider_scope.h"

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QVariant>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <exception>
#include <optional>

namespace tavirelo::shop {

// A balance as the views hold it: a ShopBalance, or an object with "tuvi" and "linhthach"; none otherwise.
std::optional<ShopBalance> shopBalanceOf(const QVariant& balance);

// The text of any failed purchase or equip request: shopErrorMessage, also for failures that are not the
// service's.
QString shopFailureText(const std::exception_ptr& failure);

class ShopPageModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString busyItemId READ busyItemId NOTIFY busyItemIdChanged)

public:
    explicit ShopPageModel(QObject* parent = nullptr) : QObject(parent) {}

    QString busyItemId() const { return busyItemId_; }

    // Works in `scope`; the view attaches itself to its engine's scope when complete.
    void attach(ProviderScope& scope) { scope_ = &scope; }

    // An item card's action for the balance (see shopBalanceOf; null when signed out): sign in, ask to buy
    // (only while nothing is busy), or the note of why it cannot go ahead.
    Q_INVOKABLE void act(const tavirelo::ShopItem& item, const QVariant& balance);
    // Buys the item the user confirmed; nothing while an item is busy.
    Q_INVOKABLE void buy(const tavirelo::ShopItem& item);
    // Wears or takes off the item; nothing while an item is busy.
    Q_INVOKABLE void toggle(const tavirelo::InventoryItem& item);
    // Reads the catalogue and the user's shop state again.
    Q_INVOKABLE void refresh();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void busyItemIdChanged();
    void toast(const QString& text);
    void navigate(const QString& path);
    // "Luyện hóa <title>?" / "Tốn 120 linh thạch."; the view calls buy(item) once confirmed.
    void confirmBuy(const tavirelo::ShopItem& item, const QString& title, const QString& message);
    // The service saw the purchase twice: "Giao dịch bị trùng" with the message; confirmed, buy(item) again.
    void confirmRetry(const tavirelo::ShopItem& item, const QString& message);

private:
    QCoro::Task<> runBuy(ShopItem item);
    QCoro::Task<> runToggle(InventoryItem item);
    void setBusy(const QString& itemId);

    ProviderScope* scope_ = nullptr;
    QString busyItemId_;
    LifeGuard life_;
};

}  // namespace tavirelo::shop
