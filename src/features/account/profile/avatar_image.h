#pragma once

// The new avatar: the user picks one picture file (read whole, at most 30 MiB), its content must be a JPEG,
// PNG or WebP picture, and it is shrunk to the first of 1024, 768, 512 and 384 pixels on its longest side
// whose PNG fits 2 MiB. Decoding reads the picture straight at its target size, within Qt's image allocation
// limit, on a thread of its own.
//
//     const std::optional<PickedImage> picked = co_await scope.read(avatarPickerProvider)->pick();
//     const AvatarResizer resize = scope.read(avatarResizerProvider);
//     const PreparedAvatar avatar = co_await prepareAvatar(*picked, resize);

#include "core/layout/layout_providers.h"
#include "toolkit/async/errors.h"
#include "toolkit/scope/provider.h"

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>

#include <functional>
#include <memory>
#include <optional>

namespace tavirelo::ui {
class QuickDialogHost;
}

namespace tavirelo::account::profile {

// The whole content of the chosen file.
struct PickedImage {
    QByteArray bytes;
};

// What is uploaded: a PNG picture of at most 2 MiB.
struct PreparedAvatar {
    QByteArray bytes;
};

// A picture refused on this side; the message is shown as it stands.
class AvatarPickException : public Exception {
public:
    using Exception::Exception;
};

class AvatarPicker {
public:
    virtual ~AvatarPicker() = default;
    // None when the user cancels. A file over 30 MiB fails with AvatarPickException, unread.
    virtual QCoro::Task<std::optional<PickedImage>> pick() = 0;
};

// The file-open dialog over the main window, for one JPEG, PNG or WebP file.
class FileAvatarPicker final : public AvatarPicker {
public:
    explicit FileAvatarPicker(QWindow* parent);
    ~FileAvatarPicker() override;
    QCoro::Task<std::optional<PickedImage>> pick() override;

private:
    std::unique_ptr<ui::QuickDialogHost> dialog_;
};

// The largest file read.
inline constexpr qint64 kLargestPickedFile = 30 * 1024 * 1024;
// The largest avatar uploaded.
inline constexpr qsizetype kLargestAvatarPng = 2 * 1024 * 1024;

// Reads a picked file whole on a thread of its own; a file over kLargestPickedFile fails before it is read.
QCoro::Task<PickedImage> readPickedImage(QString path);

// (picture bytes, longest side in pixels) -> PNG bytes, or none when the picture cannot be read. Called on a
// thread of its own.
using AvatarResizer = std::function<std::optional<QByteArray>(const QByteArray&, int)>;

// The picture's first frame decoded at most `maxSide` pixels on its longest side (never enlarged, the aspect
// kept up to rounding) and encoded as PNG; none for a picture that cannot be read.
std::optional<QByteArray> resizeImageToPng(const QByteArray& bytes, int maxSide);

// Checks the content and shrinks it with `resize` off the calling thread; every refusal is an
// AvatarPickException with the text to show.
QCoro::Task<PreparedAvatar> prepareAvatar(PickedImage picked, AvatarResizer resize);

inline const auto avatarPickerProvider = Provider<AvatarPicker*>("avatarPickerProvider", [](Ref& ref) -> std::unique_ptr<AvatarPicker> {
    return std::make_unique<FileAvatarPicker>(ref.watch(layout::mainWindowProvider));
});

inline const auto avatarResizerProvider =
    Provider<AvatarResizer>("avatarResizerProvider", [](Ref&) { return AvatarResizer(resizeImageToPng); });

}  // namespace tavirelo::account::profile
