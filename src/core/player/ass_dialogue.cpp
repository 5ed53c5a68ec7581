/*
 * Reads ASS subtitle scripts far enough to tell spoken dialogue from signs, songs and notes.
 * readAssDialogueInfo goes over the lines twice: first to record the alignment of each style, then
 * to count the unpositioned dialogue lines per style and choose a main one. The order matters,
 * because the count relies on the recorded alignments. isMainDialogue then judges single events
 * against that result, using the same position test as the count.
 */
#include "core/player/ass_dialogue.h"

#include <QtCore/QRegularExpression>

#include <algorithm>
#include <utility>

namespace tavirelo::player {

namespace {

// Unlike QChar::isSpace this also counts U+FEFF, so a byte order mark inside the text is trimmed
// like a space.
bool isAssSpace(char16_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000 || c == 0xFEFF;
}

qsizetype firstNonSpace(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && isAssSpace(text[i].unicode())) ++i;
    return i;
}

qsizetype endOfNonSpace(QStringView text) {
    qsizetype end = text.size();
    while (end > 0 && isAssSpace(text[end - 1].unicode())) --end;
    return end;
}

bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
// A character is lower case when upper-casing changes it. Characters without case, such as Chinese
// ones, are neither lower nor upper, so assStyleWords treats them as separators.
bool isLower(char32_t c) { return QChar::toUpper(c) != c; }
bool isUpper(char32_t c) { return QChar::toLower(c) != c; }

// The 67 Vietnamese letters with marks and their plain letters, position by position.
const QString& markedLetters() {
    static const QString letters = QString::fromUtf8(
        "àáạảãâầấậẩẫăằắặẳẵèéẹẻẽêềếệểễìíịỉĩòóọỏõôồốộổỗơờớợởỡùúụủũưừứựửữỳýỵỷỹđ");
    return letters;
}
// Indexed with positions found in markedLetters(), so both strings must keep the same length and
// order.
const QString plainLetters = QStringLiteral("aaaaaaaaaaaaaaaaaeeeeeeeeeeeiiiiiooooooooooooooooouuuuuuuuuuuyyyyyd");

char32_t plainLower(char32_t c) {
    const char32_t lower = QChar::toLower(c);
    // The table holds 16-bit characters only; cutting a larger code point down to 16 bits could
    // match one of them by accident.
    if (lower > 0xFFFF) return lower;
    const qsizetype at = markedLetters().indexOf(QChar(char16_t(lower)));
    return at < 0 ? lower : plainLetters[at].unicode();
}

}  // namespace

// Drops one leading byte order mark, which would otherwise stick to the first line. A lone
// carriage return does not end a line.
QStringList assLines(const QString& script) {
    static const QRegularExpression lineBreak(QStringLiteral("\r?\n"));
    QStringView text(script);
    if (text.startsWith(QChar(0xFEFF))) text = text.mid(1);
    return text.toString().split(lineBreak);
}

QString assTrimmed(QStringView text) {
    const qsizetype start = firstNonSpace(text);
    // For three spaces the start is 3 and the end is 0, so the length is raised from -3 to 0 and
    // the result is empty.
    return text.mid(start, std::max<qsizetype>(0, endOfNonSpace(text) - start)).toString();
}

QString assLeftTrimmed(QStringView text) { return text.mid(firstNonSpace(text)).toString(); }

QString assRightTrimmed(QStringView text) { return text.left(endOfNonSpace(text)).toString(); }

std::optional<QString> assSectionName(const QString& line) {
    const QString trimmed = assTrimmed(line);
    // At least one character must stand between the brackets, so "[]" is no section. "[V4+
    // Styles]" gives "v4+ styles", the lower-case form the callers compare with.
    if (trimmed.size() < 3 || !trimmed.startsWith(QLatin1Char('[')) || !trimmed.endsWith(QLatin1Char(']')))
        return std::nullopt;
    return trimmed.mid(1, trimmed.size() - 2).toLower();
}

bool isAssStyleSection(const QString& section) { return section == u"v4+ styles" || section == u"v4 styles"; }

