// The thumbnail track over HTTP against the local stand-in over real sockets: the stand-in's own track with
// the caller's headers, the run's shared loader, answers that give no cues (redirect, no content, missing, one byte over the limit),
// addresses the player refuses, and the wait for an answer on the test's clock.

#include "core/network/network_transport.h"
#include "core/player/thumbnail_track.h"
#include "devserver.h"
#include "task_wait.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/virtual_clock.h"
#include "toolkit/scope/provider_scope.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::player;
using namespace Qt::StringLiterals;
using test::DevServer;
using test::waitForTask;

namespace {

// Serves both as part of the track's address and as the key for faults, recorded requests and
// request counts, so it holds neither host nor query.
const QString kTrackPath = u"/media/thumbs/thumbs.vtt"_s;

// A valid track of exactly `bytes` bytes: one cue, then notes.
QString paddedTrack(qint64 bytes) {
    QString text = u"WEBVTT\n\n00:00.000 --> 00:02.000\nsprite.jpg#xywh=0,0,160,90\n\nNOTE "_s;
    // Fills up to the requested size less one place for the final newline. The fixed text takes 65
    // characters, so 200 bytes need 134 fillers. Everything is ASCII, which makes the character
    // count equal to the byte count in UTF-8.
    text += QString(bytes - text.size() - 1, u'x');
    text += u'\n';
    return text;
}

// Shared by the detached coroutine and the test that watches it; the flag tells a load still
// running from one that finished with an empty list.
struct Outcome {
    bool done = false;
    QList<ThumbnailCue> cues;
};

// The addresses and the outcome are taken by value because the coroutine outlives the call that
// starts it. The loader is a reference and must live until the load ends; here it belongs to the
// test class.
QCoro::Task<> loadInto(const ThumbnailTrackLoader& loader, PlaybackThumbnails thumbnails, std::shared_ptr<Outcome> outcome) {
    outcome->cues = co_await loader.load(std::move(thumbnails), {});
    outcome->done = true;
}

}  // namespace

Q_DECLARE_METATYPE(PlaybackThumbnails)

class TestThumbnailTrackLoader : public QObject {
    Q_OBJECT
    DevServer server;
    // Declared ahead of the loader, whose transport is built with it, so that it is destroyed
    // after the loader.
    VirtualClock clock;
    std::unique_ptr<HttpThumbnailTrackLoader> loader;

    QString media(const QString& path, const char* host = DevServer::mainHost) const {
        return server.httpsBase(host).toString() + path;
    }
    PlaybackThumbnails standTrack() const {
        // The sig query is absent from the track's payloads, so finding it in a cue shows that the
        // sprite's address was taken as given.
        return {media(u"/media/thumbs/sprite.jpg"_s) + u"?sig=v1"_s, media(kTrackPath)};
    }

private slots:
    void initTestCase() {
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        loader = std::make_unique<HttpThumbnailTrackLoader>(
            std::make_shared<network::NetworkTransport>(server.sslConfiguration(), network::NetworkTransport::CertificateCheck(), clock));
    }
    // Runs before each data row too, so a fault set for one row does not answer the next.
    void init() { server.clearFaults(); }

    void theStandInsTrackWithTheCallersHeaders() {
        const PlaybackThumbnails track = standTrack();
        const QList<ThumbnailCue> cues = waitForTask(
            loader->load(track, {{u"User-Agent"_s, u"TAVIRELO/1.0 (thử)"_s}, {u"X-Media-Token"_s, u"t-12"_s}}));
        QCOMPARE(cues.size(), 6);
        // The second tile in both directions, with the caller's sprite address including its
        // query. The user agent sent above holds a non-ASCII letter, so the header checks below
        // also cover its encoding.
        QCOMPARE(cues[4], (ThumbnailCue{std::chrono::milliseconds(8000), track.sprite, QRect(160, 90, 160, 90)}));
        const QJsonObject headers = server.lastRequest(kTrackPath, "GET").value(u"headers"_s).toObject();
        QCOMPARE(headers.value(u"x-media-token"_s).toString(), u"t-12"_s);
        QCOMPARE(headers.value(u"user-agent"_s).toString(), u"TAVIRELO/1.0 (thử)"_s);
    }

