#pragma once

// The few path rules of the local files, for Windows paths (backslashes, drive letters, folders that
// differ only in letter case are one folder) and for POSIX paths. Pure, so both are tested everywhere.

#include <QtCore/QString>

namespace tavirelo::storage {

enum class PathStyle { windows, posix };

constexpr PathStyle hostPathStyle() {
#ifdef Q_OS_WIN
    return PathStyle::windows;
#else
    return PathStyle::posix;
#endif
}

// The folder and the name with one separator between them (a backslash in the Windows style), unless
// the folder already ends with a separator.
QString joinPath(const QString& folder, const QString& name, PathStyle style = hostPathStyle());

// The form two paths are compared in: absolute, forward slashes, no "." or ".." steps, no trailing slash,
// and in the Windows style lower case.
QString comparablePath(const QString& path, PathStyle style = hostPathStyle());

// Whether two paths name the same file or folder by these rules (without asking the file system).
bool isSamePath(const QString& a, const QString& b, PathStyle style = hostPathStyle());

}  // namespace tavirelo::storage
