#include "core/player/mpv_video_item.h"

#include "core/player/listener_list.h"

#include <QtCore/QDebug>
#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtGui/QGuiApplication>
#include <QtGui/QOpenGLContext>
#include <QtOpenGL/QOpenGLFramebufferObject>
#include <QtGui/QOpenGLFunctions>
#include <QtQuick/QQuickWindow>

#include <algorithm>
#include <cmath>

#include <mpv/client.h>
#include <mpv/render_gl.h>

namespace tavirelo::player {

namespace {

void* procAddress(void*, const char* name) {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void*>(context->getProcAddress(QByteArray(name))) : nullptr;
}

// Lives on the render side; libmpv's thread emits through it, and the views receive queued.
class FrameRelay : public QObject {
    Q_OBJECT
signals:
    void frameReady();
    void contextCreated();
};

// libmpv takes one render context a player. Every view of the player in a window draws through the same one
// (the views share the window's OpenGL context), so a view that another one took over, or that takes the
// picture back, never tears libmpv's video output down. It goes with the last view that holds it.
// libmpv announces frames from its own thread: the views' relays are called under a lock that their removal
// takes too, so a renderer that goes is never called while it goes.
class SharedRenderContext {
public:
    // The player's context, made (in the current OpenGL context, `made` set) when no view holds one; none
    // when libmpv refuses it.
    static std::shared_ptr<SharedRenderContext> of(const std::shared_ptr<MpvCore>& core, bool& made) {
        const QMutexLocker lock(&mutex());
        std::weak_ptr<SharedRenderContext>& slot = contexts()[core.get()];
        made = false;
        if (std::shared_ptr<SharedRenderContext> shared = slot.lock()) return shared;
        auto fresh = std::shared_ptr<SharedRenderContext>(new SharedRenderContext(core));
        if (!fresh->context_) return nullptr;
        slot = fresh;
        made = true;
        return fresh;
    }

    ~SharedRenderContext() {
        if (!context_) return;
        core_->clearStopListener(this);
        mpv_render_context_set_update_callback(context_, nullptr, nullptr);
        mpv_render_context_free(context_);
        const QMutexLocker lock(&mutex());
        if (contexts().value(core_.get()).expired()) contexts().remove(core_.get());
    }

    mpv_render_context* context() const { return context_; }
    const MpvCore* core() const { return core_.get(); }
    // Until the core has stopped, freeing the context waits for libmpv to close the video output.
    bool coreHasStopped() const { return core_->hasStopped(); }

