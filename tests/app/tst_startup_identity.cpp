// Start-up when the device identity cannot be loaded: an error page with the reason and "Thử lại" instead
// of a crash or an invented id; the retry loads the identity again and then shows the application.

#include "app/app_fonts.h"
#include "app/startup.h"
#include "core/layout/layout_providers.h"
#include "memory_secure_store.h"
#include "task_wait.h"
#include "ui/ui_kit.h"

#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QtTest>

using namespace tavirelo;

class TestStartupIdentity : public QObject {
    Q_OBJECT

private slots:
    void failedIdentityLoadShowsARetryPageThatLoadsItAgain() {
        loadAppFonts();
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        ui::installUiKit(&engine);
        QQuickWindow window;
        window.resize(800, 600);

        int loads = 0;
        auto* store = new test::MemorySecureStore;
        Startup startup(&engine, &window, std::unique_ptr<storage::SecureStore>(store),
                        [&loads](storage::SecureStore& secrets) -> QCoro::Task<device::DeviceIdentity> {
                            if (++loads == 1)
                                throw device::DeviceIdentityException(QStringLiteral("Không đọc được kho bí mật."));
                            return device::DeviceIdentity::load(secrets);
                        });

        QVERIFY(test::waitForTask(startup.start()));
        QCOMPARE(loads, 1);
        QVERIFY(!startup.scope());  // no scope, so nothing can use an id that does not exist
        QVERIFY(store->values.isEmpty());
        QQuickItem* errorPage = startup.page();
        QVERIFY(errorPage);
        QCOMPARE(errorPage->property("detail").toString(),
                 "DeviceIdentityException: Không đọc được kho bí mật.");
        auto* retry = errorPage->findChild<QQuickItem*>(QStringLiteral("kx-retry"));
        QVERIFY(retry);
        QCOMPARE(retry->property("label").toString(), "Thử lại");

        QMetaObject::invokeMethod(errorPage, "retry");
        QTRY_VERIFY(startup.scope());
        QCOMPARE(loads, 2);
        QVERIFY(startup.page() && startup.page() != errorPage);
        QCOMPARE(startup.scope()->read(device::deviceIdentityProvider).deviceId, store->values.value("device_id_v1"));
        QCOMPARE(startup.scope()->read(layout::deviceKindProvider), layout::DeviceKind::desktop);
    }
};

QTEST_MAIN(TestStartupIdentity)
#include "tst_startup_identity.moc"
