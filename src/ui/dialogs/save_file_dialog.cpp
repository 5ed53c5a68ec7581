/*
 * Supplies the picker that asks where to save a file. The request is translated into properties of
 * a QML FileDialog in its save mode, with the pictures folder as the start, and QuickDialogHost
 * shows it and returns the path.
 */
#include "save_file_dialog.h"

#include "quick_dialog.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <QtCore/QUrl>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tavirelo::ui {

namespace {

class QuickSaveDialog {
public:
    explicit QuickSaveDialog(QWindow* parent) : host_(parent) {}

    QCoro::Task<std::optional<QString>> pick(SaveFileRequest request) {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        // The filter joins label and extensions: "Ảnh PNG" with png gives "Ảnh PNG (*.png)", and
        // two extensions jpg and jpeg give "(*.jpg *.jpeg)". The default suffix is the part after
        // the last dot of the offered name.
        QVariantMap properties{
            {u"title"_s, u"Lưu ảnh"_s},
            {u"nameFilters"_s, QStringList{request.filterLabel + u" (*."_s + request.extensions.join(u" *."_s) + u')'}},
            {u"defaultSuffix"_s, QFileInfo(request.suggestedName).suffix()},
            {u"selectedFile"_s, QUrl::fromLocalFile(QDir(folder).filePath(request.suggestedName))},
        };
        if (!folder.isEmpty()) properties.insert(u"currentFolder"_s, QUrl::fromLocalFile(folder));
        QCoro::Task<std::optional<QString>> asked = host_.ask(fileDialogQml("SaveFile"), properties, u"Không mở được hộp thoại lưu tệp."_s);
        co_return co_await std::move(asked);
    }

private:
    QuickDialogHost host_;
};

}  // namespace

SaveLocationPicker quickSaveLocationPicker(QWindow* parent) {
    // std::function must be copyable and the host is not, so copies of the picker share one dialog
    // object and its engine. The task uses that object: keep a copy of the picker until it ends.
    auto dialog = std::make_shared<QuickSaveDialog>(parent);
    return [dialog](SaveFileRequest request) { return dialog->pick(std::move(request)); };
}

}  // namespace tavirelo::ui

