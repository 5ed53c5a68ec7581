// The API client against the local stand-in service over real sockets: base addresses that follow the
// configuration, answers that are not objects, the one replay after an expired token, the headers the
// service sees, and certificate pinning.
#include "test_identity.h"
#include "core/config/app_config_provider.h"
#include "core/config/config_providers.h"
#include "core/device/device_identity.h"
#include "core/network/api_providers.h"
#include "core/network/certificate_pinning.h"
#include "core/network/network_transport.h"
#include "core/storage/secure_store_provider.h"
#include "devserver.h"
#include "memory_secure_store.h"
#include "task_wait.h"

#include <QtCore/QScopeGuard>

using namespace tavirelo;
using namespace tavirelo::network;
using tavirelo::test::DevServer;
using tavirelo::test::MemorySecureStore;
using tavirelo::test::waitForTask;

namespace {

// The path as the service logs it. The tests ask the client for "/auth/me", and the client puts
// its own prefix in front.
const QString kMe = QStringLiteral("/api/v1/auth/me");

// A root of an authority that has nothing to do with the stand-in.
const QByteArray kAnotherRootPem =
    "-----BEGIN CERTIFICATE-----\n"
    "MIIBvDCCAWGgAwIBAgIUMcJKztpOJ1ucag92EFs+VSxH+towCgYIKoZIzj0EAwIw\n"
    "MjEVMBMGA1UEAwwMQW5vdGhlciBSb290MRkwFwYDVQQKDBBOb3QgdGhlIHN0YW5k\n"
    "LWluMCAXDTI2MTIxNDE2NDU0N1oYDzIxMjYxMTIwMTY0NTQ3WjAyMRUwEwYDVQQD\n"
    "DAxBbm90aGVyIFJvb3QxGTAXBgNVBAoMEE5vdCB0aGUgc3RhbmQtaW4wWTATBgcq\n"
    "hkjOPQIBBggqhkjOPQMBBwNCAASAMdhRGyuX8bRZXI8PhAhLd5wWu9+Q5qlCAS+q\n"
    "VmQKoMKWaVsTef4IQHay2X6a4YRc+5qPU6SRNiKBLeVVC9Kbo1MwUTAdBgNVHQ4E\n"
    "FgQUhNsSU95wBred6D5rtWXrjdAjrgEwHwYDVR0jBBgwFoAUhNsSU95wBred6D5r\n"
    "tWXrjdAjrgEwDwYDVR0TAQH/BAUwAwEB/zAKBggqhkjOPQQDAgNJADBGAiEAtbU+\n"
    "0Vv76yXBt51kBIqwKEQlO6WBzvb53CkFfqe0cxwCIQD9h7t6RajM1TqCuo8wk+xE\n"
    "b5J3GCcTidCS3NsM0LHVig==\n"
    "-----END CERTIFICATE-----\n";

// The configuration of the run: loading until the test lets it load, then the given one.
class HeldConfigNotifier : public config::AppConfigNotifier {
public:
    // The configuration is taken by value when the notifier is created, so a test has to set it up
    // before the provider is first read.
    HeldConfigNotifier(Latch gate, config::AppConfig config) : gate_(std::move(gate)), config_(std::move(config)) {}

    // Suspends at the gate, so the provider has no value until the gate opens; in that time the
    // client has only the built-in origin to go by.
    QCoro::Task<config::LoadedConfig> build(Ref&) override {
        co_await gate_.wait();
        co_return config::LoadedConfig{config_};
    }

private:
    Latch gate_;
    config::AppConfig config_;
};

// Takes the call over and runs it to its end. A call that succeeds raises an error of another
// type, so a test expecting a failure cannot pass by accident; exceptions other than ApiException
// go through to the test.
ApiException failureOf(QCoro::Task<QJsonObject> call) {
    try {
        waitForTask(std::move(call));
    } catch (const ApiException& error) {
        return error;
    }
    throw std::runtime_error("the call succeeded");
}

// A scope as the program builds it, against the stand-in: the built-in origin is the stand-in's second
// host, the configuration (once the test lets it load) names the first one.
struct Stand {
    // The order of these members matters. The scope holds the address of secure and a lambda that
    // captures this, so it is declared last and destroyed first, while the store, the gate and the
    // configuration still exist. For the same reason a Stand has to stay where it was built.
    DevServer server;
    MemorySecureStore secure;
    Latch configGate;
    config::AppConfig config;
    std::unique_ptr<ProviderScope> scope;

