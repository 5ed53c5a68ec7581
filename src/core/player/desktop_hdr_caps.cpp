/*
 * Works out the display capabilities in two independent steps: the HDR set from the true-HDR
 * environment, then the refresh rate on top. A failure in either step is absorbed and replaced by
 * a default, so neither keeps playback from getting an answer.
 */
#include "core/player/desktop_hdr_caps.h"

#include "core/player/true_hdr_policy.h"
#include "platform/display_refresh_rate.h"

#include <QtCore/QDebug>
#include <QtCore/QPointer>
#include <QtGui/QWindow>

namespace tavirelo::player {
namespace {

QCoro::Task<DisplayCaps> chosenCaps(ProviderScope& scope) {
    TrueHdrEnvironment environment;
    try {
        environment = co_await readTrueHdrEnvironment(scope);
    } catch (...) {
        qDebug().noquote() << "desktop_hdr: không đọc được màn hình:" << describeError(std::current_exception());
        co_return defaultDisplayCaps;
    }
    const bool hdrDisplay = environment.display && environment.display->found && environment.display->hdrActive;
    co_return environment.supported && environment.enabled && hdrDisplay ? kHdrDisplayCaps : defaultDisplayCaps;
}

}  // namespace

std::function<int()> refreshRateReaderOf(QWindow* window) {
    return [window = QPointer<QWindow>(window)] {
        // The handle is checked first because winId() would create the native window if there was
        // none yet.
        return platform::windowsCurrentRefreshHz(window && window->handle() ? window->winId() : 0);
    };
}

DesktopHdrCapsProvider::DesktopHdrCapsProvider(ProviderScope& scope, std::function<int()> refreshHz)
    : scope_(scope), refreshHz_(std::move(refreshHz)) {}

QCoro::Task<DisplayCaps> DesktopHdrCapsProvider::read() {
    // Copied before the suspension, so the code after co_await uses nothing of the provider
    // itself.
    const std::function<int()> refreshHz = refreshHz_;
    const DisplayCaps caps = co_await chosenCaps(scope_);
    int hz = 0;
    try {
        hz = refreshHz();
    } catch (...) {
        // Zero means unknown, and the capabilities are then returned without a rate.
        hz = 0;
    }
    co_return hz > 0 ? caps.withMaxRefreshHz(hz) : caps;
}

}  // namespace tavirelo::player
