// The free list's card grid, 500 cards of 8 columns in a 1400 × 900 window, scrolled continuously: frame
// times with each card's thumbnail (500 distinct JPEG pictures, decoded at the card's 180 px) beside the same
// grid whose cards have no picture (their palette blocks), both in the same run. Without a display it starts
// itself again under Xvfb with Mesa's software OpenGL, as the gui tests run.

#include "app/app_fonts.h"
#include "data/free_hd/free_hd_card.h"
#include "ui/ui_kit.h"

#include "../support/frame_times.h"
#include "../support/under_xvfb.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>

#include <cstdio>
#include <memory>

using namespace tavirelo;
using namespace tavirelo::bench;

namespace {

constexpr int kCards = 500;
constexpr int kScrollFrames = 900;
constexpr double kScrollStep = 24;  // logical pixels a frame: about 1,440 px/s at 60 frames a second

// The grid as the desktop list lays it out: 32 at each side, 16 across, cells of card width × 1.5 + 66.4.
const QByteArray kGrid = R"(
import QtQuick
import Tavirelo
Rectangle {
    id: root
    required property var cards
    readonly property int columns: Math.max(2, Math.min(12, Math.floor((width - 64 + 16) / 166)))
    readonly property real cardWidth: (width - 64 - (columns - 1) * 16) / columns
    property alias grid: grid
    color: KxTheme.background
    GridView {
        id: grid
        anchors.fill: parent
        leftMargin: 32
        rightMargin: 16
        cellWidth: root.cardWidth + 16
        cellHeight: root.cardWidth * 1.5 + 66.4
        reuseItems: true
        model: root.cards
        delegate: FreeHdPosterCard {
            required property var modelData
            required property int index
            width: root.cardWidth
            card: modelData
            position: index
            desktop: true
            action: () => {}
        }
    }
}
)";

QVariantList cards(const QString& pictures) {
    QVariantList list;
    for (int i = 0; i < kCards; ++i) {
        FreeHdCard card;
        card.slug = QStringLiteral("phim-%1").arg(i);
        card.name = QStringLiteral("Hoạt hình số %1 có tên dài đủ hai dòng").arg(i + 1);
        card.year = 2015 + i % 10;
        card.country = i % 2 ? FreeHdCountry::china : FreeHdCountry::japan;
        card.episodeCurrent = i % 3 ? QStringLiteral("Tập %1").arg(i % 40 + 1) : QStringLiteral("Hoàn Tất (12/12)");
        card.done = i % 3 == 0;
        card.hasApp4k = i % 5 == 0;
        if (!pictures.isEmpty()) card.thumb = QStringLiteral("%1/p%2.jpg").arg(pictures).arg(i);
        list.append(QVariant::fromValue(card));
    }
    return list;
}

Stats scrolled(const QVariantList& model) {
    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    ui::installUiKit(view.engine());
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(1400, 900);
    const QVariantMap properties{{QStringLiteral("cards"), model}};
    view.setInitialProperties(properties);
    QQmlComponent component(view.engine());
    component.setData(kGrid, QUrl(QStringLiteral("qrc:/bench/FreeHdGrid.qml")));
    view.setContent(QUrl(), &component, component.createWithInitialProperties(properties));
    view.show();
    auto* grid = view.rootObject() ? view.rootObject()->property("grid").value<QQuickItem*>() : nullptr;
    if (!grid) {
        std::printf("  the grid did not load: %s\n", qPrintable(component.errorString()));
        return {};
    }
    // The view's content height is an estimate until it has laid out its rows, so it is read each frame.
    const auto bottom = [grid] { return grid->property("contentHeight").toDouble() - grid->height(); };
    return statsOf(frameTimes(view, kScrollFrames, [&](int frame) {
        grid->setProperty("contentY", std::min(bottom(), frame * kScrollStep));
    }));
}

}  // namespace

int main(int argc, char** argv) {
    bench::restartUnderXvfbWithoutDisplay(argc, argv);
    qputenv("QSG_RENDER_LOOP", "basic");  // frames on this thread, so that swaps can be timed one by one
    QGuiApplication app(argc, argv);
    loadAppFonts();
    QTemporaryDir pictures;
    writePosters(pictures.path(), kCards);
    std::printf("Free list grid of %d cards, 8 columns, 1400 x 900, scrolled %g px a frame, frame time (ms), %d frames each:\n",
                kCards, kScrollStep, kScrollFrames);
    const Stats bare = scrolled(cards(QString()));
    const Stats pictured = scrolled(cards(QUrl::fromLocalFile(pictures.path()).toString()));
    print("cards without pictures (reference)", bare, "ms");
    print("cards with thumbnails decoded at 180 px", pictured, "ms");
    return 0;
}
