// The ranged transfer against the local stand-in over real sockets (ranges, 206 and 200, the size limit,
// redirects, certificates, cancelling) and, for the answer framings the stand-in never sends and the
// certificates it does not have, against a raw socket server (plain or TLS) that answers with bytes given by
// each test.

#include "core/transfer/ranged_transfer.h"
#include "devserver.h"
#include "task_wait.h"
#include "toolkit/async/virtual_clock.h"

#include <QtCore/QCryptographicHash>
#include <QtNetwork/QSslKey>
#include <QtNetwork/QSslServer>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtTest/QtTest>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <mutex>

using namespace tavirelo;
using namespace tavirelo::transfer;
using test::DevServer;
using test::failureOf;
using test::waitForTask;
using Kind = TransferFailure::Kind;

// The redirects() table keeps RedirectScope values in a column, and QTest stores its cells by
// meta-type. The macro has to stand at global scope, before the first use of the type there.
Q_DECLARE_METATYPE(tavirelo::network::RedirectScope)

namespace {

// Requests, faults and the request log are all keyed by this one path. The rows of
// redirects_data() spell it out again inside their locations, so a change here has to be made
// there too.
const QString kFilePath = QStringLiteral("/downloads/TAVIRELO-Setup-1.0.60.exe");

// What a transfer gave: its head, the bytes its sink received, and the progress it reported.
struct Fetched {
    TransferHead head;
    // What receive() returned. It starts at -1 so that a value never set cannot pass for the 0 of
    // an empty body.
    qint64 count = -1;
    QByteArray body;
    QList<qint64> progress;
};

// The sink's bytes, written on the transfer's thread and read on the test's.
struct Collected {
    // Guards `bytes`: a test polls size() while the sink may be appending on the other thread.
    std::mutex mutex;
    QByteArray bytes;
    qint64 size() {
        const std::lock_guard lock(mutex);
        return bytes.size();
    }
};

// Runs one transfer from head to body. The task starts at the call, so a test can hold it, watch
// `collected` and cancel midway. The request and the token are taken by value because the
// coroutine outlives the caller's expression; `timers` is a bare pointer, so its clock must live
// until the task ends.
QCoro::Task<Fetched> fetch(TransferRequest request, std::optional<qint64> limit = std::nullopt,
                           network::CancelToken cancel = {}, std::shared_ptr<Collected> collected = {},
                           TimerFactory* timers = nullptr) {
    if (!collected) collected = std::make_shared<Collected>();
    RangedTransfer transfer(std::move(request), cancel, timers ? *timers : SystemTimerFactory::instance());
    Fetched fetched;
    fetched.head = co_await transfer.head();
    // The sink holds its own share of the buffer, so the bytes stay readable by the test when the
    // transfer fails and no Fetched is returned.
    RangedTransfer::Sink sink = [collected](const char* data, qint64 size) {
        const std::lock_guard lock(collected->mutex);
        collected->bytes.append(data, size);
        return true;
    };
    // Captures `fetched` by reference: it lives in the coroutine's frame, which stays alive while
    // receive() is awaited below.
    RangedTransfer::ProgressCallback progress = [&fetched](qint64 received) { fetched.progress.append(received); };
    QCoro::Task<qint64> body = transfer.receive(std::move(sink), limit, std::move(progress));
    fetched.count = co_await std::move(body);
    fetched.body = collected->bytes;
    co_return fetched;
}

// A certificate authority of the test's own, issuing server certificates for any name or address and any
// validity: the cases the stand-in's one certificate cannot show.
class TestAuthority {
public:
    // `key_` is declared before `root_`, so it is ready when the root is signed with it. The null
    // name makes sign() issue the root to itself and keeps it from reading `root_`, which does not
    // exist yet. The root is valid from a day ago to a day ahead.
    TestAuthority() : key_(EVP_EC_gen("P-256"), &EVP_PKEY_free), root_(sign(key_.get(), nullptr, -86400, 86400)) {}

    QSslCertificate root() const { return toQt(root_.get()); }

