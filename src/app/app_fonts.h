#pragma once

namespace tavirelo {

// Registers the embedded Be Vietnam Pro files and makes "BeVietnamPro" name that family.
// Returns false when a file could not be loaded.
bool loadAppFonts();

}  // namespace tavirelo
