#include "app/app_entry.h"

#include "app/app_fonts.h"
#include "ui/ui_kit.h"

#include <QtCore/QDebug>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

namespace tavirelo {

bool appMain(const AppEntryContext& context) {
    Q_ASSERT(context.engine && context.window);
    loadAppFonts();
    QGuiApplication::setFont(QFont(QStringLiteral("BeVietnamPro")));
    context.engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    ui::installUiKit(context.engine);

    QQmlComponent component(context.engine, QUrl(QStringLiteral("qrc:/qt/qml/Tavirelo/KxApp.qml")));
    QObject* root = component.create();
    auto* item = qobject_cast<QQuickItem*>(root);
    if (!item) {
        qWarning().noquote() << "app: không tạo được giao diện gốc:" << component.errorString();
        delete root;
        return false;
    }
    item->setParent(context.window->contentItem());
    item->setParentItem(context.window->contentItem());
    return true;
}

}  // namespace tavirelo