    // A TLS server's configuration with a certificate for `altName` ("IP:…" or "DNS:…"), valid from `from`
    // to `to` seconds from now.
    QSslConfiguration server(const char* altName, long from, long to) const {
        // A fresh key for each call: the certificate carries its public half, and the private half
        // reaches Qt as PEM text through the memory buffer below. No cipher is given, so the text
        // is not encrypted.
        const Key key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
        const Certificate certificate = sign(key.get(), altName, from, to);
        const std::unique_ptr<BIO, decltype(&BIO_free)> pem(BIO_new(BIO_s_mem()), &BIO_free);
        PEM_write_bio_PrivateKey_traditional(pem.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr);
        char* text = nullptr;
        // `text` points into the buffer owned by `pem` and is not copied here, so `pem` has to
        // live until the QByteArray below has taken its copy.
        const long size = BIO_get_mem_data(pem.get(), &text);
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(toQt(certificate.get()));
        tls.setPrivateKey(QSslKey(QByteArray(text, size), QSsl::Ec));
        // On the server's side this means that the client is not asked for a certificate. The
        // client's own check of the server, which the tests are about, is not affected.
        tls.setPeerVerifyMode(QSslSocket::VerifyNone);
        return tls;
    }

private:
    using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
    using Certificate = std::unique_ptr<X509, decltype(&X509_free)>;

    // The root itself without `altName`, else a server certificate it issues.
    Certificate sign(EVP_PKEY* subjectKey, const char* altName, long from, long to) const {
        Certificate made(X509_new(), &X509_free);
        X509* const x = made.get();
        // X.509 counts versions from zero, so 2 means version 3, the one that may carry the
        // extensions added below.
        X509_set_version(x, 2);
        // The root takes serial 1 and the server certificates 2, 3 and so on, so no two
        // certificates of this issuer share a number.
        ASN1_INTEGER_set(X509_get_serialNumber(x), ++serial_);
        // Both ends are offsets in seconds from now and may be negative: -7200 and -3600 give a
        // certificate that expired an hour ago.
        X509_gmtime_adj(X509_getm_notBefore(x), from);
        X509_gmtime_adj(X509_getm_notAfter(x), to);
        X509_set_pubkey(x, subjectKey);
        const auto* name = reinterpret_cast<const unsigned char*>(altName ? "TAVIRELO test server" : "TAVIRELO test authority");
        // The subject has to be set before the issuer's name is copied from it below: for the
        // root, issuer and subject are the same certificate, and an earlier copy would be empty.
        X509_NAME_add_entry_by_txt(X509_get_subject_name(x), "CN", MBSTRING_ASC, name, -1, -1, 0);
        X509* const issuer = altName ? root_.get() : x;
        X509_set_issuer_name(x, X509_get_subject_name(issuer));
        X509V3_CTX context;
        // No configuration database is attached, so the extension values below must be complete in
        // themselves and cannot refer to named sections.
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, issuer, x, nullptr, nullptr, 0);
        // The host or address a client checks is in the alternative name; the common name above is
        // just a label. The root needs CA:TRUE and the right to sign certificates, or a client
        // would not accept it as an issuer.
        const QList<QPair<int, QByteArray>> extensions =
            altName ? QList<QPair<int, QByteArray>>{{NID_subject_alt_name, altName}, {NID_ext_key_usage, "serverAuth"}}
                    : QList<QPair<int, QByteArray>>{{NID_basic_constraints, "critical,CA:TRUE"},
                                                    {NID_key_usage, "critical,keyCertSign,cRLSign"}};
        for (const auto& [nid, value] : extensions) {
            X509_EXTENSION* const extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.constData());
            // X509_add_ext adds a copy, at the end for -1, so the extension made here still has to
            // be freed.
            X509_add_ext(x, extension, -1);
            X509_EXTENSION_free(extension);
        }
        // Signed last, because the signature covers all the fields and extensions set above. The
        // key is the authority's in both cases: the root signs itself, and a server certificate is
        // signed by the root.
        X509_sign(x, key_.get(), EVP_sha256());
        return made;
    }

    static QSslCertificate toQt(X509* certificate) {
        // The first call has no output and just returns the length. The second writes the bytes
        // and moves its pointer past them, which is why it gets the separate `out`.
        QByteArray der(i2d_X509(certificate, nullptr), Qt::Uninitialized);
        auto* out = reinterpret_cast<unsigned char*>(der.data());
        i2d_X509(certificate, &out);
        return QSslCertificate(der, QSsl::Der);
    }

    mutable long serial_ = 0;  // before root_, which takes the first
    Key key_;
    Certificate root_;
};

