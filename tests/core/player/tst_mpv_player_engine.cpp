// The libmpv engine against the stand-in's media over real sockets, with libmpv's sound and picture outputs
// off: reaching playing, the periodic positions and statistics on the engine's virtual clock, rejected
// addresses and untrusted servers, plain http after an https address, unsafe playlists and a file cut short,
// the options libmpv holds, the headers the media server sees, resuming, the audio choice across an in-place
// reopen, the sound of the HLS variant that plays, subtitles that load slowly or fail, a libmpv that refuses
// every call, the transport limits and dispose.

#include "core/player/mpv_player_engine.h"
#include "devserver.h"
#include "task_wait.h"
#include "toolkit/async/virtual_clock.h"
#include "toolkit/async/detached.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::player;
using tavirelo::test::DevServer;
using tavirelo::test::waitForTask;

namespace {

constexpr int kPlayTimeoutMs = 20000;
const QString kCannotOpen = QStringLiteral("Không mở được video. Bạn bấm \"Thử lại\", hoặc đổi sang bản phát khác.");

// An output without a picture that lets the test reach the libmpv player it was attached to.
class PlayerOutput final : public DesktopVideoOutput {
public:
    QCoro::Task<MpvOptions> attach(MpvPlayer* player) override {
        player_ = player;
        co_return MpvOptions{};
    }
    QQuickItem* build(QQuickItem*) override { return nullptr; }
    void dispose() override {}
    QString label() const override { return {}; }
    bool reportsFailures() const override { return false; }
    MpvPlayer* player() const { return player_; }

private:
    QPointer<MpvPlayer> player_;
};

// An engine on a virtual clock and every event it reports.
struct EngineProbe {
    VirtualClock clock{QDateTime::currentDateTimeUtc()};
    PlayerOutput* output = new PlayerOutput;
    MpvPlayerEngine engine;
    QList<PlayerEvent> events;

    // roots: the PEM file media servers are checked against; the engine's default without one. localFiles: the
    // engine of downloads, which plays only files of this machine.
    explicit EngineProbe(const QString& roots = {}, bool localFiles = false)
        : engine(MpvEngineOptions{.clock = SessionClock(clock, clock),
                                  .output = std::unique_ptr<DesktopVideoOutput>(output),
                                  .audioOutput = QStringLiteral("null"),
                                  .tlsRootsFile = roots,
                                  .localFiles = localFiles}) {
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
    bool reachedState(PlayerState state) const {
        return std::any_of(events.cbegin(), events.cend(), [&](const PlayerEvent& event) {
            const auto* changed = std::get_if<PlayerStateChanged>(&event);
            return changed && changed->state == state;
        });
    }
    // The option's value as libmpv holds it.
    QString option(const char* name) const {
        return output->player()->property(QStringLiteral("options/") + QLatin1String(name)).value_or(QStringLiteral("?"));
    }
    bool hasExternalSubtitle() const {
        const QList<MpvTrack> tracks = output->player()->tracks();
        return std::any_of(tracks.cbegin(), tracks.cend(),
                           [](const MpvTrack& track) { return track.type == u"sub" && track.external; });
    }
};

// Requests that reached the stand-in over plain http for the path prefix.
int cleartextRequests(DevServer& server, const QString& pathPrefix) {
    int count = 0;
    const QJsonArray requests = server.admin("GET", QStringLiteral("/__admin/requests")).json()[u"requests"].toArray();
    for (const QJsonValue& entry : requests)
        if (entry[u"scheme"].toString() == u"http" && entry[u"path"].toString().startsWith(pathPrefix))
            count += entry[u"count"].toInt();
    return count;
}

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
        // A configuration found in libmpv's folder before the first engine is removed, never read.
        const QString home = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/mpv");
        QVERIFY(QDir().mkpath(home));
        QFile planted(home + QStringLiteral("/mpv.conf"));
        QVERIFY(planted.open(QIODevice::WriteOnly) && planted.write("volume=7\n") > 0);
        planted.close();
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
        QCOMPARE(probe.status().state, PlayerState::failed);
        QCOMPARE(probe.last<PlayerStateChanged>()->state, PlayerState::failed);
    }

