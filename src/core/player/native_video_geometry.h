#pragma once

// Where a native video window goes: the rectangle the whole picture spans (`video`) and the part of it that
// may show (`clip`) beside the controls drawn over the video. The picture is cut, never scaled, by them.
//
//     const NativeVideoGeometry geometry = nativeVideoGeometry(registry.blocks(), registry.hidesVideo(),
//                                                              videoRect, window->effectiveDevicePixelRatio());

#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtCore/QString>

#include <optional>

namespace tavirelo::player {

// Physical pixels; empty unless right > left and bottom > top.
struct IntRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool isEmpty() const { return right - left <= 0 || bottom - top <= 0; }
    // left, top, right, bottom: the host's form.
    QList<int> toList() const { return {left, top, right, bottom}; }
    bool operator==(const IntRect&) const = default;
    QString toString() const;
};

size_t qHash(const IntRect& rect, size_t seed = 0);

class NativeVideoGeometry {
public:
    NativeVideoGeometry() = default;  // hidden
    NativeVideoGeometry(IntRect video, IntRect clip) : video_(video), clip_(clip), visible_(true) {}
    static NativeVideoGeometry hidden() { return {}; }

    const IntRect& video() const { return video_; }
    const IntRect& clip() const { return clip_; }
    bool visible() const { return visible_; }

    // Hidden geometries are equal whatever their rectangles, so hiding twice is one change.
    bool operator==(const NativeVideoGeometry& other) const;
    QString toString() const;

private:
    IntRect video_;
    IntRect clip_;
    bool visible_ = false;
};

size_t qHash(const NativeVideoGeometry& geometry, size_t seed = 0);

// Rounded outwards (the whole picture) and inwards (the part shown).
IntRect physicalOuter(const QRectF& rect, double ratio);
IntRect physicalInner(const QRectF& rect, double ratio);

// The part of `video` that avoids every block (largest block first), or the zero rectangle when that part
// is under a fifth of the video.
QRectF visibleVideoRect(const QRectF& video, const QList<QRectF>& blocks);

// Blocks and video in logical pixels of the view; hidden without a video, when `hidden`, at a ratio of 0,
// or when nothing of the picture may show.
NativeVideoGeometry nativeVideoGeometry(const QList<QRectF>& blocks, bool hidden, const std::optional<QRectF>& video,
                                        double ratio);

}  // namespace tavirelo::player