// Answers every request on its connection with the bytes of `answer`, then closes it (or keeps it open);
// over TLS when given a server configuration.
class RawServer : public QObject {
public:
    // Listens as soon as it is built, on the test's own thread, so it accepts and answers while
    // the test runs the event loop, as it does when waiting for a task.
    explicit RawServer(QByteArray answer, bool close = true, std::optional<QSslConfiguration> tls = std::nullopt)
        : answer_(std::move(answer)), close_(close), secure_(tls.has_value()) {
        if (tls) {
            auto* secure = new QSslServer(this);
            secure->setSslConfiguration(*tls);
            server_ = secure;
        } else {
            server_ = new QTcpServer(this);
        }
        // No port is given, so the system picks a free one; url() reads it back.
        server_->listen(QHostAddress::LocalHost);
        // This signal comes once the connection is in the queue, which for QSslServer is after the
        // handshake. The loop empties the queue, as several connections may be waiting.
        connect(server_, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket* socket = server_->nextPendingConnection()) {
                ++connections_;
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    received_ += socket->readAll();
                    // A request may arrive in pieces, so they are gathered until the blank line
                    // that ends its head. With an empty answer the server reads and stays silent.
                    if (!received_.contains("\r\n\r\n") || answer_.isEmpty()) return;
                    socket->write(answer_);
                    // Pending bytes are still sent before the connection closes. The close is
                    // itself part of some answers: it marks the end of a body without a length,
                    // and cuts short one that promised more.
                    if (close_) socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QUrl url(const QString& host = QStringLiteral("127.0.0.1")) const {
        return QUrl(QStringLiteral("%1://%2:%3/file").arg(secure_ ? u"https" : u"http", host).arg(server_->serverPort()));
    }
    int connections() const { return connections_; }
    const QByteArray& received() const { return received_; }

private:
    QTcpServer* server_ = nullptr;
    QByteArray answer_;
    bool close_;
    bool secure_;
    int connections_ = 0;
    // What clients sent on all connections, after decryption over TLS, and never cleared. Empty
    // means that no byte of a request arrived, which certificateChecks() relies on.
    QByteArray received_;
};

}  // namespace

class TestRangedTransfer : public QObject {
    Q_OBJECT

    std::unique_ptr<DevServer> server_;
    QByteArray bytes_;  // the file as the stand-in serves it
    TestAuthority authority_;

    QUrl fileUrl(const char* host = DevServer::mainHost) const {
        return QUrl(server_->httpsBase(host).toString() + kFilePath);
    }
    TransferRequest request(qint64 from = 0) const { return TransferRequest(fileUrl(), from, server_->sslConfiguration()); }
    // The row's body, or its failure, from `raw` answering with the row's bytes.
    void checkFraming(const RawServer& raw, const TransferRequest& request) {
        // Reads the current row, so a test calling this needs `body` and `failure` columns. A
        // failed check returns from this helper alone; the calling test is still marked as failed.
        QFETCH(QByteArray, body);
        QFETCH(int, failure);
        // A failure is kept as the number of its Kind, with -1 for none, so one int column serves
        // both outcomes.
        if (failure >= 0) {
            QCOMPARE(int(failureOf<TransferFailure>(fetch(request)).kind()), failure);
            return;
        }
        const Fetched fetched = waitForTask(fetch(request));
        QCOMPARE(fetched.body, body);
        QCOMPARE(fetched.count, body.size());
        QVERIFY(raw.received().startsWith("GET /file HTTP/1.1\r\nHost: 127.0.0.1:"));
    }
    QSslConfiguration trustingTheTestAuthority() const {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        // Replaces the whole list of authorities, so a server certificate is accepted through this
        // root and not through one of the system's.
        tls.setCaCertificates({authority_.root()});
        return tls;
    }
    QString rangeSent() const {
        // A missing header gives an empty string, which is how a request without a range is
        // recognised.
        return server_->lastRequest(kFilePath).value("headers").toObject().value("range").toString();
    }

private slots:
    void initTestCase() {
        server_ = std::make_unique<DevServer>();
        QVERIFY2(server_->isRunning(), qPrintable(server_->errorString()));
        QNetworkAccessManager manager;
        bytes_ = test::sendAndWait(manager, server_->request(kFilePath)).body;
        // The tests cut inside the file: a resume at 1000, a limit of 1000 and a stall after
        // 200000 bytes. A short file would let them pass or hang without testing that.
        QVERIFY(bytes_.size() > 1000000);
    }
    // Runs before each test function and each of its rows, so an endless fault cannot reach the
    // next row and request counts start from zero.
    void init() {
        server_->clearFaults();
        server_->resetRequests();
    }
    void cleanupTestCase() { server_.reset(); }

