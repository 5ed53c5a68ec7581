// The start probe: reading a playlist's first URI, choosing the fastest mirror, and against the stand-in's
// two mirror hosts a throttled, a stalled and a refusing mirror, the ranged sample of a file, and a
// remembered choice reused while it is young.

#include "core/player/mirror_start_probe.h"
#include "devserver.h"
#include "task_wait.h"
#include "toolkit/async/virtual_clock.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::player;
using test::DevServer;
using test::waitForTask;

namespace {

// The example hosts are not contacted: these two serve the tests that work on addresses and
// ready-made samples. The tests that go over the network use standMirrors instead.
const PlayMirror primary{QStringLiteral("hn"), QStringLiteral("Hà Nội"), QStringLiteral("https://a.example")};
const PlayMirror second{QStringLiteral("hcm"), QStringLiteral("TP.HCM"), QStringLiteral("https://b.example")};

// What the probe remembered, and the choice it finds, as the mirror memory would give them.
struct Recorder {
    // Left empty, it makes the probe find no remembered choice and go on to measure the mirrors.
    std::optional<QString> recentId;
    // Stays empty until the probe asks for a remembered choice, so a test can tell not asked from
    // asked without an answer.
    std::optional<std::chrono::milliseconds> askedAge;
    QStringList remembered;
};

}  // namespace

// One server serves the whole class. Faults are cleared after each test, but requests go on being
// counted, so a test that counts them resets the log first.
class TestMirrorStartProbe : public QObject {
    Q_OBJECT
    DevServer server;
    // The letters outside ASCII are there on purpose: the file sample test checks that the header
    // reaches the server unchanged.
    const QMap<QString, QString> headers{{QStringLiteral("User-Agent"), QStringLiteral("TAVIRELO/1.0 (thử)")}};

    // Both mirrors are the same server under two host names with the same paths, so a fault tied
    // to one host slows or breaks one mirror while the other serves identical content.
    QList<PlayMirror> standMirrors() {
        return {{QStringLiteral("hn"), QStringLiteral("Hà Nội"), server.httpsBase().toString() + QStringLiteral("/media")},
                {QStringLiteral("hcm"), QStringLiteral("TP.HCM"),
                 server.httpsBase(DevServer::mirrorHost).toString() + QStringLiteral("/media")}};
    }
    PlayGrant standGrant(SourceKind kind = SourceKind::hls, double bitrateKbps = 0) {
        PlayGrant grant;
        grant.mirrors = standMirrors();
        grant.source.kind = kind;
        grant.source.bitrateAvgKbps = bitrateKbps;
        // The address must lie under one of the grant's mirrors, here the first, or the grant
        // would not be probed at all.
        grant.url = grant.mirrors.first().base +
                    (kind == SourceKind::hls ? QStringLiteral("/hls/master.m3u8") : QStringLiteral("/episode-tracks.mkv"));
        return grant;
    }
    // Both callables hold the recorder by reference, so it must outlive the probe. The choice may
    // be remembered after pick has returned.
    MirrorStartProbe probeWith(Recorder& recorder) {
        return MirrorStartProbe(
            HttpMirrorSampler(server.sslConfiguration()),
            [&recorder](std::chrono::milliseconds maxAge) -> QCoro::Task<std::optional<QString>> {
                recorder.askedAge = maxAge;
                co_return recorder.recentId;
            },
            [&recorder](QString id) -> QCoro::Task<> {
                recorder.remembered.append(id);
                co_return;
            },
            headers, SystemTimerFactory::instance());
    }
    // Runs the sampler alone, without the memory or the choice between mirrors. The mapping
    // returns each address as it is, so the walk stays on the host given here.
    MirrorProbeSample sampleOn(const char* host, const QString& path, SourceKind kind) {
        const QString address = server.httpsBase(host).toString() + path;
        return waitForTask(HttpMirrorSampler(server.sslConfiguration())
                               .sample(address, kind, headers, [](const QString& any) { return any; }, network::Latch()));
    }

private slots:
    // A failure here makes Qt Test skip the test functions, so a server that did not start gives
    // one clear message instead of many network errors.
    void initTestCase() { QVERIFY2(server.isRunning(), qPrintable(server.errorString())); }
    // Qt Test runs this after each test function, a failed one included, so a fault cannot leak
    // into the next test.
    void cleanup() { server.clearFaults(); }

