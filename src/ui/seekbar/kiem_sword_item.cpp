/*
 * Turns property writes into a new KiemPainter and requests a repaint when its numbers differ;
 * value and buffered are clamped on the way in, phase is passed on as given.
 */
#include "ui/seekbar/kiem_sword_item.h"

#include "ui/seekbar/kiem_geometry.h"

#include <QtGui/QPainter>

namespace tavirelo::ui {

KiemSword::KiemSword(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void KiemSword::setValue(double value) {
    show(KiemPainter(kiemClamp(value), painter_.buffered(), painter_.phase()));
}

void KiemSword::setBuffered(double buffered) {
    show(KiemPainter(painter_.value(), kiemClamp(buffered), painter_.phase()));
}

void KiemSword::setPhase(double phase) {
    show(KiemPainter(painter_.value(), painter_.buffered(), phase));
}

void KiemSword::setGlowRoom(double room) {
    if (room == glowRoom_) return;
    glowRoom_ = room;
    emit paintChanged();
    update();
}

void KiemSword::show(const KiemPainter& next) {
    if (!next.shouldRepaint(painter_)) return;
    // Stored before the signal, so handlers that read the properties get the new numbers.
    painter_ = next;
    emit paintChanged();
    update();
}

void KiemSword::paint(QPainter* painter) {
    // A 100 × 40 item with a room of 12 leaves a 76 × 16 bar.
    const QSizeF bar = size().shrunkBy(QMarginsF(glowRoom_, glowRoom_, glowRoom_, glowRoom_));
    if (bar.isEmpty()) return;
    painter->translate(glowRoom_, glowRoom_);
    painter_.paint(*painter, bar, glowRoom_);
}

}  // namespace tavirelo::ui
