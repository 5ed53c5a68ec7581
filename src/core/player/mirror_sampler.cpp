/*
 * Measures a mirror's download speed with real requests. For HLS it first walks from the given
 * playlist to a segment address, then downloads the beginning of that; other sources are
 * downloaded directly. Each sample has its own SampleRun, which runs one exchange at a time and
 * keeps the current reply where the stop signal can reach it. Reply handlers only record state and
 * open a latch; the coroutine does the rest after waking.
 */
#include "core/player/mirror_sampler.h"

#include "core/player/playback_guards.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>

#include <memory>

namespace tavirelo::player {

namespace {

constexpr int kMaxPlaylists = 2;  // a master playlist and one media playlist
const QString kStreamInfTag = QStringLiteral("#EXT-X-STREAM-INF");

// Opens the latch from the event loop: the waiting coroutine then resumes outside the reply's handlers, so
// it can drop the reply and its client.
void openSoon(const network::Latch& latch) {
    QTimer::singleShot(0, [latch] { latch.open(); });
}

// The exchanges of one sample on a client of its own, which goes with it.
class SampleRun {
public:
    SampleRun(const QSslConfiguration& tls, QMap<QString, QString> headers, network::Latch stop)
        : manager_(new QNetworkAccessManager), tls_(tls), headers_(std::move(headers)), stop_(std::move(stop)) {}
    ~SampleRun() {
        if (reply_)
            reply_->abort();
        manager_->deleteLater();  // with its replies, once no handler of theirs runs
    }
    SampleRun(const SampleRun&) = delete;
    SampleRun& operator=(const SampleRun&) = delete;

    // The stop signal: the exchange in flight ends now.
    void abort() {
        // Aborting emits finished, so a stopped exchange leaves through the same handlers as a
        // failed one. Between exchanges there is no reply, and the callers' own checks of the stop
        // latch end the work.
        if (reply_)
            reply_->abort();
    }

    // The address of the first segment: a master playlist leads to one media playlist, whose first URI it
    // is. Every address found goes through retarget.
    QCoro::Task<std::optional<QString>> firstSegment(QString address, std::function<QString(const QString&)> retarget) {
        QString playlistAddress = address;
        for (int fetched = 0; fetched < kMaxPlaylists; ++fetched) {
            // Checked in each round, since the second address comes from the text of a playlist.
            if (stop_.isOpen() || !isAllowedPlaybackUrl(playlistAddress))
                co_return std::nullopt;
            const std::optional<QByteArray> body = co_await playlist(playlistAddress);
            const std::optional<HlsUri> first = body ? firstHlsUri(QString::fromUtf8(*body)) : std::nullopt;
            if (!first)
                co_return std::nullopt;
            // Relative URIs resolve against the playlist that named them: "720/index.m3u8" in
            // /v/master.m3u8 gives /v/720/index.m3u8, and "s1.ts" in that one gives /v/720/s1.ts.
            // A second playlist that is again a master uses up the rounds and gives none.
            const QString resolved = retarget(QUrl(playlistAddress).resolved(QUrl(first->uri)).toString());
            if (!first->variant)
                co_return resolved;
            playlistAddress = resolved;
        }
        co_return std::nullopt;
    }

