// A QML snippet shown in a window over a provider scope, and the wait for a frame that shows what a
// benchmark asked for: the views' benchmarks time from a request to the frame drawn.
#pragma once

#include "ui/ui_kit.h"

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>

#include <functional>

namespace tavirelo::bench {

// Shows the snippet at `size` in `view`, its Watch items on `scope`; the root item, or null (with the
// component's errors) when it did not load.
inline QQuickItem* showSnippet(QQuickView& view, QQmlComponent& component, ProviderScope& scope, const QByteArray& qml,
                               const QUrl& url, QSize size) {
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    ui::installUiKit(view.engine());
    scope.attachTo(view.engine());
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(size);
    component.setData(qml, url);
    view.setContent(QUrl(), &component, component.create());
    view.show();
    return view.rootObject();
}

// Waits until `done` holds, then for the next frame drawn.
inline void untilPainted(QQuickView& view, const std::function<bool()>& done) {
    QEventLoop loop;
    bool ready = false;
    const auto connection = QObject::connect(&view, &QQuickWindow::frameSwapped, &loop, [&] {
        if (ready) loop.quit();
        ready = done();
        view.update();
    });
    view.update();
    loop.exec();
    QObject::disconnect(connection);
}

}  // namespace tavirelo::bench
