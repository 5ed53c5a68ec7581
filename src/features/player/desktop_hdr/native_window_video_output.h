#pragma once

// The video output of an engine that renders into a native window of the host instead of a texture (true
// HDR): the window is created when the engine attaches the output, shown through the output's views, and
// destroyed when the output is disposed. A window that arrives after disposal is destroyed at once.
//
//     MpvEngineOptions options;
//     options.output = std::make_unique<NativeWindowVideoOutput>(*platform, plan);

#include "core/player/desktop_hdr_platform.h"
#include "core/player/true_hdr_policy.h"
#include "core/player/video_output.h"
#include "toolkit/async/life_guard.h"

#include <QtCore/QObject>

#include <memory>

namespace tavirelo::player {

class NativeWindowVideoOutput final : public QObject, public DesktopVideoOutput {
    Q_OBJECT
public:
    // `platform` outlives the output.
    NativeWindowVideoOutput(DesktopHdrPlatform& platform, TrueHdrPlan plan, QObject* parent = nullptr);
    ~NativeWindowVideoOutput() override;

    // Creates the window and gives the options that make libmpv render HDR10 into it. Fails with the
    // platform's refusal, or "Đầu ra hình đã đóng." when the output was disposed meanwhile.
    QCoro::Task<MpvOptions> attach(MpvPlayer* player) override;
    // A view placing the current window over itself; black, and placing nothing, while there is none.
    QQuickItem* build(QQuickItem* parent) override;
    // Destroys the window; a failure is logged.
    void dispose() override;
    QString label() const override { return QStringLiteral("HDR thật"); }
    bool reportsFailures() const override { return true; }

    const TrueHdrPlan& plan() const { return plan_; }
    NativeVideoSurface* surface() const { return surface_.get(); }

signals:
    void surfaceChanged();

private:
    DesktopHdrPlatform& platform_;
    TrueHdrPlan plan_;
    std::unique_ptr<NativeVideoSurface> surface_;
    // attach() may resume after the output is gone.
    LifeGuard life_;
};

}  // namespace tavirelo::player
