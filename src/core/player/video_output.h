#pragma once

// Where a desktop engine draws, and how the player screens put the window into full screen.

#include "core/player/mpv_player.h"

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtGui/QWindow>

#include <QCoro/QCoroTask>

class QQuickItem;

namespace tavirelo::player {

// libmpv options an output wants set after the engine's base options, in order.
using MpvOptions = QList<QPair<QString, QString>>;

class DesktopVideoOutput {
public:
    virtual ~DesktopVideoOutput() = default;
    // Binds the output to the player.
    virtual QCoro::Task<MpvOptions> attach(MpvPlayer* player) = 0;
    // The video view, a child of `parent`.
    virtual QQuickItem* build(QQuickItem* parent) = 0;
    virtual void dispose() = 0;
    // Shown in the player's source line beside the container and variant; empty for none.
    virtual QString label() const = 0;
    // Whether the engine passes libmpv's video output failures on.
    virtual bool reportsFailures() const = 0;
};

// Draws into a texture of the scene: a view that renders the attached player, black before attach. The
// picture keeps its aspect inside the view (bars fill the rest).
class TextureVideoOutput final : public DesktopVideoOutput {
public:
    QCoro::Task<MpvOptions> attach(MpvPlayer* player) override;
    QQuickItem* build(QQuickItem* parent) override;
    void dispose() override { player_ = nullptr; }
    QString label() const override { return {}; }
    bool reportsFailures() const override { return false; }

private:
    QPointer<MpvPlayer> player_;
};

class WindowFullscreen {
public:
    virtual ~WindowFullscreen() = default;
    virtual QCoro::Task<> enter() = 0;
    virtual QCoro::Task<> exit() = 0;
};

// The application's window in and out of full screen through the platform's own calls.
class NativeWindowFullscreen final : public WindowFullscreen {
public:
    explicit NativeWindowFullscreen(QWindow* window) : window_(window) {}
    QCoro::Task<> enter() override;
    QCoro::Task<> exit() override;

private:
    QPointer<QWindow> window_;
};

// For hosts whose window cannot go full screen.
class NoopWindowFullscreen final : public WindowFullscreen {
public:
    QCoro::Task<> enter() override { co_return; }
    QCoro::Task<> exit() override { co_return; }
};

}  // namespace tavirelo::player
