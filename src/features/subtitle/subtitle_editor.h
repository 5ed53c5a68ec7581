#pragma once

// What the subtitle settings panel offers and how its values read: the three modes, the numeric rows
// (one table for the desktop editor, one for the compact one), the colour swatches and the fonts, and the
// pure changes the rows make. Nothing here clamps: the style controller normalises what it is given, so
// stepping past a limit asks for the value beyond it and the published style stays at the limit.
//
//     const SubtitleStyle bigger = stepSubtitleField(style, subtitleStepperSpecs(SubtitleEditorForm::desktop)[0], +1);
//     formatSubtitleField(SubtitleField::timeOffset, -0.25)    // "-0,25 s"

#include "core/player/subtitle_style.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace tavirelo::subtitle {

using player::SubtitleMode;
using player::SubtitleStyle;

// One number of the style each: fontSize, outlineWidth, positionX, positionY, timeOffsetSec.
enum class SubtitleField { fontSize, outlineWidth, positionX, positionY, timeOffset };

// The desktop panel's editor, or the compact one of the other layouts.
enum class SubtitleEditorForm { desktop, compact };

struct SubtitleQuickPick {
    QString label;
    double value;
};

struct SubtitleStepperSpec {
    SubtitleField field;
    QString label;
    QString hint;  // the allowed range, under the label
    double step;
    QList<SubtitleQuickPick> quickPicks;
};

struct SubtitleSwatch {
    QString name;
    QString color;  // "#RRGGBB"
    QString spokenLabel;
};

// "fontSize", "outlineWidth", "positionX", "positionY", "timeOffset"; nullopt for any other name.
QString subtitleFieldName(SubtitleField field);
std::optional<SubtitleField> subtitleFieldNamed(const QString& name);

const QList<SubtitleStepperSpec>& subtitleStepperSpecs(SubtitleEditorForm form);
const QList<SubtitleSwatch>& subtitleTextSwatches();
const QList<SubtitleSwatch>& subtitleOutlineSwatches();
const QStringList& subtitleFonts();
// The font list, followed by the style's family when it is none of them.
QStringList subtitleFontChoices(const QString& currentFamily);

// "full", "infoOnly", "off" and their button labels.
QString subtitleModeName(SubtitleMode mode);
std::optional<SubtitleMode> subtitleModeNamed(const QString& name);
QString subtitleModeLabel(SubtitleMode mode);
// full, infoOnly, off; without a separate subtitle file full and off.
QList<SubtitleMode> offeredSubtitleModes(bool infoOnlyAvailable);
// off when hidden; infoOnly only when it is offered and set; else full.
SubtitleMode currentSubtitleMode(const SubtitleStyle& style, bool infoOnlyAvailable);

double subtitleFieldValue(const SubtitleStyle& style, SubtitleField field);
// The style with the field set to the value rounded to hundredths (halves away from zero), unclamped.
SubtitleStyle setSubtitleField(const SubtitleStyle& style, SubtitleField field, double value);
// direction +1 or −1: one step of the stepper row from the field's current value.
SubtitleStyle stepSubtitleField(const SubtitleStyle& style, const SubtitleStepperSpec& stepper, int direction);

// The value text between a row's − and + buttons: "72 px", "0,5", "+5%", "4,5%", "+0,05 s".
QString formatSubtitleField(SubtitleField field, double value);
// Two decimals where the value needs them, else one: "0,0", "0,05", "-0,25", "0,1".
QString formatSubtitleOffset(double value);

}  // namespace tavirelo::subtitle
