#pragma once

// What the module knows of the host's HDR display path: whether the host can show video in native windows,
// and the HDR state of the display that holds the main window.
//
//     DesktopHdrPlatform* platform = scope.read(desktopHdrPlatformProvider);
//     if (platform->supported()) { const DesktopHdrDisplayInfo info = co_await platform->displayInfo(); }

#include "core/player/native_video_surface.h"
#include "toolkit/async/errors.h"
#include "toolkit/scope/scope.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <QCoro/QCoroTask>

#include <memory>

namespace tavirelo::player {

// The display of the main window; the empty value stands for no information at all.
struct DesktopHdrDisplayInfo {
    bool found = false;      // the host read the display's output description
    bool hdrActive = false;  // the display runs in HDR mode; never true without found
    int bitsPerColor = 0;    // 0 when unknown
    double maxLuminance = 0;  // nits, 0 when unknown
    QString deviceName;
    QString error;  // the host's reason when the description could not be read

    // The host's "displayInfo" answer; anything of the wrong type gives the field's default.
    static DesktopHdrDisplayInfo fromMap(const QVariant& answer);

    bool operator==(const DesktopHdrDisplayInfo&) const = default;
};

class DesktopHdrPlatform {
public:
    virtual ~DesktopHdrPlatform() = default;
    // Whether the host serves native video windows and display information.
    virtual bool supported() const = 0;
    // Read anew on every call.
    virtual QCoro::Task<DesktopHdrDisplayInfo> displayInfo() = 0;
    virtual QCoro::Task<std::unique_ptr<NativeVideoSurface>> createSurface() = 0;
};

// Builds whose host has no HDR channel (Linux): no native windows and no display information.
class UnsupportedDesktopHdrPlatform final : public DesktopHdrPlatform {
public:
    bool supported() const override { return false; }
    QCoro::Task<DesktopHdrDisplayInfo> displayInfo() override { co_return DesktopHdrDisplayInfo(); }
    QCoro::Task<std::unique_ptr<NativeVideoSurface>> createSurface() override {
        throw Exception(QStringLiteral("Không tạo được cửa sổ hình."));
        co_return std::unique_ptr<NativeVideoSurface>();
    }
};

// Kept for the run.
inline const auto desktopHdrPlatformProvider = Provider<DesktopHdrPlatform*>(
    "desktopHdrPlatformProvider",
    [](Ref&) -> std::unique_ptr<DesktopHdrPlatform> { return std::make_unique<UnsupportedDesktopHdrPlatform>(); });

}  // namespace tavirelo::player
