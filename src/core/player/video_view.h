#pragma once

// The engine's video view in a player's layer: built anew for each engine, the earlier one going.
//
//     video_ = replaceVideoView(video_, engine, parent);   // null without a parent or an engine

#include "core/player/desktop_player_engine.h"

#include <QtCore/QPointer>
#include <QtQuick/QQuickItem>

namespace tavirelo::player {

// Removes `current` (later, since QML may still hold it) and builds the engine's view as a child of
// `parent`, owned by C++.
QQuickItem* replaceVideoView(QQuickItem* current, DesktopPlayerEngine* engine, QQuickItem* parent);

}  // namespace tavirelo::player
