#include "core/player/mpv_video_item.h"

#include <QtCore/QDebug>
#include <QtGui/QGuiApplication>
#include <QtGui/QOpenGLContext>
#include <QtOpenGL/QOpenGLFramebufferObject>
#include <QtGui/QOpenGLFunctions>
#include <QtQuick/QQuickWindow>

#include <mpv/client.h>
#include <mpv/render_gl.h>

namespace tavirelo::player {

namespace {

void* procAddress(void*, const char* name) {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void*>(context->getProcAddress(QByteArray(name))) : nullptr;
}

// Lives on the render side; libmpv's thread emits through it, and the item receives queued.
class FrameRelay : public QObject {
    Q_OBJECT
signals:
    void frameReady();
    void contextCreated();
};

class MpvRenderer final : public QQuickFramebufferObject::Renderer {
public:
    ~MpvRenderer() override { release(); }

    void synchronize(QQuickFramebufferObject* item) override {
        auto* view = static_cast<MpvVideoItem*>(item);
        if (!connected_) {
            QObject::connect(&relay_, &FrameRelay::frameReady, view, &QQuickItem::update, Qt::QueuedConnection);
            QObject::connect(&relay_, &FrameRelay::contextCreated, view, &MpvVideoItem::renderContextCreated,
                             Qt::QueuedConnection);
            connected_ = true;
        }
        MpvPlayer* player = view->player();
        std::shared_ptr<MpvCore> core = player ? player->core() : nullptr;
        if (core != core_)
            release();
        core_ = std::move(core);
    }

    void render() override {
        QOpenGLFunctions* gl = QOpenGLContext::currentContext()->functions();
        if (core_ && !context_)
            create();
        if (!context_) {
            gl->glClearColor(0, 0, 0, 1);
            gl->glClear(GL_COLOR_BUFFER_BIT);
            return;
        }
        QOpenGLFramebufferObject* target = framebufferObject();
        mpv_opengl_fbo fbo{int(target->handle()), target->width(), target->height(), 0};
        int flipY = 0;
        mpv_render_param params[] = {{MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
                                     {MPV_RENDER_PARAM_FLIP_Y, &flipY},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        mpv_render_context_render(context_, params);
    }

private:
    void create() {
        mpv_opengl_init_params gl{procAddress, nullptr};
        char api[] = MPV_RENDER_API_TYPE_OPENGL;
        mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, api},
                                     {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        const int status = mpv_render_context_create(&context_, core_->handle(), params);
        if (status < 0) {
            qDebug().noquote() << "mpv: không tạo được ngữ cảnh vẽ:"
                               << QString::fromUtf8(mpv_error_string(status));
            context_ = nullptr;
            core_.reset();
            return;
        }
        mpv_render_context_set_update_callback(
            context_, [](void* relay) { emit static_cast<FrameRelay*>(relay)->frameReady(); }, &relay_);
        emit relay_.contextCreated();
    }

    // The context goes before the core it belongs to.
    void release() {
        if (context_) {
            mpv_render_context_set_update_callback(context_, nullptr, nullptr);
            mpv_render_context_free(context_);
            context_ = nullptr;
        }
        core_.reset();
    }

    FrameRelay relay_;
    bool connected_ = false;
    std::shared_ptr<MpvCore> core_;
    mpv_render_context* context_ = nullptr;
};

}  // namespace

MpvVideoItem::MpvVideoItem(QQuickItem* parent) : QQuickFramebufferObject(parent) {
    // A suspended application pauses the picture it shows; the viewer resumes it.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationSuspended)
            setOnPlayer(QStringLiteral("pause"), QStringLiteral("yes"));
    });
}

void MpvVideoItem::setPlayer(MpvPlayer* player) {
    if (player_)
        disconnect(player_, nullptr, this, nullptr);
    player_ = player;
    // A released player's render context must go at the next frame.
    if (player_)
        connect(player_, &MpvPlayer::released, this, &QQuickItem::update);
    update();
}

QQuickFramebufferObject::Renderer* MpvVideoItem::createRenderer() const {
    return new MpvRenderer;
}

void MpvVideoItem::renderContextCreated() {
    setOnPlayer(QStringLiteral("vo"), QStringLiteral("libmpv"));
}

void MpvVideoItem::setOnPlayer(const QString& name, const QString& value) {
    if (!player_ || player_->isDisposed())
        return;
    try {
        player_->setProperty(name, value);
    } catch (const MpvFailure& failure) {
        qDebug().noquote() << "mpv: không đặt được" << name + QStringLiteral(":") << failure.message();
    }
}

}  // namespace tavirelo::player

#include "mpv_video_item.moc"
