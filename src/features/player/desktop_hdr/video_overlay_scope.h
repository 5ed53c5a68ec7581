#pragma once

// One screen's collection of what floats over its video: every VideoOverlayRegion below the scope reports
// its rectangle here, and a native video view below it reads them.
//
//     VideoOverlayScope {
//         anchors.fill: parent
//         VideoOverlayRegion { anchors.bottom: parent.bottom; PlayerBottomBar { width: root.width } }
//     }

#include "features/player/desktop_hdr/video_overlay_registry.h"

#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

namespace tavirelo::player {

class VideoOverlayScope : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit VideoOverlayScope(QQuickItem* parent = nullptr);

    VideoOverlayRegistry* registry() { return &registry_; }
    // The registry of the nearest scope above `item`, null without one.
    static VideoOverlayRegistry* maybeOf(const QQuickItem* item);

private:
    VideoOverlayRegistry registry_;
};

}  // namespace tavirelo::player
