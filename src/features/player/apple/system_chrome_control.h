#pragma once

// The phone's system bars and screen orientation while a player is on screen, and whether this device locks the
// player to landscape at all (an iPhone does; a tablet and every desktop do not).
//
//     if (scope.read(mobileLandscapeLockProvider)) scope.read(systemChromeControlProvider)->enterPlayer();

#include "core/device/host_os.h"
#include "toolkit/scope/provider.h"

namespace tavirelo::player {

class SystemChromeControl {
public:
    virtual ~SystemChromeControl() = default;
    // System bars hidden (a swipe shows them for a moment); only the two landscape orientations.
    virtual void enterPlayer() = 0;
    // System bars drawn over the app again; every orientation.
    virtual void exitPlayer() = 0;
};

// The builds of this module run on desktops, which have neither system bars nor orientations to change: both
// calls do nothing.
class DefaultSystemChromeControl final : public SystemChromeControl {
public:
    static DefaultSystemChromeControl& instance();
    void enterPlayer() override {}
    void exitPlayer() override {}
};

inline const auto systemChromeControlProvider = Provider<SystemChromeControl*>(
    "systemChromeControlProvider", [](Ref&) -> SystemChromeControl* { return &DefaultSystemChromeControl::instance(); });

// True on an iOS phone only; false on a tablet and on every other system.
inline const auto mobileLandscapeLockProvider = Provider<bool>("mobileLandscapeLockProvider", [](Ref& ref) {
    return ref.watch(device::hostOsProvider) == device::HostOs::ios && !ref.watch(layout::isTabletProvider);
});

}  // namespace tavirelo::player