    void rangesAndWholeBodies_data() {
        QTest::addColumn<qint64>("from");
        QTest::addColumn<bool>("ignoreRange");
        QTest::addColumn<int>("status");
        QTest::newRow("from the start") << qint64(0) << false << 200;
        QTest::newRow("a resumed part") << qint64(1000) << false << 206;
        QTest::newRow("a server ignoring the range") << qint64(1000) << true << 200;
    }
    void rangesAndWholeBodies() {
        QFETCH(qint64, from);
        QFETCH(bool, ignoreRange);
        QFETCH(int, status);
        if (ignoreRange) server_->addFault({{"path", kFilePath}, {"kind", "ignoreRange"}});
        const Fetched fetched = waitForTask(fetch(request(from)));
        // The status decides what the body is: 206 brings the part from byte 1000 on, while a 200
        // to the same request brings the file from its first byte.
        const QByteArray expected = status == 206 ? bytes_.mid(from) : bytes_;
        QCOMPARE(fetched.head.status, status);
        // A start of 0 sends no Range header at all; 1000 sends "bytes=1000-", open to the end.
        QCOMPARE(rangeSent(), from > 0 ? QStringLiteral("bytes=%1-").arg(from) : QString());
        QCOMPARE(fetched.head.contentLength(), std::optional<qint64>(expected.size()));
        if (status == 206) {
            QCOMPARE(fetched.head.contentRange(), (ContentRange{from, bytes_.size() - 1, bytes_.size()}));
        } else {
            QVERIFY(!fetched.head.contentRange());
        }
        QCOMPARE(fetched.count, expected.size());
        QVERIFY(fetched.body == expected);
        // Progress counts the bytes of this body and not the position in the file: for the resumed
        // part it ends at the file's size less 1000.
        QCOMPARE(fetched.progress.last(), expected.size());
        QVERIFY(std::is_sorted(fetched.progress.begin(), fetched.progress.end()));
    }

    // Nothing past the end: the head tells the file's size and the body is not needed.
    void aRangePastTheEndIsRefused() {
        // Positions count from zero, so the size itself is the first one past the end. The answer
        // then names the total and no span.
        RangedTransfer transfer(request(bytes_.size()));
        const TransferHead head = waitForTask(transfer.head());
        QCOMPARE(head.status, 416);
        QCOMPARE(head.contentRange(), (ContentRange{std::nullopt, std::nullopt, bytes_.size()}));
    }

    // The sink takes exactly the limit, then the transfer fails.
    void theBodyStopsAtTheLimit() {
        const auto collected = std::make_shared<Collected>();
        // The buffer is passed in because a failed fetch returns nothing: the 1000 bytes taken
        // before the failure can be read from here alone.
        const TransferFailure tooLong = failureOf<TransferFailure>(fetch(request(), 1000, {}, collected));
        QCOMPARE(tooLong.kind(), Kind::TooLong);
        QVERIFY(collected->bytes == bytes_.left(1000));
    }

