// A search against the local stand-in: from the keystroke that commits a query (the 350 ms typing delay
// left out) to the first frame that shows its 20 poster cards (request, reading, the list's state, the
// model, the cards, the paint), beside the bare GET "/search" of the same query through the same client, in
// the same run. Every run searches a query not searched before, since a result list is kept for the run.
// Without a display it starts itself again under Xvfb with Mesa's software OpenGL, as the gui tests run.

#include "app/app_fonts.h"
#include "core/db/app_database_provider.h"
#include "core/network/api_providers.h"
#include "data/catalog/catalog_providers.h"
#include "features/search/search_qml_providers.h"
#include "stand_in_api.h"
#include "ui/ui_kit.h"

#include "../support/median_time.h"
#include "../support/under_xvfb.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>

#include <cstdio>

using namespace tavirelo;

namespace {

// Queries of at least 20 titles each in the stand-in's catalogue: one per run.
const QStringList kQueries{"al", "an", "ch", "de", "em", "en", "er", "ha", "he", "hi", "ie",
                           "in", "ng", "nh", "on", "or", "ta", "th", "ti", "to", "ve"};

const QByteArray kResults = R"(
import QtQuick
import Tavirelo
Rectangle {
    property alias list: list
    property alias search: state
    color: KxTheme.background
    SearchPageState { id: state }
    Watch { id: watch; provider: "filteredSearchProvider"; arg: state.key }
    PagedListModel { id: list; notifier: watch.notifier }
    KxMovieGrid {
        anchors.fill: parent
        leftPadding: 24
        rightPadding: 24
        model: list
        textHeight: KxPosterSize.textHeightFor(KxPosterSize.desktop, true)
        delegate: SearchPoster {
            page: null
            card: model?.item ?? null
            size: KxPosterSize.desktop
        }
    }
}
)";

// Waits until `done` holds, then for the next frame drawn.
void untilPainted(QQuickView& view, const std::function<bool()>& done) {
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

}  // namespace

int main(int argc, char** argv) {
    bench::restartUnderXvfbWithoutDisplay(argc, argv);
    QGuiApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("TAVIRELO_BINARY_DIR")) qputenv("TAVIRELO_BINARY_DIR", TAVIRELO_BENCH_BINARY_DIR);
    // The posters come from the stand-in, whose certificate only its test CA vouches for.
    test::StandInApi stand;
    QSslConfiguration::setDefaultConfiguration(stand.server.sslConfiguration());
    if (!stand.server.isRunning()) {
        std::printf("the stand-in did not start: %s\n", qPrintable(stand.server.errorString()));
        return 1;
    }
    QTemporaryDir folder;
    db::AppDatabase database([&folder] { return folder.filePath(QStringLiteral("bench.sqlite")); });
    ProviderScope scope{network::apiClientProvider.overrideWithValue(&stand.api),
                        db::appDatabaseProvider.overrideWithValue(&database)};
    registerCatalogQmlProviders();
    search::registerSearchQmlProviders();
    loadAppFonts();

    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    ui::installUiKit(view.engine());
    scope.attachTo(view.engine());
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(1280, 1600);
    QQmlComponent component(view.engine());
    component.setData(kResults, QUrl(QStringLiteral("qrc:/bench/SearchResults.qml")));
    view.setContent(QUrl(), &component, component.create());
    view.show();
    QObject* list = view.rootObject() ? view.rootObject()->property("list").value<QObject*>() : nullptr;
    QObject* search = view.rootObject() ? view.rootObject()->property("search").value<QObject*>() : nullptr;
    if (!list || !search) {
        std::printf("the results did not load: %s\n", qPrintable(component.errorString()));
        return 1;
    }
    untilPainted(view, [] { return true; });

    qsizetype run = 0;
    const double paintedMs = bench::medianMs(int(kQueries.size()), [&] {
        const QString query = kQueries.at(run++);
        QMetaObject::invokeMethod(search, "submit", Q_ARG(QString, query));
        untilPainted(view, [&] {
            return search->property("query").toString() == query && !list->property("loading").toBool() &&
                   list->property("count").toInt() == 20;
        });
    });
    run = 0;
    const double bareMs = bench::medianMs(int(kQueries.size()), [&] {
        const network::HttpQuery query{{QStringLiteral("q"), kQueries.at(run++)},
                                       {QStringLiteral("page"), QStringLiteral("1")},
                                       {QStringLiteral("limit"), QStringLiteral("20")}};
        test::waitForTask(stand.api.get(QStringLiteral("/search"), query, network::ApiAuth::none));
    });
    const double framesMs = bench::medianMs(int(kQueries.size()), [&] { untilPainted(view, [] { return true; }); });
    std::printf("A search of 20 titles against the stand-in, 1280 x 1600, median of %d queries (ms)\n",
                int(kQueries.size()));
    std::printf("  committed keystroke → 20 poster cards painted %8.2f ms\n", paintedMs);
    std::printf("  bare GET /search of that query (reference)    %8.2f ms\n", bareMs);
    std::printf("  two frames of the unchanged grid (reference)  %8.2f ms\n", framesMs);
    return 0;
}
