/*
 * Breaks locations into paths, segments and query pairs, and encodes text for use in them. The
 * order is the same throughout: split at the separators first, decode the pieces after, so that an
 * encoded separator is not taken for a real one. The functions keep no state.
 */
#include "toolkit/router/route_path.h"

#include <QtCore/QByteArray>

namespace tavirelo::router {

namespace {

// Escapes stand for bytes, not characters, so they are undone before the UTF-8 is read: "%C3%A9"
// becomes two bytes, then one "é".
QString decodeComponent(const QString& text) {
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text.toUtf8()));
}

QString percentEncode(const QString& text, const QByteArray& keep, bool spaceAsPlus) {
    static constexpr char hex[] = "0123456789ABCDEF";
    QString out;
    for (const char c : text.toUtf8()) {
        // Unsigned, so that bytes above 127 give valid indexes into hex: 0xC3 gives 12 and 3,
        // hence "%C3".
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9')
                           || keep.contains(c);
        if (plain) {
            out += QLatin1Char(c);
        } else if (spaceAsPlus && byte == ' ') {
            out += QLatin1Char('+');
        } else {
            out += QLatin1Char('%');
            out += QLatin1Char(hex[byte >> 4]);
            out += QLatin1Char(hex[byte & 0xF]);
        }
    }
    return out;
}

// Drops empty and "." pieces; ".." removes the piece before it (never above the root).
QStringList resolvedPieces(const QStringList& pieces) {
    QStringList kept;
    for (const QString& piece : pieces) {
        if (piece.isEmpty() || piece == QLatin1String(".")) continue;
        if (piece == QLatin1String("..")) {
            if (!kept.isEmpty()) kept.removeLast();
            continue;
        }
        kept.append(piece);
    }
    return kept;
}

}  // namespace

QString encodePathComponent(const QString& text) { return percentEncode(text, "-_.!~*'()", false); }

QString encodeQueryValue(const QString& text) { return percentEncode(text, "-._~", true); }

SplitLocation splitLocation(const QString& location) {
    QString text = location;
    const qsizetype fragment = text.indexOf(QLatin1Char('#'));
    // The fragment goes first, so a "?" inside it starts no query: "/a#b?c" has the path "/a" and
    // no query.
    if (fragment >= 0) text.truncate(fragment);
    const qsizetype question = text.indexOf(QLatin1Char('?'));
    SplitLocation split;
    split.path = question >= 0 ? text.left(question) : text;
    split.query = question >= 0 ? text.mid(question + 1) : QString();
    if (split.path.isEmpty()) split.path = QStringLiteral("/");
    return split;
}

QStringList normalizedSegments(const QString& path) {
    QStringList decoded;
    for (const QString& raw : path.split(QLatin1Char('/'))) decoded.append(decodeComponent(raw));
    return resolvedPieces(decoded);
}

QString normalizePath(const QString& path) {
    const QString joined = normalizedSegments(path).join(QLatin1Char('/'));
    // The second pass handles separators that decoding brought out: "/x/..%2Fy" has the segments
    // "x" and "../y", which join to "x/../y" and resolve to "/y".
    return QLatin1Char('/') + resolvedPieces(joined.split(QLatin1Char('/'))).join(QLatin1Char('/'));
}

QueryItems parseQuery(const QString& query) {
    QueryItems items;
    if (query.isEmpty()) return items;
    for (const QString& pair : query.split(QLatin1Char('&'))) {
        if (pair.isEmpty()) continue;
        // Only the first "=" separates: "a=b=c" has the value "b=c", and a bare "a" has an empty
        // one.
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        QString key = equals >= 0 ? pair.left(equals) : pair;
        QString value = equals >= 0 ? pair.mid(equals + 1) : QString();
        // Must come before decoding, or an encoded plus would turn into a space: "a+b%2Bc" reads
        // as "a b+c".
        key.replace(QLatin1Char('+'), QLatin1Char(' '));
        value.replace(QLatin1Char('+'), QLatin1Char(' '));
        items.append({decodeComponent(key), decodeComponent(value)});
    }
    return items;
}

}  // namespace tavirelo::router
