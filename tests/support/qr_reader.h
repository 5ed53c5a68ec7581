#pragma once

// Reads the QR code in a grabbed picture, as a phone's camera would.

#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

#include <QtCore/QString>
#include <QtGui/QImage>

namespace tavirelo::test {

// The text of the one QR code in image, or none when no code can be read.
inline std::optional<QString> readQrCode(const QImage& image) {
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    const ZXing::Result result = ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode));
    if (!result.isValid()) return std::nullopt;
    return QString::fromStdString(result.text());
}

}  // namespace tavirelo::test
