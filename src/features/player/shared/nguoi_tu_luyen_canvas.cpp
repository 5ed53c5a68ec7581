/*
 * Holds the figure's look and asks for a repaint only when a value really changes. Each look
 * setter edits a copy and hands it to show(), which compares, stores, signals and schedules;
 * paint() later draws the stored look.
 */
#include "features/player/shared/nguoi_tu_luyen_canvas.h"

#include <algorithm>

namespace tavirelo::player {

NguoiTuLuyenCanvas::NguoiTuLuyenCanvas(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void NguoiTuLuyenCanvas::setProgress(double progress) {
    NguoiTuLuyenLook next = look_;
    next.progress = std::clamp(progress, 0.0, 1.0);
    show(next);
}

void NguoiTuLuyenCanvas::setGlow(double glow) {
    NguoiTuLuyenLook next = look_;
    next.glow = std::clamp(glow, 0.0, 1.0);
    show(next);
}

void NguoiTuLuyenCanvas::setPhase(double phase) {
    NguoiTuLuyenLook next = look_;
    next.phase = phase;
    show(next);
}

void NguoiTuLuyenCanvas::setPlaying(bool playing) {
    NguoiTuLuyenLook next = look_;
    next.playing = playing;
    show(next);
}

void NguoiTuLuyenCanvas::setColor(const QColor& color) {
    NguoiTuLuyenLook next = look_;
    next.color = color;
    show(next);
}

// Kept out of the look, since it moves the box and not the figure, so it repeats the steps of
// show().
void NguoiTuLuyenCanvas::setRoom(double room) {
    if (room == room_) return;
    room_ = room;
    emit paintChanged();
    update();
}

void NguoiTuLuyenCanvas::show(const NguoiTuLuyenLook& next) {
    if (next == look_) return;
    look_ = next;
    emit paintChanged();
    update();
}

void NguoiTuLuyenCanvas::paint(QPainter* painter) {
    // An item 224 wide with a room of 12 leaves the figure a box 200 wide.
    painter_.paint(*painter, look_, boundingRect().marginsRemoved(QMarginsF(room_, room_, room_, room_)));
}

}  // namespace tavirelo::player
