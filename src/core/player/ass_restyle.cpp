/*
 * Rewrites a subtitle script line by line, either giving its main dialogue the viewer's style or
 * dropping that dialogue and keeping the rest. Both entry points first read the whole script into
 * a shape (line ends, byte order mark, time shift, dialogue classification), because whether a
 * line is dialogue depends on all of them. They then walk the lines once, tracking the current
 * section and the event column layout, which apply to the lines that follow. The restyling pass
 * also inserts resolution lines and one app style where the script has room for them, and after
 * the last line adds whichever are still due.
 */
#include "core/player/ass_restyle.h"

#include "core/player/ass_dialogue.h"

#include <QtCore/QRegularExpression>

#include <algorithm>
#include <cmath>

namespace tavirelo::player {

namespace {

// Serves both as the written Format line and, through assFormatNames, as the column list for the
// style's values, so the two always agree.
const QString defaultStyleFormat = QStringLiteral(
    "Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, Italic, "
    "Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, "
    "MarginR, MarginV, Encoding");

// Compiled on first use and shared afterwards. A "{" without a closing "}" does not match and
// stays in the text.
const QRegularExpression& overrideBlock() {
    static const QRegularExpression block(QStringLiteral("\\{[^}]*\\}"));
    return block;
}

// An integer when whole, else two decimals (3 × 720 / 1080 is written 2, not 2.00).
QString numberText(double value) {
    const QString text = QString::number(value, 'f', 2);
    // Rounding comes before the test, so 2.999 is written 3, while 2.5 is written 2.50.
    return text.endsWith(u".00") ? text.chopped(3) : text;
}

// A comma would end the field and a control character (a line break) the line: both become spaces.
QString fontNameField(const QString& family) {
    QString name = family;
    for (QChar& c : name)
        if (c == u',' || c.category() == QChar::Other_Control) c = u' ';
    return name;
}

QString roundedText(double value) { return QString::number(qint64(roundHalfAway(value))); }

// The flags tell that a PlayRes line exists, even if its value could not be read, so that no
// second one is written. The sizes are the fallback when neither side can be read.
struct ScriptSize {
    bool hasWidth = false;
    bool hasHeight = false;
    double width = 384;
    double height = 288;
};

// A downloaded script may claim any size; the geometry computed from it (and turned into integers) stays sane.
constexpr double kLargestScriptSide = 100000;

double boundedSide(double side) { return std::clamp(side, 1.0, kLargestScriptSide); }

// The last PlayResX/PlayResY that reads as a finite number, within 1..100000; one given alone gives the other
// at 16:9.
ScriptSize scriptSizeOf(const QStringList& lines) {
    ScriptSize size;
    std::optional<double> width, height;
    // The prefix is the 9 characters of "PlayResX:". A value that fails to read leaves the earlier
    // one in place.
    const auto read = [](const QString& trimmed, qsizetype prefix, std::optional<double>& into) {
        bool ok = false;
        const double value = assTrimmed(QStringView(trimmed).mid(prefix)).toDouble(&ok);
        if (ok && std::isfinite(value)) into = value;
    };
    for (const QString& line : lines) {
        const QString trimmed = assTrimmed(line);
        if (trimmed.startsWith(u"PlayResX:")) {
            size.hasWidth = true;
            read(trimmed, 9, width);
        } else if (trimmed.startsWith(u"PlayResY:")) {
            size.hasHeight = true;
            read(trimmed, 9, height);
        }
    }
    if (width) width = boundedSide(*width);
    if (height) height = boundedSide(*height);
    // The derived side is bounded again because it can leave the range: a height of 90000 would
    // give a width of 160000, which becomes 100000. In the usual case 720 gives 1280.
    if (height && !width) width = boundedSide(*height * 16 / 9);
    if (width && !height) height = boundedSide(*width * 9 / 16);
    size.width = width.value_or(size.width);
    size.height = height.value_or(size.height);
    return size;
}

// Gives the value for one lower-case column name. Sizes in the viewer's style are meant for a
// 1080-line picture and are scaled to the script's height; positions are percentages of the
// script's sides.
QString appStyleField(const SubtitleStyle& style, const QString& name, double playResX, double playResY) {
    const double scale = playResY / 1080;
    const bool box = style.backgroundOpacity > 0;
    const double shift = style.positionX / 100 * playResX;
    if (name == u"name") return kAppAssStyleName;
    if (name == u"fontname") return fontNameField(style.fontFamily);
    // A size of 48 in a 720-line script becomes 32. The lower bound keeps tiny scripts from
    // rounding the font down to 0.
    if (name == u"fontsize") return QString::number(std::clamp<qint64>(qint64(roundHalfAway(style.fontSize * scale)), 1, 100000));
    if (name == u"primarycolour" || name == u"secondarycolour") return assColor(style.color);
    if (name == u"outlinecolour" || name == u"tertiarycolour") {
        // With border style 3 the outline colour paints the box. ASS alpha runs the other way from
        // opacity, 0 being solid: opacity 0.75 gives 63.75, rounded to 64, so "&H40000000".
        return box ? assColor(QStringLiteral("#000000"), int(roundHalfAway((1 - style.backgroundOpacity) * 255)))
                   : assColor(style.outlineColor);
    }
    if (name == u"backcolour") return assColor(QStringLiteral("#000000"), 128);
    // ASS writes true as −1.
    if (name == u"bold") return QStringLiteral("-1");
    if (name == u"scalex" || name == u"scaley") return QStringLiteral("100");
    if (name == u"borderstyle") return box ? QStringLiteral("3") : QStringLiteral("1");
    // For a box this is the padding around the text, not a line width.
    if (name == u"outline") return numberText(box ? 4 * scale : style.outlineWidth * scale);
    if (name == u"alignment") return QStringLiteral("2");
    // Text is centred between the margins, so one margin has to grow by twice the shift. At width
    // 1920 a position of 5 % is a shift of 96: margins 202 and 10 move the centre right by 96. A
    // negative shift widens the right margin instead.
    if (name == u"marginl") return shift > 0 ? roundedText(10 + 2 * shift) : QStringLiteral("10");
    if (name == u"marginr") return shift < 0 ? roundedText(10 - 2 * shift) : QStringLiteral("10");
    // Measured up from the bottom edge, because alignment 2 is bottom centre: 10 % of 720 is 72.
    if (name == u"marginv") return roundedText(style.positionY / 100 * playResY);
    if (name == u"encoding") return QStringLiteral("1");
    return QStringLiteral("0");  // italic, underline, strikeout, spacing, angle, shadow, alphalevel, unknown
}

// What both passes need to know of the script before they change a line; it is filled once by
// shapeOf.
struct ScriptShape {
    QString lineEnd;
    bool bom = false;
    QStringList lines;
    qint64 shift = 0;  // centiseconds subtracted from every time
    AssDialogueInfo info;
};

ScriptShape shapeOf(const QString& script, double offsetSec) {
    ScriptShape shape;
    // One "\r\n" anywhere makes the whole result use it, so mixed line ends come out uniform.
    shape.lineEnd = script.contains(u"\r\n") ? QStringLiteral("\r\n") : QStringLiteral("\n");
    shape.bom = script.startsWith(QChar(0xFEFF));
    shape.lines = assLines(script);
    // Going through normalized() puts a raw offset under the same limits as one from a viewer's
    // style. An offset of 1.5 seconds becomes 150.
    shape.shift = qint64(roundHalfAway(SubtitleStyle{.timeOffsetSec = offsetSec}.normalized().timeOffsetSec * 100));
    shape.info = readAssDialogueInfo(shape.lines);
    return shape;
}

QString joined(const ScriptShape& shape, const QStringList& lines) {
    // Puts back the mark that assLines removed. Line ends go only between lines, so none is added
    // after the last.
    return (shape.bom ? QString(QChar(0xFEFF)) : QString()) + lines.join(shape.lineEnd);
}

// The event's fields when the line splits into the layout's count.
std::optional<QStringList> dialogueFields(const QString& line, const AssEventLayout& layout) {
    const std::optional<QString> rest = assLineRest(line, u"Dialogue:");
    if (!rest) return std::nullopt;
    QStringList fields = splitAssFields(assLeftTrimmed(*rest), layout.count);
    // A line with too few fields is refused here, so callers can index the result by the layout's
    // columns.
    if (fields.size() != layout.count) return std::nullopt;
    return fields;
}

// Start and End shifted, when both parse.
bool shiftTimes(QStringList& fields, const AssEventLayout& layout, qint64 shift) {
    const std::optional<qint64> start = parseAssTime(fields[layout.start]);
    const std::optional<qint64> end = parseAssTime(fields[layout.end]);
    // Both times are read before either is written, so on failure the fields are unchanged.
    if (!start || !end) return false;
    // A positive shift moves the line earlier. A start of 0:00:01.00 with a shift of 150 would be
    // −50 and is written 0:00:00.00.
    fields[layout.start] = formatAssTime(*start - shift);
    fields[layout.end] = formatAssTime(*end - shift);
    return true;
}

QString dialogueLine(const QStringList& fields) { return QStringLiteral("Dialogue: ") + fields.join(QLatin1Char(',')); }

}  // namespace

QString assColor(const QString& color, int alpha) {
    const QString hex = normalizeSubtitleColor(color, QStringLiteral("#FFFFFF"));
    const QString a = QStringLiteral("%1").arg(std::clamp(alpha, 0, 255), 2, 16, QLatin1Char('0')).toUpper();
    // ASS orders colours alpha, blue, green, red, so the pairs of "#RRGGBB" are taken from the
    // end: "#FF8000" with alpha 0 gives "&H000080FF".
    return QStringLiteral("&H") + a + hex.mid(5, 2) + hex.mid(3, 2) + hex.mid(1, 2);
}

// PlayRes lines are added only where the script has none, while both LayoutRes lines are always
// given, so the caller has to drop existing ones.
QStringList assLayoutLines(bool hasWidth, bool hasHeight, double playResX, double playResY) {
    QStringList lines;
    if (!hasWidth) lines.append(QStringLiteral("PlayResX: ") + numberText(playResX));
    if (!hasHeight) lines.append(QStringLiteral("PlayResY: ") + numberText(playResY));
    lines.append(QStringLiteral("LayoutResX: ") + numberText(playResX));
    lines.append(QStringLiteral("LayoutResY: ") + numberText(playResY));
    return lines;
}

QString buildAssStyleLine(const SubtitleStyle& style, const QStringList& fieldNames, double playResX, double playResY) {
    QStringList values;
    // One value per name in the given order, which keeps the line in step with its Format; names
    // must be lower case to be recognised.
    for (const QString& name : fieldNames) values.append(appStyleField(style, name, playResX, playResY));
    return QStringLiteral("Style: ") + values.join(QLatin1Char(','));
}

QString rewriteAss(const QString& script, const SubtitleStyle& viewerStyle) {
    const SubtitleStyle style = viewerStyle.normalized();
    const ScriptShape shape = shapeOf(script, style.timeOffsetSec);
    const ScriptSize size = scriptSizeOf(shape.lines);
    const auto styleLine = [&](const QStringList& names) {
        return buildAssStyleLine(style, names, size.width, size.height);
    };
    const QStringList defaultNames = assFormatNames(defaultStyleFormat);
    // The start of an app style line as buildAssStyleLine writes it when the name is the first
    // column. Such lines are dropped below, so rewriting an already rewritten script does not pile
    // up styles.
    const QString appStylePrefix = QStringLiteral("style: ") + kAppAssStyleName.toLower() + QLatin1Char(',');
    QStringList infoBlock{QStringLiteral("[Script Info]"), QStringLiteral("ScriptType: v4.00+")};
    infoBlock += assLayoutLines(false, false, size.width, size.height);
    infoBlock.append(QString());

    QStringList out;
    // The written flags keep each insertion to a single time, wherever in the script its place
    // turns up.
    bool layoutWritten = false, styleWritten = false, stylesSeen = false;
    QString section;
    AssEventLayout layout;
    // The layout lines go at the end of the script info, before its trailing empty lines.
    const auto writeLayoutIntoInfo = [&] {
        int empties = 0;
        // The empty lines are taken off, counted and put back after the new lines, so the gap
        // before the next header stays.
        while (!out.isEmpty() && assTrimmed(out.last()).isEmpty()) {
            out.removeLast();
            ++empties;
        }
        out += assLayoutLines(size.hasWidth, size.hasHeight, size.width, size.height);
        for (int i = 0; i < empties; ++i) out.append(QString());
        layoutWritten = true;
    };

    for (const QString& line : shape.lines) {
        if (const std::optional<QString> name = assSectionName(line)) {
            if (!layoutWritten && *name != u"script info") {
                // Leaving the script info completes it in place; a first header of another kind
                // means there was none so far, and a whole block goes before that header.
                if (section == u"script info") writeLayoutIntoInfo();
                else out += infoBlock;
                layoutWritten = true;
            }
            // The styles section ended without a Format line, so the style is added in the default
            // column order. This has to happen before the new header is appended, or the style
            // would land in the next section.
            if (isAssStyleSection(section) && !styleWritten) {
                out.append(styleLine(defaultNames));
                styleWritten = true;
            }
            if (isAssStyleSection(*name)) stylesSeen = true;
            // No styles came before the events, so a complete section is put in front of them. A
            // styles section further down then gets no second app style.
            if (*name == u"events" && !stylesSeen && !styleWritten) {
                out += {QStringLiteral("[V4+ Styles]"), QStringLiteral("Format: ") + defaultStyleFormat,
                        styleLine(defaultNames), QString()};
                styleWritten = true;
            }
            out.append(line);
            section = *name;
            continue;
        }
        if (section == u"script info") {
            const QString key = assTrimmed(line).toLower();
            // Old LayoutRes lines are dropped because fresh ones are written; all other info lines
            // stay.
            if (!key.startsWith(u"layoutresx:") && !key.startsWith(u"layoutresy:")) out.append(line);
        } else if (isAssStyleSection(section)) {
            if (assLeftTrimmed(line).toLower().startsWith(appStylePrefix)) continue;
            out.append(line);
            const std::optional<QString> format = assLineRest(line, u"Format:");
            // Placed right under the first Format line and in that line's column order. Later
            // Format lines add nothing.
            if (format && !styleWritten) {
                out.append(styleLine(assFormatNames(*format)));
                styleWritten = true;
            }
        } else if (section == u"events") {
            if (const std::optional<QString> format = assLineRest(line, u"Format:")) {
                // A Format that lacks a needed column leaves the previous layout in force.
                layout = AssEventLayout::fromFormat(*format).value_or(layout);
                out.append(line);
                continue;
            }
            std::optional<QStringList> fields = dialogueFields(line, layout);
            // Comments, lines with too few fields and lines with unreadable times pass through
            // exactly as written, with their own style.
            if (!fields || !shiftTimes(*fields, layout, shape.shift)) {
                out.append(line);
                continue;
            }
            // Override blocks go as well, since their inline fonts, colours and sizes would win
            // over the viewer's style.
            if (shape.info.isMainDialogue((*fields)[layout.style], (*fields)[layout.text])) {
                (*fields)[layout.style] = kAppAssStyleName;
                (*fields)[layout.text].remove(overrideBlock());
            }
            // Lines that are not main dialogue also come through here: they get the shifted times
            // but keep style and text.
            out.append(dialogueLine(*fields));
        } else {
            out.append(line);
        }
    }

    // The script ended inside its info section, so no later header triggered the insertion.
    if (section == u"script info" && !layoutWritten) writeLayoutIntoInfo();
    // Only a script without any section header gets here with the layout still due; the block then
    // goes in front of everything.
    if (!layoutWritten) out = infoBlock + out;
    // A styles section at the very end takes the style directly; with neither styles nor events, a
    // new section is appended.
    if (isAssStyleSection(section) && !styleWritten) {
        out.append(styleLine(defaultNames));
    } else if (!styleWritten) {
        out += {QString(), QStringLiteral("[V4+ Styles]"), QStringLiteral("Format: ") + defaultStyleFormat,
                styleLine(defaultNames)};
    }
    return joined(shape, out);
}

QString filterInfoOnlyAss(const QString& script, double offsetSec) {
    const ScriptShape shape = shapeOf(script, offsetSec);
    QStringList out;
    QString section;
    AssEventLayout layout;
    for (const QString& line : shape.lines) {
        if (const std::optional<QString> name = assSectionName(line)) section = *name;
        // The events header itself has already changed the section, so it goes on past this test
        // and is kept below as a line without fields.
        if (section != u"events") {
            out.append(line);
            continue;
        }
        // There is no skip after this: a Format line yields no dialogue fields and is copied by
        // the branch below.
        if (const std::optional<QString> format = assLineRest(line, u"Format:"))
            layout = AssEventLayout::fromFormat(*format).value_or(layout);
        std::optional<QStringList> fields = dialogueFields(line, layout);
        if (!fields) {
            out.append(line);
            continue;
        }
        if (shape.info.isMainDialogue((*fields)[layout.style], (*fields)[layout.text])) continue;
        // Without a shift the original line is kept character for character, and so is a line
        // whose times cannot be read.
        if (shape.shift != 0 && shiftTimes(*fields, layout, shape.shift)) out.append(dialogueLine(*fields));
        else out.append(line);
    }
    return joined(shape, out);
}

}  // namespace tavirelo::player
