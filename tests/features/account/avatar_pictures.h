// Pictures for the avatar tests, made in memory: noise that stays large when shrunk, plain pictures in a
// format, a header that claims a huge picture, and a GIF.
#pragma once

#include <QtCore/QBuffer>
#include <QtCore/QByteArray>
#include <QtCore/QRandomGenerator>
#include <QtCore/QtEndian>
#include <QtGui/QImage>

namespace tavirelo::test {

// Random colours in squares of `block` pixels: its PNG stays near the raw size at every smaller size.
inline QImage noisyImage(int width, int height, int block = 4, quint32 seed = 76) {
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    const int columns = (width + block - 1) / block;
    QList<QRgb> row(columns);
    for (int y = 0; y < height; ++y) {
        if (y % block == 0) {
            for (QRgb& colour : row) colour = 0xff000000u | (random.generate() & 0xffffffu);
        }
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) line[x] = row[x / block];
    }
    return image;
}

inline QByteArray encoded(const QImage& image, const char* format, int quality = -1) {
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    image.save(&out, format, quality);
    return bytes;
}

inline QImage plainImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0x2a, 0x6f, 0x97));
    return image;
}

// The CRC-32 of a PNG chunk.
inline quint32 pngCrc(const char* bytes, qsizetype size) {
    quint32 crc = 0xffffffffu;
    for (qsizetype i = 0; i < size; ++i) {
        crc ^= quint8(bytes[i]);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A valid PNG whose header says width × height and whose one data chunk holds the rows of a 1 × 1 picture.
inline QByteArray pngClaiming(quint32 width, quint32 height) {
    QByteArray png = encoded(plainImage(1, 1), "PNG");
    // The header chunk follows the 8-byte signature and its length: type, 13 bytes of data, CRC.
    qToBigEndian(width, png.data() + 16);
    qToBigEndian(height, png.data() + 20);
    qToBigEndian(pngCrc(png.constData() + 12, 17), png.data() + 29);
    return png;
}

// A JPEG whose frame header says width × height, over the data of a small picture.
inline QByteArray jpegClaiming(quint16 width, quint16 height) {
    QByteArray jpeg = encoded(plainImage(16, 16), "JPEG");
    const qsizetype frame = jpeg.indexOf(QByteArray::fromHex("ffc0"));
    qToBigEndian(height, jpeg.data() + frame + 5);
    qToBigEndian(width, jpeg.data() + frame + 7);
    return jpeg;
}

// A 1 × 1 GIF.
inline QByteArray gifBytes() {
    return QByteArray::fromHex("47494638396101000100800000000000ffffff21f90401000000002c00000000010001000002024401003b");
}

}  // namespace tavirelo::test
