#include "core/config/json_text.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

#include <cmath>

namespace tavirelo::config {
namespace {

bool isNumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// The same text with each number that has a fraction part or an exponent replaced by 0.5. Only applied to
// text that parsed already, so it can make no invalid number valid.
QByteArray markFractionalNumbers(const QByteArray& text) {
    QByteArray out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const char c = text.at(i);
        if (c == '"') {
            qsizetype end = i + 1;
            while (end < text.size() && text.at(end) != '"')
                end += text.at(end) == '\\' ? 2 : 1;
            out.append(text.mid(i, end + 1 - i));
            i = end + 1;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            qsizetype end = i + 1;
            while (end < text.size() && isNumberChar(text.at(end)))
                ++end;
            const QByteArray number = text.mid(i, end - i);
            const bool integer = !number.contains('.') && !number.contains('e') && !number.contains('E');
            out.append(integer ? number : QByteArrayLiteral("0.5"));
            i = end;
        } else {
            out.append(c);
            ++i;
        }
    }
    return out;
}

// QJsonDocument takes only an object or an array at the top; a one-element array holds any value.
std::optional<QJsonValue> parseWrapped(const QByteArray& text) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson('[' + text + ']', &error);
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().size() != 1)
        return std::nullopt;
    return document.array().first();
}

}  // namespace

std::optional<QJsonValue> parseJson(const QByteArray& utf8) {
    std::optional<QJsonValue> value = parseWrapped(utf8);
    if (!value)
        return std::nullopt;
    const QByteArray marked = markFractionalNumbers(utf8);
    return marked == utf8 ? value : parseWrapped(marked);
}

bool isJsonInteger(const QJsonValue& value) {
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    return std::isfinite(number) && number == std::floor(number);
}

}  // namespace tavirelo::config