    void thePlaylistsFirstUri_data() {
        QTest::addColumn<QString>("playlist");
        QTest::addColumn<bool>("found");
        QTest::addColumn<bool>("variant");
        QTest::addColumn<QString>("uri");
        // Without a stream description the text is a media playlist, and its first URI is a
        // segment, not a variant.
        QTest::newRow("media playlist") << "#EXTM3U\n#EXTINF:2.0,\nseg000.ts\nseg001.ts\n" << true << false << "seg000.ts";
        // A single description makes the whole text a master, so the URI ahead of it is skipped.
        // The row also covers CRLF line ends and spaces around the URI.
        QTest::newRow("master skips a URI before the first description")
            << "#EXTM3U\r\nstray.m3u8\r\n#EXT-X-STREAM-INF:BANDWIDTH=1\r\n  480p/index.m3u8  \r\n" << true << true
            << "480p/index.m3u8";
        QTest::newRow("CR line breaks and blank lines") << "#EXTM3U\r\r#EXT-X-STREAM-INF:X\r\rlow.m3u8\r" << true << true
                                                        << "low.m3u8";
        // The early URI is not taken as a segment instead: once a description is present, only a
        // URI after it counts.
        QTest::newRow("master without a URI after a description") << "stray.m3u8\n#EXT-X-STREAM-INF:X\n" << false
                                                                  << false << "";
        QTest::newRow("tags only") << "#EXTM3U\n#EXT-X-ENDLIST\n" << false << false << "";
        QTest::newRow("empty") << "" << false << false << "";
    }
    void thePlaylistsFirstUri() {
        QFETCH(QString, playlist);
        QFETCH(bool, found);
        QFETCH(bool, variant);
        QFETCH(QString, uri);
        QCOMPARE(firstHlsUri(playlist), found ? std::optional(HlsUri{variant, uri}) : std::nullopt);
    }

    void theFastestMirrorMustBeClearlyFaster_data() {
        QTest::addColumn<MirrorProbeSample>("primarySample");
        QTest::addColumn<MirrorProbeSample>("secondSample");
        QTest::addColumn<double>("needKbps");  // 0: none
        QTest::addColumn<QString>("picked");   // empty: none
        const MirrorProbeSample slow{300000, 600, false};        // 500,000 B/s
        const MirrorProbeSample fast{524288, 500, true};         // 1,048,576 B/s: 2.1 times
        // 330,000 bytes in 600 ms are 550,000 B/s against the 500,000 of slow, a lead too small to
        // leave the primary.
        const MirrorProbeSample littleFaster{330000, 600, true};  // 10 % faster
        QTest::newRow("2.1 times faster wins") << slow << fast << 0.0 << "hcm";
        // The need becomes 1,500 * 1000 / 8 * 2 = 375,000 B/s. The primary's 500,000 covers it, so
        // the faster mirror is not taken.
        QTest::newRow("a 1,500 kbps need keeps the primary") << slow << fast << 1500.0 << "hn";
        // Here the need is 625,000 B/s, more than the primary gives, so the choice falls to the
        // faster mirror.
        QTest::newRow("a 2,500 kbps need is not reached") << slow << fast << 2500.0 << "hcm";
        QTest::newRow("10 % faster keeps the primary") << slow << littleFaster << 0.0 << "hn";
        // An empty sample has a speed of 0, so even the mirror that was too little ahead of slow
        // wins.
        QTest::newRow("an empty primary loses") << MirrorProbeSample{} << littleFaster << 0.0 << "hcm";
        // 65,535 bytes in 10 ms would be a very high speed, but one byte short of 64 KiB a sample
        // is not judged.
        QTest::newRow("under 64 KiB everywhere picks none")
            << MirrorProbeSample{40000, 10, true} << MirrorProbeSample{65535, 10, true} << 0.0 << "";
        QTest::newRow("the primary alone") << slow << MirrorProbeSample{40000, 1, true} << 0.0 << "hn";
    }
    void theFastestMirrorMustBeClearlyFaster() {
        QFETCH(MirrorProbeSample, primarySample);
        QFETCH(MirrorProbeSample, secondSample);
        QFETCH(double, needKbps);
        QFETCH(QString, picked);
        const QMap<QString, MirrorProbeSample> samples{{"hn", primarySample}, {"hcm", secondSample}};
        // The picker takes its need in bytes per second, so kilobits are converted here and
        // doubled for headroom; 0 in a row stands for no need given.
        const std::optional<double> need = needKbps > 0 ? std::optional(needKbps * 1000 / 8 * 2) : std::nullopt;
        const std::optional<PlayMirror> found = pickFastestMirror({primary, second}, samples, need);
        QCOMPARE(found ? found->id : QString(), picked);
        // Samples without mirrors give no choice: the picker goes by the list of mirrors, not by
        // the keys of the map.
        QCOMPARE(pickFastestMirror({}, samples, need), std::nullopt);
    }

