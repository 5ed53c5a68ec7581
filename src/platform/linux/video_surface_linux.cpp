// Linux twin of the native video surfaces: child windows of the view's window under the xcb platform, black
// until something renders into the host window (libmpv can, through its window id). They take no input.

#include "platform/video_surface.h"

#include <QtCore/QPointer>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QRasterWindow>

namespace tavirelo::platform {
namespace {

class BlackWindow final : public QRasterWindow {
public:
    explicit BlackWindow(QWindow* parent) : QRasterWindow(parent) {
        setFlags(Qt::Widget | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(QRect(QPoint(), size()), Qt::black); }
};

QWindow* windowWithId(std::uintptr_t id) {
    if (id == 0) return nullptr;
    const QWindowList windows = QGuiApplication::allWindows();
    for (QWindow* window : windows) {
        if (window->handle() && window->winId() == id) return window;
    }
    return nullptr;
}

// Physical pixels of the view window to its device-independent ones.
QRect toLogical(const QRect& rect, qreal ratio) {
    return QRect(qRound(rect.x() / ratio), qRound(rect.y() / ratio), qRound(rect.width() / ratio),
                 qRound(rect.height() / ratio));
}

class ChildWindowVideoSurface final : public VideoSurface {
public:
    explicit ChildWindowVideoSurface(std::uintptr_t parent) : parentId_(parent) {}
    ~ChildWindowVideoSurface() override { delete clip_.data(); }

    bool create() override {
        if (host_) return true;
        QWindow* parent = windowWithId(parentId_);
        if (!parent) return false;
        clip_ = new BlackWindow(parent);
        clip_->setGeometry(0, 0, 1, 1);
        clip_->create();
        host_ = new BlackWindow(clip_);
        host_->setGeometry(0, 0, 1, 1);
        host_->show();
        return true;
    }

    void setGeometry(const SurfaceRect& video, const SurfaceRect& clip, bool visible) override {
        if (!clip_) return;
        const QRect videoRect(QPoint(video.left, video.top), QPoint(video.right - 1, video.bottom - 1));
        const QRect clipRect(QPoint(clip.left, clip.top), QPoint(clip.right - 1, clip.bottom - 1));
        const QRect shown = videoRect.intersected(clipRect);
        if (!visible || shown.isEmpty()) {
            clip_->hide();
            return;
        }
        const qreal ratio = clip_->parent()->devicePixelRatio();
        host_->setGeometry(toLogical(videoRect.translated(-shown.topLeft()), ratio));
        clip_->setGeometry(toLogical(shown, ratio));
        clip_->show();
        clip_->raise();
    }

    std::uintptr_t hostWindow() const override { return host_ ? host_->winId() : 0; }

private:
    std::uintptr_t parentId_;
    // The view window may go first and take its children along.
    QPointer<QWindow> clip_;
    QPointer<QWindow> host_;
};

}  // namespace

std::unique_ptr<VideoSurface> createVideoSurface(std::uintptr_t parent) {
    return std::make_unique<ChildWindowVideoSurface>(parent);
}

}  // namespace tavirelo::platform
