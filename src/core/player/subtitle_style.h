#pragma once

// The viewer's one subtitle look for the whole app: font, size, colours, outline, box, position, a small
// timing correction, whether subtitles show at all and whether only the informational lines show. Every
// way of making a style ends in normalized(), so a style that exists is always inside its ranges:
//
//     const SubtitleStyle style = SubtitleStyle::fromJson(object);        // lenient, then normalised
//     const SubtitleStyle bigger = style.copyWith({.fontSize = 90});
//     const SubtitleStyle off = withSubtitleMode(style, SubtitleMode::off);

#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <optional>

namespace tavirelo::player {

// Changes for SubtitleStyle::copyWith; a field left out is kept. The box opacity is not among them: only a
// stored value sets it.
struct SubtitleStyleChanges {
    std::optional<bool> show;
    std::optional<QString> fontFamily;
    std::optional<double> fontSize;
    std::optional<QString> color;
    std::optional<QString> outlineColor;
    std::optional<double> outlineWidth;
    std::optional<double> positionX;
    std::optional<double> positionY;
    std::optional<double> timeOffsetSec;
    std::optional<bool> infoOnly;
};

struct SubtitleStyle {
    static inline const QString kDefaultFontFamily = QStringLiteral("UVN La Xanh");

    bool show = true;
    QString fontFamily = kDefaultFontFamily;
    double fontSize = 72;            // pixels of a frame 1080 pixels high, 16..100
    QString color = QStringLiteral("#FFFFFF");
    QString outlineColor = QStringLiteral("#000000");
    double outlineWidth = 3;         // pixels of a 1080-pixel frame, 0..40
    double backgroundOpacity = 0;    // 0 = no box behind the text, up to 1
    double positionX = 0;            // percent of the width, −40..40, positive moves right
    double positionY = 11;           // bottom margin in percent of the height, 0..100
    double timeOffsetSec = 0;        // subtracted from every subtitle time, −1..1 in hundredths
    bool infoOnly = false;           // only signs, songs and notes

    SubtitleStyle normalized() const;
    SubtitleStyle copyWith(const SubtitleStyleChanges& changes) const;

    // Only the look and the time offset count, not whether subtitles show or in which mode.
    bool hasDefaultLook() const;

    QJsonObject toJson() const;
    // A value of the wrong type gives the field's default.
    static SubtitleStyle fromJson(const QJsonObject& json);

    friend bool operator==(const SubtitleStyle&, const SubtitleStyle&) = default;
};

size_t qHash(const SubtitleStyle& style, size_t seed = 0);

// "#RRGGBB" in upper case from "#rgb", "rrggbb" and the like (one "#" optional, blanks around ignored);
// the fallback for anything else.
QString normalizeSubtitleColor(const QJsonValue& value, const QString& fallback);

// The viewer's three-way choice, derived from and written into show and infoOnly.
enum class SubtitleMode { full, infoOnly, off };

// full: shown, all lines; infoOnly: shown, informational lines only; off: hidden, infoOnly kept as it was.
SubtitleStyle withSubtitleMode(const SubtitleStyle& style, SubtitleMode mode);

// Half away from zero, as every rounding of subtitle geometry and times.
double roundHalfAway(double value);

}  // namespace tavirelo::player