    // The pinning flag goes into the configuration only, so it has no effect on requests until
    // loadConfig() has run.
    explicit Stand(bool pinning = true) {
        config.apiBase = server.httpsBase(DevServer::mainHost).toString();
        config.features.all.insert(QStringLiteral("tlsPinning"), pinning);
        config::AppEnv env;
        env.apiOrigin = server.httpsBase(DevServer::mirrorHost).toString();
        scope = std::make_unique<ProviderScope>(std::initializer_list<ProviderOverride>{
            device::deviceIdentityProvider.overrideWithValue(test::testDeviceIdentity()),
            storage::secureStoreProvider.overrideWithValue(&secure),
            config::appEnvProvider.overrideWithValue(env),
            config::appConfigProvider.overrideWith([this] { return new HeldConfigNotifier(configGate, config); }),
        });
    }

    // A configuration still held back would leave its load suspended for good.
    ~Stand() { configGate.open(); }

    // Read from the scope at each use, so the tests get the client and the token store that the
    // program's own providers build, with only the four overrides of the constructor replaced.
    ApiClient& api() { return *scope->read(apiClientProvider); }
    TokenStore& tokens() { return *scope->read(tokenStoreProvider); }

    // The read asks for the provider, the open gate lets its build finish, and the wait holds the
    // test until the value is there. Requests sent after this see the configured origin and
    // pinning switch.
    void loadConfig() {
        scope->read(config::appConfigProvider);
        configGate.open();
        QTRY_VERIFY(scope->read(config::appConfigProvider).hasValue());
    }

    // Signs the fixture VIP user in on this device; gives the pair.
    TokenPair signIn() {
        // The tokens are minted for the same device id that the overridden identity gives the
        // client, since a refresh names the device as well as the token.
        const QJsonObject minted =
            server.mintTokens(DevServer::vipUserId, {{QStringLiteral("deviceId"), test::testDeviceIdentity().deviceId}});
        // A reply without a usable pair gives no value. The program is then stopped with the
        // server's own error text, because no test that needs a session could say anything useful
        // after that.
        const std::optional<TokenPair> pair = TokenPair::fromApi(minted);
        if (!pair) qFatal("the stand-in minted no tokens: %s", qPrintable(server.errorString()));
        // Waits for the save to end, so the next request already finds the pair in the token
        // store.
        waitForTask(tokens().save(*pair));
        return *pair;
    }
};

}  // namespace

// Each test that talks to the service builds its own Stand or DevServer, so the request counts
// start at zero and an injected answer or an expired token does not reach the next test.
class TstApiClientIntegration : public QObject {
    Q_OBJECT

private slots:
    // The client has to ask for its base address at each request instead of keeping the one it
    // started with. The first call lands on the mirror host, and after the load the same call
    // lands on the main host.
    void aConfigurationLoadedMidRunMovesTheNextRequest() {
        Stand stand;
        QVERIFY2(stand.server.isRunning(), qPrintable(stand.server.errorString()));
        stand.signIn();
        const QJsonObject before = waitForTask(stand.api().get(QStringLiteral("/auth/me")));
        QCOMPARE(before.value("user").toObject().value("id").toString(), QString(DevServer::vipUserId));
        QCOMPARE(stand.server.requestCount(kMe, "GET", DevServer::mirrorHost), 1);

        stand.loadConfig();
        waitForTask(stand.api().get(QStringLiteral("/auth/me")));
        QCOMPARE(stand.server.requestCount(kMe, "GET", DevServer::mainHost), 1);
        // Still one: the second call went to the main host alone and was not sent to both.
        QCOMPARE(stand.server.requestCount(kMe, "GET", DevServer::mirrorHost), 1);
    }

    void theServiceSeesTheClientsHeaders() {
        Stand stand;
        stand.signIn();
        waitForTask(stand.api().get(QStringLiteral("/auth/me")));
        // The log gives the header names in lower case, so they are looked up that way whatever
        // case the client sent.
        const QJsonObject headers = stand.server.lastRequest(kMe, "GET").value("headers").toObject();
        QCOMPARE(headers.value("user-agent").toString(),
                 QStringLiteral("TAVIRELO/1.0.59 (windows; Windows 10.0.22631)"));
        QCOMPARE(headers.value("accept").toString(), QStringLiteral("application/json"));
        QVERIFY(headers.value("authorization").toString().startsWith("Bearer "));
    }

