// What the desktop engine derives from libmpv: error classification, the state mapper, the stall and
// throughput rules, the status of a new open, and the byte estimate.

#include "core/netquality/network_byte_estimator.h"
#include "core/player/engine_events.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::player;

namespace {

// Zero point of the test clock. Stall and byte rules get their times from it and not from the wall
// clock, so their results are exact on each run.
const QDateTime kStart = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, Qt::UTC);

// Gives the instant that many seconds after kStart. Fractions are allowed, and the product is
// truncated to whole milliseconds: at(6.25) is kStart plus 6250 ms.
QDateTime at(double seconds) {
    return kStart.addMSecs(qint64(seconds * 1000));
}

struct MapperProbe {
    // Holds events in arrival order. It is declared before the mapper so that it exists by the
    // time the callback can first run.
    QList<PlayerEvent> events;
    // The callback captures this, so a probe must stay where it was built: a copy would still
    // append to the list of the first object.
    MpvEventMapper mapper{[this](const PlayerEvent& event) { events.append(event); }};

    // Picks out only the state changes, so a test can compare the whole sequence even when errors
    // or positions lie between them.
    QList<PlayerState> states() const {
        QList<PlayerState> result;
        for (const PlayerEvent& event : events)
            if (const auto* changed = std::get_if<PlayerStateChanged>(&event))
                result.append(changed->state);
        return result;
    }
    QStringList errors() const {
        QStringList result;
        for (const PlayerEvent& event : events)
            if (const auto* error = std::get_if<PlayerError>(&event))
                result.append(error->code);
        return result;
    }
};

// The url is the same for each request, so two requests differ only in movie, episode and resume
// second. statusForOpen below depends on that to tell a reopen from another episode.
PlaybackRequest request(const char* movie, const char* episode, int resumeSec) {
    PlaybackRequest result;
    result.movieId = QLatin1String(movie);
    result.episodeId = QLatin1String(episode);
    result.url = QStringLiteral("https://cdn.example/a.m3u8");
    result.resumeSec = resumeSec;
    return result;
}

}  // namespace

