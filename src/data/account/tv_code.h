#pragma once

#include <QtCore/QString>

#include <optional>

namespace tavirelo {

// A TV sign-in code: 8 symbols of kTvCodeAlphabet, written ABCD-EFGH.
inline constexpr char kTvCodeAlphabet[] = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";

// Whether the symbol is one of kTvCodeAlphabet (upper case only).
bool isTvCodeSymbol(QChar symbol);

// The code in its normal form, or none. Blanks and "-" anywhere are dropped and letters upper-cased; a text
// of 41 or more characters is refused before that.
std::optional<QString> normalizeTvCode(const QString& text);

// The code found in a scanned QR text, or none: the whole text as a code; else, for an address, its
// "code" then "c" query value, then its path segments from the last; else the first ABCD-EFGH anywhere in
// the text, in any letter case. Only reads: approving stays a decision of the viewer.
std::optional<QString> parseTvCodeFromQr(const QString& text);

}  // namespace tavirelo
