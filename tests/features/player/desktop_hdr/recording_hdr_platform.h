#pragma once

// A desktop HDR platform that counts every call made to it and makes HeldSurfaces with handles 4242, 4243, …;
// its surface creation can be refused or held until `gate` opens.

#include "core/network/latch.h"
#include "core/player/desktop_hdr_platform.h"
#include "held_surface.h"

#include <QtCore/QPointer>

namespace tavirelo::test {

class RecordingHdrPlatform final : public player::DesktopHdrPlatform {
public:
    bool isSupported = true;
    player::DesktopHdrDisplayInfo display;
    std::exception_ptr refusal;
    std::optional<network::Latch> gate;
    QList<QPointer<HeldSurface>> surfaces;
    mutable int supportedCalls = 0;
    int displayCalls = 0;
    int createCalls = 0;

    int calls() const { return supportedCalls + displayCalls + createCalls; }

    bool supported() const override {
        ++supportedCalls;
        return isSupported;
    }
    QCoro::Task<player::DesktopHdrDisplayInfo> displayInfo() override {
        ++displayCalls;
        co_return display;
    }
    QCoro::Task<std::unique_ptr<player::NativeVideoSurface>> createSurface() override {
        ++createCalls;
        if (gate) co_await gate->wait();
        if (refusal) std::rethrow_exception(refusal);
        auto surface = std::make_unique<HeldSurface>();
        surface->handle = 4242 + surfaces.size();
        surfaces.append(surface.get());
        co_return surface;
    }
};

}  // namespace tavirelo::test