class TestEngineEvents : public QObject {
    Q_OBJECT

private slots:
    void classifiesErrorTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("code");  // empty: no error
        QTest::addColumn<bool>("linkExpired");
        // 403 and 410 share one code and set linkExpired; the failing statuses further down keep
        // their number in the code instead.
        QTest::newRow("403") << "https: HTTP error 403 Forbidden" << "LINK_EXPIRED" << true;
        QTest::newRow("410") << "Server returned 410 Gone" << "LINK_EXPIRED" << true;
        // Matching ignores case: "http error" has to work like "HTTP error".
        QTest::newRow("lower-case 404") << "http error 404 not found" << "HTTP_404" << false;
        QTest::newRow("503") << "HTTP error 503 Service Unavailable" << "HTTP_503" << false;
        // Not each status is a failure. A 416 yields no error although it is in the 4xx range, and
        // neither does the redirect 302.
        QTest::newRow("416") << "Server returned 416 Requested Range Not Satisfiable" << "" << false;
        QTest::newRow("302") << "Server returned 302" << "" << false;
        // Here the text matches both patterns. The status has to be tried first, or the more exact
        // HTTP_500 would be lost to OPEN_FAILED.
        QTest::newRow("status wins over open failure") << "Failed to open x: HTTP error 500 Internal" << "HTTP_500"
                                                      << false;
        QTest::newRow("open failure") << "Failed to open https://cdn.example/a.m3u8." << "OPEN_FAILED" << false;
        QTest::newRow("unknown format") << "demuxer: Failed to recognize file format." << "OPEN_FAILED" << false;
        // The phrase counts only as the beginning of the text, unlike "Failed to recognize file
        // format", which is found after a module name as well.
        QTest::newRow("open failure only at the start") << "Could not: Failed to open" << "" << false;
        QTest::newRow("other text") << "Audio device underrun detected." << "" << false;
    }
    void classifiesErrorTexts() {
        QFETCH(QString, text);
        QFETCH(QString, code);
        // No value means that the line is no error. The comparison below turns that into an empty
        // code, the form the rows use.
        const std::optional<PlayerError> error = classifyMpvMessage(text);
        QCOMPARE(error ? error->code : QString(), code);
        if (error) {
            // Checked only when there is an error, so the linkExpired column has no effect in rows
            // without a code.
            QTEST(error->linkExpired, "linkExpired");
            QVERIFY(!error->decoder);
        }
    }

    void messagesOfErrors() {
        // The result is dereferenced without a check, so these texts have to be ones that
        // classify. The messages are compared to the letter, so rewording one means changing it
        // here too.
        QCOMPARE(classifyMpvMessage(QStringLiteral("HTTP error 403"))->message,
                 QStringLiteral("Link phát đã hết hạn, đang lấy link mới."));
        QCOMPARE(classifyMpvMessage(QStringLiteral("HTTP error 404"))->message,
                 QStringLiteral("Không tìm thấy file phim trên máy chủ."));
        QCOMPARE(classifyMpvMessage(QStringLiteral("HTTP error 502"))->message,
                 QStringLiteral("Máy chủ phim đang bận, bạn thử lại sau ít phút."));
        QCOMPARE(
            classifyMpvMessage(QStringLiteral("Failed to open"))->message,
            QStringLiteral("Không mở được video. Bạn bấm \"Thử lại\", hoặc đổi sang bản phát khác."));
    }

    void videoOutputFailures_data() {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("failure");
        // For a renderer the level decides: the same prefix and text are harmless as a warning and
        // a failure as an error.
        QTest::newRow("warn of a renderer") << "vo/gpu" << "warn" << "slow" << false;
        QTest::newRow("error of a renderer") << "vo/gpu" << "error" << "slow" << true;
        QTest::newRow("fatal of vo") << "vo" << "fatal" << "gone" << true;
        QTest::newRow("other module") << "cplayer" << "error" << "failed" << false;
        // From another module only the text can make it a failure: the row above has the same
        // prefix and level but does not name video_out.
        QTest::newRow("other module naming video_out") << "cplayer" << "error" << "video_out init failed" << true;
        // Guards against a bare test for a leading "vo": the prefix has to be "vo" itself or
        // continue with a slash, as in "vo/gpu".
        QTest::newRow("vo-like prefix") << "voice" << "error" << "x" << false;
    }
    void videoOutputFailures() {
        QFETCH(QString, prefix);
        QFETCH(QString, level);
        QFETCH(QString, text);
        QTEST(isVideoOutputFailure(prefix, level, text), "failure");
    }

    // A step is a change of at least a quarter of a second in either direction. From 10.0, 10.2 is
    // too near, while 10.25 and 9.75 lie exactly on the limit and count.
    void positionSteps() {
        QVERIFY(!isPositionStep(10.0, 10.2));
        QVERIFY(isPositionStep(10.0, 10.25));
        QVERIFY(isPositionStep(10.0, 9.75));
        QVERIFY(isPositionStep(-1, 0));  // the first position of a load
    }

    void parsesNumbers() {
        QCOMPARE(parseMpvNumber(QStringLiteral(" 12.5 ")), 12.5);
        QCOMPARE(parseMpvNumber(std::nullopt), std::nullopt);
        QCOMPARE(parseMpvNumber(QStringLiteral("abc")), std::nullopt);
        // Qt's own number parsing accepts "nan" and "inf", so a successful parse is not enough:
        // the result has to be finite as well.
        QCOMPARE(parseMpvNumber(QStringLiteral("nan")), std::nullopt);
        QCOMPARE(parseMpvNumber(QStringLiteral("inf")), std::nullopt);
    }

    void diagnosticsLoseQueries() {
        // The cut runs from the question mark to the next space, so the token goes while the path
        // and the word after the address stay readable.
        QCOMPARE(withoutQueries(QStringLiteral("Failed to open https://cdn.example/a.m3u8?token=secret&e=1 now")),
                 QStringLiteral("Failed to open https://cdn.example/a.m3u8 now"));
        QCOMPARE(withoutQueries(QStringLiteral("https://a/b#frag x")), QStringLiteral("https://a/b x"));
        // A question mark outside an address is ordinary text and stays.
        QCOMPARE(withoutQueries(QStringLiteral("no address?")), QStringLiteral("no address?"));
    }

    void mapperStates() {
        MapperProbe probe;
        // reset reports opening at once, which is why the expected list below starts with it.
        probe.mapper.reset(0);
        probe.mapper.onPlaying(true);       // nothing has started yet
        probe.mapper.onBuffering(true);
        probe.mapper.onDuration(1400);      // nor with a duration and a position: no picture was shown
        probe.mapper.onPosition(0.5);
        // The playing and buffering flags set earlier were remembered. With both true, buffering
        // wins, so the first state after opening is not playing.
        probe.mapper.onFirstFrame();        // buffering
        probe.mapper.onBuffering(false);    // playing
        probe.mapper.onPlaying(false);      // paused
        probe.mapper.onPlaying(false);      // unchanged
        probe.mapper.onCompleted(true);     // ended
        QCOMPARE(probe.states(), (QList{PlayerState::opening, PlayerState::buffering, PlayerState::playing,
                                        PlayerState::paused, PlayerState::ended}));
        // A new load starts over from ended: the position takes the resume second before the first
        // report from the player, and the old duration of 1400 is dropped.
        probe.mapper.reset(754);
        QCOMPARE(probe.states().last(), PlayerState::opening);
        QCOMPARE(probe.mapper.positionSec(), 754.0);
        QCOMPARE(probe.mapper.durationSec(), 0.0);
    }

    // A load that ends without a picture fails: the state is failed, then its error comes, once.
    void mapperFailsAnOpenThatShowedNothing() {
        MapperProbe probe;
        probe.mapper.reset(0);
        probe.mapper.onPlaying(true);
        // A known duration does not count as having shown something; only the first frame does.
        probe.mapper.onDuration(12);
        probe.mapper.onOpenFailed(QStringLiteral("loading failed"));
        // The second call must add neither a state nor an error.
        probe.mapper.onOpenFailed(QStringLiteral("loading failed"));
        QCOMPARE(probe.states(), (QList{PlayerState::opening, PlayerState::failed}));
        QCOMPARE(probe.errors(), QStringList{QStringLiteral("OPEN_FAILED")});
        // The order matters to listeners: whoever handles the error already finds the state
        // failed.
        QVERIFY(std::holds_alternative<PlayerError>(probe.events.last()));
        probe.mapper.reset(0);
        QCOMPARE(probe.states().last(), PlayerState::opening);
    }

    void mapperSendsTheFirstErrorOfALoad() {
        MapperProbe probe;
        probe.mapper.reset(0);
        // The text would classify as LINK_EXPIRED, but lines of level info are not examined.
        probe.mapper.onLog(QStringLiteral("info"), QStringLiteral("HTTP error 403"));
        probe.mapper.onLog(QStringLiteral("warn"), QStringLiteral("nothing to see"));
        probe.mapper.onLog(QStringLiteral("warn"), QStringLiteral("HTTP error 403"));
        // The load has reported its error by now, so this one is dropped even though it comes
        // through onError and has another code.
        probe.mapper.onError(QStringLiteral("HTTP error 500"));
        QCOMPARE(probe.errors(), QStringList{QStringLiteral("LINK_EXPIRED")});
        // reset allows one error again, so the 500 of the next load gets through.
        probe.mapper.reset(0);
        probe.mapper.onLog(QStringLiteral("fatal"), QStringLiteral("HTTP error 500"));
        QCOMPARE(probe.errors().last(), QStringLiteral("HTTP_500"));
    }

    // A log line that an open failed is not the load's failure (it may be the last load's, or a skipped segment's):
    // the load's end tells it.
    void anOpenFailureIsToldByTheLoadsEnd() {
        MapperProbe probe;
        probe.mapper.reset(0);
        // On its own classifyMpvMessage gives OPEN_FAILED for this text. The mapper holds back
        // that code when it comes from a log line, while HTTP codes from the log pass, as the test
        // above shows.
        probe.mapper.onLog(QStringLiteral("error"), QStringLiteral("Failed to open https://cdn.example/a.m3u8."));
        probe.mapper.onLog(QStringLiteral("warn"), QStringLiteral("Failed to open segment 3 of playlist 0"));
        QCOMPARE(probe.errors(), QStringList());
        probe.mapper.onOpenFailed(QStringLiteral("loading failed"));
        QCOMPARE(probe.errors(), QStringList{QStringLiteral("OPEN_FAILED")});
        QCOMPARE(probe.states().last(), PlayerState::failed);
    }

    void tickReportsOnlyOnceStarted() {
        MapperProbe probe;
        probe.mapper.reset(0);
        probe.mapper.tick();
        QCOMPARE(probe.events.size(), 1);  // opening only
        probe.mapper.onDuration(1400);
        probe.mapper.onPosition(12.3);
        // Cleared so that the check after the tick sees only what the tick itself sent.
        probe.events.clear();
        probe.mapper.tick();
        QVERIFY(probe.events.isEmpty());  // nothing shown yet
        probe.mapper.onFirstFrame();
        probe.events.clear();
        probe.mapper.tick();
        QCOMPARE(probe.events.size(), 1);
        const auto* position = std::get_if<PlayerPosition>(&probe.events.first());
        QVERIFY(position);
        QCOMPARE(position->positionSec, 12.3);
        QCOMPARE(position->durationSec, 1400.0);
    }

    void stallsAfterASeek_data() {
        QTest::addColumn<double>("afterSeekSec");
        QTest::addColumn<int>("stalls");
        QTest::addColumn<qint64>("waitMs");
        QTest::newRow("2.9 s") << 2.9 << 0 << qint64(0);
        // The grace after a seek includes its limit: buffering that starts exactly 3 s later is
        // still put down to the seek.
        QTest::newRow("exactly 3 s") << 3.0 << 0 << qint64(0);
        // Buffering runs from 13.1 s to 14.6 s on the test clock, so the wait is 1500 ms.
        QTest::newRow("3.1 s") << 3.1 << 1 << qint64(1500);
    }
    void stallsAfterASeek() {
        QFETCH(double, afterSeekSec);
        PlaybackStatsTracker tracker;
        // Needed first, because buffering before playback has started is never counted.
        tracker.onPlaybackStarted();
        tracker.onSeek(at(10));
        tracker.onBuffering(true, at(10 + afterSeekSec));
        tracker.onBuffering(false, at(11.5 + afterSeekSec));
        const PlayerStats stats = tracker.snapshot(at(20));
        QTEST(stats.stallCount, "stalls");
        QTEST(stats.waitMs, "waitMs");
    }

    void stallRules() {
        PlaybackStatsTracker tracker;
        tracker.onBuffering(true, at(1));  // before playback started
        tracker.onBuffering(false, at(2));
        QCOMPARE(tracker.snapshot(at(2)).stallCount, 0);
        tracker.onPlaybackStarted();
        tracker.onBuffering(true, at(5));
        tracker.onBuffering(true, at(6));  // one episode runs already
        // Measured from the first report at 5 s, not from the repeated one at 6 s: 6.25 - 5 gives
        // 1250 ms.
        QCOMPARE(tracker.snapshot(at(6.25)).waitMs, 1250);  // the running episode counts
        tracker.onBuffering(false, at(7));
        // Ends the started state but keeps the totals. The result stays at one stall of 2000 ms,
        // from 5 s to 7 s, and the buffering at 8 s adds nothing.
        tracker.onSourceChanged();
        tracker.onBuffering(true, at(8));  // the new source has not played yet
        const PlayerStats stats = tracker.snapshot(at(9));
        QCOMPARE(stats.stallCount, 1);
        QCOMPARE(stats.waitMs, 2000);
    }

    void throughput() {
        PlaybackStatsTracker tracker;
        // The first value is buffered seconds, the second bytes per second. The first sample is
        // taken as it is: 500000 * 8 / 1000 = 4000 kbps.
        tracker.sample(5, 500'000);
        QCOMPARE(tracker.snapshot(kStart).kbps, 4000.0);
        // This sample alone is 2000 kbps. The average moves only part of the way: 0.6 * 4000 + 0.4
        // * 2000 = 3200.
        tracker.sample(5, 250'000);
        QCOMPARE(tracker.snapshot(kStart).kbps, 3200.0);
        // With 10 s buffered a rate of zero counts and halves the average.
        tracker.sample(10, 0);
        QCOMPARE(tracker.snapshot(kStart).kbps, 1600.0);
        // With 25 s buffered the same zero leaves the average alone.
        tracker.sample(25, 0);
        QCOMPARE(tracker.snapshot(kStart).kbps, 1600.0);
        // A missing rate changes nothing, and a negative buffer is reported as 0.
        tracker.sample(-3, std::nullopt);
        QCOMPARE(tracker.snapshot(kStart).kbps, 1600.0);
        QCOMPARE(tracker.snapshot(kStart).bufferedSec, 0.0);
    }

    void statusForOpen() {
        DesktopPlayerStatus status;
        status.request = request("m", "e1", 0);
        status.durationSec = 1400;
        status.audioTracks = {AudioTrackInfo{.id = QStringLiteral("1")}};
        status.audioTrackId = QStringLiteral("1");
        status.hasSubtitles = true;
        status.stats = PlayerStats{.kbps = 900};
        status.error = PlayerError{QStringLiteral("HTTP_503"), {}};
        status.stopMessage = QStringLiteral("x");
        status.volume = 40;
        status.sourceBitrateKbps = 3000;
        status.bufferedToSec = 30;

        // The namespace is spelled out because this slot has the same name and would hide the
        // function. Same movie and episode means an open in place: duration, tracks, subtitles and
        // stats survive, and the position becomes the resume second.
        const DesktopPlayerStatus inPlace = player::statusForOpen(status, request("m", "e1", 42));
        QCOMPARE(inPlace.positionSec, 42.0);
        QCOMPARE(inPlace.durationSec, 1400.0);
        QCOMPARE(inPlace.currentAudioTrack()->id, QStringLiteral("1"));
        QVERIFY(inPlace.hasSubtitles && inPlace.stats);
        QVERIFY(!inPlace.error && !inPlace.stopMessage);
        // The buffered end and the source bitrate are cleared even in place.
        QCOMPARE(inPlace.bufferedToSec, 0.0);
        QCOMPARE(inPlace.sourceBitrateKbps, 0.0);

        // Another episode drops what belonged to the old one. The volume stays at 40, since it
        // does not depend on the episode.
        const DesktopPlayerStatus other = player::statusForOpen(status, request("m", "e2", 0));
        QCOMPARE(other.durationSec, 0.0);
        QVERIFY(other.audioTracks.isEmpty() && !other.audioTrackId && !other.hasSubtitles && !other.stats);
        QCOMPARE(other.volume, 40.0);
        QCOMPARE(other.state, PlayerState::opening);
    }

    void byteEstimate() {
        netquality::NetworkByteEstimator estimator(std::chrono::seconds(10));
        estimator.addRate(1000, at(0));  // starts the clock
        // Two seconds at 1000 bytes per second add 2000 bytes.
        estimator.addRate(1000, at(2));
        // The gap is 58 s but is capped at the 10 s given to the constructor, so it adds 10000 and
        // the total is 12000.
        estimator.addRate(1000, at(60));  // the gap counts 10 s
        estimator.addRate(std::nullopt, at(61));
        estimator.addRate(0, at(62));
        QCOMPARE(estimator.total(), 12'000);
        // Clears the clock along with the total, so the next rate only starts a new interval and
        // adds no bytes.
        estimator.reset();
        estimator.addRate(1000, at(70));
        QCOMPARE(estimator.total(), 0);
    }
};

QTEST_GUILESS_MAIN(TestEngineEvents)
#include "tst_engine_events.moc"
