// The configuration gate against the local stand-in: the splash until the first answer, the error page with
// one detail line per address tried, retries that keep the error page and share one fetch, the page that
// stays through background refreshes, and the run-long services it starts. The configuration client's
// timers run on a virtual clock, so no time-out depends on the machine's speed.

#include "test_identity.h"
#include "app/config_gate_model.h"
#include "app/startup_overrides.h"
#include "core/config/app_config_provider.h"
#include "data/downloads/downloads_bootstrap.h"
#include "core/realtime/realtime_providers.h"
#include "features/realtime/background_poll.h"
#include "features/realtime/live_system_notifier.h"
#include "features/realtime/realtime_controller.h"
#include "core/db/app_database_provider.h"
#include "devserver.h"
#include "memory_secure_store.h"
#include "stand_in_realtime.h"
#include "data/session/session_controller.h"
#include "toolkit/async/clock_providers.h"
#include "toolkit/async/virtual_clock.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using Phase = ConfigGateModel::Phase;
using test::DevServer;

namespace {

// Used both to plant faults and to count requests, so the two always speak of the same address.
constexpr char configPath[] = "/api/v1/config";

// A session that tests sign in and out at will.
class FakeSession : public auth::SessionController {
public:
    explicit FakeSession(bool signedIn) : signedIn_(signedIn) {}
    QCoro::Task<auth::SessionState> build(Ref&) override { co_return state(signedIn_); }
    void become(bool signedIn) { setState(AsyncValue<auth::SessionState>::data(state(signedIn))); }

private:
    static auth::SessionState state(bool signedIn) {
        if (!signedIn) return auth::SignedOut{};
        AppUser user;
        // The same id is expected from realtimeUserIdProvider once the session has signed in.
        user.id = QString::fromLatin1(DevServer::freeUserId);
        return auth::SignedIn{user};
    }
    bool signedIn_;
};

// One run of the program's scope (its start-up overrides) over the stand-in, a database file, a virtual
// clock and a fake session, with the gate attached.
struct Run {
    // The order of the members matters, because they are destroyed from last to first: the gate
    // goes before the scope it is attached to, the scope before the database, clock and store
    // whose addresses it was given, and the folder after the database whose file it holds. The
    // server belongs to the test and must outlive the run.
    DevServer& server;
    QTemporaryDir folder;
    test::MemorySecureStore secure;  // no tokens: the realtime client and the poller are refused, not sent
    VirtualClock clock;
    std::unique_ptr<db::AppDatabase> database;
    std::unique_ptr<ProviderScope> scope;
    ConfigGateModel gate;
    QList<Phase> phases;

    explicit Run(DevServer& server, bool signedIn = false, QStringList origins = {}) : server(server) {
        const QString file = folder.filePath(QStringLiteral("tavirelo.sqlite"));
        database = std::make_unique<db::AppDatabase>([file] { return file; });
        config::AppEnv env = config::AppEnv::fromBuildSettings();
        if (origins.isEmpty())
            origins = {server.httpsBase().toString(), server.httpsBase(DevServer::mirrorHost).toString()};
        env.apiOrigin = origins.value(0);
        env.bootstrapFallbackApiBases = origins.mid(1);
        // With no static addresses left, a default run has exactly two places to ask, which is why
        // the error page is expected to show two lines.
        env.staticConfigUrls = {};
        std::vector<ProviderOverride> overrides = startupOverrides(&secure, test::testDeviceIdentity(), nullptr);
        overrides.push_back(config::appEnvProvider.overrideWithValue(env));
        overrides.push_back(realtime::pusherEndpointProvider.overrideWithValue(test::standInPusherEndpoint(server)));
        overrides.push_back(db::appDatabaseProvider.overrideWithValue(database.get()));
        // The same object serves as the clock and as the timer factory, so times read and timers
        // set agree. No test here moves it forward.
        overrides.push_back(clockProvider.overrideWithValue(&clock));
        overrides.push_back(timerFactoryProvider.overrideWithValue(&clock));
        overrides.push_back(auth::sessionControllerProvider.overrideWith(
            [signedIn] { return std::make_unique<FakeSession>(signedIn); }));
        scope = std::make_unique<ProviderScope>(std::move(overrides));
        // Connected before attach, so a change signalled while attaching is recorded as well.
        QObject::connect(&gate, &ConfigGateModel::changed, [this] {
            // Repeats are folded: a signal that leaves the phase as it was adds nothing, so
            // Splash, Splash, Page is kept as Splash, Page.
            if (phases.isEmpty() || phases.last() != gate.phase()) phases.append(gate.phase());
        });
        gate.attach(*scope);
    }
    // The slot appends to phases, which is declared after the gate and so destroyed before it.
    // Without this a signal sent while the gate goes down would write to a dead list.
    ~Run() {
        gate.disconnect();
    }
    // Tells whether a service has been started. Reading the provider to find out could itself
    // create it and spoil the checks that something has not started.
    bool exists(const auto& provider) { return scope->exists(provider); }
    // The cast holds because the constructor overrides this provider with a FakeSession.
    FakeSession* session() { return static_cast<FakeSession*>(scope->notifier(auth::sessionControllerProvider)); }
};

// The fault goes by path, so it strikes both host names. A count of 100 is far more than the two
// addresses of one load use up; clearFaults ends it early.
void failEveryConfigAddress(DevServer& server) {
    server.addFault({{"path", configPath}, {"kind", "status"}, {"status", 503}, {"times", 100}});
}

}  // namespace

