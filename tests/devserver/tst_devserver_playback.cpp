// The stand-in's playback API and media hosts: play grants our reader accepts, the refusals with their error
// bodies, the stream limit and take-over by device, heartbeats and statistics, ranged media on both mirrors
// and the https listener's test certificate.

#include "core/player/play_grant.h"
#include "core/player/playback_guards.h"

#include "devserver.h"

#include <QtCore/QJsonArray>
#include <QtNetwork/QSslCertificate>
#include <QtTest/QtTest>

using namespace tavirelo::player;
using tavirelo::network::ApiException;
using tavirelo::test::DevServer;
using tavirelo::test::HttpResult;
using tavirelo::test::sendAndWait;

// The tests share one server, which remembers streams, planted refusals, settings and its clock
// from test to test. Each test therefore stops the streams it leaves open, or a later one could
// meet the stream limit or count too many streams. The tests run in the order they are declared.
class TestDevserverPlayback : public QObject {
    Q_OBJECT
    DevServer server;
    QNetworkAccessManager net;
    QString episodeId;    // an episode of a title that also offers the 4K file
    QString fileSourceId;  // that file's source id

    // Every call signs in a new device: the static counter gives thiet-bi-1, thiet-bi-2 and so on.
    // Two tokens for the same user thus act as two devices, which the stream limit and take-over
    // tests depend on; a test that must stay on one device keeps its token.
    QString tokenFor(const char* userId, const char* deviceType = "desktop") {
        static int devices = 0;
        const QJsonObject pair = server.mintTokens(
            QLatin1String(userId), {{"deviceId", QStringLiteral("thiet-bi-%1").arg(++devices)}, {"deviceType", deviceType}});
        return pair["accessToken"].toString();
    }

    HttpResult post(const QString& token, const QString& path, const QJsonObject& body) {
        QNetworkRequest request = server.request(path);
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        return sendAndWait(net, request, "POST", QJsonDocument(body).toJson(QJsonDocument::Compact));
    }

    // Takes the body by value and sets "episodeId" and "caps" itself, so those keys can't be
    // overridden by the caller, while extras such as "sourceId" or "prefer" pass through. Needs
    // the episode found in initTestCase.
    HttpResult play(const QString& token, QJsonObject body = {}) {
        body.insert("episodeId", episodeId);
        body.insert("caps", QJsonObject{{"dolbyVision", false}, {"hdr", false}});
        return post(token, QStringLiteral("/api/v1/play"), body);
    }

    // Uses only the path and host of the address; server.request() decides the rest. An address
    // whose scheme matters, like the plain http one in hostileMediaComeFromTheRealFiles, needs a
    // request of its own.
    HttpResult get(const QString& address, const QByteArray& range = {}) {
        const QUrl url(address);
        QNetworkRequest request = server.request(url.path(), url.host().toLatin1().constData());
        if (!range.isEmpty())
            request.setRawHeader("Range", range);
        return sendAndWait(net, request);
    }

    // Moves the service's clock, not the test's. A failed QCOMPARE here leaves only this helper:
    // the failure is recorded, but the calling test runs on.
    void advanceClock(int seconds) {
        QCOMPARE(server.admin("POST", "/__admin/clock", {{"advanceSec", seconds}}).status, 200);
    }

    // Runs the answer through the player's own mapping from error to outcome. A body that holds no
    // readable error becomes PlayStartCancelled, an outcome no test here expects, so the caller's
    // check of the variant fails.
    static PlayStartResult refusalOf(const HttpResult& answer) {
        const std::optional<ApiException> refusal = ApiException::fromBody(answer.json(), answer.status);
        return refusal ? playStartRefusal(*refusal) : PlayStartResult(PlayStartCancelled{});
    }

private slots:
    // Finds the episode the other tests play by walking the popular titles and looking at the
    // first episode of each for an mkv source. Nothing is hard-coded, so the catalogue may change
    // as long as one popular title offers such a file.
    void initTestCase() {
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        const QJsonArray popular = sendAndWait(net, server.request("/api/v1/home")).json()["popular"].toArray();
        for (const QJsonValue& card : popular) {
            const QJsonObject page =
                sendAndWait(net, server.request("/api/v1/movies/" + card["alias"].toString())).json();
            const QJsonObject episode = page["episodes"][0].toObject();
            for (const QJsonValue& source : episode["sources"].toArray())
                if (source["kind"].toString() == u"mkv") {
                    episodeId = episode["id"].toString();
                    fileSourceId = source["id"].toString();
                }
            // The search ends with the first title that has a match, so both ids belong to the
            // same episode.
            if (!episodeId.isEmpty())
                break;
        }
        QVERIFY(!episodeId.isEmpty());
    }

