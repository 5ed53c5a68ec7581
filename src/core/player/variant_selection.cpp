/*
 * Ranks a title's sources for one display, device kind, bandwidth and viewer, and builds the menu
 * the viewer picks from. selectVariant grades each source with sourceFit, sorts a copy by a tuple
 * of criteria and recommends the first source that is not unsupported. A remembered choice is
 * looked up separately and takes precedence over that recommendation. The menu is sorted by its
 * own fixed order, so ranking never moves its entries.
 */
#include "core/player/variant_selection.h"

#include "core/player/player_json.h"

#include <QtCore/QHash>

#include <algorithm>
#include <tuple>

namespace tavirelo::player {

namespace {

using layout::DeviceKind;
using enum SourceVariant;

// Leaves out "dv", which matchesVariant and variantLabel test on their own.
bool isHdrRange(const QString& range) {
    return range == u"hdr10" || range == u"hdr10plus" || range == u"hlg";
}

// The position in the list is the rank; without a remembered kind, mkv goes first.
QList<SourceKind> kindOrder(const VariantChoice& choice) {
    return choice.kind == SourceKind::hls ? QList{SourceKind::hls, SourceKind::mkv}
                                          : QList{SourceKind::mkv, SourceKind::hls};
}

// Earlier entries are preferred. Dolby Vision is in none of these lists, and HDR is missing for a
// non-desktop device without HDR10; variantRank places such variants after the listed ones.
QList<SourceVariant> variantPreference(const DisplayCaps& caps, DeviceKind deviceKind) {
    if (deviceKind == DeviceKind::desktop)
        return caps.desktopHdrOutput ? QList{hdr, hq, sdr, standard, h264} : QList{sdr, standard, hq, hdr, h264};
    return caps.hdr10 ? QList{hdr, hq, sdr, standard, h264} : QList{hq, sdr, standard, h264};
}

// Unlisted variants rank behind all listed ones, in fallback order. With the four-entry list, h264
// is 3, hdr is 4 + 3 = 7 and dv is 4 + 4 = 8; the gaps do not matter, since only the order counts.
qsizetype variantRank(const QList<SourceVariant>& preference, SourceVariant variant) {
    static const QList<SourceVariant> fallback{sdr, standard, hq, hdr, dv, h264};
    const qsizetype listed = preference.indexOf(variant);
    return listed >= 0 ? listed : preference.size() + fallback.indexOf(variant);
}

// Key 7 of the ranking: with a liking for high frame rates, what the display can show first and then the
// higher rate; otherwise the lower rate first.
std::tuple<bool, int> frameRateKey(const PlaySource& source, const DisplayCaps& caps, bool preferHighFrameRate) {
    // False sorts before true, and the negated rate puts higher rates first: on a 60 Hz display,
    // 60 fps gives (false, -60) and goes ahead of 30 fps with (false, -30), while 120 fps gives
    // (true, -120) and goes last.
    if (preferHighFrameRate)
        return {exceedsDisplayRefresh(source, caps.maxRefreshHz), -source.fps};
    return {false, source.fps};
}

}  // namespace

QJsonObject VariantChoice::toJson() const {
    QJsonObject object{{QStringLiteral("variant"), variant ? QJsonValue(sourceVariantApiName(*variant)) : QJsonValue()},
                       {QStringLiteral("kind"), kind ? QJsonValue(sourceKindName(*kind)) : QJsonValue()}};
    if (fps)
        object.insert(QStringLiteral("fps"), *fps);
    return object;
}

VariantChoice VariantChoice::fromJson(const QJsonValue& value) {
    VariantChoice choice;
    if (!value.isObject())
        return choice;
    const QJsonObject object = value.toObject();
    if (const std::optional<QString> variant = json::text(object[u"variant"]))
        choice.variant = sourceVariantFromApi(*variant);
    choice.kind = sourceKindFromApi(json::text(object[u"kind"]).value_or(QString()));
    const std::optional<qint64> fps = json::truncated(object[u"fps"]);
    // The range check keeps the cast to int valid. A value outside it leaves only fps unset;
    // variant and kind keep what was read.
    if (fps && json::number(object[u"fps"]).value_or(-1) >= 0 && *fps <= std::numeric_limits<int>::max())
        choice.fps = int(*fps);
    return choice;
}

std::optional<QString> VariantOption::refreshNote() const {
    if (!exceedsDisplayRefresh(source, displayRefreshHz))
        return std::nullopt;
    return QStringLiteral("Màn hình chỉ hỗ trợ %1 Hz").arg(displayRefreshHz);
}

QString VariantOption::fpsLabel() const {
    return frameRateLabelOf(source);
}

QString VariantOption::resolutionLabel() const {
    return resolutionLabelOf(source.video);
}

// A missing profile becomes empty text and matches none of the tests. Profile 7 counts alone or
// with a dot after it, so "7.6" matches and "70" does not.
bool isDvWithoutCompatibleBase(const SourceVideo& video) {
    const QString profile = video.dvProfile.value_or(QString());
    const QString trimmed = profile.trimmed();
    return profile.startsWith(QLatin1Char('5')) || trimmed == u"7" || trimmed.startsWith(QLatin1String("7."));
}

bool exceedsDisplayRefresh(const PlaySource& source, int refreshHz) {
    // The slack of 2 lets 60 fps pass on a display reported as 59 Hz, while on 50 Hz it exceeds
    // the limit of 52. A refresh rate of 0 sets no limit.
    return source.fps >= 48 && refreshHz > 0 && source.fps > refreshHz + 2;
}

bool matchesVariant(const PlaySource& source, SourceVariant variant) {
    if (source.variant == variant)
        return true;
    if (source.variant != standard || !source.video)
        return false;
    return (variant == dv && source.video->range == u"dv") || (variant == hdr && isHdrRange(source.video->range));
}

SourceFit sourceFit(const PlaySource& source, const DisplayCaps& caps, double bandwidthMbps) {
    if (source.video) {
        const SourceVideo& video = *source.video;
        // Tested before the height limits, so a source that cannot be decoded correctly is never
        // graded as merely heavy.
        if (isDvWithoutCompatibleBase(video))
            return SourceFit::unsupported;
        if (caps.maxHeight > 0 && video.height > caps.maxHeight)
            return SourceFit::heavy;
        // The limit of 1088 still admits 1080p streams whose height is padded to a multiple of 16.
        if (!caps.hevcMain10_4k && video.isHevc() && video.height > 1088)
            return SourceFit::heavy;
    }
    // Asks for half as much again as the average bitrate: 20000 kbps needs 30 Mbps, so a measured
    // 25 makes the source heavy. A zero on either side skips the test.
    if (bandwidthMbps > 0 && source.bitrateAvgKbps > 0 && bandwidthMbps < source.bitrateAvgKbps * 1.5 / 1000)
        return SourceFit::heavy;
    return SourceFit::good;
}

VariantSelection selectVariant(const DisplayCaps& caps, DeviceKind deviceKind, const QList<PlaySource>& sources,
                               const VariantPreferences& preferences) {
    const QList<SourceKind> kinds = kindOrder(preferences.choice);
    const QList<SourceVariant> preference = variantPreference(caps, deviceKind);
    // Keyed by id, so ids must be unique within the list; with a duplicate, the later source's fit
    // would stand for both.
    QHash<QString, SourceFit> fits;
    for (const PlaySource& source : sources)
        fits.insert(source.id, sourceFit(source, caps, preferences.bandwidthMbps));

    const bool highRate = preferences.preferHighFrameRate;
    // Tuples compare from left to right, so each criterion matters only when all earlier ones tie.
    // The fit comes first and relies on the declaration order of SourceFit: a good source of
    // another variant beats a heavy one of the preferred variant.
    const auto rankKey = [&](const PlaySource& source) {
        const bool exceeds = exceedsDisplayRefresh(source, caps.maxRefreshHz);
        const bool unmatched = preferences.preferVariant && !matchesVariant(source, *preferences.preferVariant);
        // False for every source when high rates are not wanted, so it then has no effect. When
        // they are, a 60 fps source the display can show beats a 24 fps one even if its container
        // is less preferred.
        const bool notSmooth = highRate && !(source.fps >= 48 && !exceeds);
        return std::tuple(fits.value(source.id), exceeds, unmatched, notSmooth, kinds.indexOf(source.kind),
                          variantRank(preference, source.variant), frameRateKey(source, caps, highRate));
    };
    QList<PlaySource> ranked = sources;
    // The stable sort keeps sources with equal keys in the order they were given.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [&](const PlaySource& a, const PlaySource& b) { return rankKey(a) < rankKey(b); });
    // Unsupported sources sort last, so the search reaches the end only when the list is empty or
    // holds nothing else.
    const auto recommended = std::find_if(ranked.cbegin(), ranked.cend(), [&](const PlaySource& source) {
        return fits.value(source.id) != SourceFit::unsupported;
    });

    std::optional<PlaySource> remembered;
    // Needs the exact variant, unlike matchesVariant, and does not look at the fit: an explicit
    // pick stands even where the source is heavy. With no source of that variant, the
    // recommendation is used.
    if (const std::optional<SourceVariant> variant = preferences.choice.variant) {
        QList<PlaySource> candidates;
        std::copy_if(sources.cbegin(), sources.cend(), std::back_inserter(candidates),
                     [&](const PlaySource& source) { return source.variant == *variant; });
        const std::optional<int> fps = preferences.choice.fps;
        // The container outweighs the frame rate: for a remembered hls at 60 fps, hls at 24 goes
        // before mkv at 60. Without a remembered rate the second element is false for all.
        const auto pickKey = [&](const PlaySource& source) {
            return std::tuple(kinds.indexOf(source.kind), fps && source.fps != *fps,
                              frameRateKey(source, caps, highRate));
        };
        std::stable_sort(candidates.begin(), candidates.end(),
                         [&](const PlaySource& a, const PlaySource& b) { return pickKey(a) < pickKey(b); });
        if (!candidates.isEmpty())
            remembered = candidates.first();
    }

    static const QList<SourceVariant> menuOrder{dv, hdr, hq, sdr, standard, h264};
    QList<PlaySource> menu = sources;
    std::stable_sort(menu.begin(), menu.end(), [&](const PlaySource& a, const PlaySource& b) {
        return std::tuple(menuOrder.indexOf(a.variant), kinds.indexOf(a.kind), a.fps) <
               std::tuple(menuOrder.indexOf(b.variant), kinds.indexOf(b.kind), b.fps);
    });

    VariantSelection selection;
    // The recommended entry is found by id through an iterator into `ranked`, so that list must
    // not change before this loop is done.
    for (const PlaySource& source : menu)
        selection.options.append(VariantOption{source, caps.maxRefreshHz, variantLabel(source), fits.value(source.id),
                                               recommended != ranked.cend() && recommended->id == source.id});
    selection.fromChoice = remembered.has_value();
    if (remembered)
        selection.selected = remembered;
    else if (recommended != ranked.cend())
        selection.selected = *recommended;
    return selection;
}

QString variantLabel(const PlaySource& source) {
    switch (source.variant) {
    case h264: return QStringLiteral("H.264");
    case dv: return QStringLiteral("Dolby Vision");
    case hdr: return QStringLiteral("HDR");
    case hq: return QStringLiteral("HQ");
    case sdr: return QStringLiteral("SDR");
    case standard: break;
    }
    // Only standard sources get here, and their video range decides: "hlg" reads as HDR, while
    // missing video details lead to the last label.
    const QString range = source.video ? source.video->range : QString();
    if (range == u"dv")
        return QStringLiteral("Dolby Vision");
    if (isHdrRange(range))
        return QStringLiteral("HDR");
    return QStringLiteral("Bản gốc");
}

// Rates below 48 give empty text, which makes variantLabelWithFps drop its separator as well.
QString frameRateLabelOf(const PlaySource& source) {
    return source.fps >= 48 ? QString::number(source.fps) + QStringLiteral(" FPS") : QString();
}

QString variantLabelWithFps(const PlaySource& source) {
    const QString fps = frameRateLabelOf(source);
    return fps.isEmpty() ? variantLabel(source) : variantLabel(source) + QStringLiteral(" · ") + fps;
}

QString resolutionLabelOf(const std::optional<SourceVideo>& video) {
    if (!video || video->height <= 0)
        return {};
    const int height = video->height;
    // The thresholds lie below the nominal heights, so a slightly cropped picture keeps its usual
    // name: 1036 lines read as 1080p. Heights under 700 are shown as they are, such as 480p.
    if (height >= 2000)
        return QStringLiteral("4K");
    if (height >= 1400)
        return QStringLiteral("1440p");
    if (height >= 1000)
        return QStringLiteral("1080p");
    if (height >= 700)
        return QStringLiteral("720p");
    return QString::number(height) + QLatin1Char('p');
}

}  // namespace tavirelo::player
