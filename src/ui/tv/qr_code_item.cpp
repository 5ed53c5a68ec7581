#include "qr_code_item.h"

#include <QtGui/QPainter>

#include <memory>
#include <qrencode.h>

namespace tavirelo::ui {

QrModules encodeQr(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    if (bytes.isEmpty()) return {};
    // Byte mode for the whole text: the code then holds exactly these UTF-8 bytes.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.constData()), 0, QR_ECLEVEL_M),
        &QRcode_free);
    if (!code) return {};
    QrModules modules{code->width, QBitArray(code->width * code->width)};
    for (int i = 0; i < code->width * code->width; ++i) modules.dark.setBit(i, code->data[i] & 1);
    return modules;
}

KxQrCode::KxQrCode(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(false);
}

void KxQrCode::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    modules_ = encodeQr(text);
    emit textChanged();
    update();
}

void KxQrCode::setModuleColor(const QColor& color) {
    if (color == moduleColor_) return;
    moduleColor_ = color;
    emit moduleColorChanged();
    update();
}

void KxQrCode::setBackgroundColor(const QColor& color) {
    if (color == backgroundColor_) return;
    backgroundColor_ = color;
    emit backgroundColorChanged();
    update();
}

void KxQrCode::paint(QPainter* painter) {
    const QRectF box(0, 0, width(), height());
    painter->fillRect(box, backgroundColor_);
    if (modules_.side == 0) return;
    // Each module's edges are the shared grid lines, so neighbours meet without seams at any size.
    const double step = std::min(width(), height()) / modules_.side;
    for (int y = 0; y < modules_.side; ++y) {
        for (int x = 0; x < modules_.side; ++x) {
            if (modules_.at(x, y)) painter->fillRect(QRectF(x * step, y * step, step, step), moduleColor_);
        }
    }
}

}  // namespace tavirelo::ui
