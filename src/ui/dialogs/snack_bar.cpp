/*
 * Shows a short message over a view from C++ by calling the QML singleton KxDialogs through a
 * throwaway object. A null view, or one without an engine or window, drops the message silently.
 */
#include "ui/dialogs/snack_bar.h"

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>

#include <memory>

namespace tavirelo::ui {

void showSnackBar(QQuickItem* view, const QString& message, int durationMs) {
    QQmlEngine* engine = view ? qmlEngine(view) : nullptr;
    if (!engine || !view->window()) return;
    // KxDialogs is a QML singleton: reached through a caller made in the view's engine.
    QQmlComponent component(engine);
    component.setData("import QtQml\nimport Tavirelo\n"
                      "QtObject { function show(context, message, duration) { KxDialogs.showSnackBar(context, message, duration) } }",
                      QUrl(QStringLiteral("qrc:/tavirelo/SnackBarCaller.qml")));
    // Created in the view's own context. It is needed only for the one call below and is deleted
    // on return.
    const std::unique_ptr<QObject> caller(component.create(qmlContext(view)));
    if (!caller) {
        qWarning().noquote() << "snack bar:" << component.errorString();
        return;
    }
    // The parameters of the QML function are untyped, so each argument must be passed as a
    // QVariant for the call to match.
    QMetaObject::invokeMethod(caller.get(), "show", Q_ARG(QVariant, QVariant::fromValue<QObject*>(view)),
                              Q_ARG(QVariant, message), Q_ARG(QVariant, durationMs));
}

}  // namespace tavirelo::ui
