/*
 * Generates the episode list of a title from its fixture entry, with nothing stored between calls.
 * titleEpisodes() first derives flags that hold for the whole title, then walks the sessions and
 * picks for each episode the variants that source() turns into JSON. Figures that the fixture does
 * not give, such as durations and the Dolby Vision choice, come from stableHash() of an id or
 * alias, so the same title gets the same answer each time.
 */
#include "episodes.h"

#include "poster_art.h"

namespace tavirelo::devserver {

namespace {

// One row of the tables below. bitrateKbps is reported as it stands and also determines the file
// size, so changing it changes both.
struct Variant {
    const char* kind;
    const char* name;
    int width;
    int height;
    int fps;
    int bitrateKbps;
    const char* codec;
    const char* range;
};

// What every episode offers: three HLS variants, and a 4K HDR file for download on the titles that have it.
constexpr Variant hlsVariants[] = {
    {"hls", "1080p", 1920, 1080, 24, 4500, "h264", "SDR"},
    {"hls", "720p", 1280, 720, 24, 2200, "h264", "SDR"},
    {"hls", "480p", 854, 480, 24, 900, "h264", "SDR"},
};
// Offered in addition to the ordinary 1080p stream, not in its place, and placed ahead of it in
// the list.
constexpr Variant highFrameRate = {"hls", "1080p60", 1920, 1080, 60, 6800, "h264", "SDR"};
constexpr Variant uhdFile = {"mkv", "4K HDR", 3840, 1608, 24, 16000, "hevc", "HDR10"};
// Titles released as files only (no stream): the full-frame 4K HDR file and a 1080p SDR file.
constexpr Variant fileOnlyVariants[] = {
    {"mkv", "hdr", 3840, 2160, 24, 24000, "hevc", "HDR10"},
    {"mkv", "sdr", 1920, 1080, 24, 8000, "h264", "SDR"},
};
// Titles marked "media": "long" play the 25-minute test file (scripts/setup.d/long-episode.sh), for resume and
// seek: one small file an episode.
constexpr Variant longFile = {"mkv", "sdr", 320, 180, 10, 137, "h264", "SDR"};
constexpr double longFileSec = 1500;

QJsonObject audioTrack(const char* lang, const char* codec, int channels, bool atmos, const QString& title) {
    return {{QStringLiteral("lang"), QLatin1String(lang)},
            {QStringLiteral("codec"), QLatin1String(codec)},
            {QStringLiteral("channels"), channels},
            {QStringLiteral("atmos"), atmos},
            {QStringLiteral("title"), title}};
}

QJsonObject source(const QString& episodeId, const Variant& variant, double durationSec, const QString& originalLang,
                   bool dolbyVision) {
    // Any kind other than "hls" counts as a file. This decides the original-language track below:
    // six-channel eac3 with Atmos in a file, stereo aac in a stream.
    const bool file = QLatin1String(variant.kind) != QLatin1String("hls");
    // A nominal 24 is given here as 23.976, while the source's own "fps" field below keeps 24.
    // Other rates, such as 60, are the same in both.
    QJsonObject video{{QStringLiteral("codec"), QLatin1String(variant.codec)},
                      {QStringLiteral("width"), variant.width},
                      {QStringLiteral("height"), variant.height},
                      {QStringLiteral("fps"), variant.fps == 24 ? 23.976 : double(variant.fps)},
                      {QStringLiteral("range"), QLatin1String(variant.range)}};
    if (dolbyVision)
        video.insert(QStringLiteral("dvProfile"), QStringLiteral("8.1"));
    const QByteArray original = originalLang.toLatin1();
    QJsonArray audio{audioTrack("vi", "aac", 2, false, QStringLiteral("Lồng tiếng"))};
    audio.append(file ? audioTrack(original.constData(), "eac3", 6, true, QStringLiteral("Tiếng gốc"))
                      : audioTrack(original.constData(), "aac", 2, false, QStringLiteral("Tiếng gốc")));
    // Lower case without spaces makes the name fit for an id: "4K HDR" becomes "4khdr", so episode
    // t1-e3 gets the source id t1-e3-4khdr.
    const QString variantId = QString::fromLatin1(variant.name).toLower().remove(u' ');
    // sizeBytes is worked out from duration and bitrate, not read from a file: 1500 seconds at 137
    // kbps are 1500 × 137 × 1000 / 8 = 25687500 bytes.
    return {{QStringLiteral("id"), episodeId + QLatin1Char('-') + variantId},
            {QStringLiteral("kind"), QLatin1String(variant.kind)},
            {QStringLiteral("variant"), QLatin1String(variant.name)},
            {QStringLiteral("fps"), variant.fps},
            {QStringLiteral("sizeBytes"), qint64(durationSec * variant.bitrateKbps * 1000 / 8)},
            {QStringLiteral("durationSec"), durationSec},
            {QStringLiteral("bitrateAvgKbps"), variant.bitrateKbps},
            {QStringLiteral("video"), video},
            {QStringLiteral("audio"), audio},
            {QStringLiteral("hasSubtitle"), true}};
}

}  // namespace

// Hashes UTF-16 units, not UTF-8 bytes, so it equals the usual byte-wise result for ASCII text but
// not for accented text. The product wraps at 32 bits, as the algorithm expects. Changing it would
// shift the generated durations and the choice of Dolby Vision titles.
quint32 stableHash(const QString& text) {
    quint32 hash = 2166136261u;  // FNV-1a
    for (const QChar ch : text) {
        hash ^= ch.unicode();
        hash *= 16777619u;
    }
    return hash;
}

QJsonArray titleEpisodes(const QJsonObject& title, const HttpRequest& request) {
    const QString titleId = title.value(QStringLiteral("id")).toString();
    const QString alias = title.value(QStringLiteral("alias")).toString();
    const QString originalLang =
        title.value(QStringLiteral("country")).toString() == QStringLiteral("Nhật Bản") ? QStringLiteral("ja")
                                                                                       : QStringLiteral("zh");
    const QJsonArray sessions = title.value(QStringLiteral("episodeSessions")).toArray();
    // A film is one session with a count of 1. Two sessions of one episode each are a series.
    const bool singleFilm = sessions.size() == 1 && sessions[0][QStringLiteral("count")].toInt() == 1;
    // Titles marked "filesOnly" offer the two files alone. 3D titles (type 0) from 2020 on stream their newest session at 60 frames a second; the most watched
    // titles also offer the 4K file, some with Dolby Vision.
    const bool smoothNewest = title.value(QStringLiteral("type")).toInt() == 0 &&
                              title.value(QStringLiteral("year")).toString().toInt() >= 2020;
    // A single film gets the 4K file whatever its view count.
    const bool uhd = title.value(QStringLiteral("views")).toInteger() >= 20000000 || singleFilm;
    // The alias decides, at about one title in three, so the episodes of a title agree. It shows
    // only on the 4K file: the other calls of source() pass false.
    const bool dolbyVision = stableHash(alias) % 3 == 0;
    const bool filesOnly = title.value(QStringLiteral("filesOnly")).toBool();
    const bool longMedia = title.value(QStringLiteral("media")).toString() == u"long";
    const QString thumb = PosterArt::address(request, PosterArt::Shape::Banner, alias);

    QJsonArray episodes;
    // Runs on across sessions: after a first session of 12 episodes, the second begins with
    // tap-13. Ids use the same number, so lengthening an early session in the fixture renumbers
    // the episodes after it.
    int number = 0;
    for (qsizetype s = 0; s < sessions.size(); ++s) {
        const QString session = sessions[s][QStringLiteral("name")].toString();
        const int count = sessions[s][QStringLiteral("count")].toInt();
        // The newest session is the last one listed; the fixture's order decides, not a date.
        const bool newest = s == sessions.size() - 1;
        for (int i = 0; i < count; ++i) {
            ++number;
            const QString episodeId = titleId + QStringLiteral("-e") + QString::number(number);
            // The remainder keeps each length in a range: 6240 to 7139 seconds for a film, by
            // alias, and 1260.5 to 1559.5 for an episode, by its own id, so episodes differ in
            // length. Long media comes first because its file has a fixed length.
            const double durationSec = longMedia    ? longFileSec
                                       : singleFilm ? 6240.0 + stableHash(alias) % 900
                                                    : 1260.0 + stableHash(episodeId) % 300 + 0.5;
            QJsonArray sources;
            // Long media wins over filesOnly when a title has both, and offers its one file alone.
            if (longMedia) {
                sources.append(source(episodeId, longFile, durationSec, originalLang, false));
            } else if (filesOnly) {
                for (const Variant& variant : fileOnlyVariants)
                    sources.append(source(episodeId, variant, durationSec, originalLang, false));
            } else {
                if (smoothNewest && newest)
                    sources.append(source(episodeId, highFrameRate, durationSec, originalLang, false));
                for (const Variant& variant : hlsVariants)
                    sources.append(source(episodeId, variant, durationSec, originalLang, false));
                // The 4K file comes after the streams, so a client that takes the first source
                // gets a stream.
                if (uhd)
                    sources.append(source(episodeId, uhdFile, durationSec, originalLang, dolbyVision));
            }
            episodes.append(QJsonObject{
                {QStringLiteral("id"), episodeId},
                {QStringLiteral("title"), singleFilm ? QStringLiteral("Full") : QStringLiteral("Tập %1").arg(number)},
                {QStringLiteral("alias"), singleFilm ? QStringLiteral("full") : QStringLiteral("tap-%1").arg(number)},
                {QStringLiteral("thumb"), thumb},
                {QStringLiteral("skipIntroSec"), singleFilm ? 0 : title.value(QStringLiteral("skipIntroSec")).toInt()},
                {QStringLiteral("session"), session},
                {QStringLiteral("sources"), sources}});
        }
    }
    return episodes;
}

}  // namespace tavirelo::devserver
