/*
 * Parses the two scripts into info lines, style records and event records, then writes one script
 * from them, with the dialogue script's records first. Both must yield a document with the same
 * resolution text, or nothing is merged. Records stay in their own script's column order until
 * they are written, when they are rearranged to the one Format chosen for the output. The
 * informational styles have to be written before the events, because renaming them gathers the
 * names that resets inside event text are checked against. Blank lines, comment lines and sections
 * other than script info, styles and events are not carried over.
 */
#include "core/player/ass_merge.h"

#include "core/player/ass_dialogue.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

namespace tavirelo::player {

namespace {

// Has to stay the prefix that isAssNonDialogueStyleName recognises, or merged signs and songs
// could be taken for dialogue.
const QString informationalPrefix = QStringLiteral("TT_");

struct AssEvent {
    QString kind;  // "Dialogue" or "Comment", as written
    // In the column order of the script the event came from; reorder brings them to the output's
    // order.
    QStringList fields;
};

// Cut at the first count − 1 commas when the count is known and above 1, else at every comma.
QStringList splitFields(const QString& value, const std::optional<QStringList>& format, qsizetype fallback) {
    const qsizetype count = format ? format->size() : fallback;
    // The limit keeps commas inside the last field: with 10 columns "Hello, you" stays one text.
    // Styles without a Format pass 0 and are cut at every comma.
    return count > 1 ? splitAssFields(value, count) : value.split(QLatin1Char(','));
}

// Unlike assFormatNames this keeps the case as written, since the names are written out again in
// the merged Format line; comparisons lower them when needed.
QStringList formatNames(const QString& value) {
    QStringList names;
    for (const QString& name : value.split(QLatin1Char(','))) names.append(assTrimmed(name));
    return names;
}

// Gives −1 without a Format or without the column, and callers then leave that column alone.
qsizetype indexOfName(const std::optional<QStringList>& format, QStringView lowerName) {
    if (!format) return -1;
    for (qsizetype i = 0; i < format->size(); ++i)
        if (format->at(i).toLower() == lowerName) return i;
    return -1;
}

bool sameFormat(const QStringList& a, const QStringList& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].toLower() != b[i].toLower()) return false;
    return true;
}

// The fields rearranged from one Format to another; a column the source lacks becomes empty.
QStringList reorder(const QStringList& fields, const std::optional<QStringList>& from,
                    const std::optional<QStringList>& to) {
    // Without both Formats there is nothing to map by, so the fields pass through in the order
    // they have.
    if (!from || !to || sameFormat(*from, *to)) return fields;
    QHash<QString, qsizetype> positions;
    // Inserting a name again replaces its position, so of two columns with the same name the later
    // one supplies the value.
    for (qsizetype i = 0; i < from->size(); ++i) positions.insert(from->at(i).toLower(), i);
    QStringList result;
    for (const QString& name : *to) {
        const qsizetype at = positions.value(name.toLower(), -1);
        // A record may have fewer fields than its Format names; the columns past its end become
        // empty too. From "Name, Bold" to "Bold, Italic, Name", the record "A,1" becomes "1,,A".
        result.append(at >= 0 && at < fields.size() ? fields[at] : QString());
    }
    return result;
}

// One parsed script. A Format is none until its section gives one, and style and event records
// keep their file order.
struct AssDoc {
    QStringList infoLines;
    std::optional<QStringList> styleFormat;
    QList<QStringList> styles;
    std::optional<QStringList> eventFormat;
    QList<AssEvent> events;

    static std::optional<AssDoc> parse(const QString& script);

    // The script info's value of a key, "as written".
    QString infoValue(QStringView lowerKey, const QString& fallback) const {
        for (const QString& line : infoLines) {
            const qsizetype colon = line.indexOf(QLatin1Char(':'));
            const QString key = assTrimmed(QStringView(line).left(colon)).toLower();
            // The first line with the key wins. A key with nothing after the colon gives an empty
            // text, not the fallback.
            if (!key.isEmpty() && key == lowerKey) return assTrimmed(QStringView(line).mid(colon + 1));
        }
        return fallback;
    }
    // The fallbacks make a script that gives no resolution equal to one that writes 384 and 288.
    QString playRes() const {
        return infoValue(u"playresx", QStringLiteral("384")) + QLatin1Char('x') +
               infoValue(u"playresy", QStringLiteral("288"));
    }
};

std::optional<AssDoc> AssDoc::parse(const QString& script) {
    AssDoc doc;
    bool hasEvents = false;
    QString section;
    for (const QString& line : assLines(script)) {
        const QString right = assRightTrimmed(line);
        const QString trimmed = assTrimmed(line);
        // Section headers are tested first because they need no colon and would otherwise be
        // skipped below.
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            section = assTrimmed(QStringView(trimmed).mid(1, trimmed.size() - 2)).toLower();
            if (section == u"events") hasEvents = true;
            continue;
        }
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';'))) continue;
        // Searched in the text trimmed only on the right, so that info lines keep their leading
        // blanks when they are copied out.
        const qsizetype colon = right.indexOf(QLatin1Char(':'));
        if (colon < 0) continue;
        const QString key = assTrimmed(QStringView(right).left(colon));
        const QString value = assLeftTrimmed(QStringView(right).mid(colon + 1));
        if (section == u"script info") {
            doc.infoLines.append(right);
        } else if (isAssStyleSection(section)) {
            // Records are cut by the Format read so far, so the Format line has to come before
            // them.
            if (key.compare(u"format", Qt::CaseInsensitive) == 0) doc.styleFormat = formatNames(value);
            else if (key.compare(u"style", Qt::CaseInsensitive) == 0) doc.styles.append(splitFields(value, doc.styleFormat, 0));
        } else if (section == u"events") {
            if (key.compare(u"format", Qt::CaseInsensitive) == 0) doc.eventFormat = formatNames(value);
            else if (key == u"Dialogue" || key == u"Comment") doc.events.append(AssEvent{key, splitFields(value, doc.eventFormat, 10)});
        }
    }
    // An events header is enough, even with no events under it; a script without one gives no
    // document.
    if (!hasEvents) return std::nullopt;
    return doc;
}

