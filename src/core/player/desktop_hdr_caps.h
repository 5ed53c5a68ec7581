#pragma once

// What the desktop's display can show, for the playback path and the service: HDR only when the viewer's
// true-HDR setting is on and the host reads the main window's display in HDR mode, with the refresh rate of
// the current display mode.

#include "core/layout/layout_providers.h"
#include "core/player/display_caps.h"
#include "toolkit/scope/scope.h"

#include <functional>

namespace tavirelo::player {

// An HDR display that the native video windows can drive; any other display has `defaultDisplayCaps`.
inline constexpr DisplayCaps kHdrDisplayCaps{.hdr10 = true,
                                             .dolbyVision = false,
                                             .hevcMain10_4k = true,
                                             .maxHeight = 2160,
                                             .desktopHdrOutput = true,
                                             .maxRefreshHz = 0};

class DesktopHdrCapsProvider final : public DisplayCapsProvider {
public:
    // refreshHz: whole hertz of the current mode, 0 when unknown.
    DesktopHdrCapsProvider(ProviderScope& scope, std::function<int()> refreshHz);

    // The standard set when the environment cannot be read; a refresh rate that cannot be read is left out.
    QCoro::Task<DisplayCaps> read() override;

private:
    ProviderScope& scope_;
    std::function<int()> refreshHz_;
};

// The refresh rate of the monitor that holds window, read afresh on every call; the primary display's
// without a window, or once it is gone.
std::function<int()> refreshRateReaderOf(QWindow* window);

// Kept for the run; start-up makes it the source of display capabilities.
inline const auto desktopHdrCapsSourceProvider =
    Provider<DisplayCapsProvider*>("desktopHdrCapsSourceProvider", [](Ref& ref) {
        return std::make_unique<DesktopHdrCapsProvider>(
            ref.scope(), refreshRateReaderOf(ref.read(layout::mainWindowProvider)));
    });

}  // namespace tavirelo::player
