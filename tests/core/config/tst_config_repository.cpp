// The configuration repository against the local stand-in service, over real sockets: the order of
// addresses, what counts as a failed attempt, roll-back protection, the stored copy and its age.

#include "config_signer.h"
#include "core/config/app_env.h"
#include "core/config/config_http_client.h"
#include "core/config/config_repository.h"
#include "core/network/network_transport.h"
#include "core/db/app_database.h"
#include "devserver.h"
#include "task_wait.h"
#include "toolkit/async/virtual_clock.h"

#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::config;
using test::ConfigSigner;
using test::DevServer;

namespace {

// Plays out fetches and cache reads of ConfigRepository and checks which hosts were asked, which
// configuration won and what was stored. Most tests build a Stand, plant faults, a config mode or
// a stored envelope, and then run fetch or readCached to its end with waitForTask. Failures are
// compared as texts from failedAttempts. Two tests, on endless and trickling answers, leave the
// repository out and send through the HTTP client to a TricklingSource. Planting has to come
// before the fetch, since the order of addresses is judged by what the server counted.
constexpr char configPath[] = "/api/v1/config";
constexpr char staticPath[] = "/config/config.signed.json";

// The stand-in, a database in a temporary folder, and repositories over both. The client's time-outs run on
// a virtual clock, so a slow answer times out when the test says so.
struct Stand {
    DevServer server;
    ConfigSigner signer{QStringLiteral("fedcba9876543210")};  // not the key id of the stand-in's "unknownKey"
    QTemporaryDir folder;
    // Declared after folder because the initialiser asks folder for the path. Members are
    // destroyed in reverse order, so the database object is gone before the temporary folder is
    // removed.
    std::unique_ptr<db::AppDatabase> database = std::make_unique<db::AppDatabase>(
        [path = folder.filePath(QStringLiteral("tavirelo.sqlite"))] { return path; });
    // Moves the transport's time-outs and nothing else: the repository itself gets the system
    // clock, so advancing this one never makes an envelope expire.
    VirtualClock timers;

    QString base(const char* host = DevServer::mainHost) const { return server.httpsBase(host).toString(); }
    QString staticSource(const char* host = DevServer::mainHost) const { return base(host) + staticPath; }

    // The cache receives a bare pointer to database, so a returned repository must not outlive its
    // Stand.
    std::shared_ptr<ConfigRepository> repository(const QString& origin, const QStringList& bootstrap = {},
                                                 const QStringList& sources = {}) {
        QHash<QString, QByteArray> keys = AppEnv::fromBuildSettings().configKeys;
        keys.insert(signer.keyId(), signer.publicKey());
        auto transport = std::make_shared<network::NetworkTransport>(server.sslConfiguration(),
                                                                     network::NetworkTransport::CertificateCheck(), timers);
        return std::make_shared<ConfigRepository>(
            makeConfigHttpClient("TAVIRELO/1.0.59 (windows; Windows 10.0.22631)", network::CancelToken(), transport),
            std::make_shared<DbConfigCache>(database.get()), ConfigVerifier(keys), origin, bootstrap, sources,
            SystemClock::instance());
    }

    // An envelope of the test's own key, issued and expiring relative to now (seconds).
    QString envelope(qint64 issuedIn, qint64 expiresIn) const {
        // Read once, so that issue and expiry count from the same instant. Negative arguments lie
        // in the past: envelope(-3600, 86400) was issued an hour ago and expires in a day.
        // Qt::ISODate writes whole seconds.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        QJsonObject payload = ConfigSigner::payload(now);
        payload[QStringLiteral("issuedAt")] = now.addSecs(issuedIn).toString(Qt::ISODate);
        payload[QStringLiteral("expiresAt")] = now.addSecs(expiresIn).toString(Qt::ISODate);
        return signer.envelope(payload);
    }

    // Answers 200 with exactly these characters at the config endpoint of one host.
    void serveAt(const char* host, const QString& body) {
        // The host filter keeps the other host on its normal answer, so a test can tell from the
        // result which address was used.
        server.addFault({{"path", configPath}, {"host", host}, {"kind", "status"}, {"status", 200}, {"body", body},
                         {"contentType", "application/json"}});
    }
    void answerStatusAt(const char* host, const char* path, int status) {
        server.addFault({{"path", path}, {"host", host}, {"kind", "status"}, {"status", status}, {"body", ""}});
    }

