/*
 * Asks for a folder through a small QML dialog run by QuickDialogHost. The wished starting folder
 * first passes through safeInitialFolder(), and only its result reaches the dialog.
 */
#include "folder_dialog.h"

#include <QtCore/QUrl>

using namespace Qt::Literals::StringLiterals;

namespace tavirelo::ui {
namespace {

// The dialog reports once through `done`: the chosen folder's address, or an empty text.
constexpr char kFolderDialogQml[] = R"qml(
import QtQuick.Dialogs
FolderDialog {
    signal done(string chosen)
    onAccepted: done(selectedFolder.toString())
    onRejected: done("")
}
)qml";

}  // namespace

QCoro::Task<std::optional<QString>> SystemFolderPicker::pick(std::optional<QString> initial) {
    const std::optional<QString> start = co_await offline::safeInitialFolder(initial);
    QVariantMap properties{{u"acceptLabel"_s, u"Chọn thư mục này"_s}};
    // Without a usable start the property stays unset and the dialog opens at its own default
    // folder.
    if (start) properties.insert(u"currentFolder"_s, QUrl::fromLocalFile(*start));
    QCoro::Task<std::optional<QString>> asked = host_.ask(kFolderDialogQml, properties, u"Không mở được hộp thoại chọn thư mục."_s);
    co_return co_await std::move(asked);
}

}  // namespace tavirelo::ui
