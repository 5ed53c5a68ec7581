#pragma once

// Whether a newer release of the program waits, and the one optional build the user chose to skip. Only
// build numbers are compared; the version text is shown, never compared.
//
//     const UpdateStatus status = co_await checker->check(installed.build, ReleasePlatform::windows);
//     if (const auto* mandatory = std::get_if<UpdateMandatory>(&status)) showBlockingCard(mandatory->release);

#include "core/device/host_os.h"
#include "core/layout/app_layout.h"
#include "data/releases/release_info.h"
#include "toolkit/async/errors.h"
#include "toolkit/async/life_guard.h"
#include "toolkit/scope/future_provider.h"
#include "toolkit/scope/provider.h"

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>
#include <variant>

namespace tavirelo {
class ReleaseRepository;
namespace db {
class AppDatabase;
}
}  // namespace tavirelo

namespace tavirelo::update {

struct UpdateNone {
    friend bool operator==(const UpdateNone&, const UpdateNone&) = default;
};
struct UpdateOptional {
    ReleaseInfo release;
    friend bool operator==(const UpdateOptional&, const UpdateOptional&) = default;
};
struct UpdateMandatory {
    ReleaseInfo release;
    friend bool operator==(const UpdateMandatory&, const UpdateMandatory&) = default;
};
// The check could not be made: the service's ApiException, an UpdateInfoInvalid or any other failure.
struct UpdateCheckFailed {
    std::exception_ptr error;
    friend bool operator==(const UpdateCheckFailed& a, const UpdateCheckFailed& b) { return a.error == b.error; }
};
using UpdateStatus = std::variant<UpdateNone, UpdateOptional, UpdateMandatory, UpdateCheckFailed>;

// The release names an installer that cannot be fetched safely; the reason is Vietnamese.
class UpdateInfoInvalid : public Exception {
public:
    explicit UpdateInfoInvalid(QString reason) : Exception(std::move(reason)) {}
    QString toString() const override { return QStringLiteral("UpdateInfoInvalid(") + message() + u')'; }
};

// The program as installed: its version name and build number (0 when the platform gives none).
struct InstalledVersion {
    QString version;
    qint64 build = 0;

    // "2.3.0 (bản dựng 41)", the version alone below build 1.
    QString label() const;
    friend bool operator==(const InstalledVersion&, const InstalledVersion&) = default;
};

// The reason the release's installer cannot be fetched, or nothing; the downloader asks again.
std::optional<QString> releaseDownloadProblem(const ReleaseInfo& release);

class UpdateChecker {
public:
    static inline const QString kSkipKey = QStringLiteral("update.skip.v1");

    UpdateChecker(ReleaseRepository& releases, db::AppDatabase& database) : releases_(&releases), database_(&database) {}

    // Never fails for the service or its answer: those become UpdateCheckFailed. A mandatory release whose
    // build is the installed one does not block: it is what runs.
    QCoro::Task<UpdateStatus> check(qint64 installedBuild, ReleasePlatform platform, bool ignoreSkip = false);
    // Remembers the release's build as skipped, unless it is mandatory; a storage failure reaches the caller.
    QCoro::Task<> skip(ReleaseInfo release);
    // The remembered build; nothing when none is stored or it is no number.
    QCoro::Task<std::optional<qint64>> skippedBuild();

private:
    ReleaseRepository* releases_;
    db::AppDatabase* database_;
    // A check outlives its checker when the provider is rebuilt while the service answers.
    LifeGuard life_;
};

// The release platform of this device: from the device kind and, on the desktop, the host system.
ReleasePlatform updatePlatformFor(layout::DeviceKind kind, device::HostOs host);

std::unique_ptr<UpdateChecker> buildUpdateChecker(Ref& ref);
inline const auto updateCheckerProvider = Provider<UpdateChecker*>("updateCheckerProvider", buildUpdateChecker);

// Read once from the program's own version: the build's version name and build number.
QCoro::Task<InstalledVersion> readInstalledVersion(Ref& ref);
inline const auto installedVersionProvider = FutureProvider<InstalledVersion>("installedVersionProvider", readInstalledVersion);

ReleasePlatform readUpdatePlatform(Ref& ref);
inline const auto updatePlatformProvider = Provider<ReleasePlatform>("updatePlatformProvider", readUpdatePlatform);

// The one check of the run at start: inputs read, not watched; a skipped optional build stays silent.
QCoro::Task<UpdateStatus> runStartupUpdateCheck(Ref& ref);
inline const auto startupUpdateCheckProvider = FutureProvider<UpdateStatus>("startupUpdateCheckProvider", runStartupUpdateCheck);

// The update page's check: offers a skipped build again; the page invalidates it to check again.
QCoro::Task<UpdateStatus> runPageUpdateCheck(Ref& ref);
inline const auto updateStatusProvider =
    FutureProvider<UpdateStatus>("updateStatusProvider", runPageUpdateCheck, AutoDispose);

}  // namespace tavirelo::update