std::optional<qint64> parseAssTime(QStringView text) {
    static const QRegularExpression time(QStringLiteral("^(\\d+):(\\d{1,2}):(\\d{1,2})(?:[.,](\\d{1,2}))?$"));
    const QRegularExpressionMatch match = time.match(assTrimmed(text));
    if (!match.hasMatch()) return std::nullopt;
    bool ok = false;
    const qint64 hours = match.capturedView(1).toLongLong(&ok);
    // toLongLong fails on more digits than 64 bits hold, and the cap keeps hours * 360000 at
    // 3.6e14 or less, far from overflow.
    if (!ok || hours > 1'000'000'000) return std::nullopt;
    // Padded on the right, because ".5" means 50 centiseconds and not 5: "0:01:02.5" gives 6000 +
    // 200 + 50 = 6250. A missing fraction becomes "00".
    const QString fraction = match.captured(4).leftJustified(2, QLatin1Char('0'));
    return hours * 360000 + match.capturedView(2).toInt() * 6000 + match.capturedView(3).toInt() * 100 +
           fraction.toInt();
}

// Negative times are written as zero. 6250 gives 0 hours, 1 minute, 62 % 60 = 2 seconds and 50
// centiseconds, so "0:01:02.50".
QString formatAssTime(qint64 centiseconds) {
    const qint64 t = std::max<qint64>(0, centiseconds);
    const auto two = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    return QString::number(t / 360000) + QLatin1Char(':') + two(t / 6000 % 60) + QLatin1Char(':') +
           two(t / 100 % 60) + QLatin1Char('.') + two(t % 100);
}

// Splits at the first count - 1 commas only, so the last field keeps its own: with a count of 3,
// "a,b,c,d" gives "a", "b" and "c,d". Too few commas give fewer fields, which the caller must
// check.
QStringList splitAssFields(const QString& text, qsizetype count) {
    QStringList fields;
    qsizetype from = 0;
    while (fields.size() < count - 1) {
        const qsizetype comma = text.indexOf(QLatin1Char(','), from);
        if (comma < 0) break;
        fields.append(text.mid(from, comma - from));
        from = comma + 1;
    }
    fields.append(text.mid(from));
    return fields;
}

QStringList assFormatNames(const QString& rest) {
    QStringList names;
    for (const QString& name : rest.split(QLatin1Char(','))) names.append(assTrimmed(name).toLower());
    return names;
}

// Brings equal numbers to one spelling for text comparison: "02" becomes "2" and "00" becomes "0".
// Anything with a character other than 0 to 9, such as "-1", gives none.
std::optional<QString> normalizeAssAlignment(const QString& text) {
    const QString trimmed = assTrimmed(text);
    if (trimmed.isEmpty()) return std::nullopt;
    for (const QChar c : trimmed)
        if (c < u'0' || c > u'9') return std::nullopt;
    QString digits = trimmed;
    static const QRegularExpression leadingZeros(QStringLiteral("^0+"));
    digits.remove(leadingZeros);
    return digits.isEmpty() ? QStringLiteral("0") : digits;
}

bool hasAssPositionTag(const QString& text) {
    static const QRegularExpression block(QStringLiteral("\\{[^}]*\\}"));
    static const QRegularExpression placing(QStringLiteral("\\\\(?:pos|move|org)\\s*\\(|\\\\an\\s*([0-9])"));
    for (const QRegularExpressionMatch& found : block.globalMatch(text)) {
        for (const QRegularExpressionMatch& tag : placing.globalMatch(found.captured(0))) {
            // The pos, move and org tags capture no digit and count at once. For the an tag only a
            // digit other than 2, the usual bottom centre, counts: {\an8} gives true, {\an2} alone
            // does not.
            if (!tag.hasCaptured(1) || tag.captured(1) != u"2") return true;
        }
    }
    return false;
}

QStringList assStyleWords(const QString& name) {
    QList<char32_t> points;
    // Combining marks are dropped here, so a letter followed by a separate mark reads like its
    // plain letter; letters with a built-in mark are left to plainLower.
    for (const char32_t c : name.toUcs4())
        if (c < 0x300 || c > 0x36F) points.append(c);
    QStringList words;
    QString word;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const char32_t c = points[i];
        if (!isDigit(c) && !isLower(c) && !isUpper(c)) {
            if (!word.isEmpty()) words.append(std::exchange(word, QString()));
            continue;
        }
        if (!word.isEmpty()) {
            // A non-empty word means the character before was added to it, so i is at least 1
            // here.
            const char32_t previous = points[i - 1];
            const bool nextIsLower = i + 1 < points.size() && isLower(points[i + 1]);
            // Splits between digits and letters, at a lower-to-upper change, and before the last
            // capital of a run that a lower-case letter follows: "OPRomaji2" gives "op", "romaji"
            // and "2".
            if (isDigit(previous) != isDigit(c) || (isLower(previous) && isUpper(c)) ||
                (isUpper(previous) && isUpper(c) && nextIsLower))
                words.append(std::exchange(word, QString()));
        }
        const char32_t plain = plainLower(c);
        word += QString::fromUcs4(&plain, 1);
    }
    if (!word.isEmpty()) words.append(word);
    return words;
}

bool isAssNonDialogueStyleName(const QString& name) {
    // Tested on the name itself, because assStyleWords drops the underscore.
    if (assTrimmed(name).toLower().startsWith(u"tt_")) return true;
    // The spaces at both ends let a plain search respect word borders: "Top" does not match " op
    // ", while "Songs" matches " song".
    const QString probe = QLatin1Char(' ') + assStyleWords(name).join(QLatin1Char(' ')) + QLatin1Char(' ');
    for (const char* whole : {" op ", " ed ", " ten "})
        if (probe.contains(QLatin1String(whole))) return true;
    for (const char* start : {" end", " opening", " song", " karaoke", " note", " title", " chu thich"})
        if (probe.contains(QLatin1String(start))) return true;
    return false;
}

