// The notification preferences against the local stand-in over real sockets, with the app settings on a
// real database file: a change shows at once and then as the service answers; the VIP preference drives the
// reminder dialog's setting only once the service took it; a refused change comes back; a change the
// service took but the device could not store keeps the service's preferences and reports the failure.

#include "core/db/app_database_provider.h"
#include "core/db/database_exception.h"
#include "core/network/api_providers.h"
#include "core/settings/app_settings_store.h"
#include "data/notifications/notification_repository.h"
#include "features/settings/notification_prefs_controller.h"
#include "refused_writes.h"
#include "stand_in_api.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::settings;
using network::ApiException;
using test::DevServer;
using test::waitForTask;

namespace {

const QString kPrefsPath = QStringLiteral("/api/v1/me/notification-prefs");
// The fixture's preferences of the user with an expiring VIP: everything on but schedule reminders.
const NotificationPrefs kFixturePrefs{true, true, true, false};

struct PrefsStand {
    test::StandInApi s;
    QTemporaryDir folder;
    QString file = folder.filePath(QStringLiteral("tavirelo.sqlite"));
    db::AppDatabase database{[this] { return file; }};
    ProviderScope scope{network::apiClientProvider.overrideWithValue(&s.api),
                        db::appDatabaseProvider.overrideWithValue(&database)};
    ProviderSubscription watching;

    PrefsStand() {
        s.signIn(DevServer::expiringVipUserId);
        // The screen watches the preferences while it is shown.
        watching = scope.listen(notificationPrefsProvider, [](const AsyncValue<NotificationPrefs>&) {});
    }
    NotificationPrefsController* controller() { return scope.notifier(notificationPrefsProvider); }
    NotificationPrefs loaded() { return waitForTask(scope.future(notificationPrefsProvider)); }
    NotificationPrefs shown() { return scope.read(notificationPrefsProvider).value(); }
    std::optional<QString> stored(const SettingKey& key) { return waitForTask(database.getValue(key.storageKey())); }
    bool vipReminder() { return scope.read(appSettingsValueProvider).vipReminderDialog(); }
    // What the service keeps, asked afresh.
    NotificationPrefs onService() { return waitForTask(NotificationRepository(s.api).getPrefs()); }
};

}  // namespace

class TestNotificationPrefs : public QObject {
    Q_OBJECT

private slots:
    void aChangeShowsAtOnceThenAsTheServiceAnswers() {
        PrefsStand stand;
        QVERIFY2(stand.s.server.isRunning(), qPrintable(stand.s.server.errorString()));
        QCOMPARE(stand.loaded(), kFixturePrefs);
        waitForTask(stand.scope.future(appSettingsProvider));

        QCoro::Task<> changing = stand.controller()->set(NotificationKind::vip, false);
        QVERIFY(!changing.isReady());
        QCOMPARE(stand.shown(), (NotificationPrefs{true, true, false, false}));
        QVERIFY(stand.vipReminder());  // not before the service took it
        waitForTask(std::move(changing));

        QCOMPARE(stand.s.server.lastRequestBody(kPrefsPath, "PATCH"), (QJsonObject{{"vip", false}}));
        QCOMPARE(stand.shown(), (NotificationPrefs{true, true, false, false}));
        QVERIFY(!stand.vipReminder());
        QCOMPARE(stand.stored(settingKeys::vipReminderDialog), std::optional<QString>("false"));
    }

    void otherKindsLeaveTheReminderSettingAlone() {
        PrefsStand stand;
        stand.loaded();
        waitForTask(stand.controller()->set(NotificationKind::schedule, true));
        QCOMPARE(stand.onService(), (NotificationPrefs{true, true, true, true}));
        QCOMPARE(stand.shown(), (NotificationPrefs{true, true, true, true}));
        QCOMPARE(stand.stored(settingKeys::vipReminderDialog), std::nullopt);
    }

    void aRefusedChangeComesBack() {
        PrefsStand stand;
        stand.loaded();
        stand.s.server.addFault({{"path", kPrefsPath}, {"method", "PATCH"}, {"kind", "status"}, {"status", 503}});
        const ApiException error = test::failureOf<ApiException>(stand.controller()->set(NotificationKind::vip, false));
        QCOMPARE(error.statusCode(), 503);
        QCOMPARE(stand.shown(), kFixturePrefs);
        QVERIFY(stand.vipReminder());
        QCOMPARE(stand.stored(settingKeys::vipReminderDialog), std::nullopt);
        QCOMPARE(stand.onService(), kFixturePrefs);
    }

    void aChangeTheDeviceCannotStoreKeepsTheServicesPreferences() {
        PrefsStand stand;
        stand.loaded();
        waitForTask(stand.scope.future(appSettingsProvider));
        test::refuseWritesOf(stand.file, settingKeys::vipReminderDialog.storageKey());
        QVERIFY_THROWS_EXCEPTION(db::DatabaseException,
                                 waitForTask(stand.controller()->set(NotificationKind::vip, false)));
        QCOMPARE(stand.onService(), (NotificationPrefs{true, true, false, false}));
        QCOMPARE(stand.shown(), (NotificationPrefs{true, true, false, false}));
        QVERIFY(!stand.vipReminder());  // the published value stays for the run
    }

    void nothingIsSentBeforeThePreferencesLoad() {
        PrefsStand stand;
        waitForTask(stand.controller()->set(NotificationKind::reply, false));
        stand.loaded();
        QCOMPARE(stand.s.server.requestCount(kPrefsPath, "PATCH"), 0);
        QCOMPARE(stand.shown(), kFixturePrefs);
    }
};

QTEST_GUILESS_MAIN(TestNotificationPrefs)
#include "tst_notification_prefs.moc"
