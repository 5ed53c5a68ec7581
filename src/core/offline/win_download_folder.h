#pragma once

// The download folder the user chooses on Windows: the saved choice (kept in the download settings with the
// storage id "win-folder"), the folder chooser with a safe starting folder, and the writable check made
// before a folder is saved.
//
//     const std::optional<QString> chosen = co_await scope.read(folderPickerProvider)->pick(current);
//     if (const std::optional<QString> error = co_await checkFolderWritable(*chosen)) show(*error);
//     else co_await scope.notifier(winDownloadFolderProvider)->set(*chosen);

#include "core/offline/download_settings.h"
#include "core/offline/folder_move.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tavirelo::offline {

inline const QString kWinFolderStorageId = QStringLiteral("win-folder");

// The saved folder in its normal form, none when none is saved.
class WinDownloadFolderController : public AsyncNotifier<std::optional<QString>> {
    Q_OBJECT
public:
    using AsyncNotifier::AsyncNotifier;

    QCoro::Task<std::optional<QString>> build(Ref& ref) override;
    // Keeps the access to the folder, saves it and publishes it.
    QCoro::Task<> set(QString folder);
};

inline const auto winDownloadFolderProvider = AsyncNotifierProvider<WinDownloadFolderController>("winDownloadFolderProvider");

// Called before a folder is saved, for systems that must keep a permission to it; nothing to do here.
using FolderAccessKeeper = std::function<QCoro::Task<>(QString folder)>;
inline const auto folderAccessKeeperProvider = Provider<FolderAccessKeeper>("folderAccessKeeperProvider", [](Ref&) {
    return FolderAccessKeeper([](QString) -> QCoro::Task<> { co_return; });
});

using FolderWritableCheck = std::function<QCoro::Task<std::optional<QString>>(QString folder)>;
inline const auto folderWritableCheckProvider = Provider<FolderWritableCheck>(
    "folderWritableCheckProvider", [](Ref&) { return FolderWritableCheck(checkFolderWritable); });

using FolderExists = std::function<bool(const QString& folder)>;

// Where the chooser opens: the folder, or the nearest of its first five parents that exists; none for none,
// a blank text, a network path (never probed), a walk unanswered within `wait` or no existing folder.
QCoro::Task<std::optional<QString>> safeInitialFolder(std::optional<QString> initial, FolderExists exists = folderExists,
                                                      std::chrono::milliseconds wait = std::chrono::seconds(2));

// The system's folder chooser.
class FolderPicker {
public:
    virtual ~FolderPicker() = default;
    // The chosen folder, none when the user cancels.
    virtual QCoro::Task<std::optional<QString>> pick(std::optional<QString> initial) = 0;
};

// Nothing to choose from until the entry routine binds the system's chooser.
class NoFolderPicker final : public FolderPicker {
public:
    QCoro::Task<std::optional<QString>> pick(std::optional<QString>) override { co_return std::nullopt; }
};

inline const auto folderPickerProvider = Provider<std::shared_ptr<FolderPicker>>(
    "folderPickerProvider", [](Ref&) -> std::shared_ptr<FolderPicker> { return std::make_shared<NoFolderPicker>(); });

}  // namespace tavirelo::offline
