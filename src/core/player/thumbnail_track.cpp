/*
 * Downloads a thumbnail track and turns it into cues that can be looked up by time. load() gives
 * loadTrack a share of the client; loadTrack checks both addresses, fetches the file, lets
 * parseThumbnailVtt build and sort the cues, and keeps those that usable() accepts. The parser
 * pairs a timing line with the next line that is not blank, from which cueOf takes the image
 * address and the rectangle. thumbnailCueAt depends on the sorting, which the filter preserves.
 */
#include "core/player/thumbnail_track.h"

#include "core/network/certificate_pinning.h"
#include "core/network/http_client.h"
#include "core/network/network_transport.h"
#include "core/player/playback_guards.h"
#include "toolkit/async/clock_providers.h"
#include "toolkit/scope/scope.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>

#include <algorithm>

namespace tavirelo::player {

namespace {

using std::chrono::milliseconds;

// A run of ASCII digits read as a number; none for anything else (signs, blanks, an empty text, overflow).
std::optional<qint64> digitsValue(QStringView text) {
    // Twelve digits keep the later arithmetic inside 64 bits: under 10^12 hours at 3,600,000 ms
    // each stay below 3.6 × 10^18.
    if (text.isEmpty() || text.size() > 12 ||
        !std::all_of(text.begin(), text.end(), [](QChar ch) { return ch >= u'0' && ch <= u'9'; }))
        return std::nullopt;
    return text.toLongLong();
}

// The pattern is not anchored at the end, so cue settings after the end time are ignored.
const QRegularExpression& timingLine() {
    static const QRegularExpression pattern(QStringLiteral(R"(^\s*(\S+)\s+-->\s+(\S+))"));
    return pattern;
}

// The path excludes the query, so a signed address is compared by its file name alone. Without a
// slash, lastIndexOf gives −1 and the whole path is returned.
QString lastPathSegment(const QUrl& url) {
    const QString path = url.path();
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// The image address a payload reference names; empty when the reference is not a valid URI reference.
QString imageAddress(const QString& reference, const QString& spriteUrl, const QString& spriteName,
                     const QUrl& vtt) {
    const QUrl url(reference, QUrl::StrictMode);
    if (!url.isValid()) return {};
    // For a sprite address ending in "s.jpg?k=1", the reference "img/s.jpg" gives that whole
    // address, because resolving it would lose the query. The check for an empty name keeps a
    // reference ending in a slash from matching a sprite address without a file name.
    if (url.scheme().isEmpty() && !spriteName.isEmpty() && lastPathSegment(url) == spriteName) return spriteUrl;
    return vtt.resolved(url).toString(QUrl::FullyEncoded);
}

// The cue of a payload line, none when it makes no cue.
std::optional<ThumbnailCue> cueOf(milliseconds start, const QString& payload, const QString& spriteUrl,
                                  const QString& spriteName, const QUrl& vtt) {
    const qsizetype hash = payload.indexOf(u'#');
    const QString reference = hash < 0 ? payload : payload.left(hash);
    const QString fragment = hash < 0 ? QString() : payload.mid(hash + 1);
    if (reference.isEmpty()) return std::nullopt;
    ThumbnailCue cue{start, imageAddress(reference, spriteUrl, spriteName, vtt), std::nullopt};
    if (cue.image.isEmpty()) return std::nullopt;

    static const QRegularExpression xywh(QStringLiteral(R"(^xywh=(\d+),(\d+),(\d+),(\d+)$)"));
    const QRegularExpressionMatch match = xywh.match(fragment);
    // Without a well-formed rectangle the cue is still returned; usable() rejects it later.
    if (!match.hasMatch()) return cue;
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = match.capturedView(i + 1).toInt(&ok);
        // Digits too large for an int drop the whole cue, not just its rectangle.
        if (!ok) return std::nullopt;
    }
    if (values[2] <= 0 || values[3] <= 0) return std::nullopt;
    cue.rect = QRect(values[0], values[1], values[2], values[3]);
    return cue;
}

// The parameters are taken by value because they live in the coroutine's frame and must outlast
// the caller while the request is awaited.
QCoro::Task<QList<ThumbnailCue>> loadTrack(std::shared_ptr<network::HttpClient> client, PlaybackThumbnails thumbnails,
                                          QMap<QString, QString> headers) {
    if (!isAllowedPlaybackUrl(thumbnails.vtt) || !isAllowedPlaybackUrl(thumbnails.sprite)) co_return QList<ThumbnailCue>{};
    network::HttpRequest request;
    request.path = thumbnails.vtt;
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        request.headers.set(it.key().toUtf8(), it.value().toUtf8());
    request.responseType = network::ResponseType::Bytes;
    request.maxBodyBytes = HttpThumbnailTrackLoader::kMaxBytes;
    try {
        const network::HttpResponse response = co_await client->send(std::move(request));
        co_return usableThumbnailCues(
            parseThumbnailVtt(QString::fromUtf8(response.body), thumbnails.sprite, thumbnails.vtt));
    } catch (const network::HttpFailure&) {
        co_return QList<ThumbnailCue>{};
    }
}

}  // namespace

bool ThumbnailCue::usable() const {
    return rect && isAllowedPlaybackUrl(image);
}

// "1:02:03.5" splits into 1, 02 and 03 with fraction 5: 3723 seconds and 500 ms, so 3,723,500 ms.
std::optional<milliseconds> parseVttTime(QStringView text) {
    const QString normal = text.trimmed().toString().replace(u',', u'.');
    const QStringList parts = normal.split(u':');
    if (parts.size() != 2 && parts.size() != 3) return std::nullopt;
    const QStringList last = parts.last().split(u'.');
    if (last.size() > 2) return std::nullopt;

    const std::optional<qint64> hours = parts.size() == 3 ? digitsValue(parts[0]) : std::optional<qint64>(0);
    const std::optional<qint64> minutes = digitsValue(parts[parts.size() - 2]);
    const std::optional<qint64> seconds = digitsValue(last[0]);
    if (!hours || !minutes || !seconds || *minutes >= 60 || *seconds >= 60) return std::nullopt;
    qint64 fraction = 0;
    if (last.size() == 2) {
        const QString digits = last[1];
        // A fraction longer than three digits is refused, not cut, and a dot with nothing after it
        // fails as an empty text.
        const std::optional<qint64> value = digits.size() <= 3 ? digitsValue(digits) : std::nullopt;
        if (!value) return std::nullopt;
        // Zeros are added on the right because the digits are decimal places: "05" becomes "050",
        // which is 50 ms.
        fraction = digits.leftJustified(3, u'0').toLongLong();
    }
    return milliseconds(((*hours * 60 + *minutes) * 60 + *seconds) * 1000 + fraction);
}

QList<ThumbnailCue> parseThumbnailVtt(const QString& text, const QString& spriteUrl, const QString& vttUrl) {
    QString normal = text;
    // The pair goes first; otherwise each "\r\n" would become two line breaks.
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    const QStringList lines = normal.split(u'\n');
    const QString spriteName = lastPathSegment(QUrl(spriteUrl));
    const QUrl vtt(vttUrl);

    QList<ThumbnailCue> cues;
    qsizetype i = 0;
    while (i < lines.size()) {
        const QRegularExpressionMatch timing = timingLine().match(lines[i]);
        ++i;
        if (!timing.hasMatch()) continue;
        const auto start = parseVttTime(timing.capturedView(1));
        const auto end = parseVttTime(timing.capturedView(2));
        // The end time only serves to validate the cue and is not kept. After a bad timing line
        // the scan goes on from the next line, where its payload is passed over unless it looks
        // like a timing line itself.
        if (!start || !end || *start >= *end) continue;

        qsizetype payload = i;
        while (payload < lines.size() && lines[payload].trimmed().isEmpty()) ++payload;
        if (payload == lines.size()) break;
        // A timing line right after a timing line: this cue has no payload, and that line starts the next one.
        if (timingLine().match(lines[payload]).hasMatch()) continue;
        // One payload line is read per cue; further text lines are skipped by the search for the
        // next timing line.
        if (auto cue = cueOf(*start, lines[payload].trimmed(), spriteUrl, spriteName, vtt)) cues.append(*cue);
        i = payload + 1;
    }
    // A stable sort keeps cues with equal starts in file order, so thumbnailCueAt picks the later
    // one in the file.
    std::stable_sort(cues.begin(), cues.end(),
                     [](const ThumbnailCue& a, const ThumbnailCue& b) { return a.start < b.start; });
    return cues;
}

QList<ThumbnailCue> usableThumbnailCues(const QList<ThumbnailCue>& cues) {
    QList<ThumbnailCue> usable;
    std::copy_if(cues.cbegin(), cues.cend(), std::back_inserter(usable), [](const ThumbnailCue& cue) { return cue.usable(); });
    return usable;
}

std::optional<ThumbnailCue> thumbnailCueAt(const QList<ThumbnailCue>& cues, milliseconds position) {
    if (cues.isEmpty()) return std::nullopt;
    // Finds the first cue starting after the position, so the one before it is the answer. With
    // starts at 0, 5 and 10 s, both 5 s and 7 s give the cue at 5 s, and anything from 10 s on
    // gives the last.
    const auto after = std::upper_bound(cues.cbegin(), cues.cend(), position,
                                        [](milliseconds at, const ThumbnailCue& cue) { return at < cue.start; });
    return after == cues.cbegin() ? cues.first() : *std::prev(after);
}

HttpThumbnailTrackLoader::HttpThumbnailTrackLoader(std::shared_ptr<network::HttpTransport> transport) {
    network::HttpClientSettings settings;
    settings.timeouts = {kTimeout, kTimeout, kTimeout};
    // loadTrack checks only the address it asks for, so a redirect target would not have passed
    // that check.
    settings.maxRedirects = 0;
    settings.acceptStatus = [](int status) { return status == 200; };
    client_ = std::make_shared<network::HttpClient>(std::move(settings), std::move(transport));
}

QCoro::Task<QList<ThumbnailCue>> HttpThumbnailTrackLoader::load(PlaybackThumbnails thumbnails,
                                                               QMap<QString, QString> headers) const {
    // Not a coroutine itself: the download keeps its own copy of the client while the loader may go.
    return loadTrack(client_, std::move(thumbnails), std::move(headers));
}

std::shared_ptr<const ThumbnailTrackLoader> buildThumbnailTrackLoader(Ref& ref) {
    return std::make_shared<HttpThumbnailTrackLoader>(std::make_shared<network::NetworkTransport>(
        network::publicTlsConfiguration(), network::NetworkTransport::CertificateCheck(),
        *ref.watch(timerFactoryProvider)));
}

}  // namespace tavirelo::player
