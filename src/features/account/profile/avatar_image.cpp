/*
 * Takes a picture from the file dialog to a PNG small enough to upload. pick() asks for a path and
 * reads the file; prepareAvatar checks the content and tries smaller and smaller sizes through the
 * given resizer. Reading and shrinking run on worker threads, so what they need is captured by
 * value. Refusals are AvatarPickException with a text for the user, while a file that cannot be
 * opened raises the plain Exception.
 */
#include "features/account/profile/avatar_image.h"

#include "data/account/image_signature.h"
#include "toolkit/async/worker_thread.h"
#include "ui/dialogs/quick_dialog.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QImage>
#include <QtGui/QImageReader>

#include <algorithm>
#include <array>
#include <cmath>

namespace tavirelo::account::profile {

using namespace Qt::StringLiterals;

namespace {

const QString kTooLargeFile = u"Ảnh quá lớn. Chọn ảnh nhỏ hơn 30 MB."_s;
const QString kNoPicture = u"Chưa chọn ảnh."_s;
const QString kUnsupported = u"Chỉ nhận ảnh JPEG, PNG hoặc WebP."_s;
const QString kUnreadable = u"Không đọc được ảnh này. Chọn ảnh khác."_s;
const QString kTooLargeAvatar = u"Ảnh quá lớn, tối đa 2 MB."_s;

// The sizes tried, largest first.
constexpr std::array kSides{1024, 768, 512, 384};

// If the PNG is 3 MiB at 1024 and 1.8 MiB at 768, the 768 one is returned. A picture already
// within 384 pixels is not scaled by resizeImageToPng, so its retries give the same size.
PreparedAvatar shrinkToFit(const QByteArray& bytes, const AvatarResizer& resize) {
    for (const int side : kSides) {
        std::optional<QByteArray> png;
        try {
            png = resize(bytes, side);
        } catch (...) {
            // A failed decode reads like a picture that cannot be read.
        }
        if (png && !png->isEmpty() && png->size() <= kLargestAvatarPng && hasImageSignature(*png)) return {*png};
        // No result at the first size means the picture is unreadable, so trying on is pointless.
        // At a later size the loop just moves on.
        if (!png && side == kSides.front()) throw AvatarPickException(kUnreadable);
    }
    throw AvatarPickException(kTooLargeAvatar);
}

}  // namespace

FileAvatarPicker::FileAvatarPicker(QWindow* parent) : dialog_(std::make_unique<ui::QuickDialogHost>(parent)) {}

// Defined here because the header only declares QuickDialogHost, and unique_ptr needs the complete
// type to delete it.
FileAvatarPicker::~FileAvatarPicker() = default;

QCoro::Task<std::optional<PickedImage>> FileAvatarPicker::pick() {
    const QVariantMap properties{
        {u"acceptLabel"_s, u"Chọn ảnh"_s},
        {u"nameFilters"_s, QStringList{u"Ảnh JPEG, PNG, WebP (*.jpg *.jpeg *.png *.webp)"_s}},
    };
    QCoro::Task<std::optional<QString>> asked = dialog_->ask(ui::fileDialogQml("OpenFile"), properties, u"Không mở được hộp thoại chọn ảnh."_s);
    const std::optional<QString> path = co_await std::move(asked);
    if (!path) co_return std::nullopt;
    co_return co_await readPickedImage(*path);
}

QCoro::Task<PickedImage> readPickedImage(QString path) {
    std::function<PickedImage()> read = [path] {
        // A missing file reports size 0, passes this test and fails at open.
        if (QFileInfo(path).size() > kLargestPickedFile) throw AvatarPickException(kTooLargeFile);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) throw Exception(u"Không mở được tệp ảnh."_s);
        // One byte beyond the limit is enough to detect growth without reading the rest.
        PickedImage picked{file.read(kLargestPickedFile + 1)};
        // A file that grew after its size was read is refused as well.
        if (picked.bytes.size() > kLargestPickedFile) throw AvatarPickException(kTooLargeFile);
        return picked;
    };
    co_return co_await runOnWorkerThread(read);
}

std::optional<QByteArray> resizeImageToPng(const QByteArray& bytes, int maxSide) {
    QBuffer source;
    source.setData(bytes);
    if (!source.open(QIODevice::ReadOnly)) return std::nullopt;
    QImageReader reader(&source);
    const QSize size = reader.size();
    // A format or header that gives no size yields an invalid QSize and is refused before
    // decoding.
    if (size.width() < 1 || size.height() < 1) return std::nullopt;
    // 4000 x 3000 with maxSide 1024 gives 0.256 and a target of 1024 x 768; the cap at 1.0
    // prevents enlarging.
    const double scale = std::min(1.0, double(maxSide) / std::max(size.width(), size.height()));
    // The floor of 1 matters for thin pictures: 5000 x 1 would round to a height of 0.
    const QSize target(std::max(1, int(std::lround(size.width() * scale))), std::max(1, int(std::lround(size.height() * scale))));
    // The JPEG and PNG readers decode straight at this size, others whole and then scale; Qt's allocation limit
    // bounds every decode.
    if (target != size) reader.setScaledSize(target);
    const QImage frame = reader.read();
    if (frame.isNull()) return std::nullopt;
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    if (!frame.save(&out, "PNG")) return std::nullopt;
    return png;
}

QCoro::Task<PreparedAvatar> prepareAvatar(PickedImage picked, AvatarResizer resize) {
    // Tested before the signature so that no bytes reads as "no picture chosen", not as a wrong
    // format.
    if (picked.bytes.isEmpty()) throw AvatarPickException(kNoPicture);
    if (!hasImageSignature(picked.bytes)) throw AvatarPickException(kUnsupported);
    std::function<PreparedAvatar()> shrink = [bytes = std::move(picked.bytes), resize = std::move(resize)] {
        return shrinkToFit(bytes, resize);
    };
    co_return co_await runOnWorkerThread(shrink);
}

}  // namespace tavirelo::account::profile
