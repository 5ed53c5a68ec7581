// The TV account views in the routed application with the TV layout forced, over a session against the local
// stand-in: the remote's keys, the focused item, and a view placed by itself over the current page.
#pragma once

#include "account_screen_stand.h"

#include <QtQml/QQmlComponent>

namespace tavirelo::test {

struct TvAccountStand : AccountScreenStand {
    TvAccountStand() : AccountScreenStand(layout::DeviceKind::tv) {}

    // A viewer of the stand-in (with these account fields) signed in on this TV.
    void signInAs(const QJsonObject& fields) {
        email = session.s.newAccount(fields);
        rowId = session.signedInEarlier(email).device.id;
    }
    // The view of the module, made by itself and shown over the routed page in the same scope.
    QQuickItem* place(const QString& type) { return placeQml(type + " { anchors.fill: parent }"); }
    QQuickItem* placeQml(const QString& qml) {
        QQmlComponent component(view->engine());
        component.setData(("import QtQuick\nimport Tavirelo\n" + qml).toUtf8(), QUrl());
        // In the window before it completes, as a page is: its first focus lands.
        auto* item = qobject_cast<QQuickItem*>(component.beginCreate(view->engine()->rootContext()));
        if (!item) qWarning() << component.errorString();
        item->setParent(view->contentItem());
        item->setParentItem(view->contentItem());
        item->setZ(10);
        component.completeCreate();
        return item;
    }
    void key(int key) { QTest::keyClick(view.get(), Qt::Key(key)); }
    QString focused() const {
        QQuickItem* focus = view->activeFocusItem();
        return focus ? focus->objectName() : QString();
    }
    void press(const QString& name) {
        QQuickItem* item = find(name);
        QVERIFY2(item, qPrintable(name));
        QMetaObject::invokeMethod(item, "activate");
    }
    // The label of a tile, the value of a menu row.
    QString value(const QString& name) const {
        QQuickItem* item = find(name);
        return item ? item->property("value").toString() : QString();
    }
};

}  // namespace tavirelo::test
