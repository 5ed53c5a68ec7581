/*
 * Holds one entry per region, keyed by the region's address, and signals only when the stored
 * entries really change. Regions write to it as frames pass, and a video view reads back the
 * hiding flag and the boxes to avoid.
 */
#include "features/player/desktop_hdr/video_overlay_registry.h"

#include <algorithm>

namespace tavirelo::player {

void VideoOverlayRegistry::report(const QObject* region, const QRectF& rect, bool hidesVideo) {
    const auto found = std::find_if(entries_.begin(), entries_.end(), [region](const Entry& e) { return e.region == region; });
    if (found == entries_.end()) {
        entries_.append({region, rect, hidesVideo});
    } else {
        // Regions report in every frame; this return keeps a still overlay from signalling each
        // time.
        if (found->rect == rect && found->hidesVideo == hidesVideo) return;
        found->rect = rect;
        found->hidesVideo = hidesVideo;
    }
    emit changed();
}

void VideoOverlayRegistry::remove(const QObject* region) {
    if (entries_.removeIf([region](const Entry& e) { return e.region == region; }) > 0) emit changed();
}

bool VideoOverlayRegistry::hidesVideo() const {
    return std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.hidesVideo; });
}

QList<QRectF> VideoOverlayRegistry::blocks() const {
    QList<QRectF> rects;
    for (const Entry& entry : entries_) {
        // With A and C as plain boxes and B hiding the video, the result is A, C.
        if (!entry.hidesVideo) rects.append(entry.rect);
    }
    return rects;
}

}  // namespace tavirelo::player
