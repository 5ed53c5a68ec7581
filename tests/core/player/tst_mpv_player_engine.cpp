// The libmpv engine against the stand-in's media over real sockets, with libmpv's sound and picture outputs
// off: reaching playing, the periodic positions and statistics on the engine's virtual clock, rejected
// addresses and untrusted servers, the headers the media server sees, resuming, the audio choice across an
// in-place reopen, the sound of the HLS variant that plays, the transport limits and dispose.

#include "core/player/mpv_player_engine.h"
#include "devserver.h"
#include "task_wait.h"
#include "toolkit/async/virtual_clock.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::player;
using tavirelo::test::DevServer;
using tavirelo::test::waitForTask;

namespace {

constexpr int kPlayTimeoutMs = 20000;

// An engine on a virtual clock and every event it reports.
struct EngineProbe {
    VirtualClock clock{QDateTime::currentDateTimeUtc()};
    MpvPlayerEngine engine;
    QList<PlayerEvent> events;

    // roots: the PEM file media servers are checked against; the engine's default without one.
    explicit EngineProbe(const QString& roots = {})
        : engine(MpvEngineOptions{.clock = SessionClock(clock, clock), .audioOutput = QStringLiteral("null"),
                                  .tlsRootsFile = roots}) {
        QObject::connect(&engine, &PlayerEngine::event, &engine,
                         [this](const PlayerEvent& event) { events.append(event); });
    }
    template <typename T>
    int count() const {
        return int(std::count_if(events.cbegin(), events.cend(),
                                 [](const PlayerEvent& event) { return std::holds_alternative<T>(event); }));
    }
    template <typename T>
    std::optional<T> last() const {
        for (auto it = events.crbegin(); it != events.crend(); ++it)
            if (const auto* found = std::get_if<T>(&*it))
                return *found;
        return std::nullopt;
    }
    const DesktopPlayerStatus& status() const { return engine.status(); }
    bool playing() const { return status().state == PlayerState::playing; }
};

}  // namespace

class TestMpvPlayerEngine : public QObject {
    Q_OBJECT

    std::unique_ptr<DevServer> server;

    PlaybackRequest request(const QString& path, const char* host = DevServer::mainHost) const {
        PlaybackRequest result;
        result.movieId = QStringLiteral("phim-thu");
        result.episodeId = QStringLiteral("tap-1");
        result.sourceId = QStringLiteral("hls-720");
        result.url = server->httpsBase(host).toString() + QStringLiteral("/media/") + path;
        result.title = QStringLiteral("Phim thử");
        return result;
    }

private slots:
    void initTestCase() {
        server = std::make_unique<DevServer>();
        QVERIFY2(server->isRunning(), qPrintable(server->errorString()));
    }

    void playsWithPeriodicPositionsAndStatistics() {
        EngineProbe probe;
        waitForTask(probe.engine.open(request(QStringLiteral("hls/master.m3u8"))));
        QCOMPARE(probe.last<PlayerStateChanged>()->state, PlayerState::opening);
        QTRY_VERIFY_WITH_TIMEOUT(probe.playing(), kPlayTimeoutMs);
        QVERIFY(probe.status().durationSec > 11);
        QVERIFY(!probe.status().audioTracks.isEmpty());

        probe.events.clear();
        for (int second = 0; second < 4; ++second)
            probe.clock.advance(std::chrono::seconds(1));
        QCOMPARE(probe.count<PlayerPosition>(), 4);
        QCOMPARE(probe.count<PlayerStats>(), 2);
        const PlayerStats stats = *probe.last<PlayerStats>();
        QCOMPARE(stats.networkBytes.value_or(-1), qint64(0));  // a stream of this machine counts no network bytes
        QCOMPARE(probe.status().stats->stallCount, stats.stallCount);
        QVERIFY(probe.last<PlayerPosition>()->durationSec > 11);
    }