    // Runs before each test and drops refusals still planted, such as one left behind by a test
    // that failed before using it up.
    void init() {
        server.admin("DELETE", "/__admin/playback/refusals");
    }

    void grantIsReadableAndServedOnBothMirrors() {
        const QString token = tokenFor(DevServer::vipUserId);
        const HttpResult answer = play(token);
        QCOMPARE(answer.status, 200);
        const std::optional<PlayGrant> grant = PlayGrant::fromJson(answer.json());
        QVERIFY(grant);
        QCOMPARE(grant->source.kind, SourceKind::hls);
        QVERIFY(isAllowedPlaybackUrl(grant->url));
        QCOMPARE(grant->heartbeatSec, 30);
        QVERIFY(grant->expiresAt > QDateTime::currentDateTimeUtc());
        QVERIFY(grant->thumbnails);
        QCOMPARE(grant->mirrors.size(), 2);
        // Without a preference the main host comes first, and the grant's address must lie under
        // the first mirror's base. With "prefer" set to "hcm" below, the mirror host moves to the
        // front and the address follows it.
        QCOMPARE(grant->mirrors[0].base, server.httpsBase().toString() + "/media");
        QCOMPARE(grant->mirrors[1].base, server.httpsBase(DevServer::mirrorHost).toString() + "/media");
        QVERIFY(grant->url.startsWith(grant->mirrors[0].base + '/'));
        const HttpResult playlist = get(grant->url);
        QCOMPARE(playlist.status, 200);
        QVERIFY(playlist.body.startsWith("#EXTM3U"));
        QVERIFY(get(*grant->subtitleUrl).body.startsWith("[Script Info]"));
        QCOMPARE(get(grant->thumbnails->vtt).status, 200);
        // Ends the stream this device holds, so it stops counting against the user's limit.
        post(token, "/api/v1/play/heartbeat", {{"stop", true}});

        const std::optional<PlayGrant> preferred = PlayGrant::fromJson(play(token, {{"prefer", "hcm"}}).json());
        QVERIFY(preferred);
        QCOMPARE(preferred->mirrors[0].id, QStringLiteral("hcm"));
        QVERIFY(preferred->url.startsWith(server.httpsBase(DevServer::mirrorHost).toString()));
        QCOMPARE(get(preferred->url).status, 200);

        // Asked for while the previous grant's stream is still open: the same token, hence the
        // same device, may start another play without stopping first.
        const std::optional<PlayGrant> file = PlayGrant::fromJson(play(token, {{"sourceId", fileSourceId}}).json());
        QVERIFY(file);
        QCOMPARE(file->source.kind, SourceKind::mkv);
        // Both ends of a byte range are included, so 0-3 asks for four bytes: enough to recognise
        // the file without fetching it whole.
        QCOMPARE(get(file->url, "bytes=0-3").body, QByteArray::fromHex("1a45dfa3"));
        post(token, "/api/v1/play/heartbeat", {{"stop", true}});
    }

    void rangedSegmentGivesTheExactBytes() {
        const QString segment = server.httpsBase(DevServer::mirrorHost).toString() + "/media/hls/480p/seg001.ts";
        const HttpResult whole = get(segment);
        QCOMPARE(whole.status, 200);
        // Makes sure the range asked for next, which ends at byte 375, lies inside the segment.
        QVERIFY(whole.body.size() > 400);
        const HttpResult part = get(segment, "bytes=188-375");
        QCOMPARE(part.status, 206);
        // Bytes 188 to 375 inclusive are 375 - 188 + 1 = 188 bytes, hence mid(188, 188).
        QCOMPARE(part.body, whole.body.mid(188, 188));
        QCOMPARE(part.header("Content-Range"), "bytes 188-375/" + QByteArray::number(whole.body.size()));
        // Starts one past the last byte. In a file of 1000 bytes the last is number 999, so
        // "bytes=1000-" can't be satisfied and must give 416, not an empty 206.
        QCOMPARE(get(segment, "bytes=" + QByteArray::number(whole.body.size()) + "-").status, 416);
        QVERIFY(get(server.httpsBase().toString() + "/media/vi.vtt").body.startsWith("WEBVTT"));
    }

