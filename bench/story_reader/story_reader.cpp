// The chapter reader against the local stand-in: from opening the reader on a chapter of 300 KB to the
// first frame that shows its first paragraph (request, reading, splitting into paragraphs, the lazily made
// rows, the paint), beside the bare GET of that chapter through the same client, in the same run. Without a
// display it starts itself again under Xvfb with Mesa's software OpenGL, as the gui tests run.

#include "core/layout/layout_providers.h"

#include "../support/median_time.h"
#include "../support/stand_in_view.h"
#include "../support/under_xvfb.h"

#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>

#include <cstdio>

using namespace tavirelo;

namespace {

constexpr int kRuns = 21;

const QByteArray kReader = R"(
import QtQuick
import Tavirelo
Rectangle {
    property alias loader: loader
    color: KxTheme.background
    Loader {
        id: loader
        anchors.fill: parent
        active: false
        sourceComponent: StoryReaderScreen { slug: "tram-nam-ho-guom"; chapter: 5 }
    }
}
)";

// The first paragraph's row is made (the heading is row 0).
bool firstParagraphShown(QQuickItem* item) {
    if (!item || !item->isVisible()) return false;
    if (item->objectName() == QLatin1String("story-paragraph")) return true;
    for (QQuickItem* child : item->childItems())
        if (firstParagraphShown(child)) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    bench::restartUnderXvfbWithoutDisplay(argc, argv);
    QGuiApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("TAVIRELO_BINARY_DIR")) qputenv("TAVIRELO_BINARY_DIR", TAVIRELO_BENCH_BINARY_DIR);
    bench::StandInView standIn({layout::deviceKindProvider.overrideWithValue(layout::DeviceKind::desktop)});
    if (!standIn.ok()) return 1;
    QObject* root = standIn.show(kReader, QSize(1280, 900));
    QObject* loader = root ? root->property("loader").value<QObject*>() : nullptr;
    if (!loader) return 1;
    QQuickView& view = standIn.view;
    ProviderScope& scope = standIn.scope;
    const auto open = [&] {
        loader->setProperty("active", false);
        scope.flush();  // the chapter of the closed reader goes: each opening asks for it again
        loader->setProperty("active", true);
        bench::untilPainted(view, [&] { return firstParagraphShown(view.rootObject()); });
    };
    open();
    const int paragraphs =
        loader->property("item").value<QObject*>()->property("reader").value<QObject*>()->property("paragraphCount").toInt();

    const double paintedMs = bench::medianMs(kRuns, open);
    const double bareMs = bench::medianMs(kRuns, [&] {
        test::waitForTask(standIn.stand.api.get(QStringLiteral("/stories/tram-nam-ho-guom/chapters/5"), {}, network::ApiAuth::none));
    });
    std::printf("The reader on a 300 KB chapter (%d paragraphs) against the stand-in, 1280 x 900, median of %d runs\n",
                paragraphs, kRuns);
    std::printf("  opened → first paragraph painted           %8.2f ms\n", paintedMs);
    std::printf("  bare GET of that chapter (reference)       %8.2f ms\n", bareMs);
    return 0;
}