    void refusesAServerItCannotTrust() {
        EngineProbe probe(QStringLiteral("/etc/ssl/certs/ca-certificates.crt"));  // without the stand-in's root
        waitForTask(probe.engine.open(request(QStringLiteral("hls/master.m3u8"))));
        QTRY_VERIFY_WITH_TIMEOUT(probe.status().error, kPlayTimeoutMs);
        QCOMPARE(probe.status().error->code, QStringLiteral("OPEN_FAILED"));
        QCOMPARE(probe.last<PlayerError>()->code, QStringLiteral("OPEN_FAILED"));
        QCOMPARE(probe.status().state, PlayerState::failed);
    }

    // Past an https address every step stays on https: a redirect to plain http, a variant or a segment named
    // with a plain http address is refused before any cleartext request for the film's data.
    void staysOnHttpsAfterTheFirstAddress_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("a redirect to plain http") << QStringLiteral("cleartext/redirect/hls/master.m3u8");
        QTest::newRow("a single file redirected to plain http")
            << QStringLiteral("cleartext/redirect/episode-tracks.mkv");
        QTest::newRow("a plain http variant") << QStringLiteral("cleartext/master.m3u8");
        QTest::newRow("plain http segments") << QStringLiteral("cleartext/segments.m3u8");
    }
    void staysOnHttpsAfterTheFirstAddress() {
        QFETCH(QString, path);
        server->resetRequests();
        EngineProbe probe;
        waitForTask(probe.engine.open(request(path)));
        QTRY_VERIFY_WITH_TIMEOUT(probe.status().error, kPlayTimeoutMs);
        QCOMPARE(probe.status().error->code, QStringLiteral("OPEN_FAILED"));
        QCOMPARE(probe.last<PlayerError>()->message, kCannotOpen);
        QVERIFY(!probe.reachedState(PlayerState::playing));
        QCOMPARE(probe.status().state, PlayerState::failed);
        QCOMPARE(cleartextRequests(*server, QStringLiteral("/media/")), 0);
    }

    // What libmpv was given: TLS checked against our roots, a folder of its own that holds only the app's
    // subtitle fonts, no scripts, console, statistics overlay, automatic profiles or downloader, and plain http
    // only for a stream of this machine's loopback server.
    void holdsTheOptionsItWasGiven_data() {
        QTest::addColumn<bool>("loopbackHttp");
        QTest::addColumn<QString>("protocols");
        QTest::newRow("https") << false << QStringLiteral("https,tls,tcp,crypto,data");
        QTest::newRow("loopback http") << true << QStringLiteral("http,https,tls,tcp,crypto,data");
    }
    void holdsTheOptionsItWasGiven() {
        QFETCH(bool, loopbackHttp);
        QFETCH(QString, protocols);
        const QString roots = server->caCertificatePath();
        EngineProbe probe(roots);
        PlaybackRequest stream = request(QStringLiteral("hls/master.m3u8"));
        if (loopbackHttp)
            stream.url = server->httpBase().toString() + QStringLiteral("/media/hls/master.m3u8");
        waitForTask(probe.engine.open(stream));
        QTRY_VERIFY_WITH_TIMEOUT(probe.playing(), kPlayTimeoutMs);
        QCOMPARE(probe.option("tls-verify"), QStringLiteral("yes"));
        QCOMPARE(probe.option("tls-ca-file"), roots);
        QCOMPARE(probe.option("config"), QStringLiteral("yes"));
        QCOMPARE(probe.option("config-dir"), mpvHomeFolder());
        QCOMPARE(QDir(mpvHomeFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("fonts")});
        QVERIFY(QFileInfo::exists(mpvHomeFolder() + QStringLiteral("/fonts/BeVietnamPro_400Regular.ttf")));
        QCOMPARE(probe.option("volume").toDouble(), 100.0);
        for (const char* off : {"ytdl", "load-scripts", "load-osd-console", "load-stats-overlay", "load-auto-profiles"})
            QVERIFY2(probe.option(off) == u"no", off);
        QCOMPARE(probe.option("demuxer-lavf-o"), QStringLiteral("protocol_whitelist=") + protocols);
        // An https address's redirects were followed before libmpv opened it: libavformat may follow none.
        const QString streamTail = QStringLiteral(",protocol_whitelist=") + protocols +
                                   (loopbackHttp ? QString() : QStringLiteral(",max_redirects=0"));
        QVERIFY2(probe.option("stream-lavf-o").endsWith(streamTail), qPrintable(probe.option("stream-lavf-o")));
    }

    // A playlist naming a local file, a generator or an edit list of a local file ends the open as a failure.
    void anUnsafePlaylistFailsTheOpen_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("a local file in a list") << QStringLiteral("file.m3u");
        QTest::newRow("a generator in a list") << QStringLiteral("lavfi.m3u");
        QTest::newRow("an edit list of a local file") << QStringLiteral("edl.m3u");
        QTest::newRow("a local file as an HLS segment") << QStringLiteral("hls-file.m3u8");
    }
    void anUnsafePlaylistFailsTheOpen() {
        QFETCH(QString, name);
        EngineProbe probe;
        waitForTask(probe.engine.open(request(QStringLiteral("unsafe/") + name)));
        QTRY_VERIFY_WITH_TIMEOUT(probe.status().error, kPlayTimeoutMs);
        QCOMPARE(probe.status().error->code, QStringLiteral("OPEN_FAILED"));
        QCOMPARE(probe.status().error->message, kCannotOpen);
        QCOMPARE(probe.count<PlayerError>(), 1);
        QCOMPARE(probe.status().state, PlayerState::failed);
    }

    // A file cut short after its header plays nothing: a failed open, never playing (which starts the watch
    // time), paused or ended, nor ever past its start.
    void aFileCutShortFailsInsteadOfEnding() {
        EngineProbe probe;
        PlaybackRequest cut = request(QStringLiteral("truncated/episode.mkv"));
        cut.kind = SourceKind::mkv;
        waitForTask(probe.engine.open(cut));
        QTRY_VERIFY_WITH_TIMEOUT(probe.status().error, kPlayTimeoutMs);
        QCOMPARE(probe.status().error->code, QStringLiteral("OPEN_FAILED"));
        probe.clock.advance(std::chrono::seconds(5));
        QTest::qWait(300);
        for (const PlayerState state : {PlayerState::playing, PlayerState::paused, PlayerState::ended})
            QVERIFY(!probe.reachedState(state));
        QCOMPARE(probe.status().state, PlayerState::failed);
        QCOMPARE(probe.status().positionSec, 0.0);
        for (const PlayerEvent& event : probe.events)
            if (const auto* position = std::get_if<PlayerPosition>(&event))
                QCOMPARE(position->positionSec, 0.0);
    }

    // Styled subtitles are drawn in the app's Be Vietnam Pro: the line differs from the same line in the fallback
    // font (what libass picks for a font it cannot find: DejaVu Sans, the machine's only font), and naming Be
    // Vietnam Pro again draws it as before.
    void subtitlesAreDrawnInTheAppsFont() {
        const QString media = qEnvironmentVariable("TAVIRELO_SOURCE_DIR") + QStringLiteral("/.deps/media/");
        PlaybackRequest film = request(QStringLiteral("episode.mkv"));
        film.kind = SourceKind::mkv;
        film.url = QUrl::fromLocalFile(media + QStringLiteral("episode.mkv")).toString();
        film.subtitleUrl = media + QStringLiteral("vi.ass");
        QTemporaryDir folder;
        int shot = 0;
        // Each picture is of one frame, paused at 2.5 s where "Ba mươi năm hà đông…" shows (from 2 s to 3.5 s), by an
        // engine of its own with the style named before the open: libmpv drops the shown line on a restyle while
        // paused. The engine of downloads, as the subtitle is then a file of this machine and read whole.
        const auto drawnIn = [&](const QString& font) {
            EngineProbe probe({}, true);
            waitForTask(probe.engine.configured());
            MpvPlayer* player = probe.output->player();
            player->setProperty(QStringLiteral("sub-ass-override"), QStringLiteral("yes"));  // the engine applies none
            player->setProperty(QStringLiteral("sub-ass-force-style"), QStringLiteral("FontName=") + font);
            waitForTask(probe.engine.open(film));
            [&] { QTRY_VERIFY_WITH_TIMEOUT(probe.playing() && probe.hasExternalSubtitle(), kPlayTimeoutMs); }();
            waitForTask(probe.engine.pause());
            waitForTask(probe.engine.seekTo(2.5));
            const auto shown = [&] {
                return std::abs(player->property(QStringLiteral("time-pos")).value_or(QString()).toDouble() - 2.5) < 0.01 &&
                       player->property(QStringLiteral("seeking")) == u"no" &&
                       !player->property(QStringLiteral("sub-text")).value_or(QString()).isEmpty();
            };
            [&] { QTRY_VERIFY_WITH_TIMEOUT(shown(), kPlayTimeoutMs); }();
            const QString file = folder.filePath(QStringLiteral("%1.png").arg(++shot));
            player->command({QStringLiteral("screenshot-to-file"), file, QStringLiteral("subtitles")});
            const QImage image(file);
            return image.copy(0, image.height() / 2, image.width(), image.height() / 2);  // the subtitle's half
        };
        const QImage appFont = drawnIn(QStringLiteral("Be Vietnam Pro"));
        const QImage fallback = drawnIn(QStringLiteral("Phong Khong Co"));
        QVERIFY(!appFont.isNull());
        QCOMPARE(drawnIn(QStringLiteral("DejaVu Sans")), fallback);
        QCOMPARE(drawnIn(QStringLiteral("Be Vietnam Pro")), appFont);
        int differing = 0;
        for (int y = 0; y < appFont.height(); ++y)
            for (int x = 0; x < appFont.width(); ++x)
                differing += appFont.pixel(x, y) != fallback.pixel(x, y);
        QVERIFY2(differing > 1000, qPrintable(QString::number(differing)));
    }

    // Segments that redirect: to another https address they play; to plain http they are refused before any
    // cleartext request, and the open fails.
    void segmentRedirectsStayOnHttps_data() {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<bool>("plays");
        QTest::newRow("to https") << QStringLiteral("https") << true;  // see the expected failure below
        QTest::newRow("to plain http") << QStringLiteral("http") << false;
    }
    void segmentRedirectsStayOnHttps() {
        QFETCH(QString, scheme);
        QFETCH(bool, plays);
        server->resetRequests();
        EngineProbe probe;
        waitForTask(probe.engine.open(request(QStringLiteral("redirected-segments/") + scheme + QStringLiteral(".m3u8"))));
        if (plays) {
            // libmpv hands "max_redirects=0" on to libavformat's HLS demuxer, which opens every segment with it, and
            // libavformat's HTTP layer has no way to follow https redirects only (a redirect to http goes out over
            // plain TCP): every segment redirect is refused for now.
            QEXPECT_FAIL("to https", "segment redirects are refused whatever their target", Abort);
            QTRY_VERIFY_WITH_TIMEOUT(probe.status().positionSec >= 3, kPlayTimeoutMs);
            QVERIFY(!probe.status().error);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(probe.status().error, kPlayTimeoutMs);
            QCOMPARE(probe.status().error->code, QStringLiteral("OPEN_FAILED"));
            QCOMPARE(probe.status().state, PlayerState::failed);
        }
        QCOMPARE(cleartextRequests(*server, QStringLiteral("/media/")), 0);
    }

    // A subtitle server that holds its answer holds nothing else: the loop turns and the film plays meanwhile.
    void aSlowSubtitleLeavesTheLoopTurning() {
        server->clearFaults();
        server->addFault({{"path", "/media/vi.ass"}, {"kind", "delay"}, {"delayMs", 4000}});
        EngineProbe probe;
        PlaybackRequest withSubtitle = request(QStringLiteral("hls/master.m3u8"));
        withSubtitle.subtitleUrl = server->httpsBase().toString() + QStringLiteral("/media/vi.ass");
        qint64 longestStallMs = 0;
        QElapsedTimer sinceTurn;
        sinceTurn.start();
        QTimer turns;
        QObject::connect(&turns, &QTimer::timeout, [&] { longestStallMs = std::max(longestStallMs, sinceTurn.restart()); });
        turns.start(5);
        waitForTask(probe.engine.open(withSubtitle));
        QTRY_VERIFY_WITH_TIMEOUT(probe.playing(), kPlayTimeoutMs);
        bool posted = false;
        QMetaObject::invokeMethod(&turns, [&] { posted = true; }, Qt::QueuedConnection);
        QTRY_VERIFY(posted);
        QVERIFY2(!probe.hasExternalSubtitle(), "the loop waited for the subtitle server");
        QTRY_VERIFY_WITH_TIMEOUT(probe.hasExternalSubtitle(), kPlayTimeoutMs);
        qInfo("longest stall of the loop while the subtitle loaded: %lld ms", longestStallMs);
        server->clearFaults();
    }

    // A subtitle the server refuses is the subtitle's own trouble: the film plays on with no error.
    void aSubtitleErrorIsNotTheFilms_data() {
        QTest::addColumn<int>("status");
        QTest::newRow("not found") << 404;
        QTest::newRow("forbidden") << 403;
    }
    void aSubtitleErrorIsNotTheFilms() {
        QFETCH(int, status);
        server->clearFaults();
        server->resetRequests();
        server->addFault({{"path", "/media/en.ass"}, {"kind", "status"}, {"status", status}});
        EngineProbe probe;
        PlaybackRequest withSubtitle = request(QStringLiteral("hls/master.m3u8"));
        withSubtitle.subtitleUrl = server->httpsBase().toString() + QStringLiteral("/media/en.ass");
        waitForTask(probe.engine.open(withSubtitle));
        QTRY_VERIFY_WITH_TIMEOUT(server->requestCount(QStringLiteral("/media/en.ass")) >= 1, kPlayTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(probe.status().positionSec >= 3, kPlayTimeoutMs);
        QCOMPARE(probe.count<PlayerError>(), 0);
        QVERIFY(!probe.status().error);
        QVERIFY(!probe.hasExternalSubtitle());
        server->clearFaults();
    }

    // The next source is asked for as soon as the first one fails, as the source fallback does: what the
    // failed load still reports afterwards (its end, "failed to open") is not the next source's failure.
    void aFailedLoadsLastWordsAreNotTheNextSources() {
        server->clearFaults();
        server->addFault({{"path", "/media/hls/master.m3u8"}, {"kind", "delay"}, {"delayMs", 500}});
        EngineProbe probe;
        const PlaybackRequest next = request(QStringLiteral("hls/master.m3u8"));
        QObject::connect(&probe.engine, &PlayerEngine::event, &probe.engine, [&](const PlayerEvent& event) {
            if (std::holds_alternative<PlayerError>(event) && probe.count<PlayerError>() == 1)
                runDetached(probe.engine.open(next));
        });
        waitForTask(probe.engine.open(request(QStringLiteral("khong-co/master.m3u8"))));
        QTRY_VERIFY_WITH_TIMEOUT(probe.playing(), kPlayTimeoutMs);
        QCOMPARE(probe.count<PlayerError>(), 1);
        QVERIFY(!probe.status().error);
        server->clearFaults();
    }

    // A libmpv that refuses every call while opening: each refusal is printed, and the open ends as a failure.
    void aRefusingPlayerFailsTheOpenWithoutThrowing() {
        EngineProbe probe;
        waitForTask(probe.engine.configured());
        probe.output->player()->dispose();
        PlaybackRequest withHeaders = request(QStringLiteral("hls/master.m3u8"));
        withHeaders.headers = {{QStringLiteral("User-Agent"), QStringLiteral("TAVIRELO/thử")},
                               {QStringLiteral("Referer"), QStringLiteral("https://tavirelo.example/")}};
        withHeaders.resumeSec = 30;
        waitForTask(probe.engine.open(withHeaders));
        QVERIFY(probe.status().error);
        QCOMPARE(probe.status().error->code, QStringLiteral("OPEN_FAILED"));
        QCOMPARE(probe.last<PlayerError>()->message, kCannotOpen);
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
        // Every variant carries the same sound: one row for it, the copy of the variant libmpv plays (the richest).
        QTRY_VERIFY_WITH_TIMEOUT(probe.status().positionSec >= 1, kPlayTimeoutMs);
        QCOMPARE(probe.status().audioTracks.size(), 1);
        QCOMPARE(probe.status().audioTrackId, probe.status().audioTracks.first().id);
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

    // The disposal ends once libmpv has closed the file and gone idle (a render context then goes at once).
    void disposeIsFinalAndRunsOnce() {
        EngineProbe probe;
        waitForTask(probe.engine.open(request(QStringLiteral("hls/master.m3u8"))));
        QTRY_VERIFY_WITH_TIMEOUT(probe.playing(), kPlayTimeoutMs);
        const std::shared_ptr<MpvCore> core = probe.output->player()->core();
        waitForTask(probe.engine.dispose());
        QVERIFY(core->hasStopped());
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
