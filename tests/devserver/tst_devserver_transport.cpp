// The stand-in's transport over real sockets: TLS trust, byte ranges on both mirror hosts, every kind
// of injected fault as a plain QNetworkAccessManager sees it (a throttled mirror too), request counters and
// the admin guard.

#include "devserver.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtTest/QtTest>

using tavirelo::test::DevServer;
using tavirelo::test::HttpResult;
using tavirelo::test::sendAndWait;

class TestDevserverTransport : public QObject {
    Q_OBJECT
    DevServer server;
    QNetworkAccessManager net;

    // Reads the file from disk to compare with what the service sends. Gives an empty array when
    // it can't be opened, so callers that rely on the size or the bytes have to check for that.
    QByteArray mediaFile(const QString& relative) {
        QFile file(qEnvironmentVariable("TAVIRELO_SOURCE_DIR") + QStringLiteral("/.deps/media/") + relative);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void initTestCase() { QVERIFY2(server.isRunning(), qPrintable(server.errorString())); }
    // Qt Test calls this after every test function and every data row, so a fault added without
    // times doesn't reach the next one.
    void cleanup() { server.clearFaults(); }

    void aClientTrustingOnlyTheTestCaReachesBothHosts() {
        for (const char* host : {DevServer::mainHost, DevServer::mirrorHost}) {
            const HttpResult answer = sendAndWait(net, server.request(QStringLiteral("/api/v1/categories"), host));
            QCOMPARE(answer.error, QNetworkReply::NoError);
            QCOMPARE(answer.status, 200);
        }
    }

    void aClientTrustingOnlyTheSystemRootsIsRefused() {
        // Built by hand instead of through server.request, then given Qt's default configuration,
        // which knows the system's roots but not the test CA.
        QNetworkRequest request(QUrl(server.httpsBase().toString() + QStringLiteral("/api/v1/categories")));
        request.setSslConfiguration(QSslConfiguration::defaultConfiguration());
        QNetworkAccessManager fresh;  // no connection that the test CA already let through
        const HttpResult answer = sendAndWait(fresh, request);
        QCOMPARE(answer.error, QNetworkReply::SslHandshakeFailedError);
        QCOMPARE(answer.status, 0);
    }

    void rangesServeTheRightBytes_data() {
        QTest::addColumn<QByteArray>("range");
        QTest::addColumn<int>("status");
        QTest::addColumn<qint64>("first");  // of the expected bytes; -1 for none
        QTest::addColumn<qint64>("length");
        // The expected offsets are computed from the file on disk; a row's first and length
        // describe the slice to expect, not the header text.
        const qint64 size = mediaFile(QStringLiteral("hls/720p/seg001.ts")).size();
        QTest::newRow("whole file") << QByteArray() << 200 << qint64(0) << size;
        QTest::newRow("first 100 bytes") << QByteArray("bytes=0-99") << 206 << qint64(0) << qint64(100);
        QTest::newRow("middle") << QByteArray("bytes=1000-4999") << 206 << qint64(1000) << qint64(4000);
        QTest::newRow("open end") << QByteArray("bytes=5000-") << 206 << qint64(5000) << size - 5000;
        // A range without a start counts from the end: for a file of 1880 bytes it would begin at
        // byte 1692.
        QTest::newRow("last 188 bytes") << QByteArray("bytes=-188") << 206 << size - 188 << qint64(188);
        QTest::newRow("end past the size") << QByteArray("bytes=10-99999999") << 206 << qint64(10) << size - 10;
        // The last byte is size - 1, so a range starting at size holds nothing and is refused.
        QTest::newRow("starting at the size")
            << ("bytes=" + QByteArray::number(size) + '-') << 416 << qint64(-1) << qint64(0);
        QTest::newRow("far past the end") << QByteArray("bytes=99999999-") << 416 << qint64(-1) << qint64(0);
    }

    void rangesServeTheRightBytes() {
        QFETCH(QByteArray, range);
        QFETCH(int, status);
        QFETCH(qint64, first);
        QFETCH(qint64, length);
        const QByteArray file = mediaFile(QStringLiteral("hls/720p/seg001.ts"));
        // Without the media the sizes in the rows would be computed from zero, so the test stops
        // here with a hint.
        QVERIFY2(!file.isEmpty(), "no test media: run scripts/setup");
        for (const char* host : {DevServer::mainHost, DevServer::mirrorHost}) {
            QNetworkRequest request = server.request(QStringLiteral("/media/hls/720p/seg001.ts"), host);
            if (!range.isEmpty())
                request.setRawHeader("Range", range);
            const HttpResult answer = sendAndWait(net, request);
            QCOMPARE(answer.status, status);
            QCOMPARE(answer.header("Accept-Ranges"), QByteArray("bytes"));
            // A refused range still tells the file's size, after an asterisk, and carries no body.
            // The loop goes on with continue, not return, so that the mirror host is checked too.
            if (status == 416) {
                QCOMPARE(answer.header("Content-Range"), "bytes */" + QByteArray::number(file.size()));
                QVERIFY(answer.body.isEmpty());
                continue;
            }
            QCOMPARE(answer.body, file.mid(first, length));
            if (status == 206) {
                // The last position in Content-Range is inclusive, hence the - 1: first 1000 and
                // length 4000 give bytes 1000-4999.
                QCOMPARE(answer.header("Content-Range"), "bytes " + QByteArray::number(first) + '-' +
                                                             QByteArray::number(first + length - 1) + '/' +
                                                             QByteArray::number(file.size()));
            }
        }
    }

    void mediaOutsideItsFolderIsNotServed() {
        const QUrl base = server.httpBase();
        // Two ways of writing a path that climbs out of the media folder, and a plain missing
        // file: all three get the same 404.
        for (const QString& path :
             {QStringLiteral("/media/%2e%2e/%2e%2e/README.md"), QStringLiteral("/media/hls/../../README.md"),
              QStringLiteral("/media/nothing.ts")}) {
            const HttpResult answer =
                sendAndWait(net, QNetworkRequest(QUrl(base.toString() + path, QUrl::TolerantMode)));
            QCOMPARE(answer.status, 404);
        }
    }

    void theHlsStreamOffersThreeVariants() {
        const HttpResult master = sendAndWait(net, server.request(QStringLiteral("/media/hls/master.m3u8")));
        QCOMPARE(master.status, 200);
        QCOMPARE(master.header("Content-Type"), QByteArray("application/vnd.apple.mpegurl"));
        for (const char* variant : {"480p/index.m3u8", "720p/index.m3u8", "1080p/index.m3u8"})
            QVERIFY2(master.body.contains(variant), variant);
    }

    void eachFaultKindIsObservable_data() {
        QTest::addColumn<QJsonObject>("fault");
        QTest::addColumn<int>("transferTimeoutMs");  // 0: none
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<QByteArray>("bodyStart");  // the answer's body begins with it
        QTest::addColumn<qint64>("bodyLength");     // -1: any
        QTest::newRow("short delay still answers") << QJsonObject{{"kind", "delay"}, {"delayMs", 150}} << 0 << 200
                                                   << false << QByteArray("{\"airing\"") << qint64(-1);
        // The client gives up after 300 ms, long before the 5000 ms delay ends, so it has neither
        // a status nor a body.
        QTest::newRow("long delay outlasts the client's time-out")
            << QJsonObject{{"kind", "delay"}, {"delayMs", 5000}} << 300 << 0 << true << QByteArray() << qint64(0);
        // Qt reports HTTP answers of 400 and above as errors, so failed is true for the 503, 429
        // and 409 rows although their answers arrive whole.
        QTest::newRow("503 from the proxy, as HTML") << QJsonObject{{"kind", "status"}, {"status", 503}} << 0 << 503
                                                     << true << QByteArray("<html>") << qint64(-1);
        QTest::newRow("429 with retryAfterSec")
            << QJsonObject{{"kind", "status"}, {"status", 429}, {"retryAfterSec", 12}} << 0 << 429 << true
            << QByteArray("{\"error\":{\"code\":\"RATE_LIMITED\"") << qint64(-1);
        QTest::newRow("chosen status and JSON body")
            << QJsonObject{{"kind", "status"},
                           {"status", 409},
                           {"body", QJsonObject{{"error", QJsonObject{{"code", "DEVICE_CONFLICT"}}}}}}
            << 0 << 409 << true << QByteArray("{\"error\":{\"code\":\"DEVICE_CONFLICT\"}}") << qint64(-1);
        // A body given as text is sent as it stands, five bytes here, while an object is sent as
        // JSON.
        QTest::newRow("200 with a text body") << QJsonObject{{"kind", "status"}, {"status", 200}, {"body", "[1,2]"}}
                                              << 0 << 200 << false << QByteArray("[1,2]") << qint64(5);
        // The headers arrive, so the status is 200, and the error comes from the body ending
        // early. The expected start is nine characters long and fits in the ten bytes that are
        // sent.
        QTest::newRow("truncated body") << QJsonObject{{"kind", "truncate"}, {"bytes", 10}} << 0 << 200 << true
                                        << QByteArray("{\"airing\"") << qint64(10);
        // The body stops without an end, so the client's own time-out of 500 ms has to finish the
        // wait; the ten bytes that came before it are kept.
        QTest::newRow("stalled body") << QJsonObject{{"kind", "stall"}, {"bytes", 10}} << 500 << 200 << true
                                      << QByteArray("{\"airing\"") << qint64(10);
        QTest::newRow("dropped connection")
            << QJsonObject{{"kind", "drop"}} << 0 << 0 << true << QByteArray() << qint64(0);
    }

    void eachFaultKindIsObservable() {
        QFETCH(QJsonObject, fault);
        QFETCH(int, transferTimeoutMs);
        QFETCH(int, status);
        QFETCH(bool, failed);
        QFETCH(QByteArray, bodyStart);
        QFETCH(qint64, bodyLength);
        fault.insert(QStringLiteral("path"), QStringLiteral("/api/v1/home"));
        // addFault gives 0 for a fault the service doesn't accept, as the throttle test shows, so
        // a mistyped row fails here and not later.
        QVERIFY(server.addFault(fault) > 0);
        QNetworkRequest request = server.request(QStringLiteral("/api/v1/home"));
        request.setTransferTimeout(transferTimeoutMs);
        const HttpResult answer = sendAndWait(net, request);
        QCOMPARE(answer.status, status);
        QCOMPARE(answer.error != QNetworkReply::NoError, failed);
        QVERIFY2(answer.body.startsWith(bodyStart), answer.body.left(80).constData());
        if (bodyLength >= 0)
            QCOMPARE(answer.body.size(), bodyLength);
        if (status == 429) {
            // The wait is told twice, in the JSON error and in the Retry-After header, and both
            // have to agree.
            QCOMPARE(answer.errorObject()["retryAfterSec"].toInt(), 12);
            QCOMPARE(answer.header("Retry-After"), QByteArray("12"));
        }
        if (status == 503)
            QVERIFY(answer.header("Content-Type").startsWith("text/html"));
    }

    // The answers of a broken media server to "Range: bytes=100-".
    void rangedFaultsChangeTheAnswer_data() {
        QTest::addColumn<QJsonObject>("fault");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("contentRange");  // %1: the file's size, %2: its last byte
        QTest::addColumn<qint64>("bodyLength");     // -1: the rest of the file from byte 100
        // -2 stands for the whole file: the range asked for is ignored and the answer starts at
        // byte 0, as its Content-Range says.
        QTest::newRow("206 from the first byte") << QJsonObject{{"kind", "wrongRangeStart"}} << 206 << "bytes 0-%2/%1"
                                                 << qint64(-2);
        QTest::newRow("another total") << QJsonObject{{"kind", "changedTotal"}, {"bytes", 999}} << 206 << "bytes 100-%2/999"
                                       << qint64(-1);
        QTest::newRow("416") << QJsonObject{{"kind", "unsatisfiable"}} << 416 << "bytes */%1" << qint64(0);
        QTest::newRow("no byte") << QJsonObject{{"kind", "empty"}} << 206 << "bytes 100-%2/%1" << qint64(0);
    }
    void rangedFaultsChangeTheAnswer() {
        QFETCH(QJsonObject, fault);
        QFETCH(int, status);
        QFETCH(QString, contentRange);
        QFETCH(qint64, bodyLength);
        const QByteArray file = mediaFile(QStringLiteral("vi.ass"));
        fault.insert(QStringLiteral("path"), QStringLiteral("/media/vi.ass"));
        QVERIFY(server.addFault(fault) > 0);
        QNetworkRequest request = server.request(QStringLiteral("/media/vi.ass"));
        request.setRawHeader("Range", "bytes=100-");
        const HttpResult answer = sendAndWait(net, request);
        QCOMPARE(answer.status, status);
        // Done with replace because a row may lack a marker: arg() fills the lowest marker
        // present, so "bytes 100-%2/999" would get the size where the last byte belongs. For a
        // file of 5000 bytes, "bytes 0-%2/%1" becomes "bytes 0-4999/5000".
        contentRange.replace(QStringLiteral("%1"), QString::number(file.size()));
        contentRange.replace(QStringLiteral("%2"), QString::number(file.size() - 1));
        QCOMPARE(QString::fromLatin1(answer.header("Content-Range")), contentRange);
        const QByteArray expected = bodyLength == -2 ? file : bodyLength == -1 ? file.mid(100) : QByteArray();
        QVERIFY(answer.body == expected);
    }

    void aDoubledRangeAndADropWithinTheBody() {
        // With times set to 1 the fault is spent on the first request, so it doesn't mix with
        // dropAfter, added for the same path further down.
        server.addFault({{"path", "/media/vi.ass"}, {"kind", "doubledRange"}, {"times", 1}});
        QNetworkRequest request = server.request(QStringLiteral("/media/vi.ass"));
        request.setRawHeader("Range", "bytes=100-");
        const HttpResult doubled = sendAndWait(net, request);
        const qsizetype ranges = std::count_if(doubled.headers.cbegin(), doubled.headers.cend(), [](const auto& header) {
            return header.first.compare("Content-Range", Qt::CaseInsensitive) == 0;
        });
        // The client may list the repeated header twice or join the values with a comma; both
        // forms show that it was sent twice.
        QVERIFY2(ranges == 2 || doubled.header("Content-Range").contains(", "), doubled.header("Content-Range").constData());
        server.addFault({{"path", "/media/vi.ass"}, {"kind", "dropAfter"}, {"bytes", 10}, {"times", 1}});
        const HttpResult dropped = sendAndWait(net, server.request(QStringLiteral("/media/vi.ass")));
        QVERIFY(dropped.error != QNetworkReply::NoError);
        // At most ten, not exactly ten: the connection may break before the client has read what
        // was sent.
        QVERIFY(dropped.body.size() <= 10);
    }

    // A signed media address is served only with its own signature; unsigned media stays open to the player.
    void signedMediaNeedsItsSignature() {
        QCOMPARE(sendAndWait(net, server.request(QStringLiteral("/media/vi.ass?exp=4102444800&sig=00"))).status, 403);
        // An address with exp but no sig counts as signed and is refused; leaving out both makes
        // it unsigned media.
        QCOMPARE(sendAndWait(net, server.request(QStringLiteral("/media/vi.ass?exp=4102444800"))).status, 403);
        QCOMPARE(sendAndWait(net, server.request(QStringLiteral("/media/vi.ass"))).status, 200);
    }

    void faultsMatchTheirHostMethodAndTimes() {
        // Without times this one stays for the whole test, yet it is bound to the mirror, so the
        // same path on the main host still answers 200.
        server.addFault({{"path", "/media/*"}, {"host", DevServer::mirrorHost}, {"kind", "status"}, {"status", 502}});
        // Spent by the first GET: the two requests for this address below give 500, then 200.
        server.addFault(
            {{"path", "/api/v1/categories"}, {"method", "GET"}, {"kind", "status"}, {"status", 500}, {"times", 1}});
        QCOMPARE(sendAndWait(net, server.request(QStringLiteral("/media/vi.ass"), DevServer::mirrorHost)).status, 502);
        QCOMPARE(sendAndWait(net, server.request(QStringLiteral("/media/vi.ass"))).status, 200);
        QCOMPARE(sendAndWait(net, server.request(QStringLiteral("/api/v1/categories"))).status, 500);
        QCOMPARE(sendAndWait(net, server.request(QStringLiteral("/api/v1/categories"))).status, 200);
    }

    void aThrottledMirrorTricklesTheSameMedia() {
        server.addFault({{"path", "/media/*"}, {"host", DevServer::mirrorHost}, {"kind", "throttle"}, {"bytesPerSec", 200000}});
        const QString segment = QStringLiteral("/media/hls/480p/seg000.ts");
        QElapsedTimer watch;
        watch.start();
        const HttpResult slow = sendAndWait(net, server.request(segment, DevServer::mirrorHost));
        // restart gives the time so far and starts again from zero, so elapsed further down covers
        // the fast download.
        const qint64 slowMs = watch.restart();
        const HttpResult fast = sendAndWait(net, server.request(segment));
        QCOMPARE(slow.status, 200);
        // Has to hold for the time check below to mean something: a smaller segment could finish
        // in under a second.
        QVERIFY(slow.body.size() > 200000);
        QCOMPARE(slow.body, fast.body);
        QVERIFY2(slowMs >= 1000, qPrintable(QString::number(slowMs)));  // over 200,000 bytes at 200,000 B/s
        QVERIFY2(watch.elapsed() < slowMs / 2, qPrintable(QString::number(watch.elapsed())));
        // A throttle without bytesPerSec is not accepted, which addFault reports as 0.
        QCOMPARE(server.addFault({{"path", "/media/*"}, {"kind", "throttle"}}), 0);
    }

    void countersCountAndTheLastRequestIsKept() {
        // Earlier tests ask for the same addresses, and the service counts across tests.
        server.resetRequests();
        for (int i = 1; i <= 3; ++i) {
            QNetworkRequest request = server.request(QStringLiteral("/api/v1/categories?page=%1").arg(i));
            request.setRawHeader("X-Probe", QByteArray::number(i));
            sendAndWait(net, request);
        }
        sendAndWait(net, server.request(QStringLiteral("/api/v1/categories"), DevServer::mirrorHost));
        sendAndWait(net, server.request(QStringLiteral("/api/v1/categories")), "POST", "{}");
        // Three GETs on the main host, one on the mirror and one POST make five; the query is not
        // part of the path that is counted.
        QCOMPARE(server.requestCount(QStringLiteral("/api/v1/categories")), 5);
        QCOMPARE(server.requestCount(QStringLiteral("/api/v1/categories"), "GET", QLatin1String(DevServer::mainHost)),
                 3);
        QCOMPARE(server.requestCount(QStringLiteral("/api/v1/categories"), "GET", QLatin1String(DevServer::mirrorHost)),
                 1);
        QCOMPARE(server.requestCount(QStringLiteral("/api/v1/home")), 0);

        // Narrowed to GET, the last request is the one to the mirror; without a method, as further
        // down, the later POST is found.
        const QJsonObject lastGet = server.lastRequest(QStringLiteral("/api/v1/categories"), "GET");
        QCOMPARE(lastGet["host"].toString(), QLatin1String(DevServer::mirrorHost));
        const QJsonObject lastProbe = server.lastRequest(QStringLiteral("/api/v1/categories"), "POST");
        QCOMPARE(lastProbe["body"].toString(), QStringLiteral("{}"));
        QCOMPARE(server.lastRequest(QStringLiteral("/api/v1/categories"))["method"].toString(), QStringLiteral("POST"));

        server.resetRequests();
        sendAndWait(net, [&] {
            QNetworkRequest request = server.request(QStringLiteral("/api/v1/categories?page=7"));
            request.setRawHeader("X-Probe", "7");
            return request;
        }());
        const QJsonObject last = server.lastRequest(QStringLiteral("/api/v1/categories"));
        // The service keeps header names in lower case and the query without its question mark.
        QCOMPARE(last["headers"]["x-probe"].toString(), QStringLiteral("7"));
        QCOMPARE(last["query"].toString(), QStringLiteral("page=7"));
        QVERIFY(!last["headers"]["user-agent"].toString().isEmpty());
    }

    void theAdminEndpointNeedsTheSecret() {
        // No secret, a short one, and one of the right length whose last character was replaced,
        // so that a partial match isn't enough.
        for (const QByteArray& secret :
             {QByteArray(), QByteArray("0123"), server.adminSecret().toLatin1().chopped(1) + 'x'}) {
            QNetworkRequest request(QUrl(server.httpBase().toString() + QStringLiteral("/__admin/requests")));
            if (!secret.isEmpty())
                request.setRawHeader("X-Devserver-Admin", secret);
            const HttpResult answer = sendAndWait(net, request);
            QCOMPARE(answer.status, 403);
            QCOMPARE(answer.errorCode(), QStringLiteral("FORBIDDEN"));
        }
        // The same address answers 200 with the right secret, so the 403 above is due to the
        // secret and not the route.
        QCOMPARE(server.admin("GET", QStringLiteral("/__admin/requests")).status, 200);
    }

    void unknownRoutesAndMethodsAreRefusedAsTheServiceDoes() {
        const HttpResult missing = sendAndWait(net, server.request(QStringLiteral("/api/v1/khong-co")));
        QCOMPARE(missing.status, 404);
        QCOMPARE(missing.errorCode(), QStringLiteral("NOT_FOUND"));
        // A known path with a method it doesn't take gives 405, unlike the unknown path above with
        // its 404.
        const HttpResult wrongMethod = sendAndWait(net, server.request(QStringLiteral("/api/v1/home")), "DELETE");
        QCOMPARE(wrongMethod.status, 405);
        QCOMPARE(wrongMethod.errorCode(), QStringLiteral("METHOD_NOT_ALLOWED"));
    }
};

QTEST_GUILESS_MAIN(TestDevserverTransport)
#include "tst_devserver_transport.moc"
