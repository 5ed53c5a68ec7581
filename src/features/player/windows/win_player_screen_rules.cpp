/*
 * Derives what the player screen shows from the status, flags and request passed in, keeping no
 * state between calls. The stop message outranks an error, and an error outranks the playback
 * state, so a status carrying several of them gives one overlay.
 */
#include "features/player/windows/win_player_screen_rules.h"

#include <algorithm>

namespace tavirelo::player {

using namespace Qt::StringLiterals;

namespace {

constexpr double kVolumeStep = 5;

QVariantMap overlay(const QString& kind, const QString& text = {}) {
    return {{u"kind"_s, kind}, {u"text"_s, text}};
}

}  // namespace

double volumeAfterSteps(int steps, double current) {
    // The clamp loses the excess: one step up from 98 gives 100, and one step back then gives 95.
    return std::clamp(current + steps * kVolumeStep, 0.0, 100.0);
}

bool controlsShownFor(bool controlsFlag, bool subPanelOpen, PlayerState state) {
    return controlsFlag || subPanelOpen || state != PlayerState::playing;
}

bool skipIntroShownFor(const DesktopPlayerStatus& status, const PlaybackRequest& request) {
    // With an intro ending at 90 the button goes at 89; an end of 1 or less never shows it from
    // position 0.
    return request.skipIntroSec > 0 && status.state != PlayerState::opening && status.state != PlayerState::ended
        && status.positionSec < request.skipIntroSec - 1;
}

bool spinnerShownFor(const DesktopPlayerStatus& status) {
    // An error decides alone, so a failed stream that still reports buffering gets no spinner.
    if (status.error) return status.error->linkExpired;
    return status.state == PlayerState::opening || status.state == PlayerState::buffering;
}

bool centerButtonShownFor(const DesktopPlayerStatus& status, bool controlsShown, bool subPanelOpen) {
    return controlsShown && !status.stopMessage && !status.error && status.state != PlayerState::opening
        && status.state != PlayerState::buffering && !subPanelOpen;
}

bool tuLuyenShownFor(const DesktopPlayerStatus& status) {
    return !status.stopMessage && (!status.error || status.error->linkExpired);
}

QVariantMap statusOverlayFor(const DesktopPlayerStatus& status) {
    if (status.stopMessage) {
        // An empty stop message still counts as a stop and gets the default text.
        return overlay(u"stopped"_s, status.stopMessage->isEmpty() ? u"Đã dừng phát."_s : *status.stopMessage);
    }
    if (status.error) return status.error->linkExpired ? overlay(u"refreshing"_s, u"Đang lấy link mới…"_s)
                                                       : overlay(u"error"_s, status.error->message);
    switch (status.state) {
        case PlayerState::opening: return overlay(u"opening"_s, u"Đang mở phim…"_s);
        case PlayerState::buffering: return overlay(u"buffering"_s, u"Đang tải…"_s);
        default: return overlay(u"none"_s);
    }
}

}  // namespace tavirelo::player
