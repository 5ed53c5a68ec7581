#pragma once

// Which lines of an ASS script are its main dialogue (the lines the viewer's style may restyle) and which
// are informational (signs, songs, karaoke, notes, titles, positioned captions: they keep their authored
// look), with the small text tools the restyling and merging share. Pure text work, no state.
//
//     const QStringList lines = assLines(script);
//     const AssDialogueInfo info = readAssDialogueInfo(lines);
//     const bool main = info.isMainDialogue(styleField, textField);

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace tavirelo::player {

// The script without one leading U+FEFF, split at every "\r\n" or "\n".
QStringList assLines(const QString& script);

// White space at the ends as scripts write it (the Unicode blanks, U+0085, U+FEFF...).
QString assTrimmed(QStringView text);
QString assLeftTrimmed(QStringView text);
QString assRightTrimmed(QStringView text);

// The lower-case name of a section header line ("[Events]" → "events"), none for any other line.
std::optional<QString> assSectionName(const QString& line);
bool isAssStyleSection(const QString& section);

// Centiseconds of "h:mm:ss.cc" (one or two fraction digits, "." or ","; minutes and seconds may exceed 59).
std::optional<qint64> parseAssTime(QStringView text);
// "h:mm:ss.cc"; a negative count is written as 0:00:00.00.
QString formatAssTime(qint64 centiseconds);

// A Format-governed record: cut at the first count − 1 commas, the rest (commas included) is the last
// field; fewer fields when the text has fewer commas.
QStringList splitAssFields(const QString& text, qsizetype count);

// The lower-case, trimmed names of a "Format:" line's rest.
QStringList assFormatNames(const QString& rest);

// An alignment column's value without leading zeros; none unless it is digits only.
std::optional<QString> normalizeAssAlignment(const QString& text);

// True when an override block of the text places it: \pos, \move, \org, or \an with a digit other than 2.
bool hasAssPositionTag(const QString& text);

// The words of a style name: split at non-letters, digit runs and case changes (OpSong, KTitle), lower
// case, Vietnamese letters without their marks.
QStringList assStyleWords(const QString& name);

// Style names of informational lines: the "TT_" prefix of merged informational styles, the words op, ed,
// ten, and words beginning with end, opening, song, karaoke, note, title or "chu thich".
bool isAssNonDialogueStyleName(const QString& name);

struct AssDialogueInfo {
    // Lower-case style name → its alignment, none when the style has no usable alignment.
    QHash<QString, std::optional<QString>> alignByStyle;
    // The lower-case name of the main dialogue style, none when no style carries enough of the lines.
    std::optional<QString> mainStyle;

    // Neither the style nor the text's override blocks place the line away from the bottom centre.
    bool unpositioned(const QString& styleKey, const QString& text) const;
    // A line of style "default" or of the main style that is unpositioned.
    bool isMainDialogue(const QString& styleField, const QString& text) const;
};

AssDialogueInfo readAssDialogueInfo(const QStringList& lines);

// Where an event's fields are: 10 fields (Layer, Start, End, Style, ..., Text) until a Format line that
// names start, end, style and text says otherwise.
struct AssEventLayout {
    qsizetype count = 10;
    qsizetype start = 1;
    qsizetype end = 2;
    qsizetype style = 3;
    qsizetype text = 9;

    // The layout a "Format:" line's rest gives, none when it lacks one of the four.
    static std::optional<AssEventLayout> fromFormat(const QString& rest);
};

// The rest after a prefix at the start of the left-trimmed line ("Dialogue:", "Format:"...), none when the
// line does not start with it.
std::optional<QString> assLineRest(const QString& line, QStringView prefix);

}  // namespace tavirelo::player
