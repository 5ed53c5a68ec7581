// The speed test against the local stand-in over real sockets: the stand-in paces the test file to a set
// rate, ends it early, answers error statuses or breaks off, and the tester measures, judges the status and
// stops when cancelled.

#include "data/releases/release_repository.h"
#include "features/netquality/speed_tester.h"
#include "stand_in_api.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::netquality;
using namespace Qt::StringLiterals;
using network::ApiException;
using test::DevServer;
using test::failureOf;
using test::waitForTask;

namespace {

const QString kFilePath = u"/speedtest/blob.bin"_s;

}  // namespace

class TestSpeedTester : public QObject {
    Q_OBJECT

    std::unique_ptr<test::StandInApi> stand_;
    std::unique_ptr<SpeedtestRepository> repository_;
    // Applied to each ticket the service hands out.
    std::function<void(SpeedtestTicket&)> adjust_ = [](SpeedtestTicket&) {};

    std::unique_ptr<SpeedTester> tester() {
        return std::make_unique<SpeedTester>(
            [this]() -> QCoro::Task<SpeedtestTicket> {
                SpeedtestTicket ticket = co_await repository_->ticket();
                adjust_(ticket);
                co_return ticket;
            },
            stand_->server.sslConfiguration());
    }
    void throttle(qint64 bytesPerSec) {
        stand_->server.addFault({{"path", kFilePath}, {"kind", "throttle"}, {"bytesPerSec", bytesPerSec}});
    }

private slots:
    void init() {
        stand_ = std::make_unique<test::StandInApi>();
        QVERIFY2(stand_->server.isRunning(), qPrintable(stand_->server.errorString()));
        stand_->signIn(DevServer::vipUserId);
        repository_ = std::make_unique<SpeedtestRepository>(stand_->api);
        // QtTest uses one object for all tests, so a ticket change left by the previous test would
        // otherwise carry over.
        adjust_ = [](SpeedtestTicket&) {};
    }
    void cleanup() {
        repository_.reset();
        stand_.reset();
    }

    void aPacedFileMeasuresItsRate() {
        throttle(5'000'000);  // 40 Mbps
        // The 16,777,216 bytes asked for would last about 3.4 s at this pace, so a limit of 2 s
        // ends the run by time and finishedEarly stays false.
        adjust_ = [](SpeedtestTicket& ticket) { ticket.durationSec = 2; };
        QList<SpeedTestProgress> reports;
        const SpeedTestResult result =
            waitForTask(tester()->run([&](const SpeedTestProgress& progress) { reports.append(progress); }));
        QVERIFY2(qAbs(result.avgMbps - 40) <= 4, qPrintable(QString::number(result.avgMbps)));
        QVERIFY(!result.finishedEarly);
        QCOMPARE(result.elapsedMs, 2000);
        QCOMPARE(result.perSecondMbps.size(), 2);
        QVERIFY(!reports.isEmpty());
        QCOMPARE(reports.last().limitMs, 2000);
        QVERIFY(reports.last().elapsedMs < 2000);
        // Three probes and the download, the probes asking for one byte.
        QCOMPARE(stand_->server.requestCount(kFilePath), 4);
        const QJsonObject download = stand_->server.lastRequest(kFilePath).value("headers").toObject();
        // Compressed content would make the counted bytes differ from those sent over the wire.
        QCOMPARE(download.value("accept-encoding").toString(), u"identity"_s);
        QCOMPARE(download.value("range").toString(), u"bytes=0-16777215"_s);
        // The file is fetched from the address in the ticket, which may be another host, so the
        // account's token must not go along.
        QVERIFY(!download.contains("authorization"));
    }

    void aFileEndingEarlyGivesFourSeconds() {
        throttle(2'000'000);
        // The range is inclusive: 0 to 6,999,999 is 7,000,000 bytes, and at 2,000,000 bytes a
        // second that takes 3.5 s.
        adjust_ = [](SpeedtestTicket& ticket) { ticket.rangeEnd = 6'999'999; };  // 3.5 s at that pace
        const SpeedTestResult result = waitForTask(tester()->run([](const SpeedTestProgress&) {}));
        QVERIFY(result.finishedEarly);  // and the 206 of the range was accepted
        QVERIFY2(qAbs(result.elapsedMs - 3500) <= 250, qPrintable(QString::number(result.elapsedMs)));
        // Three full seconds and the half second left over, which gets a value of its own.
        QCOMPARE(result.perSecondMbps.size(), 4);
        QCOMPARE(result.bytes, 7'000'000);
        // 7,000,000 bytes are 56 Mbit, and over 3.5 s that is 16 Mbps. The average is thus taken
        // over the time really used, not over four seconds; the margin is 10%.
        QVERIFY2(qAbs(result.avgMbps - 16) <= 1.6, qPrintable(QString::number(result.avgMbps)));
    }

