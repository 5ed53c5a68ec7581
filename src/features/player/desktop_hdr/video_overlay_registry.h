#pragma once

// The rectangles of what one screen draws over its video, in logical pixels of the view, by the element
// that draws it. A native video window reads them to stay out of their way.

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QRectF>

namespace tavirelo::player {

class VideoOverlayRegistry final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Stores the region's rectangle and flag; an unchanged report notifies nobody.
    void report(const QObject* region, const QRectF& rect, bool hidesVideo);
    void remove(const QObject* region);

    // Whether any region hides the video altogether.
    bool hidesVideo() const;
    // The rectangles of the other regions, in the order they first reported.
    QList<QRectF> blocks() const;

signals:
    void changed();

private:
    struct Entry {
        const QObject* region;
        QRectF rect;
        bool hidesVideo;
    };
    QList<Entry> entries_;
};

}  // namespace tavirelo::player
