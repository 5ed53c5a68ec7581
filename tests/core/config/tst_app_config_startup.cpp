// The current configuration through the whole stack against the local stand-in: the providers as the
// program builds them (its HTTP client with the device's user agent, the key-value database, the build's
// keys), a first start from the network and a second start from the stored copy.

#include "test_identity.h"
#include "core/config/app_config_provider.h"
#include "core/device/device_identity.h"
#include "core/db/app_database_provider.h"
#include "devserver.h"
#include "task_wait.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::config;
using test::DevServer;

namespace {

constexpr char configPath[] = "/api/v1/config";

// One run of the program's scope over the stand-in and a database file.
std::unique_ptr<ProviderScope> startScope(const DevServer& server, db::AppDatabase* database) {
    AppEnv env = AppEnv::fromBuildSettings();
    env.apiOrigin = server.httpsBase().toString();
    env.bootstrapFallbackApiBases = {server.httpsBase(DevServer::mirrorHost).toString()};
    env.staticConfigUrls = {};
    return std::make_unique<ProviderScope>(std::vector<ProviderOverride>{
        appEnvProvider.overrideWithValue(env), device::deviceIdentityProvider.overrideWithValue(test::testDeviceIdentity()),
        db::appDatabaseProvider.overrideWithValue(database)});
}

// The state once it is no longer loading.
AsyncValue<LoadedConfig> settled(ProviderScope& scope) {
    return AsyncValue<LoadedConfig>::data(test::waitForTask(scope.future(appConfigProvider)));
}

}  // namespace

class TestAppConfigStartup : public QObject {
    Q_OBJECT

private slots:
    void firstStartFetchesSecondStartUsesTheStoredCopy() {
        DevServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("tavirelo.sqlite"));
        const auto database = std::make_unique<db::AppDatabase>([file] { return file; });

        {
            const auto scope = startScope(server, database.get());
            QVERIFY(scope->read(appConfigProvider).isLoading());
            const LoadedConfig loaded = settled(*scope).value();
            QCOMPARE(loaded.config.apiBase, std::optional<QString>(server.httpsBase().toString()));
            const QJsonObject headers = server.lastRequest(configPath, "GET").value(QStringLiteral("headers")).toObject();
            QCOMPARE(headers.value(QStringLiteral("user-agent")).toString(), test::testDeviceIdentity().userAgent());
            QCOMPARE(headers.value(QStringLiteral("accept")).toString(), QStringLiteral("application/json"));
        }
        QCOMPARE(server.requestCount(configPath), 1);

        // Second start: every address answers 304, so the stored copy is all there is, and it stays.
        server.setConfigMode(QStringLiteral("notModified"));
        const auto scope = startScope(server, database.get());
        QList<AsyncValue<LoadedConfig>> states;
        auto watching = scope->listen(
            appConfigProvider, [&](const AsyncValue<LoadedConfig>& next) { states.append(next); }, true);
        const AsyncValue<LoadedConfig> first = settled(*scope);
        QCOMPARE(first.value().config.apiBase, std::optional<QString>(server.httpsBase().toString()));
        QTRY_COMPARE(server.requestCount(configPath), 3);  // the background refresh tried both bases
        QVERIFY(states.last().hasValue() && !states.last().isLoading() && !states.last().hasError());
        QCOMPARE(states.last().value(), first.value());
    }
};

QTEST_GUILESS_MAIN(TestAppConfigStartup)
#include "tst_app_config_startup.moc"
