/*
 * Turns a title's record and the viewer's progress into the title page's decisions and Vietnamese
 * texts: what to play, which gate applies, how episodes are grouped, and which tags and prices
 * appear. The functions work from their arguments and keep nothing between calls but constant
 * lookup tables. The watch target is resolved first, because the latest-episode shortcut takes it
 * and stays away when both would open the same episode. Episode numbers are read from titles, with
 * the list position as fallback, and drive both that shortcut and the range labels. An empty
 * optional or string generally means there is nothing to show.
 */
#include "features/movie/title_rules.h"

#include "data/catalog/episode_display.h"
#include "data/format/formatting.h"
#include "features/downloads/downloads_list_rules.h"

#include <QtCore/QSet>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavirelo::movie {

namespace {

const QString kDot = QStringLiteral(" · ");
constexpr int kRangeSize = 50;

// The episode's number, else its position counted from 1.
int numberOrPosition(const Episode& episode, int index) { return episodeNumber(episode).value_or(index + 1); }

bool hasSourceOfKind(const Episode& episode, QLatin1String kind) {
    return std::any_of(episode.sources.begin(), episode.sources.end(),
                       [kind](const EpisodeSource& source) { return source.kind == kind; });
}

// floor(x × 10) / 10 with one decimal and a comma, ",0" dropped: the compact counts' number.
QString floorTenthsText(qint64 tenths) {
    QString text = downloads::decimal1(double(tenths) / 10);
    // 3000 arrives as 30 tenths, becomes "3,0" and leaves as "3"; 19 tenths stay "1,9".
    if (text.endsWith(QLatin1String(",0"))) text.chop(2);
    return text;
}

QString statusTag(const MovieCard& card) {
    const std::optional<MovieStatus> status = card.status();
    if (!status) return {};
    switch (*status) {
    case MovieStatus::airing:
        return QStringLiteral("Đang ra");
    case MovieStatus::upcoming:
        return QStringLiteral("Sắp chiếu");
    case MovieStatus::completed:
        return QStringLiteral("Hoàn thành");
    }
    return {};
}

// Two- and three-letter codes share one label, so "zh" and "chi" are counted together. The lookup
// is case-sensitive and expects lower case. Vietnamese is absent because the caller treats it as
// dubbing before asking here.
std::optional<QString> languageOfCode(const QString& code) {
    static const QHash<QString, QString> labels{
        {QStringLiteral("chi"), QStringLiteral("Tiếng Trung")}, {QStringLiteral("zho"), QStringLiteral("Tiếng Trung")},
        {QStringLiteral("zh"), QStringLiteral("Tiếng Trung")},  {QStringLiteral("jpn"), QStringLiteral("Tiếng Nhật")},
        {QStringLiteral("ja"), QStringLiteral("Tiếng Nhật")},   {QStringLiteral("kor"), QStringLiteral("Tiếng Hàn")},
        {QStringLiteral("ko"), QStringLiteral("Tiếng Hàn")},    {QStringLiteral("eng"), QStringLiteral("Tiếng Anh")},
        {QStringLiteral("en"), QStringLiteral("Tiếng Anh")}};
    const auto found = labels.constFind(code);
    if (found == labels.constEnd()) return std::nullopt;
    return *found;
}

}  // namespace

QString enumText(PlayGate gate) {
    // The enumerator's integer value is the index, so the names must stay in the order of the enum
    // and grow with it; otherwise a wrong name is printed or the read passes the end of the array.
    // The two functions below depend on the same match.
    static const char* names[] = {"login", "vip", "allowed"};
    return QStringLiteral("PlayGate.") + QLatin1String(names[int(gate)]);
}

QString enumText(WatchKind kind) {
    static const char* names[] = {"start", "resume", "next", "rewatch"};
    return QStringLiteral("WatchKind.") + QLatin1String(names[int(kind)]);
}

QString enumText(DetailImageKind kind) {
    static const char* names[] = {"poster", "banner", "other"};
    return QStringLiteral("DetailImageKind.") + QLatin1String(names[int(kind)]);
}

QString WatchTarget::label() const {
    switch (kind) {
    case WatchKind::resume:
        return QStringLiteral("Xem tiếp ") + episodeInlineTitle(episode);
    case WatchKind::rewatch:
        return QStringLiteral("Xem lại ") + episodeInlineTitle(episode);
    case WatchKind::start:
    case WatchKind::next:
        break;
    }
    // Starting and moving on to the next episode read the same. The inline title lowers a leading
    // "Tập", so "Tập 5" gives "Xem tập 5" here and "Xem tiếp tập 5" when resuming.
    return QStringLiteral("Xem ") + episodeInlineTitle(episode);
}

