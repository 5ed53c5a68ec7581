// Two measures of the purchase views, each beside a reference measured in the same run:
//   1. the saved payment QR picture (1020 × 1020 PNG) drawn and encoded, in milliseconds per render, on the
//      calling thread and through the worker thread the saver uses, beside a bare QR encoding of the text;
//   2. the CPU time of one minute of countdown ticks (60 ticks on a virtual clock, each drawn in a real
//      window) over a shown QR box and countdown row, beside 60 bare encodings of the same text: a box that
//      encoded its code on every tick would cost at least the reference.

#include "features/vip/purchase/pending_payment.h"
#include "features/vip/purchase/purchase_providers.h"
#include "toolkit/async/virtual_clock.h"
#include "ui/tv/qr_code_item.h"
#include "ui/ui_kit.h"

#include "../support/median_time.h"
#include "../support/under_xvfb.h"

#include <QCoro/QCoroTask>
#include <QtCore/QEventLoop>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>

#include <time.h>

#include <cstdio>

using namespace tavirelo;
using namespace std::chrono_literals;

namespace {

const QString kQrText = QStringLiteral(
    "00020101021238570010A00000072701270006970436011310293847560208QRIBFTTA530370454061200005802VN"
    "62370833TAVIRELO VIP 6 thang TVR26121500016304B1C2");

// %1: the QR box's text; an empty one shows a plain white square of the box's size in its place.
const QByteArray kShownBox = R"(
import QtQuick
import Tavirelo
Rectangle {
    property alias expiresAt: countdown.expiresAt
    color: KxTheme.background
    Column {
        anchors.centerIn: parent
        spacing: 16
        PaymentQrBox { size: 232; payload: "%1"; visible: payload !== "" }
        Rectangle { width: 232; height: 232; radius: 16; color: "white"; visible: "%1" === "" }
        PaymentCountdown {
            id: countdown
            VipText { objectName: "left"; text: countdown.remaining === undefined ? "" : VipPurchase.formatCountdown(countdown.remaining) }
        }
    }
}
)";

double processCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

QByteArray renderOnWorker(const QString& text) {
    QByteArray png;
    QEventLoop loop;
    auto wait = [&]() -> QCoro::Task<> {
        png = co_await vip::renderQrPng(text);
        loop.quit();
    };
    auto running = wait();
    if (png.isEmpty()) loop.exec();
    return png;
}

void benchRender() {
    constexpr int runs = 40;
    std::printf("Payment QR picture, %d renders each (median):\n", runs);
    const double encode = bench::medianMs(runs, [] { (void)ui::encodeQr(kQrText); });
    const double draw = bench::medianMs(runs, [] { (void)vip::drawQrPng(kQrText); });
    const double worker = bench::medianMs(runs, [] { (void)renderOnWorker(kQrText); });
    std::printf("  %-48s %8.3f ms\n", "reference: bare encodeQr", encode);
    std::printf("  %-48s %8.3f ms\n", "drawQrPng (draw + PNG, calling thread)", draw);
    std::printf("  %-48s %8.3f ms\n", "renderQrPng (on its worker thread)", worker);
}

// CPU milliseconds of 60 one-second ticks, each drawn, of a countdown beside the QR box of `qrText` (a plain
// square for none).
double countdownMinuteCpuMs(const QString& qrText) {
    VirtualClock clock;
    ProviderScope scope{clockProvider.overrideWithValue(&clock), timerFactoryProvider.overrideWithValue(&clock)};
    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    ui::installUiKit(view.engine());
    scope.attachTo(view.engine());
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(400, 400);
    QQmlComponent component(view.engine());
    component.setData(QString::fromUtf8(kShownBox).arg(qrText).toUtf8(), QUrl(QStringLiteral("qrc:/bench/Box.qml")));
    std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem*>(component.create()));
    if (!root) {
        std::printf("the box did not load: %s\n", qPrintable(component.errorString()));
        return -1;
    }
    root->setParentItem(view.contentItem());
    root->setSize(view.size());
    view.show();
    root->setProperty("expiresAt", clock.nowUtc().addSecs(900));

    QEventLoop loop;
    QObject::connect(&view, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
    loop.exec();  // the first frame

    const double before = processCpuMs();
    for (int tick = 0; tick < 60; ++tick) {
        clock.advance(1s);
        loop.exec();  // the tick's frame
    }
    return processCpuMs() - before;
}

void benchCountdown() {
    std::printf("One minute of countdown ticks (60 ticks, each drawn in a 400 × 400 window), median of 5:\n");
    std::vector<double> withBox, without, encodes;
    for (int run = 0; run < 5; ++run) {
        withBox.push_back(countdownMinuteCpuMs(kQrText));
        without.push_back(countdownMinuteCpuMs(QString()));
        const double before = processCpuMs();
        for (int i = 0; i < 60; ++i) (void)ui::encodeQr(kQrText);
        encodes.push_back(processCpuMs() - before);
    }
    std::printf("  %-48s %8.2f ms CPU\n", "reference: 60 bare encodeQr of the same text", bench::median(encodes));
    std::printf("  %-48s %8.2f ms CPU\n", "countdown row over a plain square", bench::median(without));
    std::printf("  %-48s %8.2f ms CPU\n", "countdown row over a shown QR box", bench::median(withBox));
}

}  // namespace

int main(int argc, char** argv) {
    bench::restartUnderXvfbWithoutDisplay(argc, argv);
    QGuiApplication app(argc, argv);
    benchRender();
    benchCountdown();
    return 0;
}
