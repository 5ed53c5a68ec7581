// The shop's catalogue at 300 items scrolled continuously in a 1280 × 800 window (ShopCatalogView's cards:
// picture decoded 220 wide, texts, price rows and action buttons, in the page's single scroll), beside a
// plain GridView of the same pictures decoded at the same width, in the same run: frame times, and the
// memory of the pictures the view holds at the end of the scroll with the process's resident memory growth.
// Without a display it starts itself again under Xvfb with Mesa's software OpenGL, as the gui tests run.

#include "app/app_fonts.h"
#include "data/shop/shop_catalog.h"

#include "../support/frame_times.h"
#include "../support/snippet_window.h"
#include "../support/under_xvfb.h"

#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unistd.h>

namespace {

using namespace tavirelo;
using namespace tavirelo::bench;

constexpr int kItems = 300;
constexpr int kPictures = 60;  // the catalogue reuses pictures, as items of one kind share theirs
constexpr int kScrollFrames = 900;
constexpr double kScrollStep = 24;  // logical pixels a frame: about 1,440 px/s at 60 frames a second

QVariantList sections() {
    QVariantList items;
    for (int i = 0; i < kItems; ++i) {
        ShopItem item;
        item.id = QStringLiteral("vat-pham-%1").arg(i);
        item.title = QStringLiteral("Pháp bảo số %1").arg(i + 1);
        item.description = QStringLiteral("Một món pháp bảo luyện từ linh khí ngàn năm, tăng tu vi khi mặc.");
        item.kind = QStringLiteral("phap-bao");
        item.image = QStringLiteral("p%1.jpg").arg(i % kPictures);
        item.price = 100 + i * 10;
        item.requiredTuvi = i * 5;
        item.requiredRealm = QStringLiteral("Trúc Cơ");
        items.append(QVariant::fromValue(item));
    }
    return {QVariantMap{{QStringLiteral("title"), QVariant::fromValue(nullptr)}, {QStringLiteral("items"), items}}};
}

qint64 residentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

// The pictures held by the tree's images: each address at its decoded size once (images of one picture
// share it), 4 bytes a pixel.
void collectPictures(QQuickItem* item, QHash<QString, qint64>& pictures) {
    if (item->inherits("QQuickImage") && item->property("status").toInt() == 1) {
        const QString key = item->property("source").toString() + u'@' + QString::number(item->implicitWidth());
        pictures.insert(key, qint64(item->implicitWidth()) * qint64(item->implicitHeight()) * 4);
    }
    for (QQuickItem* child : item->childItems()) collectPictures(child, pictures);
}

qint64 decodedBytes(QQuickItem* root) {
    QHash<QString, qint64> pictures;
    collectPictures(root, pictures);
    qint64 bytes = 0;
    for (const qint64 size : std::as_const(pictures)) bytes += size;
    return bytes;
}

struct Run {
    Stats frames;
    qint64 pictures = 0;
    qint64 residentGrowth = 0;
};

Run scroll(QQuickView& view, QQuickItem* flickable) {
    const qint64 before = residentBytes();
    const auto bottom = [&] { return flickable->property("contentHeight").toDouble() - flickable->height(); };
    Run run;
    run.frames = statsOf(frameTimes(view, kScrollFrames, [&](int frame) {
        const double travel = frame * kScrollStep;
        const double span = std::max(1.0, bottom());
        // Down to the end and back, so that the whole catalogue passes.
        const double y = std::fmod(travel, 2 * span);
        flickable->setProperty("contentY", y <= span ? y : 2 * span - y);
    }));
    run.pictures = decodedBytes(view.contentItem());
    run.residentGrowth = residentBytes() - before;
    return run;
}

void report(const char* what, const Run& run) {
    print(what, run.frames, "ms");
    std::printf("  %-44s decoded pictures %6.1f MiB, resident growth %6.1f MiB\n", "", double(run.pictures) / 1048576.0,
                double(run.residentGrowth) / 1048576.0);
}

}  // namespace

int main(int argc, char** argv) {
    restartUnderXvfbWithoutDisplay(argc, argv);
    qputenv("QSG_RENDER_LOOP", "basic");  // frames on this thread, so that swaps can be timed one by one
    QGuiApplication app(argc, argv);
    loadAppFonts();

    QTemporaryDir folder;
    writePosters(folder.path(), kPictures);
    const QString base = QUrl::fromLocalFile(folder.path()).toString();

    std::printf("Shop catalogue of %d items (%d pictures) scrolled %g px a frame, 1280 x 800, frame time (ms), %d frames "
                "each:\n", kItems, kPictures, kScrollStep, kScrollFrames);
    auto grid = makeView(R"(
import QtQuick
Rectangle {
    required property string base
    property alias flick: grid
    color: "#0a0f0c"
    GridView {
        id: grid
        anchors.fill: parent
        anchors.margins: 20
        cellWidth: width / 5
        cellHeight: 330
        model: 300
        delegate: Item {
            required property int index
            width: GridView.view.cellWidth
            height: 330
            Image {
                width: parent.width - 16
                height: 140
                source: base + "/p" + (index % 60) + ".jpg"
                sourceSize.width: 220
                fillMode: Image.PreserveAspectFit
                asynchronous: true
            }
        }
    }
}
)",
                         {{QStringLiteral("base"), base}});
    const Run plain = scroll(*grid, grid->rootObject()->property("flick").value<QQuickItem*>());
    grid.reset();

    auto shop = makeView(R"(
import QtQuick
import Tavirelo
Rectangle {
    id: root
    required property var sections
    required property string base
    property alias flick: flick
    color: KxTheme.background
    Flickable {
        id: flick
        anchors.fill: parent
        anchors.margins: 20
        contentHeight: catalog.implicitHeight
        ShopCatalogView {
            id: catalog
            width: flick.width
            sections: root.sections
            balance: ({ tuvi: 800, linhthach: 1500 })
            desktop: true
            apiBase: root.base
            scroller: flick
        }
    }
}
)",
                         {{QStringLiteral("sections"), sections()}, {QStringLiteral("base"), base}});
    auto* flick = shop->rootObject() ? shop->rootObject()->property("flick").value<QQuickItem*>() : nullptr;
    if (!flick) {
        std::printf("  the catalogue did not load\n");
        return 1;
    }
    const Run catalogue = scroll(*shop, flick);
    report("plain GridView of the pictures (reference)", plain);
    report("ShopCatalogView of ShopItemCard, scrolling", catalogue);
    return 0;
}