QString LatestEpisodeTarget::label() const {
    QString name;
    // A number in the title wins over the rest of its text, so "Tập 12 cuối" is shown as "Tập 12".
    // A title without digits is used whole, and a blank one at index 3 becomes "Tập 4".
    if (const std::optional<int> number = episodeNumber(episode)) name = QStringLiteral("Tập ") + QString::number(*number);
    else if (const QString title = episode.title.trimmed(); !title.isEmpty()) name = title;
    else name = QStringLiteral("Tập ") + QString::number(index + 1);
    return QStringLiteral("Xem tập mới nhất · ") + name;
}

size_t qHash(const EpisodeRange& range, size_t seed) { return qHashMulti(seed, range.start, range.end, range.label); }

QString toString(const EpisodeRange& range) {
    return QStringLiteral("EpisodeRange(%1, %2, %3)").arg(range.start).arg(range.end).arg(range.label);
}

PlayGate watchGate(bool isVip, bool freeHls, bool signedIn) {
    // Sign-in is tested first, so even a free stream asks a signed-out viewer to log in.
    if (!signedIn) return PlayGate::login;
    if (isVip || freeHls) return PlayGate::allowed;
    return PlayGate::vip;
}

// The free-stream flag is passed as false: free streaming does not open downloads, which need VIP
// once signed in.
PlayGate downloadGate(bool isVip, bool signedIn) { return watchGate(isVip, false, signedIn); }

bool canDownloadEpisode(const Episode& episode) { return hasSourceOfKind(episode, QLatin1String("mkv")); }

bool isHlsOnlyEpisode(const Episode& episode) {
    return !canDownloadEpisode(episode) && hasSourceOfKind(episode, QLatin1String("hls"));
}

// An episode with only HLS is offered although it has no MKV to download, so a true result here
// does not imply canDownloadEpisode. An episode with neither kind is not offered.
bool canOfferDownload(const Episode& episode) { return canDownloadEpisode(episode) || isHlsOnlyEpisode(episode); }

QList<Episode> unwatchedEpisodes(const QList<Episode>& episodes, const ProgressMap& progress) {
    QList<Episode> unwatched;
    for (const Episode& episode : episodes) {
        const auto found = progress.constFind(episode.id);
        // An episode that was started but not completed still counts as unwatched. The list order
        // is kept.
        if (found == progress.constEnd() || !found->completed) unwatched.append(episode);
    }
    return unwatched;
}

std::optional<WatchTarget> resolveWatchTarget(const QList<Episode>& episodes, const ProgressMap& progress) {
    if (episodes.isEmpty()) return std::nullopt;
    int best = -1;
    for (int i = 0; i < episodes.size(); ++i) {
        const auto found = progress.constFind(episodes[i].id);
        if (found == progress.constEnd()) continue;
        // The first episode with progress is taken whatever its date, so that progress without a
        // valid time can still be resumed.
        if (best < 0) {
            best = i;
            continue;
        }
        const QDateTime& bestAt = progress[episodes[best].id].updatedAt;
        const QDateTime& at = found->updatedAt;
        // A valid time beats an invalid one, and an invalid one never displaces the current
        // choice. On equal times the earlier episode in the list stays.
        if (at.isValid() && (!bestAt.isValid() || at > bestAt)) best = i;
    }
    if (best < 0) return WatchTarget{episodes.first(), 0, WatchKind::start};
    // With three episodes and the newest progress on the second, an unfinished second is resumed
    // and a finished second leads to the third. A finished third has no successor and is offered
    // again. The successor is taken without looking at its own progress.
    if (!progress[episodes[best].id].completed) return WatchTarget{episodes[best], best, WatchKind::resume};
    if (best + 1 < episodes.size()) return WatchTarget{episodes[best + 1], best + 1, WatchKind::next};
    return WatchTarget{episodes[best], best, WatchKind::rewatch};
}

