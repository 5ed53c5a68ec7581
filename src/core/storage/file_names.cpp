/*
 * Turns a text into a file name by blanking unsafe characters, cutting to both limits, trimming
 * the end and guarding against Windows device names. The order matters: the cut can leave a blank
 * or dot at the end, and the device check needs the finished name. The ending is added as given
 * and does not count toward the limits.
 */
#include "core/storage/file_names.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QTextBoundaryFinder>

namespace tavirelo::storage {

namespace {

bool isUnsafe(QChar c) {
    const char16_t u = c.unicode();
    return u <= 0x1F || (u >= 0x7F && u <= 0x9F) || c.category() == QChar::Other_Format ||
           QStringView(u"\"<>:/\\|?*").contains(c);
}

// The longest start of the text within both limits that ends between two grapheme clusters.
QString cut(const QString& text, const FileNameLimits& limits) {
    if (text.size() <= limits.maxUnits && text.toUtf8().size() <= limits.maxBytes) return text;
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    qsizetype kept = 0;
    qsizetype bytes = 0;
    // toNextBoundary() returns -1 after the last cluster. With maxBytes 2, "aé" keeps "a": é needs
    // 2 more bytes, and 1 + 2 is over the limit.
    for (qsizetype next; (next = clusters.toNextBoundary()) > 0;) {
        const qsizetype more = QStringView(text).mid(kept, next - kept).toUtf8().size();
        if (next > limits.maxUnits || bytes + more > limits.maxBytes) break;
        kept = next;
        bytes += more;
    }
    return text.left(kept);
}

}  // namespace

bool isWindowsDeviceName(const QString& name) {
    static const QRegularExpression device(QStringLiteral("^(con|prn|aux|nul|conin\\$|conout\\$|com[1-9¹²³]|lpt[1-9¹²³])$"),
                                           QRegularExpression::CaseInsensitiveOption);
    // "nul .tar.gz" gives "nul ", then "nul", which matches.
    QString base = name.section(u'.', 0, 0);
    while (base.endsWith(u' ')) base.chop(1);
    return device.match(base).hasMatch();
}

QString safeFileName(const QString& text, const QString& ending, const FileNameLimits& limits) {
    QString name = text;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate() || isUnsafe(c)) name[i] = u' ';
    }
    name = cut(name.simplified(), limits).trimmed();
    while (!name.isEmpty() && (name.endsWith(u'.') || name.endsWith(u' '))) name.chop(1);
    if (name.isEmpty()) name = limits.fallback;
    // The fallback is checked too. "con" with ".mkv" becomes "_con.mkv".
    if (isWindowsDeviceName(name + ending)) name.prepend(u'_');
    return name + ending;
}

}  // namespace tavirelo::storage
