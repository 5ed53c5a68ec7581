#pragma once

// A native video window of the host: a clip window inside the view window and, inside it, the window the
// engine renders into, placed by geometry in physical pixels of the view window.

#include "core/player/native_video_geometry.h"

#include <QtCore/QObject>

#include <QCoro/QCoroTask>

namespace tavirelo::player {

class NativeVideoSurface : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // The window the engine renders into.
    virtual qint64 windowHandle() const = 0;
    // Fails with the host's refusal.
    virtual QCoro::Task<> setGeometry(const NativeVideoGeometry& geometry) = 0;
    virtual QCoro::Task<> destroy() = 0;
};

}  // namespace tavirelo::player