std::optional<LatestEpisodeTarget> resolveLatestEpisode(const QList<Episode>& episodes,
                                                        const std::optional<WatchTarget>& target) {
    if (episodes.isEmpty()) return std::nullopt;
    int latest = 0;
    int latestNumber = numberOrPosition(episodes.first(), 0);
    for (int i = 1; i < episodes.size(); ++i) {
        const int number = numberOrPosition(episodes[i], i);
        // Greater or equal lets the later entry win a tie: numbers 1, 2, 2 choose index 2. In a
        // newest-first list the first entry keeps the lead.
        if (number >= latestNumber) {
            latest = i;
            latestNumber = number;
        }
    }
    // The shortcut would repeat the main button when both point to the same episode, whether
    // matched by position or by id.
    if (target && (target->index == latest || target->episode.id == episodes[latest].id)) return std::nullopt;
    return LatestEpisodeTarget{episodes[latest], latest};
}

std::optional<int> episodeNumber(const Episode& episode) {
    const QString& title = episode.title;
    // Only the first run of ASCII digits counts: "Tập 12 phần 2" gives 12, while "Phần 2 tập 5"
    // gives 2.
    qsizetype start = 0;
    while (start < title.size() && !(title[start] >= u'0' && title[start] <= u'9')) ++start;
    if (start == title.size()) return std::nullopt;
    qsizetype end = start;
    while (end < title.size() && title[end] >= u'0' && title[end] <= u'9') ++end;
    bool ok = false;
    const int number = title.mid(start, end - start).toInt(&ok);
    // A digit run too long for an int fails to convert and is treated as no number, so callers
    // fall back to the position.
    if (!ok) return std::nullopt;
    return number;
}

QList<EpisodeRange> buildEpisodeRanges(const QList<Episode>& episodes) {
    QList<EpisodeRange> ranges;
    // Ranges are half-open: 120 episodes give 0 to 50, 50 to 100 and 100 to 120, with the end
    // excluded. An empty list gives no ranges.
    for (int start = 0; start < episodes.size(); start += kRangeSize) {
        const int end = std::min<int>(start + kRangeSize, episodes.size());
        // The label needs the least and greatest number because the list may not run upwards: a
        // block from 50 down to 1 is still "Tập 1–50". Each block holds at least one episode, so
        // these starting limits never reach the label.
        int smallest = std::numeric_limits<int>::max();
        int greatest = std::numeric_limits<int>::min();
        for (int i = start; i < end; ++i) {
            const int number = numberOrPosition(episodes[i], i);
            smallest = std::min(smallest, number);
            greatest = std::max(greatest, number);
        }
        QString label = QStringLiteral("Tập ") + QString::number(smallest);
        if (greatest != smallest) label += QChar(0x2013) + QString::number(greatest);
        ranges.append({start, end, label});
    }
    return ranges;
}

int rangeIndexOf(const QList<EpisodeRange>& ranges, int episodeIndex) {
    for (int i = 0; i < ranges.size(); ++i)
        if (ranges[i].start <= episodeIndex && episodeIndex < ranges[i].end) return i;
    // An index outside every range selects the first one. The same 0 is returned for an empty
    // list, so callers must check for that before indexing.
    return 0;
}

QList<DetailImage> buildDetailImages(const MovieDetail& detail) {
    QList<DetailImage> images;
    QSet<QString> taken;
    const auto add = [&](const QString& url, DetailImageKind kind) {
        const QString trimmed = url.trimmed();
        // The first use of an address decides its kind: a banner equal to the poster is kept once,
        // as the poster. Addresses are compared after trimming.
        if (trimmed.isEmpty() || taken.contains(trimmed)) return;
        taken.insert(trimmed);
        images.append({trimmed, kind});
    };
    add(detail.card.poster, DetailImageKind::poster);
    add(detail.banner, DetailImageKind::banner);
    for (const QString& url : detail.gallery) add(url, DetailImageKind::other);
    return images;
}

int imageIndexOf(const QList<DetailImage>& images, DetailImageKind kind) {
    for (int i = 0; i < images.size(); ++i)
        if (images[i].kind == kind) return i;
    // A kind that is absent opens the first image. When the banner was dropped as a duplicate of
    // the poster, that first image is the same picture.
    return 0;
}

// The price comes from the shortest plan, not from the cheapest month. With one month at 50000 and
// twelve at 480000 the result is 50000, although the long plan costs 40000 a month.
std::optional<qint64> minMonthlyPrice(const QList<VipPlan>& plans) {
    const VipPlan* shortest = nullptr;
    for (const VipPlan& plan : plans) {
        // Plans without a positive length or amount are ignored, which also keeps the division
        // below from meeting zero.
        if (plan.months < 1 || plan.amount < 1) continue;
        // Among plans of equal length the smaller amount wins.
        if (!shortest || plan.months < shortest->months ||
            (plan.months == shortest->months && plan.amount < shortest->amount))
            shortest = &plan;
    }
    if (!shortest) return std::nullopt;
    // Three months at 100000 give 33333 after rounding.
    return roundHalfAwayFromZero(double(shortest->amount) / double(shortest->months));
}

