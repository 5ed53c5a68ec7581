#pragma once

// The one rule of the names the app gives the files it downloads, whatever the road: a name that every system
// the app runs on stores as it is and opens as a file.
//
//     safeFileName(title, QStringLiteral(".mkv"), {120, 200, QStringLiteral("TAVIRELO")});

#include <QtCore/QString>

namespace tavirelo::storage {

struct FileNameLimits {
    qsizetype maxUnits;  // UTF-16 code units of the text part
    qsizetype maxBytes;  // its UTF-8 bytes: Linux allows 255 bytes for a whole name, and callers add endings
    QString fallback;    // when nothing is left
};

// The text made a file name, then `ending`:
// 1. control characters (U+0000–U+001F, U+007F–U+009F), formatting characters that are never seen but reorder
//    or hide text (bidirectional controls such as U+202E, zero-width ones such as U+200B), a lone surrogate, the
//    double quote and < > : / \ | ? * become blanks; runs of white space one blank; trimmed;
// 2. cut to the limits, never inside a character (a grapheme cluster stays whole), and trimmed again;
// 3. the dots and blanks at the end removed; the fallback when nothing is left;
// 4. "_" in front when the name would open a Windows device (isWindowsDeviceName of the text and ending).
QString safeFileName(const QString& text, const QString& ending, const FileNameLimits& limits);

// Whether Windows opens a device for this name, whatever its extension: the part before the first dot, without
// the blanks before that dot, is CON, PRN, AUX, NUL, CONIN$, CONOUT$, or COM or LPT with a digit 1–9 or a
// superscript ¹ ² ³ (letter case ignored).
bool isWindowsDeviceName(const QString& name);

}  // namespace tavirelo::storage