    void aSampleJudgesFrom64KiB() {
        QCOMPARE(MirrorProbeSample({300000, 600, false}).bytesPerSec(), 500000.0);
        // A duration of 0 ms counts as 1 ms, which avoids a division by zero: 65,536 bytes give
        // 65,536,000 B/s.
        QCOMPARE(MirrorProbeSample({65536, 0, true}).bytesPerSec(), 65536000.0);
        QCOMPARE(MirrorProbeSample({65535, 10, true}).bytesPerSec(), 0.0);
        QCOMPARE(MirrorProbeSample({524288, 500, true}).toString(), QStringLiteral("MirrorProbeSample(524288 B, 500 ms, xong)"));
        QCOMPARE(MirrorProbeSample{}.toString(), QStringLiteral("MirrorProbeSample(0 B, 0 ms)"));
    }

    void onlyAGrantOnSeveralMirrorsIsProbed() {
        PlayGrant grant;
        grant.url = QStringLiteral("https://a.example/hls/master.m3u8");
        // A single mirror leaves nothing to choose between.
        grant.mirrors = {primary};
        QVERIFY(!shouldProbeMirrors(grant));
        grant.mirrors = {primary, second};
        QVERIFY(shouldProbeMirrors(grant));
        // This address lies under neither mirror's base, so there is no telling what the same file
        // is called on the other one.
        grant.url = QStringLiteral("https://c.example/hls/master.m3u8");
        QVERIFY(!shouldProbeMirrors(grant));
        Recorder recorder;
        QCOMPARE(waitForTask(probeWith(recorder).pick(grant)), std::nullopt);
        QCOMPARE(recorder.askedAge, std::nullopt);  // not even the memory is asked
    }

    void aFileSampleIsOneRangeAndARefusalIsEmpty() {
        const MirrorProbeSample file = sampleOn(DevServer::mirrorHost, QStringLiteral("/media/episode-tracks.mkv"), SourceKind::mkv);
        QCOMPARE(file.bytes, HttpMirrorSampler::kMaxBytes);
        QVERIFY(file.complete);
        const QJsonObject asked = server.lastRequest(QStringLiteral("/media/episode-tracks.mkv"));
        // The last byte of a range is included, so 0 to 524287 asks for 524,288 bytes, the number
        // fast carries in the table above.
        QCOMPARE(asked["headers"]["range"].toString(), QStringLiteral("bytes=0-524287"));
        QCOMPARE(asked["headers"]["user-agent"].toString(), headers.first());

        // The HLS walk: master, the first variant's playlist, then its first segment, read to its end.
        const MirrorProbeSample segment = sampleOn(DevServer::mirrorHost, QStringLiteral("/media/hls/master.m3u8"), SourceKind::hls);
        QVERIFY(segment.complete);
        // The expected size is that of the segment on disk, found through TAVIRELO_SOURCE_DIR, so
        // the test needs that variable and the media files under it.
        QCOMPARE(segment.bytes, QFileInfo(qEnvironmentVariable("TAVIRELO_SOURCE_DIR") + "/.deps/media/hls/480p/seg000.ts").size());

        // The playlists still answer here, but their bytes must not count: a refused segment
        // leaves the sample empty.
        server.addFault({{"path", "/media/hls/480p/seg000.ts"}, {"host", DevServer::mirrorHost}, {"kind", "status"}, {"status", 403}});
        QCOMPARE(sampleOn(DevServer::mirrorHost, QStringLiteral("/media/hls/master.m3u8"), SourceKind::hls), MirrorProbeSample{});
        // Now the walk already fails at its first step; the segment's fault is still set but is no
        // longer reached.
        server.addFault({{"path", "/media/hls/master.m3u8"}, {"host", DevServer::mirrorHost}, {"kind", "status"}, {"status", 403}});
        QCOMPARE(sampleOn(DevServer::mirrorHost, QStringLiteral("/media/hls/master.m3u8"), SourceKind::hls), MirrorProbeSample{});
    }