    // A count of -1 repeats the redirect without end. The ports in braces are known once the
    // server runs and are filled in by the test. `reachedHost` is read just in the rows that are
    // followed.
    void redirects_data() {
        QTest::addColumn<network::RedirectScope>("scope");
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("times");
        QTest::addColumn<bool>("followed");
        QTest::addColumn<QString>("reachedHost");  // where the file was asked for after the redirect
        const auto any = network::RedirectScope::AnyOrigin;
        const auto same = network::RedirectScope::SameOrigin;
        QTest::newRow("same origin") << any << "/downloads/TAVIRELO-Setup-1.0.60.exe" << 1 << true << "127.0.0.1";
        QTest::newRow("same origin where only it is allowed") << same << "/downloads/TAVIRELO-Setup-1.0.60.exe" << 1 << true
                                                              << "127.0.0.1";
        QTest::newRow("another https origin") << any << "https://127.0.0.2:{https}/downloads/TAVIRELO-Setup-1.0.60.exe" << 1
                                              << true << "127.0.0.2";
        QTest::newRow("another origin where only the same is allowed")
            << same << "https://127.0.0.2:{https}/downloads/TAVIRELO-Setup-1.0.60.exe" << 1 << false << "127.0.0.2";
        QTest::newRow("plain http") << any << "http://127.0.0.1:{http}/downloads/TAVIRELO-Setup-1.0.60.exe" << 1 << false
                                    << "127.0.0.1";
        QTest::newRow("an endless chain") << any << "/downloads/TAVIRELO-Setup-1.0.60.exe" << -1 << false << "127.0.0.1";
    }
    void redirects() {
        QFETCH(network::RedirectScope, scope);
        QFETCH(QString, location);
        QFETCH(int, times);
        QFETCH(bool, followed);
        QFETCH(QString, reachedHost);
        location.replace(QStringLiteral("{https}"), QString::number(server_->httpsBase().port()))
            .replace(QStringLiteral("{http}"), QString::number(server_->httpBase().port()));
        server_->addFault({{"path", kFilePath}, {"host", "127.0.0.1"}, {"kind", "status"}, {"status", 302},
                           {"location", location}, {"times", times}});
        TransferRequest redirected = request();
        redirected.redirectScope = scope;
        if (followed) {
            const Fetched fetched = waitForTask(fetch(redirected));
            QCOMPARE(fetched.head.status, 200);
            // The head carries the address that finally answered, not the one first asked for.
            QCOMPARE(fetched.head.url.host(), reachedHost);
            QVERIFY(fetched.body == bytes_);
            return;
        }
        QCOMPARE(failureOf<TransferFailure>(fetch(redirected)).kind(), Kind::Redirect);
        // The first request and, for the chain, the five redirects followed; nothing went where it was refused.
        QCOMPARE(server_->requestCount(kFilePath), times < 0 ? 6 : 1);
    }

    void anUntrustedCertificateIsRefused() {
        const TransferFailure refused =
            failureOf<TransferFailure>(fetch(TransferRequest(fileUrl(), 0, QSslConfiguration::defaultConfiguration())));
        QCOMPARE(refused.kind(), Kind::Certificate);
        // A count of zero shows that the refusal came during the handshake, before the request was
        // sent.
        QCOMPARE(server_->requestCount(kFilePath), 0);
    }

    void certificateChecks_data() {
        QTest::addColumn<QString>("host");  // of the address asked for
        QTest::addColumn<QByteArray>("altName");  // of the server's certificate
        QTest::addColumn<int>("from");  // its validity, in seconds from now
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("its address") << "127.0.0.1" << QByteArray("IP:127.0.0.1") << -60 << 3600 << true;
        QTest::newRow("its name") << "localhost" << QByteArray("DNS:localhost") << -60 << 3600 << true;
        QTest::newRow("another address") << "127.0.0.1" << QByteArray("IP:127.0.0.2") << -60 << 3600 << false;
        QTest::newRow("another name") << "localhost" << QByteArray("DNS:other.localhost") << -60 << 3600 << false;
        // The name resolves to this very address, yet it must not match: an address is compared
        // with the certificate's IP entries.
        QTest::newRow("a name where an address is asked") << "127.0.0.1" << QByteArray("DNS:localhost") << -60 << 3600 << false;
        QTest::newRow("expired") << "127.0.0.1" << QByteArray("IP:127.0.0.1") << -7200 << -3600 << false;
        QTest::newRow("not yet valid") << "127.0.0.1" << QByteArray("IP:127.0.0.1") << 3600 << 7200 << false;
    }
    // The server's certificate must be the asked host's and valid now; a refused one gets no request.
    void certificateChecks() {
        QFETCH(QString, host);
        QFETCH(QByteArray, altName);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, accepted);
        RawServer raw("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", true, authority_.server(altName.constData(), from, to));
        const TransferRequest request(raw.url(host), 0, trustingTheTestAuthority());
        if (accepted) {
            QCOMPARE(waitForTask(fetch(request)).body, QByteArray("ok"));
            return;
        }
        QCOMPARE(failureOf<TransferFailure>(fetch(request)).kind(), Kind::Certificate);
        QVERIFY(raw.received().isEmpty());
    }

