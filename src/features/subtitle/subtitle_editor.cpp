/*
 * Supplies the subtitle editor's fixed tables and the pure functions that read, change and print a
 * style's numbers. A name from outside is first resolved to an enumerator; the value is then read
 * from the style, moved by a row's step, rounded and written into a copy, so the caller's style
 * stays untouched. The mode functions follow the same pattern of name, enumerator and label. The
 * tables are function-local statics built on first use and handed out by const reference, so the
 * references stay valid between calls.
 */
#include "features/subtitle/subtitle_editor.h"

#include "data/format/formatting.h"

#include <cmath>

namespace tavirelo::subtitle {

using namespace Qt::StringLiterals;

namespace {

// The name lookup walks this array, so an enumerator left out here would still have a name but
// could not be found by it.
constexpr SubtitleField kFields[] = {SubtitleField::fontSize, SubtitleField::outlineWidth, SubtitleField::positionX,
                                     SubtitleField::positionY, SubtitleField::timeOffset};
// Searched by subtitleModeNamed; a new mode has to be added here as well as in the name and label
// switches.
constexpr SubtitleMode kModes[] = {SubtitleMode::full, SubtitleMode::infoOnly, SubtitleMode::off};

// With a prefix the spoken label joins it to the lower-cased name, so "Viền " and "Đen" give "Viền
// đen". Without one the label is the name itself, capital included.
QList<SubtitleSwatch> swatches(const QList<std::pair<QString, QString>>& namedColors, const QString& spokenPrefix) {
    QList<SubtitleSwatch> list;
    for (const auto& [name, color] : namedColors) {
        list.append({name, color, spokenPrefix.isEmpty() ? name : spokenPrefix + name.toLower()});
    }
    return list;
}

// Adds a plus for values above zero only: 5 becomes "+5", zero stays bare, and a negative value
// relies on the minus already in the text.
QString withSign(double value, const QString& text) { return value > 0 ? u'+' + text : text; }

}  // namespace

// These strings are the keys by which callers outside C++ address a field, so changing one breaks
// those callers. The return after the switch covers a value that matches no enumerator.
QString subtitleFieldName(SubtitleField field) {
    switch (field) {
    case SubtitleField::fontSize: return u"fontSize"_s;
    case SubtitleField::outlineWidth: return u"outlineWidth"_s;
    case SubtitleField::positionX: return u"positionX"_s;
    case SubtitleField::positionY: return u"positionY"_s;
    case SubtitleField::timeOffset: return u"timeOffset"_s;
    }
    return {};
}

// Compares against subtitleFieldName instead of keeping a second table, so the two directions
// cannot drift apart. The match is exact, case included.
std::optional<SubtitleField> subtitleFieldNamed(const QString& name) {
    for (const SubtitleField field : kFields) {
        if (subtitleFieldName(field) == name) return field;
    }
    return std::nullopt;
}

// Both tables list the same fields in the same order but differ in step: one press moves the font
// size by 2 in the desktop form and by 4 in the compact one. The hint is display text only, so
// editing a range there changes no limit. Compact rows carry no quick picks.
const QList<SubtitleStepperSpec>& subtitleStepperSpecs(SubtitleEditorForm form) {
    static const QList<SubtitleStepperSpec> desktop{
        {SubtitleField::fontSize, u"Cỡ chữ"_s, u"16–100 px"_s, 2, {{u"Nhỏ"_s, 16}, {u"Vừa"_s, 36}, {u"Lớn"_s, 72}}},
        {SubtitleField::outlineWidth, u"Độ dày viền"_s, u"0–40"_s, 0.5,
         {{u"Không"_s, 0}, {u"Vừa"_s, 3}, {u"Dày"_s, 25}}},
        {SubtitleField::positionX, u"Vị trí ngang"_s, u"−40% đến +40%"_s, 1,
         {{u"Trái"_s, -40}, {u"Giữa"_s, 0}, {u"Phải"_s, 40}}},
        {SubtitleField::positionY, u"Vị trí dọc"_s, u"0–100%"_s, 0.5,
         {{u"Thấp"_s, 4.5}, {u"Chuẩn"_s, 11}, {u"Giữa"_s, 50}}},
        {SubtitleField::timeOffset, u"Lệch thời gian"_s, u"±1 giây"_s, 0.05, {{u"0"_s, 0}}},
    };
    static const QList<SubtitleStepperSpec> compact{
        {SubtitleField::fontSize, u"Cỡ chữ"_s, u"16–100"_s, 4, {}},
        {SubtitleField::outlineWidth, u"Độ dày viền"_s, u"0 là không viền"_s, 1, {}},
        {SubtitleField::positionX, u"Lệch ngang"_s, u"−40% đến +40%"_s, 5, {}},
        {SubtitleField::positionY, u"Vị trí dọc"_s, u"0–100% tính từ đáy khung hình"_s, 1, {}},
        {SubtitleField::timeOffset, u"Lệch thời gian"_s, u"Phụ đề sớm/muộn, ±1 giây"_s, 0.1, {}},
    };
    return form == SubtitleEditorForm::desktop ? desktop : compact;
}

const QList<SubtitleSwatch>& subtitleTextSwatches() {
    static const QList<SubtitleSwatch> list = swatches({{u"Trắng"_s, u"#FFFFFF"_s},
                                                        {u"Vàng"_s, u"#FFE45C"_s},
                                                        {u"Vàng kim"_s, u"#E9C04F"_s},
                                                        {u"Xanh ngọc"_s, u"#6BD34E"_s},
                                                        {u"Xanh trời"_s, u"#7FD3FF"_s}},
                                                       QString());
    return list;
}

// White is offered here and among the text colours; the "Viền " prefix keeps the two apart when
// spoken, as "Viền trắng" against "Trắng".
const QList<SubtitleSwatch>& subtitleOutlineSwatches() {
    static const QList<SubtitleSwatch> list = swatches({{u"Đen"_s, u"#000000"_s},
                                                        {u"Xám đậm"_s, u"#3A3A3A"_s},
                                                        {u"Xanh đậm"_s, u"#0A2A4A"_s},
                                                        {u"Đỏ sẫm"_s, u"#4A0A0A"_s},
                                                        {u"Trắng"_s, u"#FFFFFF"_s}},
                                                       u"Viền "_s);
    return list;
}

// The default family comes from the style's own constant, so a changed default shows up here
// without an edit.
const QStringList& subtitleFonts() {
    static const QStringList fonts{SubtitleStyle::kDefaultFontFamily, u"Arial"_s, u"Roboto"_s, u"Times New Roman"_s,
                                   u"Verdana"_s, u"Georgia"_s, u"Trebuchet MS"_s};
    return fonts;
}

// Works on a copy, so an appended family never enters the shared list. The comparison is
// case-sensitive: "arial" would be added as an entry of its own beside "Arial".
QStringList subtitleFontChoices(const QString& currentFamily) {
    QStringList choices = subtitleFonts();
    if (!choices.contains(currentFamily)) choices.append(currentFamily);
    return choices;
}

QString subtitleModeName(SubtitleMode mode) {
    switch (mode) {
    case SubtitleMode::full: return u"full"_s;
    case SubtitleMode::infoOnly: return u"infoOnly"_s;
    case SubtitleMode::off: return u"off"_s;
    }
    return {};
}

std::optional<SubtitleMode> subtitleModeNamed(const QString& name) {
    for (const SubtitleMode mode : kModes) {
        if (subtitleModeName(mode) == name) return mode;
    }
    return std::nullopt;
}

QString subtitleModeLabel(SubtitleMode mode) {
    switch (mode) {
    case SubtitleMode::full: return u"Đầy đủ"_s;
    case SubtitleMode::infoOnly: return u"Chỉ thông tin"_s;
    case SubtitleMode::off: return u"Tắt"_s;
    }
    return {};
}

QList<SubtitleMode> offeredSubtitleModes(bool infoOnlyAvailable) {
    if (infoOnlyAvailable) return {SubtitleMode::full, SubtitleMode::infoOnly, SubtitleMode::off};
    return {SubtitleMode::full, SubtitleMode::off};
}

// Hidden wins over infoOnly, so a style with both set reads as off. When infoOnly is set but not
// available the answer is full, while the flag in the style stays as it was.
SubtitleMode currentSubtitleMode(const SubtitleStyle& style, bool infoOnlyAvailable) {
    if (!style.show) return SubtitleMode::off;
    return style.infoOnly && infoOnlyAvailable ? SubtitleMode::infoOnly : SubtitleMode::full;
}

double subtitleFieldValue(const SubtitleStyle& style, SubtitleField field) {
    switch (field) {
    case SubtitleField::fontSize: return style.fontSize;
    case SubtitleField::outlineWidth: return style.outlineWidth;
    case SubtitleField::positionX: return style.positionX;
    case SubtitleField::positionY: return style.positionY;
    case SubtitleField::timeOffset: return style.timeOffsetSec;
    }
    return 0;
}

SubtitleStyle setSubtitleField(const SubtitleStyle& style, SubtitleField field, double value) {
    // The rounding call yields a count of hundredths, which the division turns back into the
    // value. This stops binary error from building up over repeated steps: 0.1 + 0.05 gives
    // 0.15000000000000002, which becomes 15 and then 0.15.
    const double rounded = double(roundHalfAwayFromZero(value, 2)) / 100;
    SubtitleStyle changed = style;
    switch (field) {
    case SubtitleField::fontSize: changed.fontSize = rounded; break;
    case SubtitleField::outlineWidth: changed.outlineWidth = rounded; break;
    case SubtitleField::positionX: changed.positionX = rounded; break;
    case SubtitleField::positionY: changed.positionY = rounded; break;
    case SubtitleField::timeOffset: changed.timeOffsetSec = rounded; break;
    }
    return changed;
}

// The direction is a plain multiplier: from 72 with a step of 2, −1 gives 70.
SubtitleStyle stepSubtitleField(const SubtitleStyle& style, const SubtitleStepperSpec& stepper, int direction) {
    return setSubtitleField(style, stepper.field, subtitleFieldValue(style, stepper.field) + direction * stepper.step);
}

// Only the horizontal shift and the time offset show a plus, since they move either way from a
// neutral zero.
QString formatSubtitleField(SubtitleField field, double value) {
    switch (field) {
    case SubtitleField::fontSize: return formatDecimal(value, 0) + u" px"_s;
    case SubtitleField::outlineWidth: return formatDecimal(value, 2);
    case SubtitleField::positionX: return withSign(value, formatDecimal(value, 2)) + u'%';
    case SubtitleField::positionY: return formatDecimal(value, 2) + u'%';
    case SubtitleField::timeOffset: return withSign(value, formatSubtitleOffset(value)) + u" s"_s;
    }
    return {};
}

QString formatSubtitleOffset(double value) {
    // The nearest tenth decides the number of decimals. For 0.05 it is 0.1, a difference of 0.05,
    // so two decimals are shown; 0.1 matches its own tenth and gets one. The 1e-9 tolerance keeps
    // a value such as 0.30000000000000004 from counting as one that needs hundredths.
    const double tenths = double(roundHalfAwayFromZero(value, 1)) / 10;
    return formatDecimal(value, std::abs(value - tenths) >= 1e-9 ? 2 : 1, true);
}

}  // namespace tavirelo::subtitle
