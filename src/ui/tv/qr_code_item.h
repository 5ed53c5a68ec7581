#pragma once

// A QR code drawn edge to edge: the modules of `text` (UTF-8, error correction level M, no quiet zone of
// its own) in `moduleColor` on `backgroundColor`, stretched over the item's square. Text too long for a
// code draws the background alone and sets `encoded` false.

#include <QtCore/QBitArray>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

namespace tavirelo::ui {

// The modules of one QR code, row by row (true = dark); side 0 when the text cannot be encoded.
struct QrModules {
    int side = 0;
    QBitArray dark;

    bool at(int x, int y) const { return dark.testBit(y * side + x); }
};

QrModules encodeQr(const QString& text);

// Fills the dark modules over the square `box` in `color`; neighbours share their edges, so no seam shows
// at any size. Draw without antialiasing.
void paintQrModules(QPainter& painter, const QrModules& modules, const QRectF& box, const QColor& color);

class KxQrCode : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(KxQrCode)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QColor moduleColor READ moduleColor WRITE setModuleColor NOTIFY moduleColorChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY backgroundColorChanged)
    Q_PROPERTY(bool encoded READ encoded NOTIFY textChanged)

public:
    explicit KxQrCode(QQuickItem* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    QColor moduleColor() const { return moduleColor_; }
    void setModuleColor(const QColor& color);
    QColor backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const QColor& color);
    bool encoded() const { return modules_.side > 0; }

    void paint(QPainter* painter) override;

signals:
    void textChanged();
    void moduleColorChanged();
    void backgroundColorChanged();

private:
    QString text_;
    QrModules modules_;
    QColor moduleColor_ = Qt::black;
    QColor backgroundColor_ = Qt::white;
};

}  // namespace tavirelo::ui
