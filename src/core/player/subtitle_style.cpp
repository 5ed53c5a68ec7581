/*
 * Keeps subtitle styles inside their ranges and carries them to and from JSON. Both copyWith and
 * fromJson first fill in a style without range checks, then hand it to normalized(), which clamps
 * numbers, rounds the time offset and brings colours to one spelling. withSubtitleMode goes
 * through copyWith for its three modes, so it gets the same treatment. The methods return new
 * styles and leave the one they are called on unchanged.
 */
#include "core/player/subtitle_style.h"

#include <QtCore/QHashFunctions>
#include <QtCore/QRegularExpression>

#include <algorithm>
#include <cmath>

namespace tavirelo::player {

namespace {

// Not-a-number becomes the lower bound.
double clampReal(double value, double low, double high) {
    // NaN compares false with both bounds, so std::clamp would hand it back unchanged.
    if (std::isnan(value)) return low;
    return std::clamp(value, low, high);
}

// Tests the type only; the range is left to normalized(). A number sent as text, such as "72",
// gives the fallback.
double realOr(const QJsonValue& value, double fallback) { return value.isDouble() ? value.toDouble() : fallback; }

bool boolOr(const QJsonValue& value, bool fallback) { return value.isBool() ? value.toBool() : fallback; }

}  // namespace

double roundHalfAway(double value) { return std::round(value); }

QString normalizeSubtitleColor(const QJsonValue& value, const QString& fallback) {
    if (!value.isString()) return fallback;
    QString hex = value.toString().trimmed();
    if (hex.startsWith(QLatin1Char('#'))) hex.remove(0, 1);
    // Each digit is doubled, so "#1af" becomes "11aaff" and ends as "#11AAFF". Characters that are
    // not hex digits are doubled too and then fail the pattern below.
    if (hex.size() == 3) hex = QString(2, hex[0]) + QString(2, hex[1]) + QString(2, hex[2]);
    static const QRegularExpression sixHex(QStringLiteral("^[0-9a-fA-F]{6}$"));
    if (!sixHex.match(hex).hasMatch()) return fallback;
    return QLatin1Char('#') + hex.toUpper();
}

SubtitleStyle SubtitleStyle::normalized() const {
    SubtitleStyle style = *this;
    style.fontFamily = fontFamily.trimmed();
    if (style.fontFamily.isEmpty()) style.fontFamily = kDefaultFontFamily;
    style.fontSize = clampReal(fontSize, 16, 100);
    style.outlineWidth = clampReal(outlineWidth, 0, 40);
    style.backgroundOpacity = clampReal(backgroundOpacity, 0, 1);
    style.positionX = clampReal(positionX, -40, 40);
    style.positionY = clampReal(positionY, 0, 100);
    // Clamping comes first, so rounding cannot leave the range. An offset of −0.125 becomes −12.5,
    // then −13, then −0.13.
    style.timeOffsetSec = roundHalfAway(clampReal(timeOffsetSec, -1, 1) * 100) / 100;
    style.color = normalizeSubtitleColor(color, QStringLiteral("#FFFFFF"));
    style.outlineColor = normalizeSubtitleColor(outlineColor, QStringLiteral("#000000"));
    return style;
}

// A change that is present wins even when it holds false or 0. Values are taken unchecked until
// the last line, so a font size of 150 comes out as 100.
SubtitleStyle SubtitleStyle::copyWith(const SubtitleStyleChanges& changes) const {
    SubtitleStyle style = *this;
    style.show = changes.show.value_or(show);
    style.fontFamily = changes.fontFamily.value_or(fontFamily);
    style.fontSize = changes.fontSize.value_or(fontSize);
    style.color = changes.color.value_or(color);
    style.outlineColor = changes.outlineColor.value_or(outlineColor);
    style.outlineWidth = changes.outlineWidth.value_or(outlineWidth);
    style.positionX = changes.positionX.value_or(positionX);
    style.positionY = changes.positionY.value_or(positionY);
    style.timeOffsetSec = changes.timeOffsetSec.value_or(timeOffsetSec);
    style.infoOnly = changes.infoOnly.value_or(infoOnly);
    return style.normalized();
}

// Sets the two mode fields of a copy to their defaults and compares everything else, so a field
// added to the style counts as look unless it is reset here too.
bool SubtitleStyle::hasDefaultLook() const {
    SubtitleStyle look = *this;
    look.show = true;
    look.infoOnly = false;
    return look == SubtitleStyle();
}

// The keys must stay the same as those fromJson reads: a key renamed on one side only loads as the
// default, with no error. Values are written as they stand, without clamping.
QJsonObject SubtitleStyle::toJson() const {
    return QJsonObject{{QStringLiteral("show"), show},
                       {QStringLiteral("fontFamily"), fontFamily},
                       {QStringLiteral("fontSize"), fontSize},
                       {QStringLiteral("color"), color},
                       {QStringLiteral("outlineColor"), outlineColor},
                       {QStringLiteral("outlineWidth"), outlineWidth},
                       {QStringLiteral("backgroundOpacity"), backgroundOpacity},
                       {QStringLiteral("positionX"), positionX},
                       {QStringLiteral("positionY"), positionY},
                       {QStringLiteral("timeOffsetSec"), timeOffsetSec},
                       {QStringLiteral("infoOnly"), infoOnly}};
}

// A missing key reads as an undefined value, which fails the type tests, so an object that lacks
// some fields still loads. A number outside its range is moved to the nearest bound instead: a
// font size of 400 loads as 100, while the text "400" loads as 72.
SubtitleStyle SubtitleStyle::fromJson(const QJsonObject& json) {
    const SubtitleStyle defaults;
    SubtitleStyle style;
    style.show = boolOr(json.value(u"show"), true);
    style.infoOnly = boolOr(json.value(u"infoOnly"), false);
    const QJsonValue family = json.value(u"fontFamily");
    // A blank family name passes here and is replaced by the default in normalized().
    style.fontFamily = family.isString() ? family.toString() : kDefaultFontFamily;
    style.fontSize = realOr(json.value(u"fontSize"), defaults.fontSize);
    style.outlineWidth = realOr(json.value(u"outlineWidth"), defaults.outlineWidth);
    style.backgroundOpacity = realOr(json.value(u"backgroundOpacity"), defaults.backgroundOpacity);
    style.positionX = realOr(json.value(u"positionX"), defaults.positionX);
    style.positionY = realOr(json.value(u"positionY"), defaults.positionY);
    style.timeOffsetSec = realOr(json.value(u"timeOffsetSec"), defaults.timeOffsetSec);
    style.color = normalizeSubtitleColor(json.value(u"color"), defaults.color);
    style.outlineColor = normalizeSubtitleColor(json.value(u"outlineColor"), defaults.outlineColor);
    return style.normalized();
}

// Equal styles must hash alike, so only fields that operator== compares may go in.
size_t qHash(const SubtitleStyle& style, size_t seed) {
    return qHashMulti(seed, style.show, style.fontFamily, style.fontSize, style.color, style.outlineColor,
                      style.outlineWidth, style.backgroundOpacity, style.positionX, style.positionY,
                      style.timeOffsetSec, style.infoOnly);
}

SubtitleStyle withSubtitleMode(const SubtitleStyle& style, SubtitleMode mode) {
    switch (mode) {
    case SubtitleMode::full: return style.copyWith({.show = true, .infoOnly = false});
    case SubtitleMode::infoOnly: return style.copyWith({.show = true, .infoOnly = true});
    case SubtitleMode::off: return style.copyWith({.show = false});
    }
    // Reached only by a value outside the enumeration; the style then comes back as given, not
    // normalised.
    return style;
}

}  // namespace tavirelo::player
