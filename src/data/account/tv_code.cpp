/*
 * Turns typed or scanned text into a TV sign-in code. normalizeTvCode is the one gate:
 * parseTvCodeFromQr only proposes candidates, from the whole text down to a pattern search, and
 * returns the first that the gate accepts.
 */
#include "data/account/tv_code.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>
#include <QtCore/QUrlQuery>

#include <algorithm>
#include <cstring>

namespace tavirelo {

namespace {

constexpr qsizetype kCodeLength = 8;
constexpr qsizetype kLongestText = 40;

}  // namespace

bool isTvCodeSymbol(QChar symbol) {
    // strchr also finds the terminating NUL, hence the test for 0. The bound of 128 keeps the cast
    // from folding a wider character onto a symbol: U+0141 would become "A".
    return symbol.unicode() > 0 && symbol.unicode() < 128 && std::strchr(kTvCodeAlphabet, char(symbol.unicode()));
}

std::optional<QString> normalizeTvCode(const QString& text) {
    if (text.isNull() || text.size() > kLongestText) return std::nullopt;
    QString compact;
    for (const QChar symbol : text) {
        if (!symbol.isSpace() && symbol != QLatin1Char('-')) compact.append(symbol);
    }
    // Upper-casing can lengthen a text ("ß" becomes "SS"), so the size is checked after it.
    compact = compact.toUpper();
    if (compact.size() != kCodeLength || !std::all_of(compact.cbegin(), compact.cend(), isTvCodeSymbol)) return std::nullopt;
    return compact.left(4) + QLatin1Char('-') + compact.mid(4);
}

std::optional<QString> parseTvCodeFromQr(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    if (auto code = normalizeTvCode(trimmed)) return code;

    const QUrl address(trimmed, QUrl::StrictMode);
    if (address.isValid()) {
        const QUrlQuery query(address);
        for (const char* name : {"code", "c"}) {
            const QString key = QLatin1String(name);
            if (!query.hasQueryItem(key)) continue;
            // A "code" value that does not normalise does not end the search: "c" and then the
            // path are still tried.
            if (auto code = normalizeTvCode(query.queryItemValue(key, QUrl::FullyDecoded))) return code;
        }
        const QStringList segments = address.path(QUrl::FullyDecoded).split(QLatin1Char('/'));
        for (auto segment = segments.crbegin(); segment != segments.crend(); ++segment) {
            if (auto code = normalizeTvCode(*segment)) return code;
        }
    }

    // The character class repeats kTvCodeAlphabet, so the two must change together.
    static const QRegularExpression anywhere(QStringLiteral("[2-9A-HJKMNP-Z]{4}-[2-9A-HJKMNP-Z]{4}"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = anywhere.match(trimmed);
    if (match.hasMatch()) return normalizeTvCode(match.captured());
    return std::nullopt;
}

}  // namespace tavirelo
