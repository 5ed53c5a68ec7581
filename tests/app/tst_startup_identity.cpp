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

namespace {

// Shared by the store's message and the expected diagnostics, so a path that leaked onto the page
// would be recognised by the comparison with the reason.
const QString kStoreFile = QStringLiteral("/home/lan/.local/share/TAVIRELO/secure_store.dat");

// A store whose file cannot be read, failing as the platform's store does: its message names the file.
class UnreadableStore final : public storage::SecureStore {
public:
    // None of the three is a coroutine, as they contain no co_await or co_return. The exception
    // therefore leaves the call itself, not a later co_await on the task.
    QCoro::Task<std::optional<QString>> read(QString) override { throw unreadable(); }
    QCoro::Task<> write(QString, QString) override { throw unreadable(); }
    QCoro::Task<> remove(QString) override { throw unreadable(); }

private:
    static storage::SecureStoreException unreadable() {
        return storage::SecureStoreException(
            QStringLiteral("Không đọc được kho bảo mật %1: Permission denied").arg(kStoreFile));
    }
};

}  // namespace

class TestStartupIdentity : public QObject {
    Q_OBJECT

private slots:
    // The page says what failed in Vietnamese; class names and the store's file path go to the diagnostic
    // line only.
    void theFailurePageShowsTheReasonOnly_data() {
        QTest::addColumn<bool>("storeFails");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("diagnostic");
        // The diagnostic nests the failures: the identity exception with its message, then the
        // store's exception in brackets. The page gets the identity message alone.
        QTest::newRow("the store cannot be read")
            << true << "Không đọc hoặc ghi được mã thiết bị trong kho bảo mật."
            << "startup: không đọc được định danh thiết bị: DeviceIdentityException: Không đọc hoặc ghi được mã thiết "
               "bị trong kho bảo mật. (SecureStoreException: Không đọc được kho bảo mật "
               + kStoreFile + ": Permission denied)";
        // An exception of an unexpected type has no message meant for the viewer, so the page
        // shows a general sentence and the text of what() goes to the diagnostic.
        QTest::newRow("another failure") << false << "Không đọc được định danh thiết bị."
                                         << "startup: không đọc được định danh thiết bị: bad_alloc at " + kStoreFile;
    }
    void theFailurePageShowsTheReasonOnly() {
        QFETCH(bool, storeFails);
        QFETCH(QString, reason);
        QFETCH(QString, diagnostic);
        loadAppFonts();
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        ui::installUiKit(&engine);
        QQuickWindow window;
        // The last argument stands in for the loading of the identity. It either throws a foreign
        // exception at once or runs the real load against the unreadable store, so both paths pass
        // through the same start-up code.
        Startup startup(&engine, &window, std::make_unique<UnreadableStore>(),
                        [storeFails](storage::SecureStore& secrets) -> QCoro::Task<device::DeviceIdentity> {
                            if (!storeFails) throw std::runtime_error(("bad_alloc at " + kStoreFile).toStdString());
                            return device::DeviceIdentity::load(secrets);
                        });
        // Has to be set before start-up runs. It also acts as a check: Qt Test fails the test if
        // this exact warning never comes.
        QTest::ignoreMessage(QtWarningMsg, qPrintable(diagnostic));
        QVERIFY(test::waitForTask(startup.start()));
        // Compared as a whole, so a class name or a path added to the reason would fail.
        QCOMPARE(startup.page()->property("detail").toString(), reason);
    }

    void failedIdentityLoadShowsARetryPageThatLoadsItAgain() {
        loadAppFonts();
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        ui::installUiKit(&engine);
        QQuickWindow window;
        window.resize(800, 600);

        int loads = 0;
        // Start-up takes ownership below; this pointer is kept to look into the store and may be
        // used only while startup lives.
        auto* store = new test::MemorySecureStore;
        Startup startup(&engine, &window, std::unique_ptr<storage::SecureStore>(store),
                        [&loads](storage::SecureStore& secrets) -> QCoro::Task<device::DeviceIdentity> {
                            // The first load fails and later ones go through to the real one, so
                            // the counter also shows how many were made.
                            if (++loads == 1)
                                throw device::DeviceIdentityException(QStringLiteral("Không đọc được kho bí mật."));
                            return device::DeviceIdentity::load(secrets);
                        });

        QVERIFY(test::waitForTask(startup.start()));
        QCOMPARE(loads, 1);
        QVERIFY(!startup.scope());  // no scope, so nothing can use an id that does not exist
        // The failing load never touches the store, so an entry here would mean that start-up had
        // made up an id by itself.
        QVERIFY(store->values.isEmpty());
        QQuickItem* errorPage = startup.page();
        QVERIFY(errorPage);
        QCOMPARE(errorPage->property("detail").toString(), "Không đọc được kho bí mật.");
        auto* retry = errorPage->findChild<QQuickItem*>(QStringLiteral("kx-retry"));
        QVERIFY(retry);
        QCOMPARE(retry->property("label").toString(), "Thử lại");

        // Calls the page's own retry by name, without a click on the button found above.
        QMetaObject::invokeMethod(errorPage, "retry");
        // The identity is loaded again asynchronously, and the appearance of a scope marks its
        // success.
        QTRY_VERIFY(startup.scope());
        QCOMPARE(loads, 2);
        // The old page is compared by address only, as it may have been deleted when the new one
        // took its place.
        QVERIFY(startup.page() && startup.page() != errorPage);
        // The id in use must be the one written to the store; an id that was not saved would
        // differ at the next start.
        QCOMPARE(startup.scope()->read(device::deviceIdentityProvider).deviceId, store->values.value("device_id_v1"));
        QCOMPARE(startup.scope()->read(layout::deviceKindProvider), layout::DeviceKind::desktop);
    }
};

QTEST_MAIN(TestStartupIdentity)
#include "tst_startup_identity.moc"