    // A server that takes the connection and never answers the TLS greeting: a cancel ends the handshake.
    void cancellingDuringTheHandshake() {
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        // fetch() takes the token by value, so this works because copies share one state:
        // cancelling here reaches the copy held by the transfer.
        const network::CancelToken cancel;
        QCoro::Task<Fetched> running =
            fetch(TransferRequest(QUrl(QStringLiteral("https://127.0.0.1:%1/file").arg(silent.serverPort())), 0,
                                  server_->sslConfiguration()),
                  std::nullopt, cancel);
        QTRY_VERIFY(silent.hasPendingConnections());
        QTcpSocket* const peer = silent.nextPendingConnection();
        // Waiting for the client's first bytes makes sure that the cancel falls inside the
        // handshake and not before the connection.
        QTRY_VERIFY(peer->bytesAvailable() > 0);  // the greeting came
        cancel.cancel();
        QCOMPARE(failureOf<TransferFailure>(std::move(running)).kind(), Kind::Cancelled);
    }

    // A cancelled transfer ends, and its sink is never called again.
    void cancellingStopsTheSink() {
        // The server sends 200000 bytes and then holds the rest back, so the transfer cannot
        // finish before the cancel.
        server_->addFault({{"path", kFilePath}, {"kind", "stall"}, {"bytes", 200000}, {"times", 1}});
        const network::CancelToken cancel;
        const auto collected = std::make_shared<Collected>();
        QCoro::Task<Fetched> running = fetch(request(), std::nullopt, cancel, collected);
        QTRY_VERIFY(collected->size() > 0);
        cancel.cancel();
        QCOMPARE(failureOf<TransferFailure>(std::move(running)).kind(), Kind::Cancelled);
        const qint64 kept = collected->size();
        // Leaves time for a late sink call from the transfer's thread to show up as a larger size.
        QTest::qWait(100);
        QCOMPARE(collected->size(), kept);

        // A token cancelled before the transfer starts has to give the same failure as one
        // cancelled midway.
        const network::CancelToken early;
        early.cancel();
        QCOMPARE(failureOf<TransferFailure>(fetch(request(), std::nullopt, early)).kind(), Kind::Cancelled);
    }

    // A server that takes the connection and never answers: the time-out runs on the injected clock.
    void aSilentConnectionTimesOut() {
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        // Declared before the task, so it is destroyed after it; the transfer holds just a
        // reference to it.
        VirtualClock clock;
        TransferRequest toSilent(QUrl(QStringLiteral("https://127.0.0.1:%1/file").arg(silent.serverPort())), 0,
                                 server_->sslConfiguration());
        QCoro::Task<Fetched> running = fetch(std::move(toSilent), std::nullopt, {}, {}, &clock);
        QTRY_VERIFY(silent.hasPendingConnections());
        // One millisecond short of 15 seconds the transfer must still be waiting, and the next one
        // ends it. The TCP connection is already accepted by then, so the limit covers the TLS
        // handshake too. The short real wait lets an early end become visible.
        clock.advance(std::chrono::milliseconds(14999));
        QTest::qWait(50);
        QVERIFY(!running.isReady());
        clock.advance(std::chrono::milliseconds(1));
        QCOMPARE(failureOf<TransferFailure>(std::move(running)).kind(), Kind::Connect);
    }

    // A body that stops coming ends after the receive time-out of silence, on the injected clock; bytes that
    // keep coming restart it.
    void aStalledBodyTimesOut() {
        server_->addFault({{"path", kFilePath}, {"kind", "stall"}, {"bytes", 200000}, {"times", 1}});
        VirtualClock clock;
        TransferRequest stalled = request();
        stalled.receiveTimeout = std::chrono::milliseconds(60000);
        const auto collected = std::make_shared<Collected>();
        QCoro::Task<Fetched> running = fetch(std::move(stalled), std::nullopt, {}, collected, &clock);
        // All 200000 bytes have to be in before the clock moves, because a later piece would
        // restart the time-out and the 60000 ms would no longer add up.
        QTRY_COMPARE(collected->size(), 200000);
        clock.advance(std::chrono::milliseconds(59999));
        QTest::qWait(50);
        QVERIFY(!running.isReady());
        clock.advance(std::chrono::milliseconds(1));
        QCOMPARE(failureOf<TransferFailure>(std::move(running)).kind(), Kind::Broken);
    }

