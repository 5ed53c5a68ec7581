#pragma once

// Opening an episode's address in VLC or PotPlayer. VLC is started detached with the address as its one
// argument: from its install folders on Windows, from the search path elsewhere. PotPlayer exists only on
// Windows and is reached through its "potplayer://" scheme followed by the address, unencoded; an address
// that could end that URL early or smuggle a second argument (blanks, quotes, control characters) is refused.

#include "core/external/search_path.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <optional>
#include <variant>

namespace tavirelo::external {

enum class ExternalPlayer { vlc, potPlayer };
enum class ExternalOpenResult { opened, notInstalled, unsupported, failed };

// "VLC", "PotPlayer".
QString externalPlayerLabel(ExternalPlayer player);

// How a player is opened here.
struct ExecutablePlan {     // VLC on Windows: the first existing candidate below the program folders
    QString address;
};
struct SearchPathPlan {     // VLC elsewhere: the program on the search path
    QString address;
};
struct UrlSchemePlan {      // PotPlayer on Windows
    QString url;
};
struct UnsupportedPlan {};
using OpenPlan = std::variant<ExecutablePlan, SearchPathPlan, UrlSchemePlan, UnsupportedPlan>;

OpenPlan externalOpenPlan(TargetPlatform platform, ExternalPlayer player, const QString& address);
bool externalPlayerSupported(TargetPlatform platform, ExternalPlayer player);
bool externalPlayerSupported(ExternalPlayer player);

// The note the sheet shows after an open.
QString externalOpenMessage(ExternalPlayer player, ExternalOpenResult result);

// The VLC executables to try on Windows, in order: below ProgramFiles, ProgramFiles(x86), ProgramW6432 and
// LOCALAPPDATA, each that is set.
QStringList vlcCandidates(const EnvironmentReader& environment);

class ExternalPlayerLauncher {
public:
    // Starts a program detached with its arguments; false when the system refused.
    using StartDetached = std::function<bool(const QString& program, const QStringList& arguments)>;
    // Hands a URI, as it is, to the application registered for its scheme; false when none took it.
    using LaunchUri = std::function<bool(const QString& uri)>;

    struct Routines {
        TargetPlatform platform = currentPlatform();
        StartDetached startDetached;
        LaunchUri launchUri;
        FileExists fileExists;
        EnvironmentReader environment;
    };

    // The system's routines.
    ExternalPlayerLauncher();
    explicit ExternalPlayerLauncher(Routines routines) : routines_(std::move(routines)) {}

    // Never throws.
    ExternalOpenResult open(ExternalPlayer player, const QString& address) const;

private:
    std::optional<QString> findVlc(const OpenPlan& plan) const;

    Routines routines_;
};

}  // namespace tavirelo::external
