#pragma once

#include "platform/display_info.h"
#include "platform/video_surface.h"
#include "toolkit/channel/binary_messenger.h"
#include "toolkit/channel/method_channel.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace tavirelo::host {

inline constexpr char16_t kDesktopHdrChannelName[] = u"vn.tavirelo.app/desktop_hdr";

// What the desktop HDR channel asks of the platform; tests give fakes.
struct DesktopHdrPlatform {
    std::function<platform::DisplayInfo(std::uintptr_t view)> displayInfo = platform::queryDisplayInfo;
    std::function<std::unique_ptr<platform::VideoSurface>(std::uintptr_t view)> createSurface =
        platform::createVideoSurface;
};

// The host's one channel of its own: the display's HDR state, and native video surfaces inside the view window
// that libmpv renders into. Every call is answered at once: a value, an error with a Vietnamese message, or not
// implemented. Destroying the channel removes its handler and destroys every surface still alive.
class DesktopHdrChannel {
public:
    DesktopHdrChannel(channel::BinaryMessenger& messenger, std::uintptr_t viewWindow, DesktopHdrPlatform platform = {});
    ~DesktopHdrChannel();
    DesktopHdrChannel(const DesktopHdrChannel&) = delete;
    DesktopHdrChannel& operator=(const DesktopHdrChannel&) = delete;

private:
    void handleMethodCall(const channel::MethodCall& call, const channel::MethodResult& result);
    void createSurface(const channel::MethodResult& result);
    void setGeometry(qint64 id, const QVariantMap& arguments, const channel::MethodResult& result);

    std::uintptr_t viewWindow_;
    DesktopHdrPlatform platform_;
    channel::MethodChannel channel_;
    std::map<qint64, std::unique_ptr<platform::VideoSurface>> surfaces_;
    qint64 nextId_ = 1;
};

}  // namespace tavirelo::host
