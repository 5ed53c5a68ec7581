#pragma once

// The scene item that shows a player's picture: libmpv renders each frame through its OpenGL render API
// into the item's framebuffer. Without a player, or before the render context exists, the item is black.
// The window must use the OpenGL scene graph (QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL)).
// When the application is suspended the player pauses and stays paused. A player shown in several views of
// one window (a page, the mini window, the full-screen player) draws in the newest that still exists; the
// others are black. A view that goes hands the picture on to the next view that draws, however late.

#include "core/player/mpv_player.h"

#include <QtCore/QPointer>
#include <QtQuick/QQuickFramebufferObject>

namespace tavirelo::player {

class MpvVideoItem : public QQuickFramebufferObject {
    Q_OBJECT
    // The height in pixels at the bottom of the view that controls cover: the player's subtitles keep above
    // it, those the file styles itself too. 0 (at start) leaves them where the file puts them.
    Q_PROPERTY(qreal subtitleClearance READ subtitleClearance WRITE setSubtitleClearance NOTIFY subtitleClearanceChanged)
public:
    explicit MpvVideoItem(QQuickItem* parent = nullptr);
    ~MpvVideoItem() override;

    void setPlayer(MpvPlayer* player);
    MpvPlayer* player() const { return player_; }
    Renderer* createRenderer() const override;

    // Called from the render thread once a render context exists: the player draws through it from now on.
    void renderContextCreated();

    qreal subtitleClearance() const { return subtitleClearance_; }
    void setSubtitleClearance(qreal clearance);

signals:
    void subtitleClearanceChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    // Lifts the player's subtitles by the share of the view's height that the clearance takes.
    void applySubtitleClearance();

    // A failure is printed; the picture goes on.
    void setOnPlayer(const QString& name, const QString& value);

    QPointer<MpvPlayer> player_;
    qreal subtitleClearance_ = 0;
    int subtitleLift_ = 0;  // percent of the view's height the player's subtitles are lifted by
};

}  // namespace tavirelo::player
