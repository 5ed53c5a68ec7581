/*
 * Decides what the watch screen may play and what it says about it, without keeping state. Episode
 * data is first turned into play sources, which are filtered for viewers without VIP and, once a
 * selection exists, listed as menu entries. The fallback functions share one helper that yields
 * the other supported options in menu order, and differ in how they rank them: by file size, by
 * estimated decoding work, or simply by position. Results are returned as copies, so callers need
 * not keep the lists they passed in.
 */
#include "features/player/watch_rules.h"

#include "data/format/formatting.h"

#include <algorithm>
#include <cmath>

namespace tavirelo::player {

using namespace Qt::StringLiterals;

namespace {

// The limit is inclusive: 48 counts as high, 30 does not. The remembered choice and the viewer's
// preference both depend on it, so they change together.
constexpr int kHighFrameRate = 48;

bool isSupported(const VariantOption& option) { return option.fit != SourceFit::unsupported; }

// The supported options of other sources than `source`, in menu order.
QList<const VariantOption*> othersThan(const PlaySource& source, const VariantSelection& selection) {
    // The pointers lead into selection.options and hold only while that list lives unchanged.
    // Callers therefore copy the source they settle on before returning it.
    QList<const VariantOption*> others;
    for (const VariantOption& option : selection.options)
        if (isSupported(option) && option.source.id != source.id) others.append(&option);
    return others;
}

bool offersHighFrameRate(const QList<PlaySource>& sources) {
    return std::any_of(sources.cbegin(), sources.cend(), [](const PlaySource& s) { return s.fps >= kHighFrameRate; });
}

const PlaySource* sourceWithId(const QList<PlaySource>& sources, const QString& id) {
    const auto found = std::find_if(sources.cbegin(), sources.cend(), [&](const PlaySource& s) { return s.id == id; });
    // Points into the caller's list, so the result must not outlive it.
    return found == sources.cend() ? nullptr : &*found;
}

std::optional<SourceVideo> playVideoOf(const std::optional<VideoInfo>& info) {
    if (!info) return std::nullopt;
    SourceVideo video;
    video.codec = info->codec.toLower();
    video.width = int(info->width);
    video.height = int(info->height);
    video.fps = info->fps;
    // An empty range is read as SDR, which keeps decodeDifficulty from adding its surcharge for
    // other ranges.
    video.range = info->range.isEmpty() ? u"sdr"_s : info->range;
    video.dvProfile = info->dvProfile;
    return video;
}

}  // namespace

QList<PlaySource> playSourcesOf(const Episode& episode) {
    QList<PlaySource> sources;
    for (const EpisodeSource& given : episode.sources) {
        const std::optional<SourceKind> kind = sourceKindFromApi(given.kind);
        // The kind is dereferenced below, so a source whose kind is not recognised has to be
        // skipped here.
        if (given.id.isEmpty() || !kind) continue;
        PlaySource source;
        source.id = given.id;
        source.kind = *kind;
        source.variant = sourceVariantFromApi(given.variant);
        source.fps = int(given.fps);
        source.sizeBytes = given.sizeBytes;
        source.durationSec = given.durationSec;
        source.bitrateAvgKbps = double(given.bitrateAvgKbps);
        source.video = playVideoOf(given.video);
        sources.append(source);
    }
    return sources;
}

QList<PlaySource> freeWatchSources(const QList<PlaySource>& sources) {
    QList<PlaySource> hls;
    std::copy_if(sources.cbegin(), sources.cend(), std::back_inserter(hls),
                 [](const PlaySource& s) { return s.kind == SourceKind::hls; });
    return hls;
}

QList<PlayerVariantOption> playerVariantOptions(const VariantSelection& selection) {
    const auto recommended = std::find_if(selection.options.cbegin(), selection.options.cend(),
                                          [](const VariantOption& option) { return option.recommended; });
    // The "auto" entry has no source kind, as it stands for no particular source. The label is
    // built from the recommended option only after the iterator has been compared with the end.
    QList<PlayerVariantOption> entries{
        {u"auto"_s,
         recommended == selection.options.cend() ? u"Tự động"_s : u"Tự động · "_s + variantOptionLabel(*recommended),
         std::nullopt}};
    for (const VariantOption& option : selection.options)
        if (isSupported(option)) entries.append({option.source.id, variantOptionLabel(option), option.source.kind});
    return entries;
}

QString variantOptionLabel(const VariantOption& option) {
    const bool hls = option.source.kind == SourceKind::hls;
    QStringList parts{hls ? u"HLS"_s : option.label};
    if (const QString resolution = option.resolutionLabel(); !resolution.isEmpty()) parts.append(resolution);
    if (const QString fps = option.fpsLabel(); !fps.isEmpty()) parts.append(fps);
    // An HLS entry names its adjustable subtitles where other kinds show a size; a size of 0 or
    // less is left out rather than printed.
    if (hls)
        parts.append(u"phụ đề chỉnh được"_s);
    else if (option.source.sizeBytes > 0)
        parts.append(formatBytes(option.source.sizeBytes));
    if (const std::optional<QString> note = option.refreshNote()) parts.append(*note);
    return parts.join(u" · "_s);
}

VariantChoice choiceForOption(const QString& id, const QList<PlaySource>& sources) {
    // "auto" is tested before the lookup, so it can never match a source id. An unknown id ends in
    // the same empty choice.
    const PlaySource* source = id == u"auto" ? nullptr : sourceWithId(sources, id);
    if (!source) return {};
    VariantChoice choice{source->variant, source->kind, std::nullopt};
    // With sources at 24 and 60, picking the first remembers 24; with sources at 24 and 30 the
    // rate stays empty, so it does not narrow later selections.
    if (offersHighFrameRate(sources)) choice.fps = source->fps;
    return choice;
}

std::optional<bool> highFrameRatePreferenceAfter(const QString& id, const QList<PlaySource>& sources) {
    if (id == u"auto" || !offersHighFrameRate(sources)) return std::nullopt;
    const PlaySource* source = sourceWithId(sources, id);
    if (!source) return std::nullopt;
    return source->fps >= kHighFrameRate;
}

double decodeDifficulty(const PlaySource& source) {
    const std::optional<SourceVideo>& video = source.video;
    if (!video || video->width <= 0 || video->height <= 0) return source.bitrateAvgKbps * 100;
    // The video's own rate wins over the source's whole-number one. Worked through: 3840 × 2160 at
    // 24 is 199,065,600; HEVC raises it to 228,925,440, and a range other than SDR to 297,603,072.
    double fps = video->fps > 0 ? video->fps : double(source.fps);
    if (fps < 1) fps = 24;
    double difficulty = double(video->width) * double(video->height) * std::clamp(fps, 12.0, 240.0);
    if (video->isHevc()) difficulty *= 1.15;
    if (video->range != u"sdr") difficulty *= 1.3;
    return difficulty;
}

std::optional<PlaySource> decodeFallbackSource(const PlaySource& failing, const VariantSelection& selection) {
    const double limit = decodeDifficulty(failing);
    const VariantOption* best = nullptr;
    double bestDifficulty = 0;
    for (const VariantOption* option : othersThan(failing, selection)) {
        const double difficulty = decodeDifficulty(option->source);
        // Being strictly below the limit means repeated fallbacks keep getting easier and cannot
        // circle back. With a limit of 100 and others at 80, 60 and 80, the first 80 is taken.
        if (difficulty < limit && (!best || difficulty > bestDifficulty)) {
            best = option;
            bestDifficulty = difficulty;
        }
    }
    return best ? std::optional(best->source) : std::nullopt;
}

std::optional<PlaySource> lighterSourceThan(const PlaySource& source, const VariantSelection& selection) {
    if (source.sizeBytes < 1) return std::nullopt;
    const VariantOption* lightest = nullptr;
    for (const VariantOption* option : othersThan(source, selection)) {
        const qint64 size = option->source.sizeBytes;
        // Sizes of 0 mean unknown and must be excluded, or they would win as the smallest.
        if (size > 0 && size < source.sizeBytes && (!lightest || size < lightest->source.sizeBytes)) lightest = option;
    }
    return lightest ? std::optional(lightest->source) : std::nullopt;
}

// The last step accepts a source that is larger or harder to decode, so the result is empty only
// when no other supported source exists.
std::optional<PlaySource> errorFallbackSource(const PlaySource& failing, const VariantSelection& selection) {
    if (auto lighter = lighterSourceThan(failing, selection)) return lighter;
    if (auto easier = decodeFallbackSource(failing, selection)) return easier;
    const QList<const VariantOption*> others = othersThan(failing, selection);
    return others.isEmpty() ? std::nullopt : std::optional(others.first()->source);
}

bool needsServerPick(const VariantSelection& selection) {
    // A false result guarantees that selected is set; the screen model relies on this when it
    // reads the selected id.
    if (!selection.selected) return true;
    if (selection.fromChoice) return false;
    const std::optional<SourceVideo>& video = selection.selected->video;
    return video && video->range == u"dv" && !video->dvProfile;
}

std::optional<Episode> nextEpisodeOf(const MovieDetail& detail, const QString& episodeId) {
    const auto at = std::find_if(detail.episodes.cbegin(), detail.episodes.cend(),
                                 [&](const Episode& episode) { return episode.id == episodeId; });
    // The end has to be ruled out first, because stepping past it is undefined.
    if (at == detail.episodes.cend() || std::next(at) == detail.episodes.cend()) return std::nullopt;
    return *std::next(at);
}

std::optional<AudioTrackInfo> preferredAudioTrackFor(const QList<AudioTrackInfo>& tracks,
                                                     settings::PreferredAudio preferred) {
    if (preferred != settings::PreferredAudio::dub) return std::nullopt;
    const AudioTrackInfo* best = nullptr;
    for (const AudioTrackInfo& track : tracks)
        if (isVoiceOverTrack(track) && (!best || audioTrackScore(track) > audioTrackScore(*best))) best = &track;
    return best ? std::optional(*best) : std::nullopt;
}

std::optional<bool> matchFrameRateArg(const settings::AppSettings& settings, bool deviceDefault) {
    if (settings.matchFrameRate() == settings::FrameRateMatch::deviceDefault) return std::nullopt;
    return settings.matchFrameRateFor(deviceDefault);
}

QString mirrorSwitchedMessage(const PlayMirror& mirror) { return u"Đã chuyển sang máy phát "_s + mirror.label; }

QString playFailedTitle(const QString& code) {
    if (code == u"NO_SOURCE") return u"Tập này chưa có bản phát phù hợp"_s;
    if (code == u"NOT_FOUND") return u"Không tìm thấy tập phim"_s;
    if (isNetworkCode(code)) return u"Không kết nối được máy chủ"_s;
    if (code == u"RATE_LIMITED") return u"Bạn mở phim quá nhanh"_s;
    return u"Không mở được phim"_s;
}

// An empty optional equals neither text, so a missing code is not a network error.
bool isNetworkCode(const std::optional<QString>& code) { return code == u"NETWORK"_s || code == u"TIMEOUT"_s; }

QString vipRequiredDetail(const QString& message, const std::optional<QDateTime>& expiry) {
    // An invalid date is treated like a missing one. Local time can shift the day: an expiry at
    // 18:00 UTC on the last of a month reads as the first of the next in UTC+7.
    if (!expiry || !expiry->isValid()) return message;
    return message + u" VIP hết hạn ngày "_s + expiry->toLocalTime().toString(u"dd/MM/yyyy"_s) + u"."_s;
}

}  // namespace tavirelo::player