    // Goes to the database directly, under the key the repository's cache uses. Tests can thus
    // compare the raw text, or plant envelopes and broken text that the repository never accepted.
    std::optional<QString> stored() { return test::waitForTask(database->getValue(QStringLiteral("config.signed.v1"))); }
    void store(const QString& envelope) {
        test::waitForTask(database->setValue(QStringLiteral("config.signed.v1"), envelope));
    }
};

// The attempts of a fetch that found nothing, as texts.
QStringList failedAttempts(const std::shared_ptr<ConfigRepository>& repository) {
    // Catches the one exception that means all addresses failed; any other exception passes on to
    // the calling test.
    try {
        test::waitForTask(repository->fetch(std::nullopt));
    } catch (const ConfigUnavailableException& unavailable) {
        QStringList texts;
        for (const ConfigAttempt& attempt : unavailable.attempts())
            texts.append(attempt.toString());
        return texts;
    }
    // A marker instead of an empty list, because an empty list already means a fetch that failed
    // without trying an address.
    return {QStringLiteral("(loaded)")};
}

// An HTTP source on 127.0.0.1 that answers 200 announcing a body of `announced` bytes, then sends only what
// the test hands it, or, when endless, keeps sending for as long as the client reads.
class TricklingSource : public QObject {
public:
    explicit TricklingSource(qint64 announced, bool endless = false) {
        // No port is given, so the system picks a free one, which url() reads back.
        server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::newConnection, this, [this, announced, endless] {
            socket_ = server_.nextPendingConnection();
            connect(socket_, &QTcpSocket::readyRead, this, [this, announced, endless] {
                // The blank line ends the request head. The flag keeps a second response head from
                // being written into the body if more bytes arrive later.
                if (answered_ || !socket_->readAll().contains("\r\n\r\n")) return;
                answered_ = true;
                socket_->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                               QByteArray::number(announced) + "\r\n\r\n");
                // The head's own bytesWritten starts the chain, and the next block is queued once
                // the socket has drained, so memory stays bounded at about one block. A block is
                // 65,536 characters, exactly the envelope limit, so the second one goes over it.
                if (endless) {
                    connect(socket_, &QTcpSocket::bytesWritten, this, [this] {
                        if (socket_->bytesToWrite() == 0) send(QByteArray(64 * 1024, 'a'));
                    });
                }
            });
        });
    }

    QString url() const { return QStringLiteral("http://127.0.0.1:%1/config.signed.json").arg(server_.serverPort()); }
    bool answered() const { return answered_; }
    void send(const QByteArray& bytes) { socket_->write(bytes); }

private:
    QTcpServer server_;
    // Null until a client connects, so send may be called only after answered() is true. The
    // server object owns the socket.
    QTcpSocket* socket_ = nullptr;
    bool answered_ = false;
};

// An empty failure together with done means the call succeeded. The coroutine writes through a
// pointer, so the outcome must outlive it.
struct SendOutcome {
    bool done = false;
    std::optional<network::HttpFailure> failure;
};

// Sends without blocking, so that the test can move the clock meanwhile; notes how the call ended.
QCoro::Task<> sendNoting(std::shared_ptr<network::HttpClient> client, network::HttpRequest request,
                         SendOutcome* outcome) {
    try {
        co_await client->send(std::move(request));
    } catch (const network::HttpFailure& failure) {
        outcome->failure = failure;
    }
    // Set last on both paths, so failure is final once done is true.
    outcome->done = true;
}

}  // namespace