    void refusesAnAddressItMayNotOpen() {
        EngineProbe probe;
        PlaybackRequest bad = request(QStringLiteral("hls/master.m3u8"));
        bad.url = QStringLiteral("file:///etc/passwd");
        try {
            waitForTask(probe.engine.open(bad));
            QFAIL("the open went through");
        } catch (const PlayerFailure& failure) {
            QCOMPARE(failure.code(), QStringLiteral("BAD_ARGS"));
            QCOMPARE(failure.message(), QStringLiteral("Link phát không hợp lệ."));
        }
        QCOMPARE(probe.status().error->code, QStringLiteral("BAD_ARGS"));
        QCOMPARE(probe.last<PlayerError>()->code, QStringLiteral("BAD_ARGS"));
    }

    void refusesAServerItCannotTrust() {
        EngineProbe probe(QStringLiteral("/etc/ssl/certs/ca-certificates.crt"));  // without the stand-in's root
        waitForTask(probe.engine.open(request(QStringLiteral("hls/master.m3u8"))));
        QTRY_VERIFY_WITH_TIMEOUT(probe.status().error, kPlayTimeoutMs);
        QCOMPARE(probe.status().error->code, QStringLiteral("OPEN_FAILED"));
        QCOMPARE(probe.last<PlayerError>()->code, QStringLiteral("OPEN_FAILED"));
        QCOMPARE(probe.status().state, PlayerState::opening);
    }

    void userAgentIsAnOptionAndOtherHeadersAreSent() {
        server->resetRequests();
        EngineProbe probe;
        PlaybackRequest withHeaders = request(QStringLiteral("hls/master.m3u8"));
        withHeaders.headers = {{QStringLiteral("USER-AGENT"), QStringLiteral("TAVIRELO/thử 1.0")},
                               {QStringLiteral("Referer"), QStringLiteral("https://tavirelo.example/phim")}};
        waitForTask(probe.engine.open(withHeaders));
        QTRY_VERIFY_WITH_TIMEOUT(server->requestCount(QStringLiteral("/media/hls/master.m3u8")) >= 1, kPlayTimeoutMs);
        const QJsonObject headers =
            server->lastRequest(QStringLiteral("/media/hls/master.m3u8"))[u"headers"].toObject();
        QCOMPARE(headers[u"user-agent"].toString(), QStringLiteral("TAVIRELO/thử 1.0"));
        QCOMPARE(headers[u"referer"].toString(), QStringLiteral("https://tavirelo.example/phim"));
    }

