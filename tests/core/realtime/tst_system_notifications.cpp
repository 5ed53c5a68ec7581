// Asking for permission to notify: not on TV (nothing asked, nothing stored), the system's answer elsewhere
// with the question recorded, and false when the system fails to answer.

#include "core/db/app_database.h"
#include "core/db/app_database_provider.h"
#include "core/layout/layout_providers.h"
#include "core/realtime/system_notifications.h"
#include "support/task_wait.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

using namespace tavirelo;
using namespace Qt::StringLiterals;

class TestSystemNotifications : public QObject {
    Q_OBJECT

private slots:
    void permission_data() {
        QTest::addColumn<layout::DeviceKind>("kind");
        QTest::addColumn<bool>("systemAnswer");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("asked");
        QTest::newRow("desktop, granted") << layout::DeviceKind::desktop << true << true << 1;
        QTest::newRow("phone, refused") << layout::DeviceKind::handheld << false << false << 1;
        QTest::newRow("tv: never asked") << layout::DeviceKind::tv << true << false << 0;
    }
    void permission() {
        QFETCH(layout::DeviceKind, kind);
        QFETCH(bool, systemAnswer);
        QFETCH(bool, answer);
        QFETCH(int, asked);
        QTemporaryDir folder;
        db::AppDatabase database([file = folder.filePath(u"t.sqlite"_s)] { return file; });
        int calls = 0;
        ProviderScope scope({layout::deviceKindProvider.overrideWithValue(kind),
                             db::appDatabaseProvider.overrideWithValue(&database),
                             realtime::systemNotificationPermissionProvider.overrideWithValue(
                                 [&calls, systemAnswer]() -> QCoro::Task<bool> {
                                     ++calls;
                                     co_return systemAnswer;
                                 })});
        QCOMPARE(test::waitForTask(realtime::requestSystemNotificationPermission(scope)), answer);
        QCOMPARE(calls, asked);
        const std::optional<QString> stored = test::waitForTask(database.getValue(u"notify.system.permissionAsked.v1"_s));
        QCOMPARE(stored, asked ? std::optional(u"1"_s) : std::nullopt);
    }

    void aFailingSystemAnswersNo() {
        QTemporaryDir folder;
        db::AppDatabase database([file = folder.filePath(u"t.sqlite"_s)] { return file; });
        ProviderScope scope({layout::deviceKindProvider.overrideWithValue(layout::DeviceKind::desktop),
                             db::appDatabaseProvider.overrideWithValue(&database),
                             realtime::systemNotificationPermissionProvider.overrideWithValue(
                                 []() -> QCoro::Task<bool> { throw std::runtime_error("system"); })});
        QCOMPARE(test::waitForTask(realtime::requestSystemNotificationPermission(scope)), false);
    }
};

QTEST_GUILESS_MAIN(TestSystemNotifications)
#include "tst_system_notifications.moc"
