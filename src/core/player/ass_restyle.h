#pragma once

// The two rewrites of an episode's ASS script for the player, pure text to text:
// - rewriteAss adds the app's style "TAVIRELO" built from the viewer's SubtitleStyle, moves every main
//   dialogue line onto it without its inline formatting, shifts all dialogue times by the style's offset and
//   makes the layout resolution explicit, so sizes scale predictably;
// - filterInfoOnlyAss drops the main dialogue lines and keeps the rest (signs, songs, notes), shifted.
// Both keep the input's line ending ("\r\n" when it has one anywhere) and its leading U+FEFF.
//
//     const QString styled = rewriteAss(script, style);
//     const QString infoOnly = filterInfoOnlyAss(script, style.timeOffsetSec);

#include "core/player/subtitle_style.h"

#include <QtCore/QStringList>

namespace tavirelo::player {

inline const QString kAppAssStyleName = QStringLiteral("TAVIRELO");

QString rewriteAss(const QString& script, const SubtitleStyle& style);
QString filterInfoOnlyAss(const QString& script, double offsetSec);

// "Style: " and the app style's value of each named field (lower-case ASS style field names).
QString buildAssStyleLine(const SubtitleStyle& style, const QStringList& fieldNames, double playResX, double playResY);

// "&HAABBGGRR" of a colour text ("#FFFFFF" when it is not one) with an alpha clamped to 0..255.
QString assColor(const QString& color, int alpha = 0);

// PlayResX/Y where the script has none, then LayoutResX/Y always.
QStringList assLayoutLines(bool hasWidth, bool hasHeight, double playResX, double playResY);

}  // namespace tavirelo::player
