#pragma once

// Marks what it holds as drawn over the video: a native video window is cut back to avoid its box, or,
// with `hidesVideo`, hidden while the region is shown. The region takes the size of its first child.
//
//     VideoOverlayRegion { anchors.centerIn: parent; visible: shown; PlayerCenterButton { ... } }
//
// Its box (in the window's coordinates) is reported to the nearest VideoOverlayScope after each frame while
// it is shown with a size, and withdrawn when it is hidden, loses its size or goes.

#include "features/player/desktop_hdr/video_overlay_registry.h"

#include <QtCore/QMetaObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

namespace tavirelo::player {

class VideoOverlayRegion : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hidesVideo READ hidesVideo WRITE setHidesVideo NOTIFY hidesVideoChanged)

public:
    explicit VideoOverlayRegion(QQuickItem* parent = nullptr);
    ~VideoOverlayRegion() override;

    bool hidesVideo() const { return hidesVideo_; }
    void setHidesVideo(bool hides);

signals:
    void hidesVideoChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;

private:
    void followWindow(QQuickWindow* window);
    void followChild(QQuickItem* child);
    void report();
    void withdraw();

    bool hidesVideo_ = false;
    QPointer<VideoOverlayRegistry> registry_;
    QPointer<QQuickItem> child_;
    QMetaObject::Connection frame_;
    QMetaObject::Connection childWidth_;
    QMetaObject::Connection childHeight_;
};

}  // namespace tavirelo::player