QString vipButtonLabel(const std::optional<qint64>& price) {
    if (!price) return QStringLiteral("Lên VIP");
    return QStringLiteral("Lên VIP từ ") + formatVnd(*price) + QStringLiteral("/tháng");
}

QString formatCompactCount(qint64 n) {
    // Whole tenths counted on integers, so that 1999 is "1,9k" and never rounds up.
    if (n >= 1'000'000) return floorTenthsText(n / 100'000) + QStringLiteral("tr");
    // 999999 is cut to 9999 tenths and stays "999,9k", and only a full million moves to "tr".
    if (n >= 1'000) return floorTenthsText(n / 100) + QStringLiteral("k");
    if (n < 0) return QStringLiteral("0");
    return QString::number(n);
}

QString episodeInlineTitle(const Episode& episode) {
    const QString title = episode.title.trimmed();
    if (title.isEmpty()) return QStringLiteral("tập");
    // The match is case-sensitive, and the three characters cut are the prefix itself, so "Tập 7"
    // becomes "tập 7" for use inside a sentence.
    if (title.startsWith(QStringLiteral("Tập"))) return QStringLiteral("tập") + title.mid(3);
    return title;
}

QStringList languageTagLabels(const MovieDetail& detail) {
    QStringList order;  // labels in the order first counted
    QHash<QString, int> counts;
    bool dubbed = false;
    bool subtitled = false;
    for (const Episode& episode : detail.episodes) {
        for (const EpisodeSource& source : episode.sources) {
            subtitled = subtitled || source.hasSubtitle;
            // The set starts anew for each source, so two Chinese tracks in one source count once,
            // while the same language in another source counts again.
            QSet<QString> counted;
            for (const AudioTrack& track : source.audio) {
                const QString code = track.lang.toLower();
                if (code == QLatin1String("vie") || code == QLatin1String("vi") ||
                    track.title.toLower().contains(QStringLiteral("thuyết minh"))) {
                    // A Vietnamese or voice-over track marks the title as dubbed and is kept out
                    // of the language count, whatever language code a voice-over carries.
                    dubbed = true;
                    continue;
                }
                const std::optional<QString> label = languageOfCode(code);
                if (!label || counted.contains(*label)) continue;
                counted.insert(*label);
                // This test must come before the increment, which creates the key; after it, the
                // label would never enter the order.
                if (!counts.contains(*label)) order.append(*label);
                ++counts[*label];
            }
        }
    }
    QStringList tags;
    QString most;
    // Walking the ordered list instead of the hash makes ties predictable: the strict comparison
    // leaves the language met first.
    for (const QString& label : order)
        if (most.isEmpty() || counts[label] > counts[most]) most = label;
    if (!most.isEmpty()) tags.append(most);
    if (dubbed) tags.append(QStringLiteral("Thuyết minh"));
    if (subtitled) tags.append(QStringLiteral("Phụ đề Việt"));
    return tags;
}

std::optional<QString> qualityTagLabel(const MovieDetail& detail) {
    VideoInfo largest;
    bool dv = false;
    bool hdr = false;
    for (const Episode& episode : detail.episodes) {
        for (const EpisodeSource& source : episode.sources) {
            if (source.video) {
                // Width and height are maximised separately and may come from different sources:
                // 1920×800 and 1440×1080 together count as 1920×1080.
                largest.width = std::max(largest.width, source.video->width);
                largest.height = std::max(largest.height, source.video->height);
            }
            const QString tag = sourceVariantTag(source);
            dv = dv || tag == QLatin1String("DV");
            hdr = hdr || tag == QLatin1String("HDR");
        }
    }
    QStringList parts;
    if (const QString resolution = largest.resolutionLabel(); !resolution.isEmpty()) parts.append(resolution);
    // Only one range is named, and DV takes precedence when the title has both.
    if (dv) parts.append(QStringLiteral("DV"));
    else if (hdr) parts.append(QStringLiteral("HDR"));
    if (parts.isEmpty()) return std::nullopt;
    return parts.join(QLatin1Char(' '));
}

std::optional<QString> episodeCountLabel(const MovieDetail& detail) {
    // A single film is named as such before any episode text is considered; the number of listed
    // episodes is the last resort.
    if (isSingleFilm(detail.card)) return QStringLiteral("Phim lẻ");
    if (const std::optional<QString> text = episodeDisplayText(detail.card)) return text;
    if (!detail.episodes.isEmpty()) return QString::number(detail.episodes.size()) + QStringLiteral(" tập");
    return std::nullopt;
}

std::optional<QString> episodesTagLabel(const MovieDetail& detail) {
    QStringList parts;
    // A count such as "12/24" does not say what it counts, so it gets the "Tập" prefix; texts
    // without a slash stand as they are.
    if (const std::optional<QString> count = episodeCountLabel(detail))
        parts.append(count->contains(QLatin1Char('/')) ? QStringLiteral("Tập ") + *count : *count);
    if (const QString status = statusTag(detail.card); !status.isEmpty()) parts.append(status);
    if (parts.isEmpty()) return std::nullopt;
    return parts.join(kDot);
}

QString sourceVariantTag(const EpisodeSource& source) {
    static const QHash<QString, QString> byVariant{{QStringLiteral("dv"), QStringLiteral("DV")},
                                                   {QStringLiteral("hdr"), QStringLiteral("HDR")},
                                                   {QStringLiteral("hq"), QStringLiteral("HQ")},
                                                   {QStringLiteral("sdr"), QStringLiteral("SDR")},
                                                   {QStringLiteral("h264"), QStringLiteral("H.264")}};
    // A known variant settles the tag even if the video's range says otherwise. An unknown or
    // empty one falls through to the range.
    if (const auto found = byVariant.constFind(source.variant); found != byVariant.constEnd()) return *found;
    const QString range = source.video ? source.video->range : QString();
    if (range == QLatin1String("dv")) return QStringLiteral("DV");
    static const QSet<QString> hdrRanges{QStringLiteral("hdr10"), QStringLiteral("hdr10plus"), QStringLiteral("hlg"),
                                         QStringLiteral("hdr")};
    if (hdrRanges.contains(range)) return QStringLiteral("HDR");
    // Missing video information and unrecognised ranges both end here as SDR.
    return QStringLiteral("SDR");
}

QString sourceLabel(const EpisodeSource& source) {
    QString label = sourceVariantTag(source);
    // The rate is shown from 48 up, so a 25 FPS source omits it. An "hdr" variant at 60 in an MKV
    // reads "HDR 60 FPS MKV", followed by the size when it is known.
    if (source.fps >= 48) label += QLatin1Char(' ') + QString::number(source.fps) + QStringLiteral(" FPS");
    if (!source.kind.isEmpty()) label += QLatin1Char(' ') + source.kind.toUpper();
    if (source.sizeBytes >= 1) label += QLatin1Char(' ') + formatBytes(source.sizeBytes);
    return label;
}

QStringList episodeSourceLines(const Episode& episode) {
    QStringList lines;
    for (const EpisodeSource& source : episode.sources) lines.append(sourceLabel(source));
    return lines;
}

QString episodeMeta(const Episode& episode) {
    QStringList parts;
    if (const double duration = episode.durationSec(); duration > 0) parts.append(formatDurationText(duration));
    // Each source becomes its own part, so the separator stands between sources as well as after
    // the duration.
    parts.append(episodeSourceLines(episode));
    return parts.join(kDot);
}

// The episode's own picture is preferred, then the title's banner. The poster is returned
// unchecked, so the result can be empty.
QString episodeImageUrl(const Episode& episode, const MovieDetail& detail) {
    if (!episode.thumb.isEmpty()) return episode.thumb;
    if (!detail.banner.isEmpty()) return detail.banner;
    return detail.card.poster;
}

QString watchedLabel(const std::optional<ProgressItem>& item) {
    if (!item) return QStringLiteral("Chưa");
    if (item->completed) return QStringLiteral("Xong");
    // Rounding down means progress under one percent, such as 0.5, still reads "Chưa". An item
    // watched to its end but not marked completed shows "100%", not "Xong".
    const int percent = int(std::floor(progressFraction(item) * 100));
    return percent > 0 ? QString::number(percent) + QLatin1Char('%') : QStringLiteral("Chưa");
}

double progressFraction(const std::optional<ProgressItem>& item) {
    if (!item) return 0;
    // The completed flag overrides the position, so a finished episode is full even if its stored
    // position is 0.
    if (item->completed) return 1;
    // Without a duration no fraction can be formed, and the division below would have a zero
    // divisor.
    if (item->durationSec <= 0) return 0;
    return std::clamp(double(item->positionSec) / double(item->durationSec), 0.0, 1.0);
}

}  // namespace tavirelo::movie
