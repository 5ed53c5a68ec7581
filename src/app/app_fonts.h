#pragma once

#include <QtCore/QString>

namespace tavirelo {

struct RegisteredAppFonts {
    QString family;         // Be Vietnam Pro's; empty when none of its files could be loaded
    bool complete = false;  // every file was loaded
};

// Registers the embedded fonts with the font database (Be Vietnam Pro, and Noto Serif for the story
// reader's serif face); any thread may do it.
RegisteredAppFonts registerAppFontFiles();

// Makes "BeVietnamPro" name the registered family (on the main thread: the substitutions are not guarded).
// Returns false when a file could not be loaded.
bool useAppFonts(const RegisteredAppFonts& fonts);

// Both steps, once a process.
bool loadAppFonts();

}  // namespace tavirelo