    // The media of a careless or hostile server, made from the real files: a redirect and playlists that leave
    // https for plain http, a playlist naming a local file, a file cut short; and the request log tells the
    // plain requests from the secure ones.
    void hostileMediaComeFromTheRealFiles() {
        const QString base = server.httpsBase().toString();
        const QString cleartext = server.httpBase(DevServer::mirrorHost).toString() + "/media/";
        QNetworkRequest redirect = server.request("/media/cleartext/redirect/hls/master.m3u8");
        // Without the manual policy Qt would handle the redirect itself, and the 302 with its
        // Location header would not reach the test.
        redirect.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        const HttpResult moved = sendAndWait(net, redirect);
        QCOMPARE(moved.status, 302);
        QCOMPARE(moved.header("Location"), (cleartext + "hls/master.m3u8").toUtf8());
        QVERIFY(get(base + "/media/cleartext/master.m3u8").body.contains((cleartext + "hls/480p/index.m3u8").toUtf8()));
        const QByteArray segments = get(base + "/media/cleartext/segments.m3u8").body;
        QVERIFY(segments.contains((cleartext + "hls/720p/seg000.ts\n").toUtf8()));
        // A line starting with a bare segment name would be resolved against the https playlist,
        // so its absence shows that no segment was left relative.
        QVERIFY(!segments.contains("\nseg0"));
        QVERIFY(get(base + "/media/unsafe/file.m3u").body.contains("\nfile:///"));
        QCOMPARE(get(base + "/media/unsafe/nothing.m3u").status, 404);

        const HttpResult cut = get(base + "/media/truncated/episode.mkv");
        QCOMPARE(cut.status, 200);
        // The cut file still answers 200, so a client can't tell from the status that it is short.
        // The range 0-4095 below fetches the same 4096 bytes from the whole file for comparison.
        QCOMPARE(cut.body.size(), 4096);
        QCOMPARE(cut.body, get(base + "/media/episode.mkv", "bytes=0-4095").body);

        // Clears the log so that it holds just the next request, which is built directly from the
        // http address to keep its scheme.
        server.resetRequests();
        QCOMPARE(sendAndWait(net, QNetworkRequest(QUrl(cleartext + "vi.ass"))).status, 200);
        const QJsonArray requests = server.admin("GET", "/__admin/requests").json()["requests"].toArray();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0]["scheme"].toString(), QStringLiteral("http"));
        QCOMPARE(requests[0]["host"].toString(), QLatin1String(DevServer::mirrorHost));
    }

    void vipRequiredComesWithItsErrorBody() {
        const QString token = tokenFor(DevServer::freeUserId);
        // Here the service refuses by its own rules: this user may not have the file source,
        // though the same episode plays without a "sourceId" at the end of the test.
        const HttpResult file = play(token, {{"sourceId", fileSourceId}});
        QCOMPARE(file.status, 403);
        QCOMPARE(file.errorCode(), QStringLiteral("VIP_REQUIRED"));
        QVERIFY(std::holds_alternative<PlayStartVipRequired>(refusalOf(file)));

        // Plants a refusal for a play that would otherwise succeed. With "times" at 1 the next
        // play uses it up, which the 200 further down confirms.
        server.admin("POST", "/__admin/playback/refusals",
                     {{"userId", DevServer::freeUserId}, {"code", "VIP_REQUIRED"}, {"times", 1}});
        const HttpResult refused = play(token);
        QCOMPARE(refused.status, 403);
        QVERIFY(!refused.errorObject()["message"].toString().isEmpty());
        const PlayStartResult result = refusalOf(refused);
        const auto* vip = std::get_if<PlayStartVipRequired>(&result);
        QVERIFY(vip);
        // The expiry is optional, so it is tested before it is read. It must lie in the past: this
        // user's membership has run out.
        QVERIFY(vip->vipExpiresAt && *vip->vipExpiresAt < QDateTime::currentDateTimeUtc());
        QVERIFY(vip->reminder);
        QCOMPARE(play(token).status, 200);
        // The same user's single stream is needed again in aStreamWithoutBeatsIsLetGo, whose first
        // play would be refused if this one stayed open.
        post(token, "/api/v1/play/heartbeat", {{"stop", true}});
    }

    void adminRefusals() {
        const QString token = tokenFor(DevServer::vipUserId);
        server.admin("POST", "/__admin/playback/refusals", {{"userId", DevServer::vipUserId}, {"code", "TOO_MANY_STREAMS"}});
        const PlayStartResult busy = refusalOf(play(token));
        // The id is what a take-over must send, so a refusal without it would leave the viewer no
        // way to free the stream. If the refusal maps to another outcome, std::get throws and the
        // test fails.
        QVERIFY(std::get<PlayStartTooManyStreams>(busy).otherDevice.id);
        QCOMPARE(std::get<PlayStartTooManyStreams>(busy).otherDevice.name, QStringLiteral("TV phòng khách"));

        // The extra "error" object is carried into the error body. This code ends as the general
        // PlayStartFailed, which must keep both the status and the 12 seconds to wait.
        server.admin("POST", "/__admin/playback/refusals",
                     {{"userId", DevServer::vipUserId}, {"code", "RATE_LIMITED"}, {"status", 429},
                      {"error", QJsonObject{{"retryAfterSec", 12}}}});
        const PlayStartFailed failed = std::get<PlayStartFailed>(refusalOf(play(token)));
        QCOMPARE(failed.statusCode, 429);
        QCOMPARE(failed.retryAfterSec, std::optional<int>(12));
    }

    // The television takes the only stream, the desktop is refused, takes over by the device id
    // found in that refusal, and then plays. The television learns of its loss from its next
    // heartbeat, which answers with "ok" false rather than an error status.
    void streamLimitAndTakeOver() {
        const QString tv = tokenFor(DevServer::expiringVipUserId, "tv");
        const QString desktop = tokenFor(DevServer::expiringVipUserId);
        // Names no user and stays in force on the shared server until the null at the end of the
        // test lifts it.
        server.admin("POST", "/__admin/playback/settings", {{"streamLimit", 1}});
        QCOMPARE(play(tv).status, 200);

        const HttpResult busy = play(desktop);
        QCOMPARE(busy.status, 409);
        const OtherDevice holder = std::get<PlayStartTooManyStreams>(refusalOf(busy)).otherDevice;
        QCOMPARE(holder.name, QStringLiteral("TV phòng khách"));
        QCOMPARE(holder.type, std::optional<QString>(QStringLiteral("tv")));
        QVERIFY(holder.id);

        // An unknown device must be refused with its own code, before the real take-over is tried
        // with the id the service gave.
        QCOMPARE(post(desktop, "/api/v1/play/take-over", {{"deviceRowId", "khong-co"}, {"episodeId", episodeId}}).errorCode(),
                 QStringLiteral("DEVICE_NOT_FOUND"));
        const HttpResult taken = post(desktop, "/api/v1/play/take-over", {{"deviceRowId", *holder.id}, {"episodeId", episodeId}});
        QCOMPARE(taken.status, 200);
        QCOMPARE(post(tv, "/api/v1/play/heartbeat", {{"playedSec", 30}}).json()["ok"], QJsonValue(false));

        QCOMPARE(play(desktop).status, 200);
        QCOMPARE(post(desktop, "/api/v1/play/heartbeat", {{"playedSec", 30}}).json()["ok"], QJsonValue(true));
        QCOMPARE(post(desktop, "/api/v1/stats/playback",
                      {{"episodeId", episodeId}, {"avgMbps", 8.5}, {"stallCount", 1}, {"watchedSec", 30}})
                     .status,
                 200);
        const QJsonArray streams = server.admin("GET", "/__admin/playback/streams").json()["items"].toArray();
        // The list isn't limited to one user, so this also needs the earlier tests to have stopped
        // their streams. The one left is the desktop's, with 30 s from its heartbeat and the stall
        // count from the statistics call.
        QCOMPARE(streams.size(), 1);
        QCOMPARE(streams[0]["playedSec"].toInt(), 30);
        QCOMPARE(streams[0]["stats"]["stallCount"].toInt(), 1);
        QCOMPARE(post(desktop, "/api/v1/play/heartbeat", {{"stop", true}}).json()["ok"], QJsonValue(true));
        // Shows that the desktop's stop freed the stream at once, with no take-over and no wait.
        QCOMPARE(play(tv).status, 200);
        post(tv, "/api/v1/play/heartbeat", {{"stop", true}});
        server.admin("POST", "/__admin/playback/settings", {{"streamLimit", QJsonValue()}});
    }

    void callsNeedASignedInUser() {
        // Built by hand because post() always adds an Authorization header.
        QNetworkRequest request = server.request("/api/v1/play");
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QCOMPARE(sendAndWait(net, request, "POST", "{}").status, 401);
    }

    // The listeners present the certificate the test CA issued, on both hosts; a client that trusts only
    // the system's roots refuses them.
    void httpsListenerAnswersWithTheTestCa() {
        const QList<QSslCertificate> ca = QSslCertificate::fromPath(server.caCertificatePath());
        QCOMPARE(ca.size(), 1);
        for (const char* host : {DevServer::mainHost, DevServer::mirrorHost}) {
            // Sent through the manager directly because the certificate chain is read from the
            // reply, which must live until then and is released by deleteLater() afterwards.
            QNetworkReply* reply = net.get(server.request("/media/vi.ass", host));
            QSignalSpy finished(reply, &QNetworkReply::finished);
            QVERIFY(finished.wait(20000));
            QCOMPARE(reply->error(), QNetworkReply::NoError);
            const QList<QSslCertificate> chain = reply->sslConfiguration().peerCertificateChain();
            QVERIFY(!chain.isEmpty());
            // The chain starts with the server's own certificate, so its issuer must be the test
            // CA's subject.
            QCOMPARE(chain.first().issuerDisplayName(), ca.first().subjectDisplayName());
            reply->deleteLater();
        }
        // A manager of its own shares no open connection with the one above, so a new handshake
        // takes place and the certificate is really judged.
        QNetworkAccessManager systemRootsOnly;
        QNetworkRequest untrusted(server.httpsBase().resolved(QUrl("/media/vi.ass")));
        QCOMPARE(sendAndWait(systemRootsOnly, untrusted).error, QNetworkReply::SslHandshakeFailedError);
    }

    // One title plays the 25-minute file, so that resume and seek have room: its episodes last 1500 s and
    // their one file is served whole and in ranges.
    void theLongTitlePlaysTheLongFile() {
        const QJsonObject page = sendAndWait(net, server.request("/api/v1/movies/than-mo")).json();
        const QJsonArray sources = page["episodes"][0]["sources"].toArray();
        QCOMPARE(sources.size(), 1);
        QCOMPARE(sources[0]["kind"].toString(), QStringLiteral("mkv"));
        QCOMPARE(sources[0]["durationSec"].toDouble(), 1500.0);
        const QString token = tokenFor(DevServer::vipUserId);
        // Written out here because play() would replace the episode with the shared one.
        const QJsonObject body{{"episodeId", page["episodes"][0]["id"]}, {"caps", QJsonObject{{"dolbyVision", false}, {"hdr", false}}}};
        const std::optional<PlayGrant> grant = PlayGrant::fromJson(post(token, "/api/v1/play", body).json());
        QVERIFY(grant);
        QVERIFY(grant->url.endsWith("/long/episode.mkv"));
        const HttpResult head = get(grant->url, "bytes=0-3");
        QCOMPARE(head.status, 206);
        QCOMPARE(head.body, QByteArray::fromHex("1a45dfa3"));
        // The header has the form "bytes 0-3/total". The part after the slash is the size of the
        // whole file, so four bytes are enough to show that the long one is served.
        QVERIFY(head.header("Content-Range").split('/').last().toLongLong() > 20'000'000);
        post(token, "/api/v1/play/heartbeat", {{"stop", true}});
    }

    // A device that died mid-episode holds the account's one stream only until it has had no beat for the
    // configuration's "sessionAliveSec" (90 s) on the service's clock; then another device plays, and the dead
    // device learns at its next beat that its stream is gone.
    void aStreamWithoutBeatsIsLetGo() {
        const QString tv = tokenFor(DevServer::freeUserId, "tv");
        const QString desktop = tokenFor(DevServer::freeUserId);
        QCOMPARE(play(tv).status, 200);
        // At 60 s the stream is still within its 90, and the beat below starts the count again.
        // Without it the stream would be 140 s old at the next play and already gone.
        advanceClock(60);
        QCOMPARE(post(tv, "/api/v1/play/heartbeat", {{"playedSec", 30}}).json()["ok"], QJsonValue(true));
        // 80 s after the beat the stream still holds, and the desktop is refused. Ten more seconds
        // make 90, the limit itself, and the stream is let go. The refused attempt in between
        // doesn't prolong it.
        advanceClock(80);  // the service's clock also runs in real time: a margin for a slow machine
        QCOMPARE(play(desktop).errorCode(), QStringLiteral("TOO_MANY_STREAMS"));
        advanceClock(10);
        QCOMPARE(play(desktop).status, 200);
        QCOMPARE(post(tv, "/api/v1/play/heartbeat", {{"playedSec", 30}}).json()["ok"], QJsonValue(false));
        QCOMPARE(post(desktop, "/api/v1/play/heartbeat", {{"stop", true}}).json()["ok"], QJsonValue(true));
    }
};

QTEST_GUILESS_MAIN(TestDevserverPlayback)
#include "tst_devserver_playback.moc"
