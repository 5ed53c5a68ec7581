// The watch history at 1,000 entries, each measure beside a reference in the same run:
//   1. the rows of the list built from the entries (day groups and each row's texts) beside groupHistoryByDay
//      alone, in microseconds per build;
//   2. the frame times of the history list (day labels and HistoryRow cards over the built rows) scrolled
//      continuously in a 1280 × 800 window, beside an empty Qt Quick window redrawn as fast.
// Without a display it starts itself again under Xvfb with Mesa's software OpenGL, as the gui tests run.

#include "app/app_fonts.h"
#include "features/library/library_page_state.h"

#include "../support/frame_times.h"
#include "../support/snippet_window.h"
#include "../support/under_xvfb.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using namespace tavirelo;
using namespace tavirelo::bench;

constexpr int kEntries = 1000;
constexpr int kBuilds = 300;
constexpr int kScrollFrames = 900;
constexpr double kScrollStep = 24;  // logical pixels a frame: about 1,440 px/s at 60 frames a second

// Entries a few minutes apart over about a fortnight, newest first, on three kinds of device.
QList<HistoryItem> history(const QDateTime& now) {
    static const char* const kinds[] = {"desktop", "phone", "tv"};
    QList<HistoryItem> items;
    for (int i = 0; i < kEntries; ++i) {
        HistoryItem item;
        item.movie.id = QString::number(i);
        item.movie.alias = QStringLiteral("phim-%1").arg(i);
        item.movie.title = QStringLiteral("Phim hoạt hình số %1 có tên khá dài").arg(i + 1);
        item.episode.id = QStringLiteral("phim-%1-e%2").arg(i).arg(i % 40 + 1);
        item.episode.title = QString::number(i % 40 + 1);
        item.positionSec = (i * 97) % 1400;
        item.durationSec = 1400;
        item.completed = i % 9 == 0;
        item.watchedAt = now.addSecs(-qint64(i) * 1200);
        item.deviceType = QString::fromLatin1(kinds[i % 3]);
        item.deviceName = i % 2 ? QStringLiteral("Máy của Hoài An") : QString();
        items.append(item);
    }
    return items;
}

Stats buildTimes(const std::function<void()>& build) {
    std::vector<double> samples;
    QElapsedTimer timer;
    for (int run = 0; run < kBuilds + 20; ++run) {
        timer.start();
        build();
        if (run >= 20) samples.push_back(double(timer.nsecsElapsed()) / 1000.0);  // after a warm-up
    }
    return statsOf(samples);
}

}  // namespace

int main(int argc, char** argv) {
    restartUnderXvfbWithoutDisplay(argc, argv);
    qputenv("QSG_RENDER_LOOP", "basic");  // frames on this thread, so that swaps can be timed one by one
    QGuiApplication app(argc, argv);
    loadAppFonts();

    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QList<HistoryItem> items = history(now);
    std::printf("History of %d entries, build time (µs), %d builds each:\n", kEntries, kBuilds);
    qsizetype sink = 0;
    print("groupHistoryByDay alone (reference)", buildTimes([&] { sink += library::groupHistoryByDay(items, now).size(); }), "µs");
    print("the list's rows (groups and row texts)", buildTimes([&] { sink += library::historyRowsOf(items, now).size(); }), "µs");

    std::printf("\nHistory list of %d entries scrolled %g px a frame, 1280 x 800, frame time (ms), %d frames each:\n",
                kEntries, kScrollStep, kScrollFrames);
    auto empty = makeView("import QtQuick\nRectangle { color: \"#0a0f0c\" }");
    const Stats emptyStats = statsOf(frameTimes(*empty, kScrollFrames, [](int) {}));
    empty.reset();

    library::LibraryRowsModel rows;
    rows.setRows(library::historyRowsOf(items, now));
    auto list = makeView(R"(
import QtQuick
import Tavirelo
Rectangle {
    required property QtObject historyRows
    property alias list: list
    color: KxTheme.background
    ListView {
        id: list
        anchors.fill: parent
        anchors.margins: 24
        spacing: 10
        model: historyRows
        delegate: Loader {
            required property var row
            width: ListView.view.width
            sourceComponent: row.kind === "label" ? label : entry
            Component {
                id: label
                KxText { text: row.label; font.pixelSize: 12; font.weight: Font.Bold; color: KxTheme.textMuted }
            }
            Component {
                id: entry
                HistoryRow { entry: row; desktop: true; openAction: () => {}; removeAction: () => {} }
            }
        }
    }
}
)",
                         {{QStringLiteral("historyRows"), QVariant::fromValue<QObject*>(&rows)}});
    auto* listView = list->rootObject() ? list->rootObject()->property("list").value<QQuickItem*>() : nullptr;
    if (!listView) {
        std::printf("  the list did not load\n");
        return 1;
    }
    const auto bottom = [&] { return listView->property("contentHeight").toDouble() - listView->height(); };
    const Stats listStats = statsOf(frameTimes(*list, kScrollFrames, [&](int frame) {
        listView->setProperty("contentY", std::min(bottom(), frame * kScrollStep));
    }));
    print("empty Qt Quick window (reference)", emptyStats, "ms");
    print("history list of HistoryRow, scrolling", listStats, "ms");
    std::printf("  rows: %d; scrolled to y = %.0f of %.0f (%lld)\n", rows.rowCount(),
                listView->property("contentY").toDouble(), bottom(), static_cast<long long>(sink % 2));
    return 0;
}
