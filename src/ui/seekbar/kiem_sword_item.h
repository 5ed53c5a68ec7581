#pragma once

// The painted part of KiemTimeline: one KiemPainter on its own texture, repainted only when the painter's
// numbers change (a new phase of the beat, a new value). Values are shown clamped (kiemClamp). The item is
// the bar with `glowRoom` around it on every side, where the glow and the spark's halo spill:
//
//     KiemSword { anchors.fill: bar; anchors.margins: -glowRoom; glowRoom: KiemGeometry.kiemGlowRoom(bar.height) }

#include "ui/seekbar/kiem_painter.h"

#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

namespace tavirelo::ui {

class KiemSword : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY paintChanged)
    Q_PROPERTY(double buffered READ buffered WRITE setBuffered NOTIFY paintChanged)
    Q_PROPERTY(double phase READ phase WRITE setPhase NOTIFY paintChanged)
    Q_PROPERTY(double glowRoom READ glowRoom WRITE setGlowRoom NOTIFY paintChanged)

public:
    explicit KiemSword(QQuickItem* parent = nullptr);

    double value() const { return painter_.value(); }
    double buffered() const { return painter_.buffered(); }
    double phase() const { return painter_.phase(); }
    double glowRoom() const { return glowRoom_; }
    void setValue(double value);
    void setBuffered(double buffered);
    void setPhase(double phase);
    void setGlowRoom(double room);

    void paint(QPainter* painter) override;

signals:
    void paintChanged();

private:
    void show(const KiemPainter& next);

    KiemPainter painter_{0, 0, 0};
    double glowRoom_ = 0;
};

}  // namespace tavirelo::ui