bool AssDialogueInfo::unpositioned(const QString& styleKey, const QString& text) const {
    // A style that was never listed and one without a readable alignment both give none, and then
    // the text's own tags decide.
    const std::optional<QString> align = alignByStyle.value(styleKey);
    if (align && *align != u"2") return false;
    return !hasAssPositionTag(text);
}

bool AssDialogueInfo::isMainDialogue(const QString& styleField, const QString& text) const {
    const QString key = assTrimmed(styleField).toLower();
    // "default" is accepted even when another style was chosen as the main one.
    return (key == u"default" || key == mainStyle) && unpositioned(key, text);
}

// All four columns are required. With none as the result, readAssDialogueInfo keeps the layout it
// already had.
std::optional<AssEventLayout> AssEventLayout::fromFormat(const QString& rest) {
    const QStringList names = assFormatNames(rest);
    const qsizetype start = names.indexOf(u"start"), end = names.indexOf(u"end"), style = names.indexOf(u"style"),
                    text = names.indexOf(u"text");
    if (start < 0 || end < 0 || style < 0 || text < 0) return std::nullopt;
    return AssEventLayout{names.size(), start, end, style, text};
}

std::optional<QString> assLineRest(const QString& line, QStringView prefix) {
    // Only space before the prefix is skipped; the prefix must match in case, and the rest is
    // returned untrimmed.
    const QString trimmed = assLeftTrimmed(line);
    if (!trimmed.startsWith(prefix)) return std::nullopt;
    return trimmed.mid(prefix.size());
}

AssDialogueInfo readAssDialogueInfo(const QStringList& lines) {
    AssDialogueInfo info;
    QString section;
    qsizetype nameIndex = 0;
    std::optional<qsizetype> alignIndex;
    for (const QString& line : lines) {
        if (const std::optional<QString> name = assSectionName(line)) {
            section = *name;
            continue;
        }
        if (!isAssStyleSection(section)) continue;
        if (const std::optional<QString> rest = assLineRest(line, u"Format:")) {
            const QStringList names = assFormatNames(*rest);
            // A Format line without a name column falls back to the first column, since indexOf
            // gives -1.
            nameIndex = std::max<qsizetype>(0, names.indexOf(u"name"));
            const qsizetype align = names.indexOf(u"alignment");
            alignIndex = align < 0 ? std::nullopt : std::optional(align);
        } else if (const std::optional<QString> style = assLineRest(line, u"Style:")) {
            const QStringList fields = style->split(QLatin1Char(','));
            // A line too short to reach the name is skipped; one that only lacks the alignment is
            // still recorded, with none.
            if (nameIndex >= fields.size()) continue;
            info.alignByStyle.insert(assTrimmed(fields[nameIndex]).toLower(),
                                     alignIndex && *alignIndex < fields.size()
                                         ? normalizeAssAlignment(fields[*alignIndex])
                                         : std::nullopt);
        }
    }

    QHash<QString, int> counts;
    QHash<QString, QString> firstNames;
    QStringList order;
    int total = 0;
    AssEventLayout layout;
    // Without this the second pass would begin in the section where the first one ended.
    section.clear();
    for (const QString& line : lines) {
        if (const std::optional<QString> name = assSectionName(line)) {
            section = *name;
            continue;
        }
        if (section != u"events") continue;
        if (const std::optional<QString> rest = assLineRest(line, u"Format:")) {
            layout = AssEventLayout::fromFormat(*rest).value_or(layout);
        } else if (const std::optional<QString> rest = assLineRest(line, u"Dialogue:")) {
            const QStringList fields = splitAssFields(assLeftTrimmed(*rest), layout.count);
            if (fields.size() != layout.count) continue;
            const QString styleName = assTrimmed(fields[layout.style]);
            const QString key = styleName.toLower();
            // Positioned lines enter neither the style's count nor the total, so the share tested
            // at the end is of unpositioned lines only.
            if (!info.unpositioned(key, fields[layout.text])) continue;
            if (!counts.contains(key)) {
                order.append(key);
                // Kept with its original case, because assStyleWords splits at case changes that
                // the lower-cased key has lost.
                firstNames.insert(key, styleName);
            }
            ++counts[key];
            ++total;
        }
    }

    // "default" first, so it wins ties; among the others the first to appear.
    order.removeOne(QStringLiteral("default"));
    if (counts.contains(QStringLiteral("default"))) order.prepend(QStringLiteral("default"));
    std::optional<QString> candidate;
    int best = 0;
    for (const QString& key : order) {
        // Such a style cannot win, but its lines remain in the total and so lower the share of the
        // others.
        if (isAssNonDialogueStyleName(firstNames.value(key))) continue;
        if (!candidate || counts.value(key) > best) {
            candidate = key;
            best = counts.value(key);
        }
    }
    if (candidate && best * 10 >= total * 3) info.mainStyle = candidate;
    return info;
}

}  // namespace tavirelo::player
