#pragma once

// The one update of the run, shared by every card that shows it: the download, then the installer's
// start, or the web download page where the release cannot be installed from here. Views call it through
// Watch.notifier of "updateDownloadProvider"; every failure ends in a state with a Vietnamese message.
//
//     scope.notifier(updateDownloadProvider)->start(release);   // a second call while it runs does nothing

#include "core/network/cancel_token.h"
#include "data/releases/release_info.h"
#include "features/update/update_download.h"
#include "toolkit/scope/notifier.h"
#include "toolkit/scope/notifier_provider.h"
#include "toolkit/scope/provider.h"

#include <QCoro/QCoroTask>
#include <QtCore/QVariantMap>

#include <functional>
#include <optional>

namespace tavirelo::update {

enum class UpdatePhase { idle, downloading, ready, installing, error };

struct UpdateDownloadState {
    UpdatePhase phase = UpdatePhase::idle;
    std::optional<UpdateProgress> progress;
    std::optional<QString> file;
    std::optional<QString> message;

    // {phase: "idle"…, fraction, percent, hasProgress, file, message} for the views.
    QVariantMap toVariant() const;
    friend bool operator==(const UpdateDownloadState&, const UpdateDownloadState&) = default;
};

// "<API base>/tai-app?thiet-bi=windows" ("thiet-bi=linux" on a Linux host): the base of the loaded
// configuration, else the build's own origin; nothing when neither is a plain https base.
std::optional<QString> updateDownloadPageFor(const std::optional<QString>& configBase, const QString& builtInOrigin,
                                             bool linuxHost);
std::optional<QString> readUpdateDownloadPage(Ref& ref);
inline const auto updateDownloadPageProvider =
    Provider<std::optional<QString>>("updateDownloadPageProvider", readUpdateDownloadPage);

// Opens an address (the browser) or a local folder (the file browser); answers whether it did.
using UpdateOpener = std::function<QCoro::Task<bool>(QString)>;
UpdateOpener openUpdatePage();
inline const auto updatePageOpenerProvider = Provider<UpdateOpener>("updatePageOpenerProvider", [](Ref&) { return openUpdatePage(); });
UpdateOpener openUpdateFolder();
inline const auto updateFolderOpenerProvider =
    Provider<UpdateOpener>("updateFolderOpenerProvider", [](Ref&) { return openUpdateFolder(); });

// Where the installer is saved (updateTargetDir()).
inline const auto updateTargetDirProvider = Provider<QString>("updateTargetDirProvider", [](Ref&) { return updateTargetDir(); });

class UpdateDownloadController : public Notifier<UpdateDownloadState> {
    Q_OBJECT
public:
    using Notifier::Notifier;

    UpdateDownloadState build(Ref& ref) override;

    // Downloads and installs, or opens the download page; does nothing while a download or an
    // installation runs.
    QCoro::Task<> start(ReleaseInfo release);
    // Starts the installer for the file (the state's file when none is given).
    QCoro::Task<> install(ReleaseInfo release, std::optional<QString> file = std::nullopt);
    // Stops the running download; its ".part" file stays for a resume.
    Q_INVOKABLE void cancel();
    // Shows the folder of the downloaded file.
    QCoro::Task<> openFolder();

    // For the views: the release as the card holds it (a ReleaseInfo).
    Q_INVOKABLE void startUpdate(const QVariant& release);
    Q_INVOKABLE void installUpdate(const QVariant& release);
    Q_INVOKABLE void showFolder();

private:
    QCoro::Task<> openDownloadPage(ReleaseInfo release);

    std::optional<network::CancelToken> cancel_;
};

inline const auto updateDownloadProvider = NotifierProvider<UpdateDownloadController>("updateDownloadProvider");

}  // namespace tavirelo::update
