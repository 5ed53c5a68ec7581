/*
 * Encodes text as a QR code with libqrencode and paints its dark modules as squares over a
 * background. setText encodes once and keeps the grid, so colour changes and repaints only draw it
 * again.
 */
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
    // The library returns null when it cannot encode, for example when the text exceeds a code's
    // capacity; the result is then the same as for empty text.
    if (!code) return {};
    QrModules modules{code->width, QBitArray(code->width * code->width)};
    // Only the lowest bit of each byte says whether a module is dark; the grid is stored row by
    // row.
    for (int i = 0; i < code->width * code->width; ++i) modules.dark.setBit(i, code->data[i] & 1);
    return modules;
}

void paintQrModules(QPainter& painter, const QrModules& modules, const QRectF& box, const QColor& color) {
    if (modules.side == 0) return;
    // The shorter side decides, so modules stay square: 25 modules in a 200 × 300 box are 8 wide
    // and start at its top left.
    const double step = std::min(box.width(), box.height()) / modules.side;
    for (int y = 0; y < modules.side; ++y) {
        for (int x = 0; x < modules.side; ++x) {
            if (modules.at(x, y)) painter.fillRect(QRectF(box.x() + x * step, box.y() + y * step, step, step), color);
        }
    }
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
    paintQrModules(*painter, modules_, box, moduleColor_);
}

}  // namespace tavirelo::ui