// Resets (\rName) inside override blocks that name a moved style point at its new name.
QString renameResets(const QString& text, const QSet<QString>& moved) {
    static const QRegularExpression block(QStringLiteral("\\{[^}]*\\}"));
    // Needs at least one character after "\r", so a bare reset, which names no style, stays as it
    // is.
    static const QRegularExpression reset(QStringLiteral("\\\\r([^\\\\}]+)"));
    QString result;
    qsizetype from = 0;
    for (const QRegularExpressionMatch& found : block.globalMatch(text)) {
        // Text between override blocks is copied untouched; only what stands inside braces is
        // searched for resets.
        result += QStringView(text).mid(from, found.capturedStart() - from);
        const QString blockText = found.captured(0);
        qsizetype blockFrom = 0;
        for (const QRegularExpressionMatch& tag : reset.globalMatch(blockText)) {
            const QString name = assTrimmed(tag.capturedView(1));
            result += QStringView(blockText).mid(blockFrom, tag.capturedStart() - blockFrom);
            // With "sign" moved, "{\rSign\b1}" becomes "{\rTT_Sign\b1}". A reset to a name that
            // was not moved keeps its exact text.
            result += moved.contains(name.toLower()) ? QStringLiteral("\\r") + informationalPrefix + name : tag.captured(0);
            blockFrom = tag.capturedEnd();
        }
        result += QStringView(blockText).mid(blockFrom);
        from = found.capturedEnd();
    }
    result += QStringView(text).mid(from);
    return result;
}

}  // namespace

std::optional<QString> mergeSplitAss(const QString& dialogue, const QString& informational) {
    const std::optional<AssDoc> main = AssDoc::parse(dialogue);
    const std::optional<AssDoc> info = AssDoc::parse(informational);
    if (!main || !info || main->playRes() != info->playRes()) return std::nullopt;

    QStringList out{QStringLiteral("[Script Info]")};
    out += main->infoLines;
    out += {QString(), QStringLiteral("[V4+ Styles]")};
    // The dialogue script's Format wins, and the other's is used only if it has none. If neither
    // has one, no Format line is written and records keep their own order.
    const std::optional<QStringList> styleFormat = main->styleFormat ? main->styleFormat : info->styleFormat;
    if (styleFormat) out.append(QStringLiteral("Format: ") + styleFormat->join(QStringLiteral(", ")));
    for (const QStringList& style : main->styles)
        out.append(QStringLiteral("Style: ") + reorder(style, main->styleFormat, styleFormat).join(QLatin1Char(',')));
    QSet<QString> moved;
    const qsizetype nameColumn = indexOfName(styleFormat, u"name");
    for (const QStringList& style : info->styles) {
        QStringList fields = reorder(style, info->styleFormat, styleFormat);
        if (nameColumn >= 0 && nameColumn < fields.size()) {
            const QString name = assTrimmed(fields[nameColumn]);
            // Stored in lower case, as renameResets looks names up, while the written style keeps
            // its case.
            moved.insert(name.toLower());
            fields[nameColumn] = informationalPrefix + name;
        }
        out.append(QStringLiteral("Style: ") + fields.join(QLatin1Char(',')));
    }

    out += {QString(), QStringLiteral("[Events]")};
    const std::optional<QStringList> eventFormat = main->eventFormat ? main->eventFormat : info->eventFormat;
    if (eventFormat) out.append(QStringLiteral("Format: ") + eventFormat->join(QStringLiteral(", ")));
    for (const AssEvent& event : main->events)
        out.append(event.kind + QStringLiteral(": ") + reorder(event.fields, main->eventFormat, eventFormat).join(QLatin1Char(',')));
    const qsizetype styleColumn = indexOfName(eventFormat, u"style");
    const qsizetype textColumn = indexOfName(eventFormat, u"text");
    for (const AssEvent& event : info->events) {
        QStringList fields = reorder(event.fields, info->eventFormat, eventFormat);
        if (styleColumn >= 0 && styleColumn < fields.size()) {
            const QString style = assTrimmed(fields[styleColumn]);
            // An empty style field becomes "TT_Default", so the event still lands on an
            // informational style name. The prefix is added even when no style of that name was
            // defined.
            fields[styleColumn] = informationalPrefix + (style.isEmpty() ? QStringLiteral("Default") : style);
        }
        // Both columns are looked up in the output's Format, so this has to follow the reordering.
        if (textColumn >= 0 && textColumn < fields.size()) fields[textColumn] = renameResets(fields[textColumn], moved);
        out.append(event.kind + QStringLiteral(": ") + fields.join(QLatin1Char(',')));
    }
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

}  // namespace tavirelo::player
