/*
 * Draws labelled pictures in memory and serves them over HTTP. route() and address() build the URL
 * pattern and the matching links from the same folder and extension helpers, while answer() looks
 * in cache_ and calls draw() on a miss. The colours and circles come from a hash of the key, so a
 * key gives the same background in every run without anything being stored.
 */
#include "poster_art.h"

#include <QtCore/QBuffer>
#include <QtCore/QCryptographicHash>
#include <QtCore/QUrl>
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>

namespace tavirelo::devserver {

namespace {

QSize sizeOf(PosterArt::Shape shape) {
    switch (shape) {
        case PosterArt::Shape::Poster: return {300, 450};
        case PosterArt::Shape::Banner: return {1280, 720};
        case PosterArt::Shape::Tile: return {400, 225};
        case PosterArt::Shape::Avatar: return {256, 256};
    }
    // Reached just for a value outside the enum. With no default case above, a compiler can warn
    // when a new shape is left out.
    return {};
}

// Part of the public address, read by both route() and address(), so that pattern and links stay
// in step. Tiles go under "category".
const char* folder(PosterArt::Shape shape) {
    switch (shape) {
        case PosterArt::Shape::Poster: return "poster";
        case PosterArt::Shape::Banner: return "banner";
        case PosterArt::Shape::Tile: return "category";
        case PosterArt::Shape::Avatar: return "avatar";
    }
    return "";
}

// Must agree with the content type in answer() and the encoder in draw(), which make the same
// avatar test on their own.
const char* extension(PosterArt::Shape shape) {
    return shape == PosterArt::Shape::Avatar ? ".png" : ".jpg";
}

// "Lan Thu Mai" gives "LM" and "lan" gives "L": the words in between are skipped. An empty or
// blank name gives an empty string.
QString initials(const QString& name) {
    const QStringList words = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return {};
    return (words.size() == 1 ? words.first().left(1) : words.first().left(1) + words.last().left(1)).toUpper();
}

}  // namespace

QString PosterArt::route(Shape shape) {
    return QStringLiteral("/images/%1/{name}%2").arg(QLatin1String(folder(shape)), QLatin1String(extension(shape)));
}

QString PosterArt::address(const HttpRequest& request, Shape shape, const QString& name) {
    return request.origin() + QStringLiteral("/images/%1/").arg(QLatin1String(folder(shape))) +
           QString::fromLatin1(QUrl::toPercentEncoding(name)) + QLatin1String(extension(shape));
}

HttpResponse PosterArt::answer(Shape shape, const QString& key, const QString& caption, const QString& subcaption) {
    // The captions are not part of the key, so the ones given first for a shape and key stay on
    // its picture.
    const QString cacheKey = QString::number(int(shape)) + QLatin1Char('/') + key;
    auto found = cache_.constFind(cacheKey);
    if (found == cache_.cend())
        found = cache_.insert(cacheKey, draw(shape, key, caption, subcaption));
    HttpResponse response = HttpResponse::bytes(found.value(), shape == Shape::Avatar ? "image/png" : "image/jpeg");
    response.setHeader("Cache-Control", "public, max-age=86400");
    response.rangeable = true;
    return response;
}

QByteArray PosterArt::draw(Shape shape, const QString& key, const QString& caption, const QString& subcaption) const {
    // The hash bytes are shared out: 0 and 1 give the hue, 2 to 7 the radii, 8 to 13 the x and 14
    // to 19 the y positions of the circles.
    const QByteArray hash = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256);
    const int hue = (quint8(hash[0]) * 256 + quint8(hash[1])) % 360;
    const QSize size = sizeOf(shape);
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor::fromHsv(hue, 170, 150));
    gradient.setColorAt(1, QColor::fromHsv((hue + 50) % 360, 220, 40));
    // Has to come first, as it covers the whole image, whose pixels start out uninitialised.
    painter.fillRect(image.rect(), gradient);
    for (int i = 0; i < 6; ++i) {  // a few soft circles so that pictures differ in shape, not only in colour
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromHsv((hue + 30 * i) % 360, 120, 230, 40));
        // For a poster 300 wide this is 37 plus 0 to 99, so a radius from 37 to 136.
        const int radius = size.width() / 8 + quint8(hash[2 + i]) % (size.width() / 3);
        painter.drawEllipse(
            QPoint(quint8(hash[8 + i]) * size.width() / 255, quint8(hash[14 + i]) * size.height() / 255), radius,
            radius);
    }

    painter.setPen(Qt::white);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    if (shape == Shape::Avatar) {
        font.setPixelSize(size.height() * 2 / 5);
        painter.setFont(font);
        painter.drawText(image.rect(), Qt::AlignCenter, initials(caption));
    } else {
        const int margin = size.width() / 16;
        const QRect area = image.rect().adjusted(margin, margin, -margin, -margin);
        font.setPixelSize(shape == Shape::Banner ? 64 : shape == Shape::Tile ? 34 : 30);
        painter.setFont(font);
        // The added newline leaves an empty last line under the bottom-aligned caption, which
        // makes room for the subcaption drawn into the same area below.
        painter.drawText(area, Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap,
                         subcaption.isEmpty() ? caption : caption + QStringLiteral("\n"));
        if (!subcaption.isEmpty()) {
            font.setBold(false);
            font.setPixelSize(font.pixelSize() / 2);
            painter.setFont(font);
            painter.setPen(QColor(255, 255, 255, 200));
            painter.drawText(area, Qt::AlignLeft | Qt::AlignBottom, subcaption);
        }
    }
    // The painter has to let go of the image before it is encoded.
    painter.end();

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, shape == Shape::Avatar ? "PNG" : "JPEG", 85);
    return bytes;
}

}  // namespace tavirelo::devserver
