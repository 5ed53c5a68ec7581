/*
 * Turns the text of an HLS master playlist into variants and audio renditions, picks one variant,
 * and builds the ffmpeg command line that muxes local copies of them into Matroska; ffmpeg's
 * progress lines are read back here too. The functions work on their arguments alone and touch no
 * network, file or process. A caller parses, checks onlyHttps, picks a variant, copies the
 * playlists to disk and then builds the arguments. The order of the renditions must survive all of
 * this: rendition k is input k+1 and output audio track k.
 */
#include "core/external/hls_master.h"

#include "core/external/external_link.h"

#include <QtCore/QHash>
#include <QtCore/QRegularExpression>

namespace tavirelo::external {

namespace {

// NAME=value entries: a quoted value keeps its commas.
QHash<QString, QString> readAttributes(const QString& text) {
    // Group 2 takes a quoted value, group 3 a bare one: NAME="a,b",DEFAULT=YES gives two entries,
    // not three. A repeated name keeps its last value.
    static const QRegularExpression entry(QStringLiteral(R"re(([A-Z0-9-]+)=(?:"([^"]*)"|([^,]*)))re"));
    QHash<QString, QString> attributes;
    auto it = entry.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        attributes.insert(match.captured(1), match.capturedStart(2) >= 0 ? match.captured(2) : match.captured(3));
    }
    return attributes;
}

}  // namespace

bool HlsMaster::onlyHttps() const {
    // Empty lists pass, so a caller has to check separately that there is a variant to take.
    for (const HlsVariant& variant : variants)
        if (!isHttpsAddress(variant.uri.toString(QUrl::FullyEncoded))) return false;
    for (const HlsAudio& audio : audios)
        if (!isHttpsAddress(audio.uri.toString(QUrl::FullyEncoded))) return false;
    return true;
}

HlsMaster parseHlsMaster(const QString& text, const QUrl& base) {
    // CRLF stands first so that it counts as one line end; split in two it would put an empty line
    // after each tag, and the variants would be dropped below.
    static const QRegularExpression lineEnds(QStringLiteral("\r\n|\r|\n"));
    static const QRegularExpression resolution(QStringLiteral(R"(^(\d+)x(\d+)$)"));
    QStringList lines = text.split(lineEnds);
    for (QString& line : lines) line = line.trimmed();

    HlsMaster master;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (line.startsWith(u"#EXT-X-MEDIA:")) {
            const auto attributes = readAttributes(line.mid(13));
            const QString uri = attributes.value(QStringLiteral("URI"));
            // A rendition without a URI is carried inside the variant's own stream and needs no
            // input of its own.
            if (attributes.value(QStringLiteral("TYPE")) != u"AUDIO" || uri.isEmpty()) continue;
            master.audios.append(HlsAudio{base.resolved(QUrl(uri)), attributes.value(QStringLiteral("NAME")),
                                          attributes.value(QStringLiteral("LANGUAGE")).toLower(),
                                          attributes.value(QStringLiteral("DEFAULT")) == u"YES"});
        } else if (line.startsWith(u"#EXT-X-STREAM-INF:")) {
            // The address must be on the very next line, or the variant is skipped. The loop
            // visits that line again, but it matches neither tag.
            if (i + 1 >= lines.size()) continue;
            const QString& next = lines.at(i + 1);
            if (next.isEmpty() || next.startsWith(u'#')) continue;
            const auto attributes = readAttributes(line.mid(18));
            bool ok = false;
            // A missing or unreadable BANDWIDTH or RESOLUTION becomes 0 and so ranks last;
            // 1920x1080 gives height 1080.
            const qint64 bandwidth = attributes.value(QStringLiteral("BANDWIDTH")).toLongLong(&ok);
            const QRegularExpressionMatch size = resolution.match(attributes.value(QStringLiteral("RESOLUTION")));
            master.variants.append(HlsVariant{base.resolved(QUrl(next)), ok ? bandwidth : 0,
                                              size.hasMatch() ? size.captured(2).toInt() : 0});
        }
    }
    return master;
}

std::optional<HlsVariant> pickBestVariant(const QList<HlsVariant>& variants) {
    std::optional<HlsVariant> best;
    for (const HlsVariant& variant : variants) {
        // Strict comparisons keep the earlier of two equal variants. Of 720p at 3 Mbit/s, 1080p at
        // 2 and 1080p at 5, the third wins.
        if (!best || variant.height > best->height ||
            (variant.height == best->height && variant.bandwidth > best->bandwidth))
            best = variant;
    }
    return best;
}

// Matches whole lower-case codes: "zh" becomes "chi" with a fixed title, while "zh-cn" falls
// through and keeps its code and the rendition's name.
std::pair<QString, QString> audioLabel(const HlsAudio& audio) {
    const QString& language = audio.language;
    if (language == u"zh" || language == u"cmn" || language == u"chi") return {QStringLiteral("chi"), QStringLiteral("Tiếng Trung")};
    if (language == u"vi" || language == u"vie") return {QStringLiteral("vie"), QStringLiteral("Thuyết minh")};
    if (language == u"ja" || language == u"jpn") return {QStringLiteral("jpn"), QStringLiteral("Tiếng Nhật")};
    if (language == u"en" || language == u"eng") return {QStringLiteral("eng"), QStringLiteral("Tiếng Anh")};
    return {language.isEmpty() ? QStringLiteral("und") : language,
            audio.name.isEmpty() ? QStringLiteral("Âm thanh") : audio.name};
}

// Inputs are numbered in the order added: video 0, renditions 1 to n, subtitle n+1. audioInputs
// must therefore match audios in length and order. Two renditions and a subtitle give the maps
// 0:v:0, 1:a:0, 2:a:0, 0:a? and 3:s:0.
QStringList buildRemuxArgs(const QString& video, const QList<HlsAudio>& audios, const QStringList& audioInputs,
                           const std::optional<QString>& subtitle, const QString& output) {
    QStringList args{QStringLiteral("-hide_banner"), QStringLiteral("-nostdin"), QStringLiteral("-y"),
                     QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-nostats"),
                     QStringLiteral("-progress"), QStringLiteral("pipe:1")};
    // Local files only; a playlist's copies have names of their own, whatever their extension.
    const auto playlist = [&](const QString& path) {
        // These options apply to the next input alone, so they are repeated for each. The "file:"
        // prefix keeps a colon in a path from being read as a protocol.
        args << QStringLiteral("-protocol_whitelist") << QStringLiteral("file,crypto") << QStringLiteral("-allowed_extensions")
             << QStringLiteral("ALL") << QStringLiteral("-i") << QStringLiteral("file:") + path;
    };
    playlist(video);
    for (const QString& input : audioInputs) playlist(input);
    if (subtitle)
        args << QStringLiteral("-protocol_whitelist") << QStringLiteral("file") << QStringLiteral("-i")
             << QStringLiteral("file:") + *subtitle;

    const qsizetype n = audios.size();
    args << QStringLiteral("-map") << QStringLiteral("0:v:0");
    for (qsizetype j = 1; j <= n; ++j) args << QStringLiteral("-map") << QStringLiteral("%1:a:0").arg(j);
    // The sound the variant carries beside its picture, after the renditions so that their tags keep their indexes.
    args << QStringLiteral("-map") << QStringLiteral("0:a?");
    if (subtitle) args << QStringLiteral("-map") << QStringLiteral("%1:s:0").arg(n + 1);
    args << QStringLiteral("-c") << QStringLiteral("copy") << QStringLiteral("-disposition:v:0") << QStringLiteral("default");

    // The first rendition marked default wins, or the first of all when none is; the others have
    // the flag cleared with "0".
    qsizetype defaultIndex = 0;
    for (qsizetype k = 0; k < n; ++k) {
        if (audios.at(k).isDefault) {
            defaultIndex = k;
            break;
        }
    }
    for (qsizetype k = 0; k < n; ++k) {
        const auto [code, title] = audioLabel(audios.at(k));
        args << QStringLiteral("-metadata:s:a:%1").arg(k) << QStringLiteral("language=") + code
             << QStringLiteral("-metadata:s:a:%1").arg(k) << QStringLiteral("title=") + title
             << QStringLiteral("-disposition:a:%1").arg(k)
             << (k == defaultIndex ? QStringLiteral("default") : QStringLiteral("0"));
    }
    if (subtitle)
        args << QStringLiteral("-metadata:s:s:0") << QStringLiteral("language=vie") << QStringLiteral("-metadata:s:s:0")
             << QStringLiteral("title=TAVIRELO") << QStringLiteral("-disposition:s:0") << QStringLiteral("default");
    // The format is named because ffmpeg cannot guess it from a path ending in ".part", which
    // remuxLocally passes.
    args << QStringLiteral("-f") << QStringLiteral("matroska") << output;
    return args;
}

std::optional<double> parseFfmpegProgress(const QString& line) {
    static const QRegularExpression micro(QStringLiteral(R"(^out_time_(?:us|ms)=(-?\d+)$)"));
    static const QRegularExpression clock(QStringLiteral(R"(^out_time=(\d+):(\d{2}):(\d{2})(?:\.(\d+))?$)"));
    const QString trimmed = line.trimmed();
    // ffmpeg counts microseconds under both names, out_time_ms included, so 2500000 is 2.5
    // seconds.
    if (const auto match = micro.match(trimmed); match.hasMatch()) {
        bool ok = false;
        const qint64 value = match.captured(1).toLongLong(&ok);
        if (!ok || value < 0) return std::nullopt;
        return double(value) / 1'000'000.0;
    }
    // For example, out_time=00:01:02.5 gives 62.5.
    if (const auto match = clock.match(trimmed); match.hasMatch()) {
        const double fraction = match.capturedLength(4) > 0 ? (QStringLiteral("0.") + match.captured(4)).toDouble() : 0.0;
        return match.captured(1).toDouble() * 3600 + match.captured(2).toDouble() * 60 + match.captured(3).toDouble() +
               fraction;
    }
    return std::nullopt;
}

}  // namespace tavirelo::external