    void aThrottledPrimaryLosesToTheFastMirrorWithinTheBudget() {
        // At 100,000 B/s a sample of 524,288 bytes would take more than 5 s, so finishing under 3
        // s shows that the probe does not wait for a slow mirror to reach the limit.
        server.addFault({{"path", "/media/*"}, {"host", DevServer::mainHost}, {"kind", "throttle"}, {"bytesPerSec", 100000}});
        Recorder recorder;
        const MirrorStartProbe probe = probeWith(recorder);
        QElapsedTimer watch;
        watch.start();
        const std::optional<PlayMirror> picked = waitForTask(probe.pick(standGrant()));
        QVERIFY2(watch.elapsed() < 3000, qPrintable(QString::number(watch.elapsed())));
        QCOMPARE(picked ? picked->id : QString(), QStringLiteral("hcm"));
        // The memory was asked first, with the reuse age; the empty answer led to the measuring.
        QCOMPARE(recorder.askedAge, std::optional(MirrorStartProbe::kReuseAge));
        // Retried, because pick may return before the choice has been remembered.
        QTRY_COMPARE(recorder.remembered, QStringList{"hcm"});
    }

    void aStalledMirrorIsCutOffByTheSettleTime() {
        // The stall hits the segment alone, after 100,000 bytes, so the walk through the playlists
        // succeeds and the transfer hangs midway.
        server.addFault({{"path", "/media/hls/480p/seg000.ts"}, {"host", DevServer::mirrorHost}, {"kind", "stall"}, {"bytes", 100000}});
        Recorder recorder;
        QElapsedTimer watch;
        watch.start();
        const PlayGrant grant = standGrant();
        // probeMirrors is called directly because pick would hand back the chosen mirror and not
        // the samples behind it.
        const QMap<QString, MirrorProbeSample> samples =
            waitForTask(probeWith(recorder).probeMirrors(grant.mirrors, grant.url, grant.source.kind));
        QVERIFY2(watch.elapsed() < 3000, qPrintable(QString::number(watch.elapsed())));
        QVERIFY(samples["hn"].complete);
        // What arrived before the cut is kept, and 100,000 bytes are above the 64 KiB floor, so
        // this sample is incomplete but still judged.
        QCOMPARE(samples["hcm"].bytes, 100000);
        QVERIFY(!samples["hcm"].complete);
        QCOMPARE(pickFastestMirror(grant.mirrors, samples, std::nullopt)->id, QStringLiteral("hn"));
    }

    void aRecentChoiceIsReusedWithoutProbing() {
        // This clock sets the age of the remembered choice, while the probe's own timers come from
        // the system. Minutes can pass here without waiting.
        VirtualClock clock;
        std::optional<QString> stored;
        MirrorMemory::Store store;
        store.read = [&stored]() -> QCoro::Task<std::optional<QString>> { co_return stored; };
        store.write = [&stored](QString text) -> QCoro::Task<> {
            stored = text;
            co_return;
        };
        store.networkKind = []() -> QCoro::Task<netquality::NetKind> { co_return netquality::NetKind::wifi; };
        MirrorMemory memory(store, clock);
        const MirrorStartProbe probe(HttpMirrorSampler(server.sslConfiguration()), memory, headers, SystemTimerFactory::instance());
        const QString master = QStringLiteral("/media/hls/master.m3u8");

        // The second mirror is remembered, so getting it back cannot be mistaken for falling back
        // to the first.
        waitForTask(memory.remember(QStringLiteral("hcm")));
        clock.advance(std::chrono::minutes(9));
        // Requests of earlier tests would spoil the counts below.
        server.resetRequests();
        QCOMPARE(waitForTask(probe.pick(standGrant()))->id, QStringLiteral("hcm"));
        // No playlist was fetched, so the answer came from the memory.
        QCOMPARE(server.requestCount(master), 0);

        // 9 and 2 minutes make 11, past the age up to which a choice is reused.
        clock.advance(std::chrono::minutes(2));
        const std::optional<PlayMirror> probed = waitForTask(probe.pick(standGrant()));
        QCOMPARE(server.requestCount(master), 2);  // both mirrors
        QVERIFY(probed);
        // No fault is set, so either mirror may win and the test compares with whichever did. The
        // clock has stood still since the probe, so the stored time must equal its present value.
        QTRY_COMPARE(readMirrorChoices(stored.value_or(QString())).value("wifi"),
                     (MirrorChoice{probed->id, clock.nowUtc().toMSecsSinceEpoch()}));
    }
};

QTEST_GUILESS_MAIN(TestMirrorStartProbe)
#include "tst_mirror_start_probe.moc"