    void framings_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QByteArray>("body");  // empty with a failure
        QTest::addColumn<int>("failure");      // -1: none
        // Five bytes belong to the body; "EXTRA" after them must not reach the sink.
        QTest::newRow("a length") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhelloEXTRA") << QByteArray("hello") << -1;
        // Chunk sizes are hexadecimal: 5 for "hello" and 6 for " world", 11 bytes in all. The
        // extension after the semicolon and the trailer line are not part of the body.
        QTest::newRow("chunks") << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n6;x=y\r\n world\r\n"
                                              "0\r\nX-Trailer: 1\r\n\r\n")
                                << QByteArray("hello world") << -1;
        QTest::newRow("the end of the connection") << QByteArray("HTTP/1.1 200 OK\r\n\r\nuntil the end") << QByteArray("until the end")
                                                   << -1;
        QTest::newRow("an interim answer first") << QByteArray("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok")
                                                 << QByteArray("ok") << -1;
        QTest::newRow("no content") << QByteArray("HTTP/1.1 204 No Content\r\n\r\n") << QByteArray() << -1;
        QTest::newRow("a body shorter than its length") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabcd")
                                                        << QByteArray() << int(Kind::Broken);
        // The size 10 is hexadecimal, so 16 bytes are promised and three arrive before the close.
        QTest::newRow("chunks cut off") << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10\r\nabc")
                                        << QByteArray() << int(Kind::Broken);
        QTest::newRow("a chunk size that is not one") << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nabc")
                                                      << QByteArray() << int(Kind::BadAnswer);
        // The two lengths contradict each other, so neither may be used, although three bytes did
        // arrive.
        QTest::newRow("two lengths") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\nabc")
                                     << QByteArray() << int(Kind::BadAnswer);
        QTest::newRow("not HTTP") << QByteArray("SSH-2.0-OpenSSH\r\n\r\n") << QByteArray() << int(Kind::BadAnswer);
    }
    void framings() {
        QFETCH(QByteArray, answer);
        RawServer raw(answer);
        checkFraming(raw, TransferRequest(raw.url()));
    }

    // The same answers over TLS, whose reads tell the end of the connection in a way of their own.
    void framingsOverTls_data() { framings_data(); }
    void framingsOverTls() {
        QFETCH(QByteArray, answer);
        RawServer raw(answer, true, authority_.server("IP:127.0.0.1", -60, 3600));
        checkFraming(raw, TransferRequest(raw.url(), 0, trustingTheTestAuthority()));
    }

    // The caller's headers go with the request; one that would add a line of its own to it is left out.
    void theCallersHeadersAreSentWithoutLineBreaks() {
        RawServer raw(QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"));
        TransferRequest request(raw.url());
        // The last value is given its length, as a plain literal would end at the zero byte and
        // arrive as a harmless "c". The checks below look for the names, so a bad header has to be
        // dropped whole and not just cut at the break.
        request.headers = {{"Referer", "https://example.test/a"},
                           {"X-Split", "a\r\nX-Injected: 1"},
                           {"X-Bad:Name", "b"},
                           {"X-Nul", QByteArray("c\0d", 3)}};
        waitForTask(fetch(request));
        QVERIFY2(raw.received().contains("\r\nReferer: https://example.test/a\r\n"), raw.received().constData());
        QVERIFY(!raw.received().contains("X-Injected"));
        QVERIFY(!raw.received().contains("X-Bad"));
        QVERIFY(!raw.received().contains("X-Nul"));
    }

    void contentRanges_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<std::optional<ContentRange>>("range");
        QTest::newRow("a span") << QByteArray("bytes 100-199/1000") << std::optional(ContentRange{100, 199, 1000});
        QTest::newRow("an unknown total") << QByteArray("bytes 0-9/*") << std::optional(ContentRange{0, 9, std::nullopt});
        QTest::newRow("a refused range") << QByteArray("bytes */1000") << std::optional(ContentRange{std::nullopt, std::nullopt, 1000});
        QTest::newRow("nothing known") << QByteArray("bytes */*") << std::optional<ContentRange>();
        QTest::newRow("backwards") << QByteArray("bytes 9-0/10") << std::optional<ContentRange>();
        // Positions count from zero, so a total of 10 ends at byte 9 and a last byte of 10 lies
        // outside it.
        QTest::newRow("past the total") << QByteArray("bytes 0-10/10") << std::optional<ContentRange>();
        QTest::newRow("a negative first byte") << QByteArray("bytes -1-9/10") << std::optional<ContentRange>();
        QTest::newRow("another unit") << QByteArray("items 0-9/10") << std::optional<ContentRange>();
    }
    void contentRanges() {
        QFETCH(QByteArray, value);
        QFETCH(std::optional<ContentRange>, range);
        QCOMPARE(ContentRange::parse(value), range);
    }
};

QTEST_MAIN(TestRangedTransfer)
#include "tst_ranged_transfer.moc"
