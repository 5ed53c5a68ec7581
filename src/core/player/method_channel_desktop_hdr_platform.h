#pragma once

// The module's side of the host's desktop HDR channel: the display's HDR state and native video surfaces,
// asked of the host over the messenger it hands the module.
//
//     MethodChannelDesktopHdrPlatform platform(*messenger, true);
//     std::unique_ptr<NativeVideoSurface> surface = co_await platform.createSurface();
//     co_await surface->setGeometry(geometry);

#include "core/player/desktop_hdr_platform.h"
#include "toolkit/async/errors.h"
#include "toolkit/channel/method_channel.h"

namespace tavirelo::player {

inline constexpr char16_t kDesktopHdrChannel[] = u"vn.tavirelo.app/desktop_hdr";

// The messenger of the host's channels; none when the module runs without its host (tests).
inline const auto hostMessengerProvider =
    Provider<channel::BinaryMessenger*>("hostMessengerProvider", [](Ref&) { return nullptr; });

// One surface of the host, known by its id; after destroy() nothing more is sent for it.
class ChannelSurface final : public NativeVideoSurface {
    Q_OBJECT
public:
    ChannelSurface(channel::MethodChannel channel, qint64 id, qint64 hwnd);

    qint64 id() const { return id_; }
    bool destroyed() const { return destroyed_; }

    qint64 windowHandle() const override { return hwnd_; }

    QCoro::Task<> setGeometry(const NativeVideoGeometry& geometry) override;
    QCoro::Task<> destroy() override;

private:
    channel::MethodChannel channel_;
    qint64 id_;
    qint64 hwnd_;
    bool destroyed_ = false;
};

class MethodChannelDesktopHdrPlatform final : public DesktopHdrPlatform {
public:
    // supported: whether the host behind the messenger makes native windows the engine can render HDR into.
    MethodChannelDesktopHdrPlatform(channel::BinaryMessenger& messenger, bool supported);

    bool supported() const override { return supported_; }
    // An error answered by the host gives found false with the error's code; a host without the channel
    // gives the empty value; a broken call throws PlayerFailure.
    QCoro::Task<DesktopHdrDisplayInfo> displayInfo() override;
    // Throws the host's refusal as it came, and "CREATE_FAILED" for an answer without an integer id and a
    // non-zero integer hwnd.
    QCoro::Task<std::unique_ptr<NativeVideoSurface>> createSurface() override;

private:
    channel::MethodChannel channel_;
    bool supported_;
};

}  // namespace tavirelo::player