    // Takes the frame libmpv waits to have drawn, without drawing it: its video output stalls otherwise.
    void skipFrame() {
        if (!(mpv_render_context_update(context_) & MPV_RENDER_UPDATE_FRAME)) return;
        int skip = 1;
        int block = 0;
        mpv_render_param params[] = {{MPV_RENDER_PARAM_SKIP_RENDERING, &skip},
                                     {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        mpv_render_context_render(context_, params);
    }

    void addListener(FrameRelay* relay) { listeners_.add(relay); }
    // Once this returns, libmpv's thread no longer reaches the relay.
    void removeListener(FrameRelay* relay) { listeners_.remove(relay); }

private:
    explicit SharedRenderContext(std::shared_ptr<MpvCore> core) : core_(std::move(core)) {
        mpv_opengl_init_params gl{procAddress, nullptr};
        char api[] = MPV_RENDER_API_TYPE_OPENGL;
        mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, api},
                                     {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        const int status = mpv_render_context_create(&context_, core_->handle(), params);
        if (status < 0) {
            qDebug().noquote() << "mpv: không tạo được ngữ cảnh vẽ:" << QString::fromUtf8(mpv_error_string(status));
            context_ = nullptr;
            return;
        }
        mpv_render_context_set_update_callback(
            context_, [](void* self) { static_cast<SharedRenderContext*>(self)->wakeListeners(); }, this);
        core_->setStopListener(this, [this] { wakeListeners(); });
    }

    void wakeListeners() {
        listeners_.forEach([](FrameRelay* relay) { emit relay->frameReady(); });
    }

    static QMutex& mutex() {
        static QMutex shared;
        return shared;
    }
    static QHash<const MpvCore*, std::weak_ptr<SharedRenderContext>>& contexts() {
        static QHash<const MpvCore*, std::weak_ptr<SharedRenderContext>> shared;
        return shared;
    }

    std::shared_ptr<MpvCore> core_;  // the context goes before the core it belongs to
    mpv_render_context* context_ = nullptr;
    ListenerList<FrameRelay> listeners_;
};

// A render context goes on the window's render thread; it stays while it may still be needed, held by the
// window: libmpv drops a playing video for good when its render context goes, so it waits for the player's next
// view to draw while the player plays on (the mini window's view may first draw in the frame in which the
// page's goes, or later); and freeing it waits for libmpv to close the video output, so while a released
// player's playback is still stopping it waits for that, its frames taken undrawn so the output never stalls.
// It goes at the first synchronisation of the window that finds another renderer holding it, or neither reason
// left, or with the window's scene graph.
void letGo(std::shared_ptr<SharedRenderContext> context, MpvPlayer* player, QQuickWindow* window) {
    // The GUI thread waits while the window synchronises: the player is read safely.
    auto drawsOn = [](const QPointer<MpvPlayer>& player, const SharedRenderContext& context) {
        return player && player->core().get() == context.core();
    };
    if (!context || context.use_count() > 1 || !window) return;
    if (!drawsOn(player, *context) && context->coreHasStopped()) return;

    struct Kept {
        std::shared_ptr<SharedRenderContext> context;
        QPointer<MpvPlayer> player;
        FrameRelay relay;
        bool listening = false;
        QMetaObject::Connection synced;
        QMetaObject::Connection invalidated;
        QMetaObject::Connection released;

        // From now on libmpv's frames and the end of the stopping ask for the frame that looks again.
        void listen() {
            if (listening) return;
            context->addListener(&relay);
            listening = true;
            emit relay.frameReady();
        }
        void release() {
            QObject::disconnect(synced);
            QObject::disconnect(invalidated);
            QObject::disconnect(released);
            if (!context) return;
            if (listening) context->removeListener(&relay);
            context.reset();
        }
    };
    auto kept = std::make_shared<Kept>();
    kept->context = std::move(context);
    kept->player = player;
    // Only while the playback stops: a held context of a player playing on draws no frames.
    QObject::connect(&kept->relay, &FrameRelay::frameReady, window, &QQuickWindow::update, Qt::QueuedConnection);
    if (!drawsOn(player, *kept->context)) kept->listen();
    kept->synced = QObject::connect(
        window, &QQuickWindow::afterSynchronizing, window,
        [kept, drawsOn] {
            if (!kept->context) return;
            if (kept->context.use_count() > 1) return kept->release();
            if (drawsOn(kept->player, *kept->context)) return;
            kept->listen();
            if (kept->context->coreHasStopped()) return kept->release();
            kept->context->skipFrame();
        },
        Qt::DirectConnection);
    kept->invalidated = QObject::connect(
        window, &QQuickWindow::sceneGraphInvalidated, window, [kept] { kept->release(); }, Qt::DirectConnection);
    // A released player asks for the frame that looks again.
    if (player) kept->released = QObject::connect(player, &MpvPlayer::released, window, &QQuickWindow::update);
}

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
        player_ = player;
        window_ = view->window();
        std::shared_ptr<MpvCore> core = player ? player->core() : nullptr;
        if (core != core_) {
            release();
            core_ = std::move(core);
        }
        drawing_ = player && player->drawsInto(view);
    }

