// Two measures of the UI kit, each beside a reference measured in the same run:
//   1. the sword seek bar painted at 1920 × 22 (and at twice the pixels), in microseconds per frame, beside a
//      plain two-colour progress bar painted into the same image;
//   2. the frame times of a 1,000-tile poster grid (real poster cards over 1,000 distinct JPEG pictures)
//      scrolled continuously in a 1280 × 800 window, beside an empty Qt Quick window redrawn as fast.
// Without a display it starts itself again under Xvfb with Mesa's software OpenGL, as the gui tests run.

#include "app/app_fonts.h"
#include "ui/seekbar/kiem_painter.h"

#include "../support/frame_times.h"
#include "../support/snippet_window.h"
#include "../support/under_xvfb.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using namespace tavirelo::bench;

constexpr int kPaintFrames = 3000;
constexpr int kScrollFrames = 900;
constexpr double kScrollStep = 24;  // logical pixels a frame: about 1,440 px/s at 60 frames a second
constexpr int kTiles = 1000;

// Microseconds per frame of `paint` into a cleared image of `size` pixels at ratio `dpr`.
Stats paintTimes(QSize logical, double dpr, const std::function<void(QPainter&, int frame)>& paint) {
    QImage image(logical * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    std::vector<double> samples;
    samples.reserve(kPaintFrames);
    QElapsedTimer timer;
    for (int frame = 0; frame < kPaintFrames + 100; ++frame) {
        timer.start();
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paint(painter, frame);
        painter.end();
        const double us = double(timer.nsecsElapsed()) / 1000.0;
        if (frame >= 100) samples.push_back(us);  // after a warm-up
    }
    return statsOf(samples);
}

void benchSeekBar() {
    std::printf("Sword seek bar, paint time per frame (µs), %d frames each:\n", kPaintFrames);
    const QSize size(1920, 22);
    const auto sword = [&](QPainter& p, int frame) {
        tavirelo::ui::KiemPainter(0.63, 0.8, (frame % 73) / 73.0).paint(p, QSizeF(size));
    };
    const auto plain = [&](QPainter& p, int) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2A, 0x3A, 0x2F));
        p.drawRoundedRect(QRectF(0, 7, size.width(), 8), 4, 4);
        p.setBrush(QColor(0xE9, 0xC0, 0x4F));
        p.drawRoundedRect(QRectF(0, 7, size.width() * 0.63, 8), 4, 4);
    };
    print("KiemPainter 1920 x 22, ratio 1", paintTimes(size, 1, sword), "µs");
    print("plain progress bar 1920 x 22, ratio 1 (reference)", paintTimes(size, 1, plain), "µs");
    print("KiemPainter 1920 x 22, ratio 2", paintTimes(size, 2, sword), "µs");
    print("plain progress bar 1920 x 22, ratio 2 (reference)", paintTimes(size, 2, plain), "µs");
}

void benchGrid() {
    QTemporaryDir posters;
    writePosters(posters.path(), kTiles);
    std::printf("Poster grid of %d tiles scrolled %g px a frame, 1280 x 800, frame time (ms), %d frames each:\n", kTiles,
                kScrollStep, kScrollFrames);

    auto empty = makeView("import QtQuick\nRectangle { color: \"#0a0f0c\" }");
    const Stats emptyStats = statsOf(frameTimes(*empty, kScrollFrames, [](int) {}));
    empty.reset();

    auto grid = makeView(R"(
import QtQuick
import Tavirelo
Rectangle {
    id: root
    required property string base
    property alias grid: grid
    color: KxTheme.background
    KxMovieGrid {
        id: grid
        anchors.fill: parent
        leftPadding: 24
        rightPadding: 24
        model: 1000
        textHeight: KxPosterSize.textHeightFor(KxPosterSize.desktop, true)
        delegate: KxPosterCard {
            cardWidth: Infinity
            title: "Phim hoạt hình số " + (index + 1) + " có tên dài hai dòng"
            subtitle: "2024 · Tập " + (index % 40 + 1)
            imageUrl: root.base + "/p" + index + ".jpg"
            views: index * 1234
            typeLabel: index % 3 === 0 ? "3D" : ""
            topLeftBadge: index % 5 === 0 ? "HOT" : ""
            topLeftTone: KxBadgeTone.hot
            bottomBadge: index % 4 === 0 ? "Tập " + (index % 40 + 1) : ""
            action: () => {}
        }
    }
}
)",
                         {{QStringLiteral("base"), QUrl::fromLocalFile(posters.path()).toString()}});
    auto* root = grid->rootObject();
    auto* gridItem = root ? root->property("grid").value<QQuickItem*>() : nullptr;
    auto* gridView = gridItem ? gridItem->property("view").value<QQuickItem*>() : nullptr;
    if (!gridView) {
        std::printf("  the grid did not load\n");
        return;
    }
    // The view's content height is an estimate until it has laid out its rows, so it is read each frame.
    const auto bottom = [&] { return gridView->property("contentHeight").toDouble() - gridView->height(); };
    const Stats gridStats = statsOf(frameTimes(*grid, kScrollFrames, [&](int frame) {
        gridView->setProperty("contentY", std::min(bottom(), frame * kScrollStep));
    }));
    print("empty Qt Quick window (reference)", emptyStats, "ms");
    print("KxMovieGrid of KxPosterCard, scrolling", gridStats, "ms");
    int tiles = 0;
    const std::function<void(QQuickItem*)> count = [&](QQuickItem* item) {
        for (QQuickItem* child : item->childItems()) {
            if (QByteArray(child->metaObject()->className()).startsWith("KxPosterCard")) ++tiles;
            count(child);
        }
    };
    count(gridView);
    std::printf("  poster cards alive at the end: %d of %d; scrolled to y = %.0f of %.0f\n", tiles, kTiles,
                gridView->property("contentY").toDouble(), bottom());
}

}  // namespace

int main(int argc, char** argv) {
    tavirelo::bench::restartUnderXvfbWithoutDisplay(argc, argv);
    qputenv("QSG_RENDER_LOOP", "basic");  // frames on this thread, so that swaps can be timed one by one
    QGuiApplication app(argc, argv);
    tavirelo::loadAppFonts();
    benchSeekBar();
    std::printf("\n");
    benchGrid();
    return 0;
}
