/*
 * Asks the release service for the latest build and sorts the answer into none, optional,
 * mandatory or failed. Startup and the update page reach the same check through two provider
 * functions: both leave iOS out and take the platform and the installed build from other
 * providers, but only the startup one respects the skipped build. That build lives in the app
 * database, written by skip and read by skippedBuild.
 */
#include "features/update/update_check.h"

#include "core/db/app_database.h"
#include "core/db/app_database_provider.h"
#include "core/device/device_identity.h"
#include "core/layout/layout_providers.h"
#include "core/network/api_exception.h"
#include "data/account/account_providers.h"

#pragma push_macro("linux")
#undef linux

namespace tavirelo::update {

QString InstalledVersion::label() const {
    if (build < 1) return version;
    return version + QStringLiteral(" (bản dựng ") + QString::number(build) + u')';
}

std::optional<QString> releaseDownloadProblem(const ReleaseInfo& release) { return release.downloadProblem(); }

QCoro::Task<UpdateStatus> UpdateChecker::check(qint64 installedBuild, ReleasePlatform platform, bool ignoreSkip) {
    const AliveToken alive = life_.alive();
    ReleaseInfo release;
    try {
        release = co_await releases_->latest(platform, installedBuild);
    } catch (const network::ApiException& error) {
        // Having no release published is a valid answer, not a failure.
        if (error.code() == QLatin1String("NO_RELEASE")) co_return UpdateNone{};
        co_return UpdateCheckFailed{std::current_exception()};
    } catch (...) {
        co_return UpdateCheckFailed{std::current_exception()};
    }
    // Either the service's flag or the build numbers suffice: installed 40 against release 41 is
    // newer even without the flag. An unknown installed build is 0, so a release from build 1 up
    // counts as newer.
    const bool newer = release.updateAvailable || installedBuild < release.buildNumber;
    // The release that is already installed never blocks, mandatory or not: blocking on it would lock the
    // program out for good right after its own installation. A mandatory lower build (a roll-back) blocks.
    const bool installedItself = installedBuild >= 1 && release.buildNumber == installedBuild;
    const bool mandatory = release.mandatory && !installedItself;
    if (!mandatory && !newer) co_return UpdateNone{};
    // Checked only once the release is to be offered, so a bad installer entry in a release that
    // is not newer and not mandatory does not turn into a failure.
    if (const std::optional<QString> problem = releaseDownloadProblem(release))
        co_return UpdateCheckFailed{std::make_exception_ptr(UpdateInfoInvalid(*problem))};
    if (mandatory) co_return UpdateMandatory{release};
    if (!ignoreSkip) {
        // skippedBuild reads the database member, so a checker destroyed while the service
        // answered must end here; the results above need no member after the wait.
        if (!alive) co_return UpdateCheckFailed{std::make_exception_ptr(Exception(QStringLiteral("Đã dừng kiểm tra cập nhật.")))};
        std::optional<qint64> skipped;
        try {
            skipped = co_await skippedBuild();
        } catch (...) {
            co_return UpdateCheckFailed{std::current_exception()};
        }
        // Compares for equality, so skipping 41 silences 41 alone and 42 is offered again. An
        // empty optional equals no build.
        if (skipped == release.buildNumber) co_return UpdateNone{};
    }
    co_return UpdateOptional{release};
}

QCoro::Task<> UpdateChecker::skip(ReleaseInfo release) {
    if (release.mandatory) co_return;
    // One key holds one build: skipping 42 after 41 leaves only 42 remembered.
    co_await database_->setValue(kSkipKey, QString::number(release.buildNumber));
}

QCoro::Task<std::optional<qint64>> UpdateChecker::skippedBuild() {
    const std::optional<QString> stored = co_await database_->getValue(kSkipKey);
    if (!stored) co_return std::nullopt;
    bool numeric = false;
    const qint64 build = stored->toLongLong(&numeric);
    co_return numeric ? std::optional<qint64>(build) : std::nullopt;
}

ReleasePlatform updatePlatformFor(layout::DeviceKind kind, device::HostOs host) {
    switch (kind) {
    case layout::DeviceKind::tv: return ReleasePlatform::androidTv;
    case layout::DeviceKind::handheld: return ReleasePlatform::android;
    case layout::DeviceKind::desktop: break;
    }
    if (host == device::HostOs::macos) return ReleasePlatform::macos;
    // Some compilers predefine linux as a macro, which would break this name without the #undef
    // above.
    if (host == device::HostOs::linux) return ReleasePlatform::linux;
    return ReleasePlatform::windows;
}

std::unique_ptr<UpdateChecker> buildUpdateChecker(Ref& ref) {
    return std::make_unique<UpdateChecker>(*ref.watch(releaseRepositoryProvider), *ref.watch(db::appDatabaseProvider));
}

QCoro::Task<InstalledVersion> readInstalledVersion(Ref& ref) {
    const device::DeviceIdentity identity = ref.read(device::deviceIdentityProvider);
    // A negative build becomes 0, the value for an unknown build.
    co_return InstalledVersion{identity.appVersion, qMax(0, identity.buildNumber)};
}

ReleasePlatform readUpdatePlatform(Ref& ref) {
    return updatePlatformFor(ref.watch(layout::deviceKindProvider), ref.watch(device::hostOsProvider));
}

QCoro::Task<UpdateStatus> runStartupUpdateCheck(Ref& ref) {
    try {
        // Comes before the platform is read, because updatePlatformFor maps a handheld to Android
        // whatever its host, and an iPhone would be offered an Android release.
        if (ref.read(device::hostOsProvider) == device::HostOs::ios) co_return UpdateNone{};
        const ReleasePlatform platform = ref.read(updatePlatformProvider);
        UpdateChecker* checker = ref.read(updateCheckerProvider);
        // Awaited inside the try, so a failure to read the installed version also ends as
        // UpdateCheckFailed.
        const InstalledVersion installed = co_await ref.future(installedVersionProvider);
        co_return co_await checker->check(installed.build, platform);
    } catch (...) {
        co_return UpdateCheckFailed{std::current_exception()};
    }
}

// Has no try of its own: a failure to read the installed version leaves as an exception, while
// failures of the service come back from check as a status.
QCoro::Task<UpdateStatus> runPageUpdateCheck(Ref& ref) {
    if (ref.watch(device::hostOsProvider) == device::HostOs::ios) co_return UpdateNone{};
    const ReleasePlatform platform = ref.watch(updatePlatformProvider);
    UpdateChecker* checker = ref.watch(updateCheckerProvider);
    ref.watch(installedVersionProvider);
    const InstalledVersion version = co_await ref.future(installedVersionProvider);
    co_return co_await checker->check(version.build, platform, true);
}

}  // namespace tavirelo::update

#pragma pop_macro("linux")
