// A search against the local stand-in: from the keystroke that commits a query (the 350 ms typing delay
// left out) to the first frame that shows its 20 poster cards (request, reading, the list's state, the
// model, the cards, the paint), beside the bare GET "/search" of the same query through the same client, in
// the same run. Every run searches a query not searched before, since a result list is kept for the run.
// Without a display it starts itself again under Xvfb with Mesa's software OpenGL, as the gui tests run.

#include "data/catalog/catalog_providers.h"
#include "features/search/search_qml_providers.h"

#include "../support/median_time.h"
#include "../support/stand_in_view.h"
#include "../support/under_xvfb.h"

#include <QtGui/QGuiApplication>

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

}  // namespace

int main(int argc, char** argv) {
    bench::restartUnderXvfbWithoutDisplay(argc, argv);
    QGuiApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("TAVIRELO_BINARY_DIR")) qputenv("TAVIRELO_BINARY_DIR", TAVIRELO_BENCH_BINARY_DIR);
    bench::StandInView standIn;
    if (!standIn.ok()) return 1;
    registerCatalogQmlProviders();
    search::registerSearchQmlProviders();
    QObject* root = standIn.show(kResults, QSize(1280, 1600));
    QObject* list = root ? root->property("list").value<QObject*>() : nullptr;
    QObject* search = root ? root->property("search").value<QObject*>() : nullptr;
    if (!list || !search) return 1;
    QQuickView& view = standIn.view;
    test::StandInApi& stand = standIn.stand;
    bench::untilPainted(view, [] { return true; });

    qsizetype run = 0;
    const double paintedMs = bench::medianMs(int(kQueries.size()), [&] {
        const QString query = kQueries.at(run++);
        QMetaObject::invokeMethod(search, "submit", Q_ARG(QString, query));
        bench::untilPainted(view, [&] {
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
    const double framesMs = bench::medianMs(int(kQueries.size()), [&] { bench::untilPainted(view, [] { return true; }); });
    std::printf("A search of 20 titles against the stand-in, 1280 x 1600, median of %d queries (ms)\n",
                int(kQueries.size()));
    std::printf("  committed keystroke → 20 poster cards painted %8.2f ms\n", paintedMs);
    std::printf("  bare GET /search of that query (reference)    %8.2f ms\n", bareMs);
    std::printf("  two frames of the unchanged grid (reference)  %8.2f ms\n", framesMs);
    return 0;
}
