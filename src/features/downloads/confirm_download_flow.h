#pragma once

// The way from a title's download action to the queue on narrow windows: the gates (signed in, downloads
// switched on, VIP, an online account, a readable storage), the storage location asked for once, then the
// confirm sheet; a snack bar offers the downloads page when episodes were queued. Beside it the VIP invite
// that every downloads screen shows to accounts without VIP.
//
//     const bool queued = co_await showConfirmDownload(view, scope, detail, episodes);

#include "core/player/display_caps.h"
#include "features/downloads/confirm_download_sheet_model.h"
#include "features/downloads/downloads_view.h"
#include "toolkit/scope/provider_scope.h"

namespace tavirelo::downloads {

// The capabilities the sheet picks variants for: fixed on these hosts.
inline const auto downloadDisplayCapsProvider = Provider<player::DisplayCapsProvider*>(
    "downloadDisplayCapsProvider", [](Ref&) -> std::unique_ptr<player::DisplayCapsProvider> {
        return std::make_unique<player::StaticDisplayCapsProvider>(player::defaultDisplayCaps);
    });

// True when at least one episode was queued.
QCoro::Task<bool> showConfirmDownload(DownloadsView& view, ProviderScope& scope, MovieDetail detail, QList<Episode> episodes);

inline const QString kVipInviteMessage = QStringLiteral("Tải phim về xem offline chỉ dành cho tài khoản VIP.");
// The invite; with payments allowed its "Mua VIP" opens the VIP purchase page.
QCoro::Task<> showVipInvite(DownloadsView& view, ProviderScope& scope, QString message = kVipInviteMessage);

// The free bytes of the saved Windows folder; none for any other location or when they cannot be read. It
// holds the measure until it answers, whatever becomes of the scope it came from.
QCoro::Task<std::optional<qint64>> savedFolderFreeBytes(std::shared_ptr<const offline::FreeSpaceProvider> space,
                                                        offline::DownloadSettings settings);

// The listed locations with the saved Windows folder, measured.
QCoro::Task<QList<offline::StorageLocation>> readDownloadLocations(ProviderScope& scope,
                                                                   QList<offline::StorageLocation> listed,
                                                                   offline::DownloadSettings settings);

}  // namespace tavirelo::downloads
