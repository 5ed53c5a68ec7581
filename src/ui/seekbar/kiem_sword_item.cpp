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

void KiemSword::show(const KiemPainter& next) {
    if (!next.shouldRepaint(painter_)) return;
    painter_ = next;
    emit paintChanged();
    update();
}

void KiemSword::paint(QPainter* painter) {
    painter_.paint(*painter, size());
}

}  // namespace tavirelo::ui
