/*
 * Hands the attached player to a scene view and switches the host window in and out of full
 * screen, doing nothing once that window is gone.
 */
#include "core/player/video_output.h"

#include "core/player/mpv_video_item.h"

#include <QtGui/QWindow>

namespace tavirelo::player {

QCoro::Task<MpvOptions> TextureVideoOutput::attach(MpvPlayer* player) {
    // The first player stays bound until dispose() or its own destruction clears the pointer.
    if (!player_)
        player_ = player;
    co_return MpvOptions{};
}

QQuickItem* TextureVideoOutput::build(QQuickItem* parent) {
    auto* view = new MpvVideoItem(parent);
    view->setPlayer(player_);
    return view;
}

QCoro::Task<> NativeWindowFullscreen::enter() {
    if (window_)
        window_->showFullScreen();
    co_return;
}

QCoro::Task<> NativeWindowFullscreen::exit() {
    if (window_)
        window_->showNormal();
    co_return;
}

}  // namespace tavirelo::player