    // The run's loader trusts the media hosts' certificates as the app does (here the build's roots).
    void theRunsLoaderReachesTheMediaHosts() {
        // No overrides, so this reads the provider's own loader; the second read below must give
        // the same object.
        ProviderScope scope;
        const std::shared_ptr<const ThumbnailTrackLoader> shared = scope.read(thumbnailTrackLoaderProvider);
        QCOMPARE(shared, scope.read(thumbnailTrackLoaderProvider));
        QCOMPARE(waitForTask(shared->load(standTrack(), {})).size(), 6);
    }

    void answersWithoutCues_data() {
        QTest::addColumn<QJsonObject>("fault");
        QTest::addColumn<int>("cues");
        const QJsonObject status{{u"path"_s, kTrackPath}, {u"kind"_s, u"status"_s}};
        // Takes the base fault by value and returns the extended copy, so the shared status object
        // stays unchanged between rows.
        auto with = [](QJsonObject fault, const QJsonObject& more) {
            for (auto it = more.begin(); it != more.end(); ++it) fault.insert(it.key(), it.value());
            return fault;
        };
        QTest::newRow("301 to the mirror's track is not followed")
            << with(status, {{u"status"_s, 301}, {u"body"_s, u"moved"_s},
                             {u"location"_s, media(kTrackPath, DevServer::mirrorHost)}})
            << 0;
        QTest::newRow("204") << with(status, {{u"status"_s, 204}}) << 0;
        QTest::newRow("404") << with(status, {{u"status"_s, 404}}) << 0;
        // The body is a valid track with one cue, so the empty result can come only from the
        // status code.
        QTest::newRow("206 is not 200") << with(status, {{u"status"_s, 206}, {u"body"_s, paddedTrack(200)}}) << 0;
        // 2 * 1024 * 1024 = 2097152 is still accepted; the next row, one byte longer, loses its
        // cue although the track is otherwise valid.
        QTest::newRow("exactly 2 MiB") << with(status, {{u"status"_s, 200}, {u"body"_s, paddedTrack(2097152)}}) << 1;
        QTest::newRow("2 MiB and one byte")
            << with(status, {{u"status"_s, 200}, {u"body"_s, paddedTrack(2097153)}}) << 0;
        QTest::newRow("connection dropped") << QJsonObject{{u"path"_s, kTrackPath}, {u"kind"_s, u"drop"_s}} << 0;
    }
    void answersWithoutCues() {
        QFETCH(QJsonObject, fault);
        QFETCH(int, cues);
        QVERIFY(server.addFault(fault) > 0);
        QCOMPARE(waitForTask(loader->load(standTrack(), {})).size(), cues);
    }

    void refusedAddressesAreNotFetched_data() {
        QTest::addColumn<PlaybackThumbnails>("track");
        const PlaybackThumbnails good = standTrack();
        QTest::newRow("plain-http track") << PlaybackThumbnails{good.sprite, QString(good.vtt).replace(u"https:"_s, u"http:"_s)};
        // The track address is acceptable here; the sprite address alone must stop the fetch.
        QTest::newRow("sprite elsewhere") << PlaybackThumbnails{u"ftp://cdn.example.vn/sprite.jpg"_s, good.vtt};
    }
    void refusedAddressesAreNotFetched() {
        QFETCH(PlaybackThumbnails, track);
        // Clears requests from earlier tests so that the count of 0 speaks for this load alone.
        server.resetRequests();
        QCOMPARE(waitForTask(loader->load(track, {})), QList<ThumbnailCue>{});
        QCOMPARE(server.requestCount(kTrackPath), 0);
    }

    void anAnswerLateByTenSecondsGivesNoCues() {
        server.addFault({{u"path"_s, kTrackPath}, {u"kind"_s, u"delay"_s}, {u"delayMs"_s, 60000}});
        server.resetRequests();
        auto outcome = std::make_shared<Outcome>();
        runDetached(loadInto(*loader, standTrack(), outcome));
        // The request has to be out before the clock moves, otherwise the advance could come
        // before the wait has begun.
        QTRY_COMPARE(server.requestCount(kTrackPath), 1);
        // 9999 ms must leave the load waiting. Pending events run first so that an early end would
        // be seen, and the one further millisecond reaches the limit of 10000.
        clock.advance(std::chrono::milliseconds(9999));
        QCoreApplication::processEvents();
        QVERIFY(!outcome->done);
        clock.advance(std::chrono::milliseconds(1));
        QTRY_VERIFY(outcome->done);
        QCOMPARE(outcome->cues, QList<ThumbnailCue>{});
    }
};

QTEST_GUILESS_MAIN(TestThumbnailTrackLoader)
#include "tst_thumbnail_track_loader.moc"
