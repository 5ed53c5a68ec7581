// A shown 1280 × 800 window of one QML snippet of the app's module, the UI kit installed, for the
// benchmarks that time frames of a view without the stand-in.
//
//     auto view = makeView("import QtQuick\nRectangle { color: \"#0a0f0c\" }");
//     auto grid = makeView(kGrid, {{"base", postersUrl}});   // the root's (required) properties
#pragma once

#include "ui/ui_kit.h"

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickView>

#include <memory>

namespace tavirelo::bench {

inline std::unique_ptr<QQuickView> makeView(const QByteArray& qml, const QVariantMap& properties = {}) {
    auto view = std::make_unique<QQuickView>();
    view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    ui::installUiKit(view->engine());
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    view->resize(1280, 800);
    view->setInitialProperties(properties);
    QQmlComponent component(view->engine());
    component.setData(qml, QUrl(QStringLiteral("qrc:/bench/View.qml")));
    view->setContent(QUrl(), &component, component.createWithInitialProperties(properties));
    view->show();
    return view;
}

}  // namespace tavirelo::bench
