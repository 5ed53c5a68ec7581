/*
 * Mirrors one engine's status into cached values for QML. A new engine or its statusChanged signal
 * rebuilds the status map and the spinner flag together, and one signal then announces both. Play
 * commands and the video view go to that same engine, and without one playOrPause() does nothing.
 */
#include "features/player/shared_player/mini_player_model.h"

#include "core/player/video_view.h"
#include "features/player/windows/player_status_view.h"
#include "features/player/windows/win_player_screen_rules.h"
#include "toolkit/async/detached.h"

namespace tavirelo::player {

MiniPlayerModel::MiniPlayerModel(QObject* parent) : QObject(parent) {
    status_ = playerStatusForView(neutralPlayerStatus(), {});
}

void MiniPlayerModel::setEngine(DesktopPlayerEngine* engine) {
    if (engine_ == engine) return;
    // The previous engine may live on; left connected, it would go on triggering refreshes here.
    QObject::disconnect(statusConnection_);
    engine_ = engine;
    if (engine_)
        statusConnection_ = connect(engine_, &DesktopPlayerEngine::statusChanged, this, &MiniPlayerModel::refreshStatus);
    emit engineSet();
    refreshStatus();
}

void MiniPlayerModel::refreshStatus() {
    const DesktopPlayerStatus& status = engine_ ? engine_->status() : neutralPlayerStatus();
    status_ = playerStatusForView(status, {});
    spinner_ = spinnerShownFor(status);
    emit changed();
}

void MiniPlayerModel::playOrPause() {
    if (engine_) runDetached(engine_->playOrPause());
}

QQuickItem* MiniPlayerModel::buildVideo(QQuickItem* parent) {
    // video_ is a QPointer, so it reads null here if the earlier view was already deleted along
    // with its parent.
    video_ = replaceVideoView(video_, engine_, parent);
    return video_;
}

}  // namespace tavirelo::player
