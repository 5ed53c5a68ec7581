// For the benchmarks that time a page against the local stand-in: the stand-in, a database and a provider
// scope over them, and a window that shows a QML snippet of the app's module in that scope.
//
//     StandInView standIn;                               // standIn.ok() once the stand-in runs
//     QObject* root = standIn.show(kSnippet, QSize(1280, 1600));
//     untilPainted(standIn.view, [&] { return root->property("ready").toBool(); });
#pragma once

#include "app/app_fonts.h"
#include "core/db/app_database_provider.h"
#include "core/network/api_providers.h"
#include "stand_in_api.h"
#include "ui/ui_kit.h"

#include <QtCore/QEventLoop>
#include <QtCore/QTemporaryDir>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>

#include <cstdio>
#include <functional>

namespace tavirelo::bench {

struct StandInView {
    test::StandInApi stand;
    QTemporaryDir folder;
    db::AppDatabase database{[this] { return folder.filePath(QStringLiteral("bench.sqlite")); }};
    ProviderScope scope{network::apiClientProvider.overrideWithValue(&stand.api),
                        db::appDatabaseProvider.overrideWithValue(&database)};
    QQuickView view;

    StandInView() {
        // The posters come from the stand-in, whose certificate only its test CA vouches for.
        QSslConfiguration::setDefaultConfiguration(stand.server.sslConfiguration());
    }

    // Whether the stand-in runs; says why not when it does not.
    bool ok() {
        if (!stand.server.isRunning()) std::printf("the stand-in did not start: %s\n", qPrintable(stand.server.errorString()));
        return stand.server.isRunning();
    }

    // Shows the snippet (QML importing Tavirelo) at the size; its root object, or null after saying why.
    QObject* show(const QByteArray& qml, QSize size) {
        loadAppFonts();
        view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        ui::installUiKit(view.engine());
        scope.attachTo(view.engine());
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(size);
        auto* component = new QQmlComponent(view.engine(), &view);
        component->setData(qml, QUrl(QStringLiteral("qrc:/bench/Page.qml")));
        QObject* root = component->create();
        if (!root) {
            std::printf("the page did not load: %s\n", qPrintable(component->errorString()));
            return nullptr;
        }
        view.setContent(QUrl(), component, root);
        view.show();
        return root;
    }
};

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
