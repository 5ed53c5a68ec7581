// The host's first frame in a real X window, in Be Vietnam Pro, then a clean close.

#include "host/app_module.h"
#include "host/host.h"
#include "host/main_window.h"
#include "isolated_home.h"
#include "screenshot.h"

#include <QtGui/QFontInfo>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

// Runs the host inside the test process, from loading the built module through the first frame to
// the end of the event loop. The window's content, font and pixels are checked between the first
// frame and the close, while the engine and window still exist.
class TestHostWindow : public QObject {
    Q_OBJECT
private slots:
    void firstFrameThenCloseEndsTheLoopWithZero() {
        tavirelo::test::IsolatedHome home;
        tavirelo::host::Host host(qEnvironmentVariable("TAVIRELO_BINARY_DIR") + QStringLiteral("/src/host/") +
                                  tavirelo::host::moduleFileName());
        QVERIFY(host.start({}));
        auto* window = host.window();
        QCOMPARE(window->title(), QStringLiteral("TAVIRELO"));
        QCOMPARE(window->size(), QSize(1280, 720));
        // The spy's wait runs the event loop and succeeds only for a signal emitted during it, so
        // nothing may process events between start and here.
        QSignalSpy firstFrame(window, &tavirelo::host::MainWindow::firstFrameShown);
        QVERIFY(firstFrame.wait(10000));

        QVERIFY(window->contentItem()->findChild<QQuickItem*>(QStringLiteral("kxApp")));
        // Qt Quick was imported while the module loaded.
        const auto* quickImport = host.engine()->findChild<QQmlComponent*>();
        QVERIFY(quickImport);
        QCOMPARE(quickImport->url(), QUrl(QStringLiteral("qrc:/host/QuickImport.qml")));
        QCOMPARE(quickImport->status(), QQmlComponent::Ready);
        // QFontInfo reports the font actually matched, so a silent fallback to another family
        // fails here.
        QCOMPARE(QFontInfo(QGuiApplication::font()).family(), QStringLiteral("Be Vietnam Pro"));

        const QImage image = window->grabWindow();
        QCOMPARE(image.pixelColor(4, 4), QColor(0x0A, 0x0F, 0x0C));
        QVERIFY(!tavirelo::test::saveScreenshot(window, QStringLiteral("host_first_frame")).isEmpty());

        // The close is queued to run inside exec; closing earlier would leave no running loop to
        // end.
        QTimer::singleShot(0, window, &QWindow::close);
        QCOMPARE(QGuiApplication::exec(), 0);
    }
};

QTEST_MAIN(TestHostWindow)
#include "tst_host_window.moc"
