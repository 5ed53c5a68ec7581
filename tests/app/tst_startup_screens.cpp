// The start-up screens in a real window against the local stand-in, saved as screenshots to look at: the
// splash while the configuration loads, the error page with its detail open, and the routed page inside
// the shell; on a TV, the page inside the listener for downloads paused by a full location.

#include "app/app_fonts.h"
#include "app/app_router.h"
#include "app/config_gate_model.h"
#include "app/startup.h"
#include "core/config/config_providers.h"
#include "data/catalog/catalog_providers.h"
#include "core/db/app_database_provider.h"
#include "core/layout/layout_providers.h"
#include "devserver.h"
#include "kept_database.h"
#include "memory_secure_store.h"
#include "screenshot.h"
#include "task_wait.h"
#include "ui/ui_kit.h"

#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QtTest>

using namespace tavirelo;
using test::DevServer;

namespace {

constexpr char configPath[] = "/api/v1/config";

QQuickItem* findItem(QQuickItem* root, const QString& name) {
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == name) return child;
        if (QQuickItem* found = findItem(child, name)) return found;
    }
    return nullptr;
}

// The program's start in a window of its own, with the configuration from the stand-in.
struct Program {
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<Startup> startup;

    explicit Program(DevServer& server, layout::DeviceKind kind = layout::DeviceKind::desktop) {
        loadAppFonts();
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        ui::installUiKit(&engine);
        registerCatalogQmlProviders();
        registerAppQmlProviders();
        config::AppEnv env = config::AppEnv::fromBuildSettings();
        env.apiOrigin = server.httpsBase().toString();
        env.bootstrapFallbackApiBases = {server.httpsBase(DevServer::mirrorHost).toString()};
        env.staticConfigUrls = {};
        startup = std::make_unique<Startup>(
            &engine, &window, std::make_unique<test::MemorySecureStore>(),
            [](storage::SecureStore& store) { return device::DeviceIdentity::load(store); },
            std::vector<ProviderOverride>{config::appEnvProvider.overrideWithValue(env),
                                          db::appDatabaseProvider.overrideWithValue(test::keepNewDatabase()),
                                          layout::deviceKindProvider.overrideWithValue(kind)});
        window.resize(1280, 720);
        window.show();
    }
    ~Program() { startup.reset(); }

    ConfigGateModel* gate() { return window.contentItem()->findChild<ConfigGateModel*>(); }
    QQuickItem* item(const char* name) { return findItem(window.contentItem(), QString::fromLatin1(name)); }
};

}  // namespace

class TestStartupScreens : public QObject {
    Q_OBJECT

private slots:
    // Before the application object goes: the databases' threads end in a running program.
    void cleanupTestCase() { test::closeKeptDatabases(); }

    void splashWhileTheConfigurationLoads() {
        DevServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        server.addFault({{"path", configPath}, {"kind", "delay"}, {"delayMs", 3000}});
        Program program(server);
        QVERIFY(test::waitForTask(program.startup->start()));
        QVERIFY(program.gate());
        QCOMPARE(program.gate()->phase(), ConfigGateModel::Phase::Splash);
        QQuickItem* spinner = program.item("startup-spinner");
        QVERIFY(spinner);
        QCOMPARE(spinner->property("semanticLabel").toString(), "Đang tải");
        QVERIFY(QTest::qWaitForWindowExposed(&program.window));
        QVERIFY(!test::saveScreenshot(&program.window, "startup_splash").isEmpty());
        // Once the splash is out, the routed page loads in the background while the configuration is awaited.
        const QObject* configGate = program.gate()->parent();
        QTRY_VERIFY(configGate->property("page").value<QObject*>());
        QCOMPARE(program.gate()->phase(), ConfigGateModel::Phase::Splash);
    }

    void errorPageWithItsDetailOpen() {
        DevServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        server.addFault({{"path", configPath}, {"kind", "status"}, {"status", 503}, {"times", 100}});
        Program program(server);
        QVERIFY(test::waitForTask(program.startup->start()));
        QTRY_COMPARE(program.gate()->phase(), ConfigGateModel::Phase::ErrorPage);
        QQuickItem* toggle = nullptr;
        QTRY_VERIFY((toggle = program.item("config-error-toggle")));
        QCOMPARE(toggle->property("label").toString(), "Chi tiết lỗi");
        QVERIFY(!program.item("config-error-box")->isVisible());
        QMetaObject::invokeMethod(toggle, "activate");
        QTRY_COMPARE(toggle->property("label").toString(), "Ẩn chi tiết lỗi");
        QQuickItem* box = program.item("config-error-box");
        QVERIFY(box->isVisible());
        QVERIFY(box->width() <= 560 && box->height() <= 220);
        QVERIFY(program.item("config-error-detail")->property("text").toString().startsWith("127.0.0.1/api/v1/config: "));
        QVERIFY(QTest::qWaitForWindowExposed(&program.window));
        QTest::qWait(50);  // one frame for the opened detail
        QVERIFY(!test::saveScreenshot(&program.window, "startup_error_detail").isEmpty());

        // The page loads apart from the root view; its "Thử lại" still reaches the gate.
        server.clearFaults();
        QMetaObject::invokeMethod(program.item("kx-retry"), "activate");
        QTRY_COMPARE(program.gate()->phase(), ConfigGateModel::Phase::Page);
        QTRY_VERIFY(!program.item("kx-retry"));
    }

    void routedPageInsideTheShell() {
        DevServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        Program program(server);
        QVERIFY(test::waitForTask(program.startup->start()));
        QTRY_COMPARE(program.gate()->phase(), ConfigGateModel::Phase::Page);
        QVERIFY(QTest::qWaitForWindowExposed(&program.window));
        QTest::qWait(300);  // the shell's first pictures
        QVERIFY(!test::saveScreenshot(&program.window, "startup_shell").isEmpty());
        QVERIFY(program.item("vip-reminder-host"));
        QVERIFY(!program.item("tv-no-space-listener"));
    }

    // On a TV the listener for downloads paused by a full location stands around the VIP reminder's host.
    void theTvListensForFullLocations() {
        DevServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        Program program(server, layout::DeviceKind::tv);
        QVERIFY(test::waitForTask(program.startup->start()));
        QTRY_COMPARE(program.gate()->phase(), ConfigGateModel::Phase::Page);
        QTRY_VERIFY(program.item("tv-no-space-listener"));
        QVERIFY(findItem(program.item("tv-no-space-listener"), QStringLiteral("vip-reminder-host")));
    }
};

QTEST_MAIN(TestStartupScreens)
#include "tst_startup_screens.moc"
