#pragma once

// Finding outside programs (VLC, ffmpeg) without asking a shell or a lookup program: beside the app, then in
// the search path's absolute folders only, so that a relative entry (the current folder) never supplies one.

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <optional>

namespace tavirelo::external {

enum class TargetPlatform { windows, linuxDesktop };

// The platform this build runs on.
TargetPlatform currentPlatform();

// Reads one environment variable; empty when unset.
using EnvironmentReader = std::function<QString(const QString& name)>;
// Whether a regular file exists at the path.
using FileExists = std::function<bool(const QString& path)>;

EnvironmentReader systemEnvironment();
FileExists systemFileExists();

// The folder's path joined to a relative one with the platform's separator.
QString joinPath(TargetPlatform platform, const QString& folder, const QString& relative);

// The first absolute folder of PATH (";" separated on Windows, ":" elsewhere) that holds the program.
std::optional<QString> findOnSearchPath(TargetPlatform platform, const QString& program,
                                        const EnvironmentReader& environment, const FileExists& exists);

}  // namespace tavirelo::external
