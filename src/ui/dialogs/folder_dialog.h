#pragma once

// The system's folder chooser for the download folder, opening at a safe starting folder (the current one or
// its nearest existing parent; never a network folder).
//
//     const std::optional<QString> chosen = co_await scope.read(offline::folderPickerProvider)->pick(current);

#include "core/offline/win_download_folder.h"
#include "ui/dialogs/quick_dialog.h"

class QWindow;

namespace tavirelo::ui {

class SystemFolderPicker final : public offline::FolderPicker {
public:
    explicit SystemFolderPicker(QWindow* parent) : host_(parent) {}
    QCoro::Task<std::optional<QString>> pick(std::optional<QString> initial) override;

private:
    QuickDialogHost host_;
};

}  // namespace tavirelo::ui
