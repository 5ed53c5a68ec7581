// A page of the genre grid against the local stand-in: from asking for a page of 24 titles to the first
// frame that shows its 24 poster cards (request, reading, the list's state, the model, the cards, the
// paint), beside the bare GET "/movies" of the same page through the same client, in the same run.
// Without a display it starts itself again under Xvfb with Mesa's software OpenGL, as the gui tests run.

#include "data/catalog/catalog_providers.h"
#include "features/genres/genre_list.h"

#include "../support/median_time.h"
#include "../support/stand_in_view.h"
#include "../support/under_xvfb.h"

#include <QtGui/QGuiApplication>

#include <cstdio>

using namespace tavirelo;

namespace {

constexpr int kRuns = 21;

const QByteArray kGrid = R"(
import QtQuick
import Tavirelo
Rectangle {
    property alias list: list
    color: KxTheme.background
    Watch { id: watch; provider: "genreListProvider"; arg: state.listQuery }
    GenrePageState { id: state; genre: "huyen-huyen" }
    PagedListModel { id: list; notifier: watch.notifier }
    KxMovieGrid {
        anchors.fill: parent
        leftPadding: 24
        rightPadding: 24
        model: list
        loading: list.loading
        textHeight: KxPosterSize.textHeightFor(KxPosterSize.desktop, true)
        delegate: GenrePoster {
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
    genres::registerGenreQmlProviders();
    QObject* root = standIn.show(kGrid, QSize(1280, 1600));
    QObject* list = root ? root->property("list").value<QObject*>() : nullptr;
    if (!list) return 1;
    QQuickView& view = standIn.view;
    test::StandInApi& stand = standIn.stand;
    const auto shows = [list](qint64 page) {
        return [list, page] {
            return !list->property("loading").toBool() && list->property("page").toLongLong() == page &&
                   list->property("count").toInt() == 24;
        };
    };
    bench::untilPainted(view, shows(1));

    // Pages 1 and 2 in turn, each asked for again from the service.
    qint64 page = 1;
    const double paintedMs = bench::medianMs(kRuns, [&] {
        page = page == 1 ? 2 : 1;
        QMetaObject::invokeMethod(list, "goToPage", Q_ARG(qint64, page));
        bench::untilPainted(view, shows(page));
    });
    const network::HttpQuery query{{QStringLiteral("page"), QStringLiteral("2")},
                                   {QStringLiteral("limit"), QStringLiteral("24")},
                                   {QStringLiteral("sort"), QStringLiteral("latest")},
                                   {QStringLiteral("category"), QStringLiteral("huyen-huyen")}};
    const double bareMs = bench::medianMs(kRuns, [&] {
        test::waitForTask(stand.api.get(QStringLiteral("/movies"), query, network::ApiAuth::none));
    });
    // Two frames of the same window with nothing to change: what drawing alone takes.
    const double framesMs = bench::medianMs(kRuns, [&] { bench::untilPainted(view, [] { return true; }); });
    std::printf("A genre page of 24 titles against the stand-in, 1280 x 1600, median of %d runs (ms)\n", kRuns);
    std::printf("  asked for → 24 poster cards painted         %8.2f ms\n", paintedMs);
    std::printf("  bare GET /movies of that page (reference)   %8.2f ms\n", bareMs);
    std::printf("  two frames of the unchanged grid (reference) %7.2f ms\n", framesMs);
    return 0;
}
