#pragma once

// Which play source suits this display, decoder, network and viewer, and the variant menu with labels and
// fitness.

#include "core/layout/app_layout.h"
#include "core/player/display_caps.h"
#include "core/player/play_source.h"

#include <QtCore/QList>

namespace tavirelo::player {

enum class SourceFit {
    good,
    heavy,        // playable, but more than the display, decoder or bandwidth comfortably handles
    unsupported,  // cannot be decoded correctly
};

// The viewer's last explicit pick; the empty choice has all three none.
struct VariantChoice {
    std::optional<SourceVariant> variant;
    std::optional<SourceKind> kind;
    std::optional<int> fps;

    // {"variant": api name or null, "kind": "mkv"/"hls" or null, "fps" only when set}.
    QJsonObject toJson() const;
    // Lenient: anything that is not an object gives the empty choice.
    static VariantChoice fromJson(const QJsonValue& value);
    bool operator==(const VariantChoice&) const = default;
};

struct VariantOption {
    PlaySource source;
    int displayRefreshHz = 0;
    QString label;
    SourceFit fit = SourceFit::good;
    bool recommended = false;

    // "Màn hình chỉ hỗ trợ 50 Hz" when the source's frame rate is more than the display shows.
    std::optional<QString> refreshNote() const;
    QString fpsLabel() const;
    QString resolutionLabel() const;
};

struct VariantSelection {
    std::optional<PlaySource> selected;
    QList<VariantOption> options;  // menu order
    bool fromChoice = false;       // selected is the remembered pick
};

struct VariantPreferences {
    double bandwidthMbps = 0;  // 0: not measured
    VariantChoice choice;
    bool preferHighFrameRate = false;
    std::optional<SourceVariant> preferVariant;  // the viewer's default quality
};

VariantSelection selectVariant(const DisplayCaps& caps, layout::DeviceKind deviceKind, const QList<PlaySource>& sources,
                               const VariantPreferences& preferences = {});

SourceFit sourceFit(const PlaySource& source, const DisplayCaps& caps, double bandwidthMbps = 0);

// Dolby Vision profiles 5 and 7 have no base layer an ordinary HDR or SDR decoder can show.
bool isDvWithoutCompatibleBase(const SourceVideo& video);
// A high frame rate (48 or more) beyond what the display refreshes (more than 2 Hz over).
bool exceedsDisplayRefresh(const PlaySource& source, int refreshHz);
// The source is of that variant, or a standard source whose video range is that variant (dv, HDR).
bool matchesVariant(const PlaySource& source, SourceVariant variant);

QString variantLabel(const PlaySource& source);
QString variantLabelWithFps(const PlaySource& source);
QString frameRateLabelOf(const PlaySource& source);
QString resolutionLabelOf(const std::optional<SourceVideo>& video);

}  // namespace tavirelo::player
