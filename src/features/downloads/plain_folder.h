#pragma once

// Where the desktop's "Tải về" saves its .mkv files, as the viewer reads it: the plain download folder
// (external::plainDirectoryProvider) written with this system's separators.

#include "toolkit/scope/provider_scope.h"

#include <QtCore/QString>

namespace tavirelo::downloads {

// The folder with this system's separators; "Downloads" and "TAVIRELO" joined by them when it is not known.
QString plainFolderText(const QString& folder);

// The scope's plain download folder, written so.
QString plainFolderTextOf(ProviderScope& scope);

}  // namespace tavirelo::downloads