    // The statuses are all successes, so the error can only come from the body: a JSON array,
    // plain text, or nothing at all. An empty contentType column leaves that key out of the
    // injected answer.
    void anAnswerThatIsNotAnObjectIsABadResponse_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("contentType");
        QTest::newRow("array") << 200 << "[1,2,3]"
                               << "application/json";
        QTest::newRow("text") << 200 << "xin chào"
                              << "text/plain; charset=utf-8";
        QTest::newRow("empty 200") << 200 << ""
                                   << "application/json";
        QTest::newRow("empty 204") << 204 << ""
                                   << "";
    }
    void anAnswerThatIsNotAnObjectIsABadResponse() {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, contentType);
        Stand stand;
        stand.signIn();
        // The answer is injected once for the next request to this path. The check on addFault()
        // below makes sure that it was accepted; without it the real answer would come and the
        // test would fail for a misleading reason.
        QJsonObject fault{{"path", kMe}, {"kind", "status"}, {"status", status}, {"body", body}, {"times", 1}};
        if (!contentType.isEmpty()) fault.insert("contentType", contentType);
        QVERIFY(stand.server.addFault(fault) > 0);
        const ApiException error = failureOf(stand.api().get(QStringLiteral("/auth/me")));
        QCOMPARE(error.code(), QStringLiteral("BAD_RESPONSE"));
        QCOMPARE(error.message(), QStringLiteral("Phản hồi không hợp lệ."));
    }

    // The token still looks valid to the client and is expired on the service's side only, so the
    // client learns of it from the refusal. That makes two calls to the path, the refused one and
    // its replay, with one refresh between them.
    void anExpiredTokenIsRefreshedAndReplayedOnce() {
        Stand stand;
        const TokenPair signedIn = stand.signIn();
        stand.server.expireTokens(signedIn.accessToken);
        QVERIFY(waitForTask(stand.api().get(QStringLiteral("/auth/me"))).contains("user"));
        QCOMPARE(stand.server.requestCount(kMe), 2);
        QCOMPARE(stand.server.requestCount(QStringLiteral("/api/v1/auth/refresh")), 1);
        // The refreshed pair must be stored as well as used for the replay, or the next request
        // would be refused again.
        QVERIFY(stand.tokens().current()->accessToken != signedIn.accessToken);
    }

    void aRevokedSessionClearsTheTokens() {
        Stand stand;
        const TokenPair signedIn = stand.signIn();
        // The spy is attached after signing in and before the revocation, so it counts what the
        // refused call causes.
        QSignalSpy signedOut(&stand.tokens(), &TokenStore::signedOut);
        stand.server.revokeSession(signedIn.accessToken);
        QCOMPARE(failureOf(stand.api().get(QStringLiteral("/auth/me"))).code(), QStringLiteral("SESSION_REVOKED"));
        QVERIFY(!stand.tokens().current());
        // The signal may arrive through the event loop after the call has already failed, so the
        // count is waited for and not read at once.
        QTRY_COMPARE(signedOut.size(), 1);
    }

    // A redirect to another host (the stand-in's second listener, which logs what reaches it) would carry
    // the bearer token or the refresh token there and take that host's answer as the service's.
    void aRedirectToAnotherOriginIsANetworkFailure_data() {
        // The redirected column names the path that answers with a redirect. With the profile path
        // the call itself meets it; with the refresh path the call is first refused for its
        // expired token, and the refresh that follows meets it.
        QTest::addColumn<QString>("redirected");
        QTest::addColumn<int>("status");
        QTest::newRow("302 of an authenticated call") << kMe << 302;
        QTest::newRow("307 of an authenticated call") << kMe << 307;
        QTest::newRow("307 of the refresh") << QStringLiteral("/api/v1/auth/refresh") << 307;
        QTest::newRow("308 of the refresh") << QStringLiteral("/api/v1/auth/refresh") << 308;
    }
    void aRedirectToAnotherOriginIsANetworkFailure() {
        QFETCH(QString, redirected);
        QFETCH(int, status);
        Stand stand;
        // Loaded before anything is sent, so that the calls go to the main host, the one the
        // injected redirect is bound to.
        stand.loadConfig();
        const TokenPair signedIn = stand.signIn();
        stand.server.expireTokens(signedIn.accessToken);  // the call goes through a refresh
        const QString elsewhere = stand.server.httpsBase(DevServer::mirrorHost).toString() + redirected;
        QVERIFY(stand.server.addFault({{"path", redirected}, {"host", DevServer::mainHost}, {"kind", "status"},
                                       {"status", status}, {"location", elsewhere}}) > 0);
        // A zero here means that the single request counted after the call is the one the call
        // made. The empty method leaves GET and POST both counted, as the refresh and the profile
        // call differ in it.
        QCOMPARE(stand.server.requestCount(redirected, {}, DevServer::mainHost), 0);

        const ApiException error = failureOf(stand.api().get(QStringLiteral("/auth/me")));
        QCOMPARE(error.code(), QStringLiteral("NETWORK"));
        QCOMPARE(error.message(), QStringLiteral("Không kết nối được máy chủ. Kiểm tra mạng rồi thử lại."));
        QCOMPARE(stand.server.requestCount(redirected, {}, DevServer::mainHost), 1);
        // Nothing at all may reach the second host, neither a profile call nor a refresh, so no
        // path is named here.
        QCOMPARE(stand.server.requestCount({}, {}, DevServer::mirrorHost), 0);
        // The refresh token is kept, so the user stays signed in and a later call can try again.
        QCOMPARE(stand.tokens().current()->refreshToken, signedIn.refreshToken);  // a failure without an answer
    }

    // The counterpart of the test above: the target has the same origin as the request, so the
    // redirect is followed and the authorization header must still be on the request that arrives
    // there.
    void aRedirectWithinTheServiceIsFollowed() {
        Stand stand;
        stand.loadConfig();
        stand.signIn();
        const QString moved = QStringLiteral("/api/v1/auth/me-moved");
        const QString here = stand.server.httpsBase(DevServer::mainHost).toString() + kMe;
        QVERIFY(stand.server.addFault({{"path", moved}, {"kind", "status"}, {"status", 307}, {"location", here}}) > 0);
        QVERIFY(waitForTask(stand.api().get(QStringLiteral("/auth/me-moved"))).contains("user"));
        QVERIFY(stand.server.lastRequest(kMe, "GET").value("headers").toObject().value("authorization").toString().startsWith("Bearer "));
    }

    void postExclusiveWithoutTokensSendsNothing() {
        Stand stand;
        const QString path = QStringLiteral("/auth/change-password");
        const ApiException error = failureOf(stand.api().postExclusive(path, {{"newPassword", "mật khẩu mới"}}));
        QCOMPARE(error.code(), QStringLiteral("UNAUTHORIZED"));
        // The 401 is made by the client itself. The count below shows that no request was sent, so
        // callers can treat this refusal like one that came from the service.
        QCOMPARE(error.statusCode(), std::optional(401));
        QCOMPARE(stand.server.requestCount(ApiClient::kPathPrefix + path), 0);
    }

    void pinningFollowsTheConfigurationSwitch() {
        // The flag is false from the start but lies in a configuration not yet loaded, so the
        // first call shows the default, which is to pin. Loading also moves the next call to the
        // main host, with its certificate under the same authority.
        Stand stand(false);
        stand.signIn();
        // Nothing loaded yet: pinned to the built-in roots, which hold the stand-in's authority.
        waitForTask(stand.api().get(QStringLiteral("/auth/me")));
        // The configuration turns pinning off: the system's roots, which do not know the stand-in, apply.
        stand.loadConfig();
        const ApiException error = failureOf(stand.api().get(QStringLiteral("/auth/me")));
        QCOMPARE(error.code(), QStringLiteral("NETWORK"));
    }

    // Film servers, the configuration and updates have public certificates: their trust keeps the system's
    // roots beside the build's.
    void publicTrustKeepsTheSystemsRoots() {
        const QList<QSslCertificate> system = QSslConfiguration::systemCaCertificates();
        QVERIFY(!system.isEmpty());
        const QList<QSslCertificate> trusted = publicTlsConfiguration().caCertificates();
        // Checks that both sets are contained and not that the lists are equal, so further roots
        // or another order do not matter.
        for (const QSslCertificate& root : system + builtInPinnedRoots()) QVERIFY(trusted.contains(root));
    }

    void aRefusedCertificateCheckIsABadCertificate() {
        DevServer server;
        auto transport = std::make_shared<NetworkTransport>(
            server.sslConfiguration(), [](const QList<QSslCertificate>& chain, const QString& host) {
                // Refuses only when it is handed a non-empty chain and the expected host name. If
                // either were wrong it would accept, the request would succeed and QFAIL would
                // report it.
                return chain.isEmpty() || host != QLatin1String(DevServer::mainHost);
            });
        HttpClient client(HttpClientSettings{.baseUrl = server.httpsBase().toString()}, transport);
        HttpRequest request;
        request.path = QStringLiteral("/api/v1/home");
        try {
            waitForTask(client.send(request));
            QFAIL("the server's certificate was accepted");
        } catch (const HttpFailure& failure) {
            QCOMPARE(failure.kind(), HttpFailure::Kind::BadCertificate);
            QCOMPARE(ApiException::fromHttpError(failure).message(), QStringLiteral("Chứng chỉ máy chủ không hợp lệ."));
        }
        // The refusal has to come before the request is written, so the service has nothing in its
        // log.
        QCOMPARE(server.requestCount(request.path), 0);
    }

    // The process's default trust here knows the stand-in's authority for the whole call, as on a machine
    // that trusts it, so a pinned request that fell back to the default trust would succeed: pinned to
    // another root it must fail all the same. Plain http never pins; a switch that fails pins.
    void pinnedRootsDecideTrust_data() {
        // The switch column has three states: on, off, and a switch that throws instead of
        // answering. The last one must count as on, so a configuration that cannot be read does
        // not loosen the trust.
        QTest::addColumn<bool>("pinToStandIn");
        QTest::addColumn<QString>("pinningSwitch");
        QTest::addColumn<bool>("overHttps");
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("pinned to the stand-in's root") << true << "on" << true << true;
        QTest::newRow("pinned to another root") << false << "on" << true << false;
        QTest::newRow("pinning off, default trust") << false << "off" << true << true;
        QTest::newRow("a failing switch pins") << false << "throws" << true << false;
        QTest::newRow("plain http is never pinned") << false << "on" << false << true;
    }
    void pinnedRootsDecideTrust() {
        QFETCH(bool, pinToStandIn);
        QFETCH(QString, pinningSwitch);
        QFETCH(bool, overHttps);
        QFETCH(bool, succeeds);
        DevServer server;
        const QList<QSslCertificate> standIn = QSslCertificate::fromPath(server.caCertificatePath());
        const QList<QSslCertificate> anotherRoot = QSslCertificate::fromData(kAnotherRootPem, QSsl::Pem);
        // A PEM text that did not parse would give an empty list, and the rows pinned to another
        // root would then test something else.
        QCOMPARE(anotherRoot.size(), 1);

        const QSslConfiguration systemDefault = QSslConfiguration::defaultConfiguration();
        QSslConfiguration trusting = systemDefault;
        trusting.setCaCertificates(QSslConfiguration::systemCaCertificates() + standIn);
        QSslConfiguration::setDefaultConfiguration(trusting);
        // The default configuration belongs to the whole process. The guard puts it back on every
        // way out, also when a failing check returns early, so later rows and tests start from the
        // same trust.
        const auto restoreDefault = qScopeGuard([&] { QSslConfiguration::setDefaultConfiguration(systemDefault); });

        auto transport = std::make_shared<PinningSwitchTransport>(
            [pinningSwitch]() -> bool {
                if (pinningSwitch == QLatin1String("throws")) throw std::runtime_error("no configuration");
                return pinningSwitch == QLatin1String("on");
            },
            pinToStandIn ? standIn : anotherRoot);
        const QUrl base = overHttps ? server.httpsBase() : server.httpBase();
        // The expected value is true only for https with a switch other than "off". For the
        // throwing row it is true && true, so pinned; for plain http it is false whatever the
        // switch says.
        QCOMPARE(transport->pinsFor(base), overHttps && pinningSwitch != QLatin1String("off"));

        MemorySecureStore secure;
        auto store = std::make_shared<TokenStore>(secure);
        ApiClient api([&] { return base.toString(); }, test::testDeviceIdentity().deviceId, store,
                      test::testDeviceIdentity().userAgent(), ApiClientOptions{.transport = transport});
        // Asks without authentication, so the token store can stay empty and the outcome depends
        // on the connection's trust alone.
        auto call = api.get(QStringLiteral("/home"), {}, ApiAuth::none);
        if (succeeds) {
            QVERIFY(!waitForTask(std::move(call)).isEmpty());
        } else {
            const ApiException error = failureOf(std::move(call));
            QCOMPARE(error.code(), QStringLiteral("NETWORK"));
            QCOMPARE(error.message(), QStringLiteral("Không kết nối được máy chủ. Kiểm tra mạng rồi thử lại."));
            // The handshake fails first, so the request never reaches the service.
            QCOMPARE(server.requestCount(QStringLiteral("/api/v1/home")), 0);
        }
    }
};

// Runs the slots under a QCoreApplication, which gives the sockets and coroutines an event loop
// without needing a display.
QTEST_GUILESS_MAIN(TstApiClientIntegration)
#include "tst_api_client_integration.moc"