// Each test sets up its own server or source, so faults, request counts and stored copies do not
// carry over from one test or data row to the next.
class TestConfigRepository : public QObject {
    Q_OBJECT

private slots:
    void storesTheBodyExactlyAsReceived() {
        Stand s;
        QVERIFY2(s.server.isRunning(), qPrintable(s.server.errorString()));
        // Spaces, a line feed and Vietnamese text: any re-encoding would show.
        QJsonObject envelope = s.signer.envelopeObject(QJsonDocument(ConfigSigner::payload(QDateTime::currentDateTimeUtc()))
                                                            .toJson(QJsonDocument::Compact));
        // Added after the envelope was made, so the successful fetch also shows that an extra
        // field beside the signed payload does not spoil verification.
        envelope[QStringLiteral("note")] = QStringLiteral("Cấu hình thử nghiệm");
        const QString body = QString::fromUtf8(QJsonDocument(envelope).toJson(QJsonDocument::Indented)) + "\n";
        s.serveAt(DevServer::mainHost, body);

        const LoadedConfig loaded = test::waitForTask(s.repository(s.base())->fetch(std::nullopt));
        QCOMPARE(loaded.config.apiBase, std::optional<QString>(QStringLiteral("https://api.example.vn")));
        QCOMPARE(s.stored(), std::optional<QString>(body));

        const QJsonObject headers = s.server.lastRequest(configPath, "GET").value(QStringLiteral("headers")).toObject();
        QCOMPARE(headers.value(QStringLiteral("accept")).toString(), QStringLiteral("application/json"));
        QCOMPARE(headers.value(QStringLiteral("user-agent")).toString(),
                 QStringLiteral("TAVIRELO/1.0.59 (windows; Windows 10.0.22631)"));
    }

    void noContentAndNotModifiedAreFailedAttempts() {
        Stand s;
        QVERIFY2(s.server.isRunning(), qPrintable(s.server.errorString()));
        s.answerStatusAt(DevServer::mainHost, configPath, 304);
        s.answerStatusAt(DevServer::mirrorHost, configPath, 204);
        // Three addresses in order: main host, mirror, static file. The first two answer without a
        // configuration, so the fetch has to reach the third.
        const auto repository = s.repository(s.base(), {s.base(DevServer::mirrorHost)}, {s.staticSource()});

        const LoadedConfig loaded = test::waitForTask(repository->fetch(std::nullopt));
        QCOMPARE(loaded.config.apiBase, std::optional<QString>(s.base()));  // the stand-in's own envelope
        // A count of 1 at each address shows that a failed one is neither skipped nor retried.
        QCOMPARE(s.server.requestCount(configPath, "GET", DevServer::mainHost), 1);
        QCOMPARE(s.server.requestCount(configPath, "GET", DevServer::mirrorHost), 1);
        QCOMPARE(s.server.requestCount(staticPath), 1);

        // The 304 and 204 faults are still in force, so the second fetch now fails everywhere. An
        // empty 200 is not an HTTP failure: it gets as far as the verifier and is rejected there,
        // which is why the third text names a different exception.
        s.answerStatusAt(DevServer::mainHost, staticPath, 200);  // 200 without a body
        const QStringList attempts = failedAttempts(repository);
        QCOMPARE(attempts.size(), 3);
        QVERIFY2(attempts[0].startsWith(s.base() + "/api/v1/config: GET") && attempts[0].contains("304"), qPrintable(attempts[0]));
        QVERIFY2(attempts[1].startsWith(s.base(DevServer::mirrorHost) + "/api/v1/config: GET") && attempts[1].contains("204"),
                 qPrintable(attempts[1]));
        QCOMPARE(attempts[2], s.staticSource() + ": ConfigRejectedException(malformed: rỗng)");
    }

    void basesThatNormaliseAlikeAreTriedOnce() {
        Stand s;
        QVERIFY2(s.server.isRunning(), qPrintable(s.server.errorString()));
        // No host is given, so the fault covers both hosts. A failing answer is needed here: after
        // a success the fetch would stop and repeated bases would go unnoticed.
        s.server.addFault({{"path", configPath}, {"kind", "status"}, {"status", 503}});
        const QString base = s.base();
        // The three spellings differ in trailing slashes and letter case. The scheme is put back
        // to lower case, so the test covers the case of the rest of the address only.
        const auto repository = s.repository(base + "/", {base.toUpper().replace("HTTPS", "https"), base + "//"},
                                             {s.staticSource()});
        test::waitForTask(repository->fetch(std::nullopt));
        QCOMPARE(s.server.requestCount(configPath), 1);
        QCOMPARE(s.server.requestCount(staticPath), 1);
    }

