// A stand-in application module for host tests. It reports what the host handed it, asks the desktop HDR channel
// for the display, and after its first frame either closes the main window or stays (TAVIRELO_TEST_MODULE=stay).
// TAVIRELO_TEST_MODULE_DELAY_MS makes its start slow, as a module still loading. It reports its own loading too.
// Its quit handler reports its start and, a turn of the event loop later (as an answer of the service would
// come), its end.

#include "app/app_entry.h"
#include "toolkit/channel/method_channel.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtQuick/QQuickWindow>

#include <cstdio>

namespace {

void report(const QString& line) {
    std::fprintf(stderr, "test_module: %s\n", qPrintable(line));
    std::fflush(stderr);
}

QCoro::Task<> askDisplay(tavirelo::channel::BinaryMessenger* messenger, QQuickWindow* window, bool stay) {
    const tavirelo::channel::MethodChannel hdr(QStringLiteral("vn.tavirelo.app/desktop_hdr"), *messenger);
    const tavirelo::channel::MethodResponse info = co_await hdr.invokeMethod(QStringLiteral("displayInfo"));
    const QVariantMap map = info.isSuccess() ? info.value().toMap() : QVariantMap();
    report(QStringLiteral("displayInfo found=%1 error=%2")
               .arg(map.value(QStringLiteral("found")).toBool() ? u"true" : u"false")
               .arg(map.value(QStringLiteral("error")).toString()));
    if (!stay) window->close();
}

// Says so as the host loads it, before anything of it runs.
const bool loadedReported = [] {
    report(QStringLiteral("loaded"));
    return true;
}();

}  // namespace

bool tavireloAppMain(const tavirelo::AppEntryContext* context) {
    report(QStringLiteral("arguments ") +
           QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(context->arguments)).toJson(QJsonDocument::Compact)));
    if (const int delay = qEnvironmentVariableIntValue("TAVIRELO_TEST_MODULE_DELAY_MS")) QThread::msleep(delay);
    const bool stay = qEnvironmentVariable("TAVIRELO_TEST_MODULE") == u"stay";
    QQuickWindow* window = context->window;
    tavirelo::channel::BinaryMessenger* messenger = context->messenger;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [=] {
        static bool first = true;
        if (!first) return;
        first = false;
        const QSize pixels = window->size() * window->devicePixelRatio();
        report(QStringLiteral("window %1,%2 %3x%4 pixels %5x%6")
                   .arg(window->x()).arg(window->y()).arg(window->width()).arg(window->height())
                   .arg(pixels.width()).arg(pixels.height()));
        askDisplay(messenger, window, stay);
    }, Qt::QueuedConnection);
    context->setQuitHandler([](std::function<void()> done) {
        report(QStringLiteral("quit handler started"));
        QTimer::singleShot(0, [done] {
            report(QStringLiteral("quit handler done"));
            done();
        });
    });
    context->showWindow();
    return true;
}
