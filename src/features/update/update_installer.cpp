/*
 * Decides from a release's address whether it can be installed here, then runs the Windows setup
 * and ends the program. The address's extension and the system give the install method, and only a
 * setup release passes into the install step. That step hashes the file, starts it through the
 * injected starter, waits, and then awaits the exit callback, in that order. A failure at any step
 * throws before the exit, so the program keeps running.
 */
#include "features/update/update_installer.h"

#include "core/crypto/file_sha256.h"
#include "core/shutdown/orderly_shutdown.h"
#include "features/update/update_download.h"
#include "platform/detached_process.h"
#include "toolkit/async/clock_providers.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>

namespace tavirelo::update {

// Reads the path alone, so a query does not disturb it: "/files/Setup-1.2.EXE?x=1" gives "exe",
// while "setup", ".exe" and "setup." all give an empty text.
QString releaseFileExtension(const ReleaseInfo& release) {
    const QUrl url(release.url.trimmed(), QUrl::StrictMode);
    if (!url.isValid()) return {};
    const QString last = url.path().section(u'/', -1);
    const qsizetype dot = last.lastIndexOf(u'.');
    if (dot <= 0 || dot == last.size() - 1) return {};
    return last.mid(dot + 1).toLower();
}

// The same address can give different answers: an ".apk" is androidApk on Android but
// openDownloadPage on Windows. Linux goes to the page whatever the extension.
InstallMethod chooseInstallMethod(InstallOs os, const ReleaseInfo& release) {
    const QString extension = releaseFileExtension(release);
    switch (os) {
    case InstallOs::androidSystem: return extension == QLatin1String("apk") ? InstallMethod::androidApk : InstallMethod::unsupported;
    case InstallOs::windows: return extension == QLatin1String("exe") ? InstallMethod::windowsSetup : InstallMethod::openDownloadPage;
    case InstallOs::linuxSystem: return InstallMethod::openDownloadPage;
    case InstallOs::otherSystem: break;
    }
    return InstallMethod::unsupported;
}

QStringList windowsSetupArgs(const std::optional<QString>& logPath) {
    QStringList arguments{QStringLiteral("/VERYSILENT"), QStringLiteral("/SUPPRESSMSGBOXES"), QStringLiteral("/NORESTART"),
                          QStringLiteral("/RELAUNCH=1")};
    // An empty path counts as none, so a bare "/LOG=" is never passed. Switch and path form one
    // list element, with no quotes added for spaces.
    if (logPath && !logPath->isEmpty()) arguments << QStringLiteral("/LOG=") + *logPath;
    return arguments;
}

std::optional<QString> defaultLogPath() {
    const QString temp = QDir::tempPath();
    if (temp.isEmpty() || !QFileInfo(temp).isDir()) return std::nullopt;
    return QDir::toNativeSeparators(QDir(temp).filePath(QStringLiteral("tavirelo-cap-nhat.log")));
}

QCoro::Task<> verifyInstallerFile(QString file, ReleaseInfo release) {
    if (!QFileInfo(file).isFile())
        throw AppInstallException(QStringLiteral("bad_file"), QStringLiteral("Không thấy file cài. Bấm Tải lại để tải bản mới."));
    // The comparison below is case-sensitive, so the release's hash is trimmed and lowered first.
    const QString expected = release.sha256.trimmed().toLower();
    const QString actual = co_await crypto::sha256OfFile(file);
    if (actual != expected) {
        QFile::remove(file);  // a failed deletion changes nothing: the file is refused either way
        throw UpdateChecksumException(expected, actual);
    }
}

// The result reads in reverse: nothing means the program started, a value means it was refused.
std::optional<unsigned long> startDetached(QString program, QStringList arguments, QString folder) {
    std::vector<std::string> utf8Arguments;
    for (const QString& argument : arguments) utf8Arguments.push_back(argument.toStdString());
    const platform::DetachedStart start = platform::startDetachedProcess(
        QDir::toNativeSeparators(program).toStdString(), utf8Arguments, QDir::toNativeSeparators(folder).toStdString());
    if (start.started) return std::nullopt;
    return start.errorCode;
}

WindowsAppInstaller::WindowsAppInstaller(TimerFactory& timers, Exit exit, ProcessStarter starter, LogPath logPath,
                                         std::chrono::milliseconds exitDelay)
    : timers_(&timers),
      exit_(std::move(exit)),
      starter_(std::move(starter)),
      logPath_(std::move(logPath)),
      exitDelay_(exitDelay) {}

InstallMethod WindowsAppInstaller::methodFor(const ReleaseInfo& release) const {
    return chooseInstallMethod(InstallOs::windows, release);
}

QCoro::Task<> WindowsAppInstaller::install(QString file, ReleaseInfo release) {
    if (methodFor(release) != InstallMethod::windowsSetup) throw UnsupportedInstall();
    // The method was chosen from the release's address; this tests the local path itself, which
    // the caller passes separately.
    if (!QDir::isAbsolutePath(file) || !file.toLower().endsWith(QLatin1String(".exe")))
        throw AppInstallException(QStringLiteral("bad_file"), QStringLiteral("File cài không hợp lệ. Bấm Tải lại để tải bản mới."));
    // Checked right before the start, on the very file that starts.
    co_await verifyInstallerFile(file, release);
    // Copied before the wait: the installer may go with its provider meanwhile.
    TimerFactory* timers = timers_;
    // The copy also keeps the callback's captures alive while the coroutine it returns is awaited
    // below.
    const Exit exit = exit_;
    const std::chrono::milliseconds delay = exitDelay_;
    const std::optional<unsigned long> refused =
        starter_(file, windowsSetupArgs(logPath_()), QFileInfo(file).absolutePath());
    // Tests whether a code is present, not its value, so a refusal with code 0 still throws.
    if (refused) {
        throw AppInstallException(QStringLiteral("failed"),
                                  QStringLiteral("Không chạy được bộ cài (%1). Mở thư mục và chạy file cài.").arg(*refused));
    }
    co_await sleep(*timers, delay);
    co_await exit();
}

std::unique_ptr<AppInstaller> buildAppInstaller(Ref& ref) {
    OrderlyShutdown* shutdown = ref.watch(orderlyShutdownProvider);
    // The starter, log path and delay keep the constructor's defaults. The callback holds a plain
    // pointer, so the shutdown object must outlive any installation in progress.
    return std::make_unique<WindowsAppInstaller>(*ref.watch(timerFactoryProvider),
                                                 [shutdown]() -> QCoro::Task<> { co_await shutdown->run(); });
}

}  // namespace tavirelo::update