    void rejectionsAndClientFailuresMoveOnToTheNextAddress_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("redirects");
        QTest::addColumn<QString>("failure");  // empty: loaded
        QTest::newRow("wrongly signed") << "badSignature" << 0 << "ConfigRejectedException(badSignature)";
        QTest::newRow("unknown key") << "unknownKey" << 0 << "ConfigRejectedException(unknownKey)";
        QTest::newRow("expired") << "expired" << 0 << "ConfigRejectedException(expired)";
        // Three redirects are still followed and the fourth is one too many. That failure comes
        // from the HTTP client, so its text begins with the method and not with
        // ConfigRejectedException.
        QTest::newRow("3 redirects") << "redirect" << 3 << QString();
        QTest::newRow("4 redirects") << "redirect" << 4 << "GET";
    }

    void rejectionsAndClientFailuresMoveOnToTheNextAddress() {
        QFETCH(QString, mode);
        QFETCH(int, redirects);
        QFETCH(QString, failure);
        Stand s;
        QVERIFY2(s.server.isRunning(), qPrintable(s.server.errorString()));
        // The mode holds for both hosts, so a failing row must give two attempts with the same
        // cause, main host first.
        s.server.setConfigMode(mode, {{"redirects", redirects}});
        const auto repository = s.repository(s.base(), {s.base(DevServer::mirrorHost)});
        const QStringList attempts = failedAttempts(repository);
        if (failure.isEmpty()) {
            QCOMPARE(attempts, QStringList(QStringLiteral("(loaded)")));
            return;
        }
        QCOMPARE(attempts.size(), 2);
        QVERIFY2(attempts[0].startsWith(s.base() + "/api/v1/config: " + failure), qPrintable(attempts[0]));
        QVERIFY2(attempts[1].startsWith(s.base(DevServer::mirrorHost) + "/api/v1/config: " + failure), qPrintable(attempts[1]));
    }

    void aSlowAnswerTimesOut() {
        Stand s;
        QVERIFY2(s.server.isRunning(), qPrintable(s.server.errorString()));
        // A real minute, far longer than the test runs, so the answer cannot arrive before the
        // virtual time-out.
        s.server.setConfigMode(QStringLiteral("slow"), {{"delayMs", 60000}});
        // A QCoro task starts running when it is called, so the request is under way before
        // anything waits for it.
        QCoro::Task<LoadedConfig> fetching = s.repository(s.base())->fetch(std::nullopt);
        // Waits at most about 10 s (2000 turns of 5 ms) for the server to count the request.
        // Advancing the clock sooner could hit a limit of an earlier phase instead of the receive
        // time-out.
        for (int turn = 0; turn < 2000 && s.server.requestCount(configPath) == 0; ++turn)
            QTest::qWait(5);  // the request crossing the socket, not a timer rule
        QCoreApplication::processEvents();
        s.timers.advance(std::chrono::seconds(8));
        try {
            test::waitForTask(std::move(fetching));
            QFAIL("a slow answer was waited for");
        } catch (const ConfigUnavailableException& unavailable) {
            QCOMPARE(unavailable.attempts().size(), 1);
            // An attempt's error can hold different types. Finding an HttpFailure shows that the
            // client gave up, not that the verifier rejected something.
            const auto* failure = std::get_if<network::HttpFailure>(&unavailable.attempts().first().error);
            QVERIFY(failure);
            QCOMPARE(failure->kind(), network::HttpFailure::Kind::ReceiveTimeout);
        }
    }

    // The limit counts characters as the envelope rule does: 65,536 of them in three bytes each still reach
    // the verifier.
    void anAnswerLongerThanAnEnvelopeFailsAsTooLarge_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("rejection");
        QTest::newRow("65,537 characters") << QString(65537, u'a') << "ConfigRejectedException(malformed: quá lớn)";
        // These are 196,608 bytes but exactly 65,536 characters. A limit counted in bytes would
        // report them as too large; instead they pass it and fail as text that is not JSON.
        QTest::newRow("65,536 three-byte characters")
            << QString(65536, u'ệ') << "ConfigRejectedException(malformed: không phải JSON)";
    }
    void anAnswerLongerThanAnEnvelopeFailsAsTooLarge() {
        QFETCH(QString, body);
        QFETCH(QString, rejection);
        Stand s;
        QVERIFY2(s.server.isRunning(), qPrintable(s.server.errorString()));
        s.serveAt(DevServer::mainHost, body);
        QCOMPARE(failedAttempts(s.repository(s.base())), QStringList(s.base() + "/api/v1/config: " + rejection));
    }

    // Reading stops once the answer is longer than an envelope may be; the rest is never waited for.
    void anEndlessAnswerIsCutOff() {
        // Announces 64 MiB, so the announced end is far beyond the point where the client must
        // stop.
        TricklingSource source(qint64(64) << 20, true);
        auto client = makeConfigHttpClient("TAVIRELO/1.0.59", network::CancelToken());
        network::HttpRequest request;
        request.path = source.url();
        // The length limit belongs to the request. No repository is involved here to set it, so
        // the test does.
        request.maxTextLength = ConfigVerifier::maxEnvelopeLength;
        try {
            test::waitForTask(client->send(request));
            QFAIL("the whole answer was read");
        } catch (const network::HttpFailure& failure) {
            QCOMPARE(failure.kind(), network::HttpFailure::Kind::TooLarge);
            QCOMPARE(failure.message(), QStringLiteral("answer longer than 65536 characters"));
        }
    }

    // Every byte restarts the 8 s receive time-out, but the whole exchange gets 5 + 5 + 8 s at most.
    void aTricklingAnswerIsCutByTheWholeExchangeLimit() {
        // Announces 1000 bytes, of which the test sends two, so the answer can never complete and
        // one of the time-outs has to end it.
        TricklingSource source(1000);
        VirtualClock clock;
        auto transport = std::make_shared<network::NetworkTransport>(QSslConfiguration::defaultConfiguration(),
                                                                     network::NetworkTransport::CertificateCheck(), clock);
        auto client = makeConfigHttpClient("TAVIRELO/1.0.59", network::CancelToken(), transport);
        network::HttpRequest request;
        request.path = source.url();
        SendOutcome outcome;
        QCoro::Task<> sending = sendNoting(client, request, &outcome);
        QTRY_VERIFY(source.answered());
        // The virtual clock stands still until advanced, so exactly 8000 ms shows that the receive
        // time-out is freshly armed. Advancing before that would shift all the sums below.
        QTRY_COMPARE(clock.nextDueIn(), std::optional(std::chrono::milliseconds(8000)));  // the head arrived

        using std::chrono::seconds;
        for (int step = 0; step < 2; ++step) {  // at 7 s and at 14 s, each time 1 s before the receive time-out
            // At 7 s the receive time-out has 1 s left, and the byte sets it back to 8 s. At 14 s
            // it does so again, but the whole exchange then has just 4 s left of its 18, so the
            // next due time is 4 s. That is why the check asks for more than 1 s and not for 8.
            clock.advance(seconds(7));
            source.send("a");
            // The byte arrived once the receive time-out started over.
            QTRY_VERIFY(clock.nextDueIn().value_or(seconds(0)) > seconds(1));
        }
        // The last byte came at 14 s, so the receive time-out would be due at 22 s. At 21 s only
        // the 18 s limit can have fired.
        clock.advance(seconds(7));  // 21 s in all
        QTRY_VERIFY2(outcome.done, "a trickling answer was kept alive past 18 s");
        QVERIFY(outcome.failure);
        QCOMPARE(outcome.failure->kind(), network::HttpFailure::Kind::ReceiveTimeout);
        // Both limits report the kind ReceiveTimeout, so the message is what tells them apart.
        QCOMPARE(outcome.failure->message(), QStringLiteral("not complete within 18000 ms"));
    }

    void rolledBackEnvelopeMovesOnWhileTheStoredOneIsValid_data() {
        QTest::addColumn<qint64>("storedExpiresIn");
        QTest::addColumn<bool>("olderAccepted");
        // The floor is the issue time of the stored envelope, and it holds only while that
        // envelope is valid. Once it has expired, an older but valid one is better than none.
        QTest::newRow("stored still valid: floor applies") << qint64(86400) << false;
        QTest::newRow("stored expired 10 minutes ago: no floor") << qint64(-600) << true;
    }

    void rolledBackEnvelopeMovesOnWhileTheStoredOneIsValid() {
        QFETCH(qint64, storedExpiresIn);
        QFETCH(bool, olderAccepted);
        Stand s;
        QVERIFY2(s.server.isRunning(), qPrintable(s.server.errorString()));
        s.store(s.envelope(-2 * 86400, storedExpiresIn));
        // Valid for another day on its own, so nothing but the floor can turn it down.
        s.serveAt(DevServer::mainHost, s.envelope(-3 * 86400, 86400));  // issued a day before the stored one
        const auto repository = s.repository(s.base(), {s.base(DevServer::mirrorHost)});

        // No baseline is passed, so the floor must come from the stored copy that fetch reads
        // itself.
        const LoadedConfig loaded = test::waitForTask(repository->fetch(std::nullopt));
        QCOMPARE(s.server.requestCount(configPath, "GET", DevServer::mirrorHost), olderAccepted ? 0 : 1);
        QCOMPARE(loaded.config.apiBase == std::optional<QString>(s.base()), !olderAccepted);  // the mirror's envelope
    }

    void aFetchedConfigurationIssuedAtTheFloorIsAccepted() {
        Stand s;
        QVERIFY2(s.server.isRunning(), qPrintable(s.server.errorString()));
        // The same text is stored and served, so both issue times are equal. Were equality
        // refused, refetching an unchanged configuration would count as a roll-back.
        const QString envelope = s.envelope(-3600, 86400);
        s.store(envelope);
        s.serveAt(DevServer::mainHost, envelope);
        test::waitForTask(s.repository(s.base(), {s.base(DevServer::mirrorHost)})->fetch(std::nullopt));
        QCOMPARE(s.server.requestCount(configPath, "GET", DevServer::mirrorHost), 0);
    }

    void readsTheStoredCopyUntil30DaysPastExpiry_data() {
        QTest::addColumn<qint64>("expiredFor");  // seconds past expiresAt
        QTest::addColumn<bool>("returned");
        QTest::newRow("29 days") << qint64(29) * 86400 << true;
        // Some minutes past the 30 days are still tolerated. The rows place the cut-off between 4
        // minutes and one day beyond them.
        QTest::newRow("30 days and 4 minutes") << qint64(30) * 86400 + 240 << true;
        QTest::newRow("31 days") << qint64(31) * 86400 << false;
    }

    void readsTheStoredCopyUntil30DaysPastExpiry() {
        QFETCH(qint64, expiredFor);
        QFETCH(bool, returned);
        Stand s;
        QVERIFY2(s.server.isRunning(), qPrintable(s.server.errorString()));
        // Issued one day before it expired, so the envelope is consistent in itself: for the
        // 29-day row it was issued 30 days ago.
        s.store(s.envelope(-expiredFor - 86400, -expiredFor));
        const auto repository = s.repository(s.base());
        QCOMPARE(test::waitForTask(repository->readCached()).has_value(), returned);
        // Reading the stored copy must not touch the network, whether or not it is returned.
        QCOMPARE(s.server.requestCount(configPath), 0);
    }

    void aBrokenOrMissingStoredCopyIsNone() {
        Stand s;
        QVERIFY2(s.server.isRunning(), qPrintable(s.server.errorString()));
        const auto repository = s.repository(s.base());
        QCOMPARE(test::waitForTask(repository->readCached()), std::nullopt);
        // JSON cut off after a key. It must read as no copy, just like the empty database above,
        // and not throw.
        s.store(QStringLiteral("{\"alg\":"));
        QCOMPARE(test::waitForTask(repository->readCached()), std::nullopt);
        // A broken stored copy is no baseline either: the fetch still works and replaces it.
        test::waitForTask(repository->fetch(std::nullopt));
        QVERIFY(test::waitForTask(repository->readCached()).has_value());
    }

    void nothingToTryFailsAtOnceWithoutAttempts() {
        Stand s;
        QVERIFY2(s.server.isRunning(), qPrintable(s.server.errorString()));
        // The origin is empty and the one source is plain http, so neither yields a candidate.
        const auto repository = s.repository(QString(), {}, {QStringLiteral("http://127.0.0.1/config.signed.json")});
        QCOMPARE(repository->candidates(std::nullopt), QStringList());
        // The empty list here means that fetch threw with no attempts; a successful fetch would
        // have given the "(loaded)" marker.
        QCOMPARE(failedAttempts(repository), QStringList());
        QCOMPARE(s.server.requestCount(configPath) + s.server.requestCount(staticPath), 0);
    }
};

// Runs the tests under a QCoreApplication, which gives sockets and awaited tasks their event loop
// without needing a display.
QTEST_GUILESS_MAIN(TestConfigRepository)
#include "tst_config_repository.moc"
