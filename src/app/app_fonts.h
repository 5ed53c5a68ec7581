#pragma once

#include <QtCore/QString>

namespace tavirelo {

struct RegisteredAppFonts {
    QString family;         // empty when no file could be loaded
    bool complete = false;  // every file was loaded
};

// Registers the embedded Be Vietnam Pro files with the font database; any thread may do it.
RegisteredAppFonts registerAppFontFiles();

// Makes "BeVietnamPro" name the registered family (on the main thread: the substitutions are not guarded).
// Returns false when a file could not be loaded.
bool useAppFonts(const RegisteredAppFonts& fonts);

// Both steps, once a process.
bool loadAppFonts();

}  // namespace tavirelo