    // The start of the address, timed from the first body byte of a 200 or 206 answer.
    QCoro::Task<MirrorProbeSample> download(QString address) {
        // Asks for bytes 0 to 524287. A server that ignores the range and answers 200 with the
        // whole body is cut off by the count below. The identity encoding asks for an uncompressed
        // body, so that the count reflects what was transferred.
        QNetworkReply* reply = get(address, {{"range", "bytes=0-" + QByteArray::number(HttpMirrorSampler::kMaxBytes - 1)},
                                             {"accept-encoding", "identity"}});
        // Context of the connections: they end with it, so no handler touches this frame's locals
        // after the coroutine is gone.
        QObject step;
        network::Latch done;
        QElapsedTimer watch;
        qint64 bytes = 0;
        std::optional<MirrorProbeSample> result;
        const auto end = [&](bool complete) {
            if (result)
                return;
            // The result is stored before the abort, because abort() emits finished and calls this
            // again with complete false; the first call wins. A watch that was not started means
            // no usable answer, hence the empty sample.
            result = watch.isValid() ? MirrorProbeSample{bytes, watch.elapsed(), complete} : MirrorProbeSample{};
            openSoon(done);
            reply->abort();
        };
        // Runs on the headers and again on body data, whichever comes first, and starts the watch
        // at most once. A redirect or an error status leaves it stopped.
        const auto answered = [&] {
            if (watch.isValid() || !reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
                return;
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (status == 200 || status == 206)
                watch.start();  // connecting and waiting for the first byte are not timed
        };
        QObject::connect(reply, &QNetworkReply::metaDataChanged, &step, answered);
        QObject::connect(reply, &QNetworkReply::readyRead, &step, [&] {
            answered();
            const qint64 read = reply->readAll().size();  // another status: drained
            if (!watch.isValid())
                return;
            bytes += read;
            // The last chunk counts in full: 520000 bytes plus a chunk of 16384 gives 536384, and
            // the elapsed time covers them all.
            if (bytes >= HttpMirrorSampler::kMaxBytes)
                end(true);
        });
        // A body shorter than the limit ends here as complete; a stop or a timeout arrives as an
        // error and keeps the bytes counted so far as incomplete.
        QObject::connect(reply, &QNetworkReply::finished, &step, [&] { end(reply->error() == QNetworkReply::NoError); });
        co_await done.wait();
        // Cleared before the reply is scheduled for deletion, so that neither abort() nor the
        // destructor reaches a dead reply.
        reply_ = nullptr;
        reply->deleteLater();
        co_return *result;
    }

private:
    QNetworkReply* get(const QString& address, const QList<QPair<QByteArray, QByteArray>>& extra) {
        QNetworkRequest request{QUrl(address)};
        request.setSslConfiguration(tls_);
        // Redirects are not followed: the 3xx answer itself comes back, which neither playlist()
        // nor download() accepts.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        // Qt restarts this timeout whenever data moves, so it also ends a transfer that stalls for
        // 3 seconds in the middle of the body.
        request.setTransferTimeout(HttpMirrorSampler::kConnectTimeoutMs);
        for (auto header = headers_.cbegin(); header != headers_.cend(); ++header)
            request.setRawHeader(header.key().toUtf8(), header.value().toUtf8());
        // Set after the media headers, so a range or encoding among those is replaced.
        for (const auto& [name, value] : extra)
            request.setRawHeader(name, value);
        reply_ = manager_->get(request);
        return reply_;
    }

    // The body of a 200 answer of at most the sampler's limit; none otherwise.
    QCoro::Task<std::optional<QByteArray>> playlist(QString address) {
        QNetworkReply* reply = get(address, {});
        QObject step;
        network::Latch done;
        QByteArray body;
        bool tooLarge = false;
        QObject::connect(reply, &QNetworkReply::readyRead, &step, [&] {
            body += reply->readAll();
            // Exactly 524288 bytes are still accepted. The flag is set first because abort() runs
            // the finished handler at once.
            if (body.size() > HttpMirrorSampler::kMaxBytes) {
                tooLarge = true;
                reply->abort();
            }
        });
        QObject::connect(reply, &QNetworkReply::finished, &step, [&] {
            body += reply->readAll();
            openSoon(done);
        });
        co_await done.wait();
        reply_ = nullptr;
        const bool ok = reply->error() == QNetworkReply::NoError && !tooLarge &&
                        reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
        reply->deleteLater();
        co_return ok ? std::optional(body) : std::nullopt;
    }

    QNetworkAccessManager* manager_;
    QSslConfiguration tls_;
    QMap<QString, QString> headers_;
    network::Latch stop_;
    QNetworkReply* reply_ = nullptr;
};

}  // namespace

double MirrorProbeSample::bytesPerSec() const {
    // Zero is what pickFastestMirror() reads as no measurement. At the threshold, 65536 bytes in
    // 100 ms give 655360 bytes per second.
    if (bytes < kMinJudgedBytes)
        return 0;
    return double(bytes) * 1000 / double(std::max<qint64>(elapsedMs, 1));
}

QString MirrorProbeSample::toString() const {
    return QStringLiteral("MirrorProbeSample(%1 B, %2 ms%3)")
        .arg(bytes)
        .arg(elapsedMs)
        .arg(complete ? QStringLiteral(", xong") : QString());
}

std::optional<HlsUri> firstHlsUri(const QString& playlist) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    // Decided on the whole text before the lines are read, so a URI standing ahead of the first
    // stream description in a master playlist is passed over instead of being taken for a segment.
    const bool master = playlist.contains(kStreamInfTag);
    bool described = false;
    for (const QString& raw : playlist.split(lineBreak)) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith(u'#')) {
            described = described || line.startsWith(kStreamInfTag);
            continue;
        }
        if (!master)
            return HlsUri{false, line};
        if (described)
            return HlsUri{true, line};
    }
    return std::nullopt;
}

QCoro::Task<MirrorProbeSample> HttpMirrorSampler::sample(QString address, SourceKind kind, QMap<QString, QString> headers,
                                                         std::function<QString(const QString&)> retarget,
                                                         network::Latch stop) const {
    const auto run = std::make_shared<SampleRun>(tls_, std::move(headers), stop);
    // The weak pointer keeps the callback from holding the run alive; the local `run` does that
    // until the sample is done.
    stop.whenOpen([weak = std::weak_ptr<SampleRun>(run)] {
        if (const auto running = weak.lock())
            running->abort();
    });
    QString target = address;
    if (kind == SourceKind::hls) {
        const std::optional<QString> segment = co_await run->firstSegment(address, std::move(retarget));
        if (!segment)
            co_return MirrorProbeSample{};
        target = *segment;
    }
    // Covers a stop that came while playlists were read, and a segment address that firstSegment()
    // returned unchecked.
    if (stop.isOpen() || !isAllowedPlaybackUrl(target))
        co_return MirrorProbeSample{};
    co_return co_await run->download(target);
}

}  // namespace tavirelo::player
