#pragma once

// The account pages as their views read them: the providers registered by name with converters that give
// plain maps and lists (texts ready to show, times read on the scope's clock), and the page's actions.
//
//     Watch { provider: "accountSessionProvider" }      // { user: { name, email, avatar, initials }, vip: {...} }
//     Watch { provider: "accountDeviceListProvider" }   // [{ id, title, meta, current }]
//     AccountActions.refresh(root).then(() => pull.done())
//     AccountActions.renameDevice(root, id, name).then(notice => KxDialogs.showSnackBar(root, notice))

#include <QCoro/QCoroQmlTask>
#include <QtCore/QObject>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

namespace tavirelo::account {

// Registers the providers the account, devices, security and licence views watch.
void registerAccountQmlProviders();

class AccountActions : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(AccountActions)
    QML_SINGLETON

public:
    using QObject::QObject;

    // Fetches every preview again, then the VIP state (whose failure is ignored); resolves when that ends.
    Q_INVOKABLE QCoro::QmlTask refresh(QObject* context);
    // The VIP state read again from the service; a failure keeps the one the session has.
    Q_INVOKABLE QCoro::QmlTask refreshVip(QObject* context);
    // Fetches one preview again: "shop", "favorites", "payments", "history", "notifications" or "devices".
    Q_INVOKABLE void reload(QObject* context, const QString& preview);

    // The account page's sign-out of a device: resolves with the notice of a failure or "" and reloads the
    // list either way. Removing this machine signs out.
    Q_INVOKABLE QCoro::QmlTask signOutDevice(QObject* context, const QString& id, bool current);
    // The devices page's sign-out: resolves with the notice to show ("" for this machine).
    Q_INVOKABLE QCoro::QmlTask removeDevice(QObject* context, const QString& id, bool current, const QString& title);
    // Renames a device; resolves with the notice to show. An answer that shows the service lacks renaming
    // turns renaming off for the rest of the run.
    Q_INVOKABLE QCoro::QmlTask renameDevice(QObject* context, const QString& id, const QString& name);

    // The rename dialog's Save: { error } for a refused name, { name } for a new one, {} when unchanged.
    Q_INVOKABLE QVariantMap renameOutcome(const QString& currentName, const QString& text) const;

    // [{ key, label }] of the desktop view's tabs, in order.
    Q_INVOKABLE QVariantList tabs() const;
    // Whether an account link to the location replaces the current location instead of being pushed.
    Q_INVOKABLE bool opensByReplacing(const QString& location) const;

    // Registers the program's licences (once a run) and gives the licence page's content:
    // { version (empty when unknown), packages: [{ name, licenses: [[paragraph, ...], ...] }] }.
    Q_INVOKABLE QVariantMap licensePage(QObject* context) const;
};

}  // namespace tavirelo::account
