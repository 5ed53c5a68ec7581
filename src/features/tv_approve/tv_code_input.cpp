/*
 * Shapes typed or scanned text into a TV code, with an empty string where QML has no optional.
 */
#include "features/tv_approve/tv_code_input.h"

#include "data/account/tv_code.h"

namespace tavirelo::tv {

QString formatTvCodeInput(const QString& text) {
    QString symbols;
    for (const QChar symbol : text.toUpper()) {
        if (symbols.size() == 8) break;
        if (isTvCodeSymbol(symbol)) symbols.append(symbol);
    }
    // Added after the fourth symbol already, the dash would come back each time the viewer deleted
    // it.
    if (symbols.size() >= 5) symbols.insert(4, QLatin1Char('-'));
    return symbols;
}

QString TvCodeInput::normalize(const QString& text) const {
    return normalizeTvCode(text).value_or(QString());
}

QString TvCodeInput::fromQr(const QString& text) const {
    return parseTvCodeFromQr(text).value_or(QString());
}

}  // namespace tavirelo::tv
