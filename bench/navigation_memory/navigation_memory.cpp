// Resident memory of the routed program against the stand-in, desktop layout at 1280 x 720, a viewer signed
// in: home at its first visit (the reference), then home again after each of three rounds of every sidebar
// destination, each page left to load and settle. Beside each figure, the pages the window's object tree
// still holds: a page left behind stays alive only while something keeps it. Freed memory is handed back to
// the system (malloc_trim) before each reading. Without a display it starts itself again under Xvfb.

#include <QtQml/QJSValue>
#include <QtQml/QQmlEngine>

#include "../support/under_xvfb.h"
#include "desktop_sidebar_stand.h"
#include "toolkit/router/routes.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtGui/QGuiApplication>

#include <atomic>
#include <cstdio>
#include <malloc.h>

using namespace tavirelo;

namespace {

constexpr int kRounds = 3;

double residentMiB() {
    malloc_trim(0);
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

// Waits until the window has drawn nothing for half a second, for at most eight.
void settle(QQuickWindow* window) {
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        std::atomic<int> frames = 0;
        const QMetaObject::Connection counting = QObject::connect(
            window, &QQuickWindow::afterRendering, window, [&frames] { ++frames; }, Qt::DirectConnection);
        QTest::qWait(500);
        QObject::disconnect(counting);
        if (frames == 0 || waited.elapsed() > 8000) return;
    }
}

// The page views alive in the window, shown or not: the routed pages are the objects named "*-screen".
int pagesAlive(QQuickWindow* window) {
    int pages = 0;
    for (const QObject* object : window->contentItem()->findChildren<QObject*>())
        if (object->objectName().endsWith(QLatin1String("-screen"))) ++pages;
    return pages;
}

}  // namespace

int main(int argc, char** argv) {
    bench::restartUnderXvfbWithoutDisplay(argc, argv);
    QGuiApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("TAVIRELO_BINARY_DIR")) qputenv("TAVIRELO_BINARY_DIR", TAVIRELO_BENCH_BINARY_DIR);
    test::DesktopSidebarStand stand;
    QQuickWindow* window = stand.view.get();
    if (!QTest::qWaitForWindowExposed(window)) return 1;
    settle(window);
    const double first = residentMiB();
    std::printf("Resident memory of the program on home, a signed-in viewer, desktop 1280 x 720\n");
    std::printf("  home, first visit (reference)              %8.1f MiB   pages alive %d\n", first, pagesAlive(window));
    for (int round = 1; round <= kRounds; ++round) {
        for (const QString& id : test::DesktopSidebarStand::kDestinations.mid(1)) {
            stand.appRouter->go(*Routes::navPath(id));
            settle(window);
        }
        stand.appRouter->go(QStringLiteral("/"));
        settle(window);
        const double again = residentMiB();
        std::printf("  home after round %d of %lld destinations    %8.1f MiB   pages alive %d   %+.1f %%\n", round,
                    static_cast<long long>(test::DesktopSidebarStand::kDestinations.size() - 1), again,
                    pagesAlive(window), (again / first - 1) * 100);
    }
    stand.settleDatabase();
    return 0;
}
