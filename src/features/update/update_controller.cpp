/*
 * Takes a release from download to opened installer and shows each step in a state for the views.
 * start downloads into the target folder and goes straight on to install, or opens the download
 * page when the installer names that method. The path in the state links the separate calls:
 * openFolder, and install without a path, take it from there and do nothing when it is missing.
 * Failed downloads and installations end with a Vietnamese message, in phase ready when the file
 * can still be used and in phase error when it must be downloaded again.
 */
#include "features/update/update_controller.h"

#include "core/config/app_config_provider.h"
#include "core/config/config_providers.h"
#include "core/config/https_urls.h"
#include "core/device/host_os.h"
#include "core/links/safe_links.h"
#include "features/update/update_installer.h"
#include "toolkit/async/detached.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>

namespace tavirelo::update {

namespace {

QString phaseName(UpdatePhase phase) {
    switch (phase) {
    case UpdatePhase::idle: return QStringLiteral("idle");
    case UpdatePhase::downloading: return QStringLiteral("downloading");
    case UpdatePhase::ready: return QStringLiteral("ready");
    case UpdatePhase::installing: return QStringLiteral("installing");
    case UpdatePhase::error: return QStringLiteral("error");
    }
    return {};
}

}  // namespace

// Absent values become 0 or an empty text, so QML finds all five keys with a fixed type in every
// phase.
QVariantMap UpdateDownloadState::toVariant() const {
    return {{QStringLiteral("phase"), phaseName(phase)},
            {QStringLiteral("fraction"), progress ? progress->fraction() : 0.0},
            {QStringLiteral("percent"), progress ? progress->percent() : 0},
            {QStringLiteral("file"), file.value_or(QString())},
            {QStringLiteral("message"), message.value_or(QString())}};
}

std::optional<QString> updateDownloadPageFor(const std::optional<QString>& configBase, const QString& builtInOrigin,
                                             bool linuxHost) {
    // The built-in origin stands in only for an absent configured base. A configured base that
    // fails normalization gives no page at all.
    const std::optional<QString> base = config::normalizeHttpsBase(configBase.value_or(builtInOrigin));
    if (!base) return std::nullopt;
    QString page = *base + QStringLiteral("/tai-app?thiet-bi=windows");
    // 16 is the length of "thiet-bi=windows": 9 characters up to and including the equals sign,
    // and 7 for the system's name.
    if (linuxHost) page.replace(page.indexOf(QLatin1String("thiet-bi=windows")), 16, QStringLiteral("thiet-bi=linux"));
    return page;
}

std::optional<QString> readUpdateDownloadPage(Ref& ref) {
    const AsyncValue<config::LoadedConfig> loaded = ref.watch(config::appConfigProvider);
    // Until a configuration is loaded the base stays empty, and the built-in origin is used.
    const std::optional<QString> configBase = loaded.hasValue() ? loaded.value().config.apiBase : std::nullopt;
    return updateDownloadPageFor(configBase, ref.watch(config::appEnvProvider).apiOrigin,
                                 ref.watch(device::hostOsProvider) == device::HostOs::linux);
}

UpdateOpener openUpdatePage() {
    return [](QString address) -> QCoro::Task<bool> {
        // The address's own host is passed on as the list of hosts. An address without one, such
        // as a relative path, ends in false before any launch.
        const QStringList hosts(QUrl(address.trimmed()).host());
        if (hosts.first().isEmpty()) co_return false;
        co_return co_await links::safeLaunchHttps(address, hosts, links::launchExternalApp);
    };
}

UpdateOpener openUpdateFolder() {
    return [](QString folder) -> QCoro::Task<bool> { co_return co_await links::openLocalFolder(folder); };
}

UpdateDownloadState UpdateDownloadController::build(Ref&) {
    // After a rebuild, cancel has nothing to act on until start stores a new token.
    cancel_.reset();
    return {};
}

QCoro::Task<> UpdateDownloadController::start(ReleaseInfo release) {
    const UpdatePhase phase = state().phase;
    // On the download path nothing suspends between this test and the change to downloading, so a
    // second start on the same thread is refused. Phases ready and error let a new download begin.
    if (phase == UpdatePhase::downloading || phase == UpdatePhase::installing) co_return;
    AppInstaller* installer = ref().read(appInstallerProvider);
    if (installer->methodFor(release) == InstallMethod::openDownloadPage) {
        co_await openDownloadPage(release);
        co_return;
    }
    // A fresh token for each download, so an earlier cancel does not stop this one; the copy in
    // the member is what cancel reaches.
    const network::CancelToken cancel;
    cancel_ = cancel;
    setState({UpdatePhase::downloading});
    // The download can finish after this run of the controller is over, so the progress callback,
    // the handlers and the step to install test this ticket before they touch the state.
    const auto alive = ticket();
    UpdateDownloader* downloader = ref().read(updateDownloaderProvider);
    const QString target = QDir(ref().read(updateTargetDirProvider)).filePath(updateFileName(release));
    QString file;
    try {
        const UpdateDownloader::ProgressCallback onProgress = [this, alive](UpdateProgress progress) {
            if (alive) setState(UpdateDownloadState{UpdatePhase::downloading, progress});
        };
        file = co_await downloader->download(release, target, cancel, onProgress);
    } catch (const UpdateDownloadCancelled&) {
        // Cancelling is the user's choice, so it returns to idle without a message.
        if (alive) setState({UpdatePhase::idle});
        co_return;
    } catch (const UpdateChecksumException&) {
        if (alive)
            setState({UpdatePhase::error, std::nullopt, std::nullopt,
                      QStringLiteral("File tải về không khớp mã kiểm tra nên đã bị xóa. Thử tải lại.")});
        co_return;
    } catch (const UpdateDownloadException& error) {
        if (alive)
            setState({UpdatePhase::error, std::nullopt, std::nullopt,
                      QStringLiteral("Tải chưa xong: ") + error.message() + QStringLiteral(". Thử tải lại.")});
        co_return;
    } catch (...) {
        qInfo().noquote() << "update: tải lỗi:" << describeError(std::current_exception());
        if (alive)
            setState({UpdatePhase::error, std::nullopt, std::nullopt, QStringLiteral("Không tải được bản mới. Thử tải lại.")});
        co_return;
    }
    if (!alive) co_return;
    co_await install(release, file);
}

QCoro::Task<> UpdateDownloadController::install(ReleaseInfo release, std::optional<QString> file) {
    // The path is passed right after a download; a later attempt through installUpdate relies on
    // the one kept in the state.
    if (!file) file = state().file;
    if (!file) co_return;
    const QString path = *file;
    setState({UpdatePhase::installing, std::nullopt, path});
    const auto alive = ticket();
    const QString native = QDir::toNativeSeparators(path);
    // keepFile decides whether a further install or openFolder still finds a path. Capturing by
    // reference holds because the lambda is called only within this coroutine.
    const auto fail = [&](UpdatePhase phase, bool keepFile, QString message) {
        if (alive) setState({phase, std::nullopt, keepFile ? std::optional(path) : std::nullopt, std::move(message)});
    };
    try {
        co_await ref().read(appInstallerProvider)->install(path, release);
        // Idle again, but with the path kept, so the folder can still be shown and the installer
        // opened once more without a download.
        if (alive) setState({UpdatePhase::idle, std::nullopt, path});
    } catch (const UnsupportedInstall&) {
        fail(UpdatePhase::ready, true, QStringLiteral("Đã tải xong, mở file cài tại ") + native);
    } catch (const UpdateChecksumException&) {
        fail(UpdatePhase::error, false, QStringLiteral("File cài không còn khớp mã kiểm tra nên đã bị xóa. Thử tải lại."));
    } catch (const AppInstallException& error) {
        // With the code bad_file the path is dropped and only a new download helps; other codes
        // keep the file ready for another attempt.
        const bool badFile = error.code() == QLatin1String("bad_file");
        fail(badFile ? UpdatePhase::error : UpdatePhase::ready, !badFile, error.message());
    } catch (...) {
        qInfo().noquote() << "update: mở bộ cài lỗi:" << describeError(std::current_exception());
        fail(UpdatePhase::ready, true, QStringLiteral("Chưa mở được bộ cài. Đã tải xong, mở file cài tại ") + native);
    }
}

void UpdateDownloadController::cancel() {
    // No token exists before the first download. The installer is never given it, so cancelling
    // does not interrupt an installation.
    if (cancel_) cancel_->cancel();
}

QCoro::Task<> UpdateDownloadController::openFolder() {
    const std::optional<QString> file = state().file;
    if (!file) co_return;
    co_await ref().read(updateFolderOpenerProvider)(QFileInfo(*file).absolutePath());
}

QCoro::Task<> UpdateDownloadController::openDownloadPage(ReleaseInfo release) {
    const std::optional<QString> page = ref().read(updateDownloadPageProvider);
    // Read before the wait, so that the message can be chosen afterwards without going through ref
    // again.
    const bool linuxHost = ref().read(device::hostOsProvider) == device::HostOs::linux;
    const auto alive = ticket();
    bool opened = false;
    // Without a page the opener is not called, and the failure message names the download page in
    // words instead of an address.
    if (page) opened = co_await ref().read(updatePageOpenerProvider)(*page);
    if (!alive) co_return;
    QString message;
    if (!opened) {
        message = QStringLiteral("Không mở được trình duyệt. Tải bản ") + release.version + QStringLiteral(" tại ") +
                  page.value_or(QStringLiteral("trang tải app")) + u'.';
    } else if (linuxHost) {
        message = QStringLiteral("Bản ") + release.version +
                  QStringLiteral(" cho Linux chưa tự cài được. Đã mở trang tải app: tải gói .deb hoặc .tar.gz mới, đóng app rồi cài đè.");
    } else {
        message = QStringLiteral("Bản ") + release.version +
                  QStringLiteral(" cho Windows là file zip nên không tự cài được. Đã mở trang tải app: tải về, đóng app rồi giải nén đè lên thư mục cũ.");
    }
    // Ready here carries no file: install and openFolder do nothing in this state, and the message
    // tells the user how to go on by hand.
    setState({UpdatePhase::ready, std::nullopt, std::nullopt, message});
}

void UpdateDownloadController::startUpdate(const QVariant& release) {
    // The caller does not wait for the coroutine; progress and outcome reach it through the state.
    runDetached(start(release.value<ReleaseInfo>()));
}

void UpdateDownloadController::installUpdate(const QVariant& release) {
    runDetached(install(release.value<ReleaseInfo>()));
}

void UpdateDownloadController::showFolder() { runDetached(openFolder()); }

}  // namespace tavirelo::update