    void failuresOfTheFile_data() {
        QTest::addColumn<QJsonObject>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("404") << QJsonObject{{"kind", "status"}, {"status", 404}} << u"Máy chủ đo trả mã 404"_s;
        QTest::newRow("503") << QJsonObject{{"kind", "status"}, {"status", 503}} << u"Máy chủ đo trả mã 503"_s;
        QTest::newRow("cut off") << QJsonObject{{"kind", "truncate"}, {"bytes", 200000}, {"method", "GET"}}
                                 << u"Mất kết nối khi đo"_s;
        QTest::newRow("no answer") << QJsonObject{{"kind", "drop"}} << u"Không kết nối được máy chủ đo"_s;
    }
    void failuresOfTheFile() {
        QFETCH(QJsonObject, fault);
        QFETCH(QString, message);
        // The rows leave out the path. Tying the fault to the file keeps the ticket request
        // working, so the failure comes from the measurement itself.
        fault.insert("path", kFilePath);
        // The three delays go in ahead of the row's fault, one for each probe, so that the
        // truncation is left for the download.
        if (message == u"Mất kết nối khi đo") {
            // The probes' one byte is whole; only the download breaks off.
            stand_->server.addFault({{"path", kFilePath}, {"kind", "delay"}, {"delayMs", 1}, {"times", 3}});
        }
        stand_->server.addFault(fault);
        const SpeedTestFailed failure = failureOf<SpeedTestFailed>(tester()->run([](const SpeedTestProgress&) {}));
        QCOMPARE(failure.message(), message);
        QCOMPARE(failure.toString(), u"SpeedTestFailed("_s + message + u')');
    }

    void onlyHttpsOrThisMachineIsFetched_data() {
        QTest::addColumn<QString>("url");
        QTest::newRow("empty") << QString();
        QTest::newRow("plain http elsewhere") << u"http://cdn.example.com/blob.bin"_s;
        QTest::newRow("a file") << u"file:///etc/passwd"_s;
    }
    void onlyHttpsOrThisMachineIsFetched() {
        QFETCH(QString, url);
        // All three addresses end in the same message as a missing one, and the request count of
        // zero shows they are turned down before the file is asked for.
        adjust_ = [url](SpeedtestTicket& ticket) { ticket.url = url; };
        const SpeedTestFailed failure = failureOf<SpeedTestFailed>(tester()->run([](const SpeedTestProgress&) {}));
        QCOMPARE(failure.message(), u"Thiếu địa chỉ đo"_s);
        QCOMPARE(stand_->server.requestCount(kFilePath), 0);
        // Plain http passes for the loopback address, though the same scheme is refused for
        // another host in the rows above.
        QVERIFY(isAllowedSpeedTestUrl(QUrl(u"http://127.0.0.1:8080/x"_s)));
        QVERIFY(isAllowedSpeedTestUrl(QUrl(u"https://cdn.example.com/x"_s)));
    }

    void aRefusedTicketArrivesUnchanged() {
        // This fault sits on the ticket's path, not the file's. The 429 has to come out as the
        // ApiException of the API client, not wrapped in a SpeedTestFailed.
        stand_->server.addFault({{"path", "/api/v1/speedtest"}, {"kind", "status"}, {"status", 429}});
        const ApiException failure = failureOf<ApiException>(tester()->run([](const SpeedTestProgress&) {}));
        QCOMPARE(failure.code(), u"RATE_LIMITED"_s);
    }

    void cancellingMidRunStopsEverything() {
        // At this pace 300 ms bring about 150,000 bytes, so the download is still running when the
        // cancel comes.
        throttle(500'000);
        auto speedTester = tester();
        int afterCancel = 0;
        bool started = false;
        bool cancelled = false;
        // Only the first report starts the timer; later ones return early. Reports that come once
        // cancelled is set are counted, and that count must stay zero.
        QCoro::Task<SpeedTestResult> run = speedTester->run([&](const SpeedTestProgress&) {
            if (cancelled) ++afterCancel;
            if (started) return;
            started = true;
            QTimer::singleShot(300, [&] {
                cancelled = true;
                speedTester->cancel();
            });
        });
        const SpeedTestCancelled failure = failureOf<SpeedTestCancelled>(std::move(run));
        QCOMPARE(failure.toString(), u"SpeedTestCancelled"_s);
        QTest::qWait(300);  // bytes still in flight must not reach the callback
        QCOMPARE(afterCancel, 0);
    }

    // Sorted, the four samples are 30, 35, 40, 90; the middle pair averages 37.5, which rounds to
    // 38. Their successive differences in the order given are 10, 5 and 55, averaging 23.3, hence
    // a jitter of 23. The sample {10, 30, 20} tells a sorted median, 20, from the element that
    // happens to stand in the middle, 30.
    void latencyAndJitter() {
        QCOMPARE(latencyStats({40, 30, 35, 90}).latencyMs, 38);
        QCOMPARE(latencyStats({40, 30, 35, 90}).jitterMs, 23);
        QCOMPARE(latencyStats({57}).latencyMs, 57);
        QCOMPARE(latencyStats({57}).jitterMs, 0);
        QCOMPARE(latencyStats({}).latencyMs, 0);
        QCOMPARE(latencyStats({10, 30, 20}).latencyMs, 20);
    }
};

// The guiless main creates a QCoreApplication, which gives the sockets and timers an event loop
// without needing a display.
QTEST_GUILESS_MAIN(TestSpeedTester)
#include "tst_speed_tester.moc"
