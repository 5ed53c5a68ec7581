/*
 * Works in two passes: the first maps each code point to one ASCII character through a letter
 * table built on first use, the second drops leading and repeated spaces. The order matters,
 * because tabs and line breaks become spaces in the first pass and have to be there for the second
 * to merge them.
 */
#include "core/device/ascii_header_value.h"

#include <QtCore/QHash>

namespace tavirelo::device {
namespace {

// The 67 lower-case Vietnamese letters with marks, by base letter; their capitals go to the capital.
const QHash<char16_t, char>& baseLetters() {
    static const QHash<char16_t, char> table = [] {
        const std::pair<char, const char16_t*> groups[] = {
            {'a', u"àáạảãâầấậẩẫăằắặẳẵ"}, {'e', u"èéẹẻẽêềếệểễ"}, {'i', u"ìíịỉĩ"},
            {'o', u"òóọỏõôồốộổỗơờớợởỡ"}, {'u', u"ùúụủũưừứựửữ"}, {'y', u"ỳýỵỷỹ"},
            {'d', u"đ"},
        };
        QHash<char16_t, char> letters;
        for (const auto& [base, marked] : groups) {
            for (QChar letter : QString::fromUtf16(marked)) {
                letters.insert(letter.unicode(), base);
                // The keys are single UTF-16 units, which QChar::toUpper keeps: "đ" goes to 'd'
                // and "Đ" to 'D'.
                letters.insert(letter.toUpper().unicode(), char(base - 'a' + 'A'));
            }
        }
        return letters;
    }();
    return table;
}

}  // namespace

QString asciiHeaderValue(const QString& text) {
    QString folded;
    folded.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A surrogate pair is consumed whole, so it gives one "?" and not two; an unpaired
        // surrogate matches none of the branches before the last and gives one "?" there.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;  // one code point outside the BMP
            folded += QLatin1Char('?');
        } else if (const auto base = baseLetters().constFind(c.unicode()); base != baseLetters().cend()) {
            folded += QLatin1Char(*base);
        } else if (c == u'\t' || c == u'\n' || c == u'\r') {
            folded += QLatin1Char(' ');
        } else if (c.unicode() >= 0x20 && c.unicode() <= 0x7E) {
            folded += c;
        } else {
            folded += QLatin1Char('?');
        }
    }
    QString result;
    result.reserve(folded.size());
    for (QChar c : folded) {
        // "a", tab, line feed, "b" arrives here as "a", two spaces, "b", and leaves as "a b".
        if (c == u' ' && (result.isEmpty() || result.back() == u' ')) continue;
        result += c;
    }
    // At most one space can be left at the end, so one chop is enough.
    if (result.endsWith(QLatin1Char(' '))) result.chop(1);
    return result;
}

}  // namespace tavirelo::device
