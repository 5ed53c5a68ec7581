#pragma once

// The painted part of NguoiTuLuyen: one NguoiTuLuyenPainter on its own texture, repainted only when what it
// shows changes (a new phase of the beat, another progress or glow). The item is the figure's box with `room`
// around it on every side, where the aura spills:
//
//     NguoiTuLuyenCanvas { anchors.fill: figure; anchors.margins: -room; room: Math.ceil(figure.width * 0.06) }

#include "features/player/shared/nguoi_tu_luyen_painter.h"

#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

namespace tavirelo::player {

class NguoiTuLuyenCanvas : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY paintChanged)
    Q_PROPERTY(double glow READ glow WRITE setGlow NOTIFY paintChanged)
    Q_PROPERTY(double phase READ phase WRITE setPhase NOTIFY paintChanged)
    Q_PROPERTY(bool playing READ playing WRITE setPlaying NOTIFY paintChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY paintChanged)
    Q_PROPERTY(double room READ room WRITE setRoom NOTIFY paintChanged)

public:
    explicit NguoiTuLuyenCanvas(QQuickItem* parent = nullptr);

    double progress() const { return look_.progress; }
    double glow() const { return look_.glow; }
    double phase() const { return look_.phase; }
    bool playing() const { return look_.playing; }
    QColor color() const { return look_.color; }
    double room() const { return room_; }
    void setProgress(double progress);
    void setGlow(double glow);
    void setPhase(double phase);
    void setPlaying(bool playing);
    void setColor(const QColor& color);
    void setRoom(double room);

    void paint(QPainter* painter) override;

signals:
    void paintChanged();

private:
    void show(const NguoiTuLuyenLook& next);

    NguoiTuLuyenLook look_;
    NguoiTuLuyenPainter painter_;
    double room_ = 0;
};

}  // namespace tavirelo::player