class TestStartupGate : public QObject {
    Q_OBJECT

private slots:
    void splashUntilTheFirstAnswerThenThePage() {
        DevServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        Run run(server);
        // Checked before QTRY_COMPARE lets the event loop run, and so before an answer could be
        // handled.
        QCOMPARE(run.gate.phase(), Phase::Splash);
        QTRY_COMPARE(run.gate.phase(), Phase::Page);
        QCOMPARE(run.phases, (QList<Phase>{Phase::Splash, Phase::Page}));
        QVERIFY(run.exists(downloads::downloadsBootstrapProvider));
        QVERIFY(run.exists(realtime::backgroundPollBootstrapProvider));
        QVERIFY(run.exists(realtime::systemNotifyBootstrapProvider));
        QVERIFY(!run.exists(realtime::realtimeControllerProvider));  // signed out
    }

    void everyAddressDownShowsOneDetailLinePerAttemptInOrder() {
        DevServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        failEveryConfigAddress(server);
        Run run(server);
        QTRY_COMPARE(run.gate.phase(), Phase::ErrorPage);
        const QStringList lines = run.gate.errorDetail().split('\n');
        QCOMPARE(lines.size(), 2);
        // The lines follow the order of the origins, the main host and then the mirror, and carry
        // no port.
        QVERIFY2(lines[0].startsWith("127.0.0.1/api/v1/config: badStatus · HTTP 503"), qPrintable(lines[0]));
        QVERIFY2(lines[1].startsWith("127.0.0.2/api/v1/config: badStatus · HTTP 503"), qPrintable(lines[1]));
        // Downloads wait for a configuration, while the background poll is started even when none
        // could be loaded.
        QVERIFY(!run.exists(downloads::downloadsBootstrapProvider));
        QVERIFY(run.exists(realtime::backgroundPollBootstrapProvider));
    }

    void noAddressToTry() {
        DevServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        // A plain http origin is not accepted as an address to try, so the list of attempts stays
        // empty and the fixed sentence appears instead of a failure line.
        Run run(server, false, {"http://insecure.example/"});
        QTRY_COMPARE(run.gate.phase(), Phase::ErrorPage);
        QCOMPARE(run.gate.errorDetail(), "Không có địa chỉ nào để thử.");
    }

    void retryKeepsTheErrorPageUntilTheFetchEndsAndASecondPressJoinsIt() {
        DevServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        failEveryConfigAddress(server);
        // Signed in from the start, so that a missing realtime controller can be blamed on the
        // missing configuration alone.
        Run run(server, true);
        QTRY_COMPARE(run.gate.phase(), Phase::ErrorPage);
        const QString detail = run.gate.errorDetail();
        QVERIFY(!run.exists(realtime::realtimeControllerProvider));  // signed in, but no configuration
        // The order counts: the failures are lifted and the count set to zero before the delay is
        // planted, so the retry succeeds and the later count covers the retry alone.
        server.clearFaults();
        server.resetRequests();
        // The delay holds the answer back for 300 ms, long enough to look at the page while the
        // fetch is still under way.
        server.addFault({{"path", configPath}, {"kind", "delay"}, {"delayMs", 300}});

        run.gate.retry();
        run.gate.retry();
        // Once the request has reached the server the fetch is known to be running, so the next
        // two checks really see the page in the middle of a retry.
        QTRY_COMPARE(server.requestCount(configPath), 1);
        QCOMPARE(run.gate.phase(), Phase::ErrorPage);
        QCOMPARE(run.gate.errorDetail(), detail);
        QTRY_COMPARE(run.gate.phase(), Phase::Page);
        QCOMPARE(server.requestCount(configPath), 1);  // both presses shared one fetch
        QCOMPARE(run.phases, (QList<Phase>{Phase::Splash, Phase::ErrorPage, Phase::Page}));  // no splash again
        QTRY_VERIFY(run.exists(realtime::realtimeControllerProvider));
    }

