#pragma once

// How a downloaded release is installed. On Windows the setup program is checked against the release's
// hash once more, right before it starts, then started detached with the silent-setup switches and a log
// file; 400 ms later the program shuts down in order and ends with 0 so that the setup can replace it.

#include "data/releases/release_info.h"
#include "toolkit/async/errors.h"
#include "toolkit/async/timer_factory.h"
#include "toolkit/scope/provider.h"

#include <QCoro/QCoroTask>
#include <QtCore/QStringList>

#include <chrono>
#include <functional>
#include <optional>

namespace tavirelo::update {

enum class InstallMethod { windowsSetup, androidApk, openDownloadPage, unsupported };
// The systems an installer serves; this program installs only on windows.
enum class InstallOs { androidSystem, windows, linuxSystem, otherSystem };

// The lower-case text after the last "." of the address's last segment; empty without one (or when the dot
// is its first or last character, or the address does not parse).
QString releaseFileExtension(const ReleaseInfo& release);
InstallMethod chooseInstallMethod(InstallOs os, const ReleaseInfo& release);

class AppInstallException : public Exception {
public:
    AppInstallException(QString code, QString message) : Exception(std::move(message)), code_(std::move(code)) {}
    const QString& code() const { return code_; }  // "bad_file" or "failed"
    QString toString() const override { return QStringLiteral("AppInstallException(%1, %2)").arg(code_, message()); }

private:
    QString code_;
};

// The release is not installed by running it here.
class UnsupportedInstall : public Exception {
public:
    UnsupportedInstall() : Exception(QStringLiteral("Không phải bộ cài .exe")) {}
};

class AppInstaller {
public:
    virtual ~AppInstaller() = default;
    virtual InstallMethod methodFor(const ReleaseInfo& release) const = 0;
    // Starts the installation of the downloaded file, or fails.
    virtual QCoro::Task<> install(QString file, ReleaseInfo release) = 0;
};

// "/VERYSILENT", "/SUPPRESSMSGBOXES", "/NORESTART", "/RELAUNCH=1", then "/LOG=" + the log path when one
// is given.
QStringList windowsSetupArgs(const std::optional<QString>& logPath);
// "<system temporary folder>\tavirelo-cap-nhat.log"; nothing when there is no temporary folder.
std::optional<QString> defaultLogPath();

// The file exists and its SHA-256 is the release's; a changed file is deleted (UpdateChecksumException).
QCoro::Task<> verifyInstallerFile(QString file, ReleaseInfo release);

// Starts the program detached; gives the system's error code when it refused.
using ProcessStarter = std::function<std::optional<unsigned long>(QString program, QStringList arguments, QString folder)>;
std::optional<unsigned long> startDetached(QString program, QStringList arguments, QString folder);

class WindowsAppInstaller : public AppInstaller {
public:
    // Ends the program; by default the orderly shut-down.
    using Exit = std::function<QCoro::Task<>()>;
    using LogPath = std::function<std::optional<QString>()>;

    WindowsAppInstaller(TimerFactory& timers, Exit exit, ProcessStarter starter = startDetached,
                        LogPath logPath = defaultLogPath, std::chrono::milliseconds exitDelay = std::chrono::milliseconds(400));

    InstallMethod methodFor(const ReleaseInfo& release) const override;
    // Fails with UnsupportedInstall, AppInstallException or UpdateChecksumException; returns once the
    // program has been asked to end.
    QCoro::Task<> install(QString file, ReleaseInfo release) override;

private:
    TimerFactory* timers_;
    Exit exit_;
    ProcessStarter starter_;
    LogPath logPath_;
    std::chrono::milliseconds exitDelay_;
};

std::unique_ptr<AppInstaller> buildAppInstaller(Ref& ref);
inline const auto appInstallerProvider = Provider<AppInstaller*>("appInstallerProvider", buildAppInstaller);

}  // namespace tavirelo::update