    void render() override {
        QOpenGLFunctions* gl = QOpenGLContext::currentContext()->functions();
        if (core_ && !shared_) take();
        if (!shared_ || !drawing_) {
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
        mpv_render_context_render(shared_->context(), params);
    }

private:
    void take() {
        bool made = false;
        shared_ = SharedRenderContext::of(core_, made);
        if (!shared_) {
            core_.reset();
            return;
        }
        shared_->addListener(&relay_);
        if (made) emit relay_.contextCreated();
    }

    void release() {
        if (!shared_) return;
        shared_->removeListener(&relay_);
        letGo(std::move(shared_), player_, window_);
    }

    FrameRelay relay_;
    bool connected_ = false;
    std::shared_ptr<MpvCore> core_;
    std::shared_ptr<SharedRenderContext> shared_;
    bool drawing_ = false;
    QPointer<MpvPlayer> player_;  // as of the last synchronisation
    QPointer<QQuickWindow> window_;
};

}  // namespace

MpvVideoItem::MpvVideoItem(QQuickItem* parent) : QQuickFramebufferObject(parent) {
    // A suspended application pauses the picture it shows; the viewer resumes it.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationSuspended)
            setOnPlayer(QStringLiteral("pause"), QStringLiteral("yes"));
    });
}

// The player tells its views when one goes, from that view's own destruction: by then this is no item any more,
// so it must not be one of the views told.
MpvVideoItem::~MpvVideoItem() {
    // The player's next view draws its subtitles where the file puts them.
    subtitleClearance_ = 0;
    applySubtitleClearance();
    if (player_) disconnect(player_, nullptr, this, nullptr);
}

void MpvVideoItem::setPlayer(MpvPlayer* player) {
    if (player_)
        disconnect(player_, nullptr, this, nullptr);
    player_ = player;
    subtitleLift_ = 0;
    applySubtitleClearance();
    // A released player's render context must go at the next frame, and so must that of a view another
    // one took over; a view given back the player takes it up at its next frame.
    if (player_) {
        connect(player_, &MpvPlayer::released, this, &QQuickItem::update);
        connect(player_, &MpvPlayer::viewChanged, this, &QQuickItem::update);
        player_->addView(this);
    }
    update();
}

QQuickFramebufferObject::Renderer* MpvVideoItem::createRenderer() const {
    return new MpvRenderer;
}

void MpvVideoItem::renderContextCreated() {
    if (!player_ || player_->isDisposed()) return;
    // libmpv opens the new output on its own thread (it waits for the file being opened): this thread goes on.
    const QPointer<MpvPlayer> player = player_;
    try {
        player_->commandAsync({QStringLiteral("set"), QStringLiteral("vo"), QStringLiteral("libmpv")},
                              [player](const std::optional<QString>& failure) {
            if (failure) {
                qDebug().noquote() << "mpv: không đặt được vo:" << *failure;
                return;
            }
            // A file already playing on the null output reopens its video on this one with a refresh seek, which
            // never ends when the demuxer has already read to the end (a short or cached file): playback would
            // stay where it is. A seek to where it plays reads the video again.
            if (!player || player->isDisposed()) return;
            const std::optional<QString> position = player->property(QStringLiteral("time-pos"));
            if (!position) return;
            player->commandAsync({QStringLiteral("seek"), *position, QStringLiteral("absolute+exact")},
                                 [](const std::optional<QString>&) {});
        });
    } catch (const MpvFailure& failure) {
        qDebug().noquote() << "mpv: không đặt được vo:" << failure.message();
    }
}

void MpvVideoItem::setSubtitleClearance(qreal clearance) {
    if (clearance == subtitleClearance_)
        return;
    subtitleClearance_ = clearance;
    applySubtitleClearance();
    emit subtitleClearanceChanged();
}

void MpvVideoItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickFramebufferObject::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.height() != oldGeometry.height())
        applySubtitleClearance();
}

// libmpv lifts subtitles by a whole percent of the picture's height ("sub-pos" below 100), and lifts those that a
// file styles itself only while its style override is on: the override stays off otherwise, so that they are
// drawn exactly as authored. Positioned lines (signs) keep their place either way.
void MpvVideoItem::applySubtitleClearance() {
    const int lift = subtitleClearance_ > 0 && height() > 0
                         ? std::clamp(static_cast<int>(std::ceil(100 * subtitleClearance_ / height())), 1, 100)
                         : 0;
    if (lift == subtitleLift_)
        return;
    subtitleLift_ = lift;
    setOnPlayer(QStringLiteral("sub-ass-override"), lift > 0 ? QStringLiteral("yes") : QStringLiteral("no"));
    setOnPlayer(QStringLiteral("sub-pos"), QString::number(100 - lift));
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