    void realtimeStartsOnlyOnceSignedInWithAConfigurationAndStays() {
        DevServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        Run run(server, false);
        QTRY_COMPARE(run.gate.phase(), Phase::Page);
        QVERIFY(!run.exists(realtime::realtimeControllerProvider));
        run.session()->become(true);
        QTRY_VERIFY(run.exists(realtime::realtimeControllerProvider));
        QCOMPARE(run.scope->read(realtime::realtimeUserIdProvider), std::optional<QString>(QString::fromLatin1(DevServer::freeUserId)));
        run.session()->become(false);
        // Lets the sign-out work through the providers first. Otherwise the controller might still
        // be there merely because nothing had reacted yet.
        run.scope->flush();
        QVERIFY(run.exists(realtime::realtimeControllerProvider));
        // The controller outlives the sign-out, but the user it works for is gone.
        QCOMPARE(run.scope->read(realtime::realtimeUserIdProvider), std::nullopt);
    }

    void backgroundRefreshKeepsThePageAndRecomputesThePusherSettings() {
        DevServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        Run run(server);
        QTRY_COMPARE(run.gate.phase(), Phase::Page);
        const std::optional<realtime::PusherSettings> first = run.scope->read(realtime::pusherSettingsProvider);
        QVERIFY(first);
        QCOMPARE(first->cluster, "ap1");

        server.setConfigMode("normal", {{"payload", QJsonObject{{"pusher", QJsonObject{
            {"key", "moi-khoa"}, {"cluster", "ap1"}, {"channelPrefix", "private-user-"},
            {"authPath", "/api/v1/pusher/auth"}}}}}});
        // The listener holds this list by reference, so it is declared first and outlives the
        // subscription.
        QList<QString> keys;
        auto watching = run.scope->listen(realtime::pusherSettingsProvider,
                                          [&](const std::optional<realtime::PusherSettings>& next) {
                                              keys.append(next ? next->key : QString());
                                          });
        QCoro::Task<bool> refreshed = run.scope->notifier(config::appConfigProvider)->refresh();
        QVERIFY(QCoro::waitFor(refreshed));
        run.scope->flush();
        // Exactly one entry: the listener is not called with the value held when it was
        // registered, and one refresh reports one change.
        QCOMPARE(keys, QList<QString>{"moi-khoa"});
        QCOMPARE(run.phases, (QList<Phase>{Phase::Splash, Phase::Page}));  // no splash while refreshing

        // Switching the feature off must give no settings at all, not settings with an empty key.
        server.setConfigMode("normal", {{"payload", QJsonObject{{"features", QJsonObject{{"realtime", false}}}}}});
        QVERIFY(QCoro::waitFor(run.scope->notifier(config::appConfigProvider)->refresh()));
        run.scope->flush();
        QCOMPARE(run.scope->read(realtime::pusherSettingsProvider), std::nullopt);  // switched off
    }

    // Each configuration that loads replaces the realtime client once, one equal to the configuration held too.
    void everyConfigurationThatLoadsReplacesTheRealtimeClient() {
        DevServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        Run run(server, true);
        QTRY_COMPARE(run.gate.phase(), Phase::Page);
        // The client may not be there yet when the page appears, so its first arrival is awaited
        // before listening. Otherwise it would be counted as a replacement.
        QTRY_VERIFY(run.scope->read(realtime::pusherClientProvider));
        QList<realtime::PusherClient*> clients;
        auto watching = run.scope->listen(realtime::pusherClientProvider,
                                          [&](realtime::PusherClient* next) { clients.append(next); });
        // The server's answer has not been changed, so this load brings an equal configuration and
        // must still give a new client.
        QVERIFY(QCoro::waitFor(run.scope->notifier(config::appConfigProvider)->refresh()));
        run.scope->flush();
        QCOMPARE(clients.size(), 1);
        // The pointers are counted and tested for null but never followed, since a client that has
        // been replaced may already be gone.
        QVERIFY(clients.last());

        server.setConfigMode("normal", {{"payload", QJsonObject{{"pusher", QJsonObject{
            {"key", "moi-khoa"}, {"cluster", "ap1"}, {"channelPrefix", "private-user-"},
            {"authPath", "/api/v1/pusher/auth"}}}}}});
        QVERIFY(QCoro::waitFor(run.scope->notifier(config::appConfigProvider)->refresh()));
        run.scope->flush();
        QCOMPARE(clients.size(), 2);
        QVERIFY(clients.last());
        QCOMPARE(run.scope->read(realtime::pusherSettingsProvider)->key, "moi-khoa");
    }

    // Only the upper end is limited: 2.0 comes down to 1.3, the limit itself passes, and 0.8 is
    // not raised.
    void textScaleIsClampedAbove() {
        QCOMPARE(clampedTextScale(2.0), 1.3);
        QCOMPARE(clampedTextScale(1.3), 1.3);
        QCOMPARE(clampedTextScale(0.8), 0.8);
    }
};

QTEST_MAIN(TestStartupGate)
#include "tst_startup_gate.moc"