    void startsAtTheResumePosition() {
        EngineProbe probe;
        PlaybackRequest resumed = request(QStringLiteral("long/episode.mkv"));
        resumed.kind = SourceKind::mkv;
        resumed.resumeSec = 754;
        waitForTask(probe.engine.open(resumed));
        QCOMPARE(probe.status().positionSec, 754.0);
        QTRY_VERIFY_WITH_TIMEOUT(probe.playing(), kPlayTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(probe.status().positionSec > 754, kPlayTimeoutMs);
        QVERIFY2(probe.status().positionSec < 760, qPrintable(QString::number(probe.status().positionSec)));
    }

    void picksAudioByScoreAndKeepsTheChoiceInPlace() {
        EngineProbe probe;
        PlaybackRequest file = request(QStringLiteral("episode-tracks.mkv"));
        file.kind = SourceKind::mkv;
        waitForTask(probe.engine.open(file));
        // The untitled "jpn" copy is hidden; the original Japanese track wins over the voice-over.
        QTRY_COMPARE_WITH_TIMEOUT(probe.status().audioTracks.size(), 2, kPlayTimeoutMs);
        QCOMPARE(probe.status().audioTracks[0].language, QStringLiteral("ja"));
        QCOMPARE(probe.status().audioTracks[1].title, QStringLiteral("Thuyết minh"));
        QTRY_COMPARE_WITH_TIMEOUT(probe.status().audioTrackId, probe.status().audioTracks[0].id, kPlayTimeoutMs);
        QVERIFY(probe.status().hasSubtitles);

        const QString voiceOver = probe.status().audioTracks[1].id;
        waitForTask(probe.engine.selectAudioTrack(voiceOver));
        QTRY_COMPARE_WITH_TIMEOUT(probe.status().audioTrackId, voiceOver, kPlayTimeoutMs);

        // The same episode from the other mirror: the tracks stay listed and the voice-over is chosen again.
        server->resetRequests();
        waitForTask(probe.engine.open(request(QStringLiteral("episode-tracks.mkv"), DevServer::mirrorHost)));
        QCOMPARE(probe.status().audioTracks.size(), 2);
        // The status of an in-place load may still read "playing" from the first file: wait for the new reads.
        QTRY_VERIFY_WITH_TIMEOUT(
            server->requestCount(QStringLiteral("/media/episode-tracks.mkv"), {}, DevServer::mirrorHost) >= 1,
            kPlayTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(probe.playing(), kPlayTimeoutMs);
        // The choice is made again once libmpv has listed the new load's tracks and made its own pick.
        QTRY_COMPARE_WITH_TIMEOUT(probe.status().audioTrackId, voiceOver, kPlayTimeoutMs);
    }

    void anHlsStreamKeepsTheSoundOfTheVariantItPlays() {
        EngineProbe probe;
        waitForTask(probe.engine.open(request(QStringLiteral("hls/master.m3u8"))));
        // Every variant carries the same sound; libmpv plays the richest variant (the last one) with its copy.
        QTRY_COMPARE_WITH_TIMEOUT(probe.status().audioTracks.size(), 3, kPlayTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(probe.status().positionSec >= 1, kPlayTimeoutMs);
        QCOMPARE(probe.status().audioTrackId, probe.status().audioTracks.last().id);
    }

    void transportLimits() {
        EngineProbe probe;
        waitForTask(probe.engine.open(request(QStringLiteral("hls/master.m3u8"))));
        QTRY_VERIFY_WITH_TIMEOUT(probe.playing(), kPlayTimeoutMs);

        waitForTask(probe.engine.setVolume(150));
        QTRY_COMPARE_WITH_TIMEOUT(probe.status().volume, 100.0, kPlayTimeoutMs);
        waitForTask(probe.engine.setMuted(true));
        waitForTask(probe.engine.setVolume(0));
        QVERIFY(probe.status().muted);
        waitForTask(probe.engine.setVolume(30));
        QVERIFY(!probe.status().muted);
        QTRY_COMPARE_WITH_TIMEOUT(probe.status().volume, 30.0, kPlayTimeoutMs);

        // Closing pauses. It comes before the seek to the end: a stream that reaches its end before the pause
        // (libmpv needs well under a second for that, a moment on a loaded machine) reads "ended" for good.
        waitForTask(probe.engine.close());
        QVERIFY(probe.last<PlayerClosed>());
        QTRY_COMPARE_WITH_TIMEOUT(probe.status().state, PlayerState::paused, kPlayTimeoutMs);

        waitForTask(probe.engine.seekTo(-5));
        QCOMPARE(probe.status().positionSec, 0.0);
        waitForTask(probe.engine.seekTo(5000));
        QCOMPARE(probe.status().positionSec, probe.status().durationSec);
    }

    void disposeIsFinalAndRunsOnce() {
        EngineProbe probe;
        waitForTask(probe.engine.open(request(QStringLiteral("hls/master.m3u8"))));
        QTRY_VERIFY_WITH_TIMEOUT(probe.playing(), kPlayTimeoutMs);
        waitForTask(probe.engine.dispose());
        waitForTask(probe.engine.dispose());
        const qsizetype reported = probe.events.size();
        waitForTask(probe.engine.seekTo(3));
        waitForTask(probe.engine.open(request(QStringLiteral("hls/master.m3u8"))));
        probe.clock.advance(std::chrono::seconds(5));
        QTest::qWait(300);
        QCOMPARE(probe.events.size(), reported);
        QVERIFY(probe.engine.isDisposed());
    }
};

QTEST_MAIN(TestMpvPlayerEngine)
#include "tst_mpv_player_engine.moc"
