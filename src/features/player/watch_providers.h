#pragma once

// The services of the watch screen, each from a provider so that the screen never builds them itself and
// tests can replace any of them. All are kept for the run except the engine, which goes with the screen.
//
//     ProviderSubscription engine = scope.listen(watchPlayerEngineProvider, [](PlayerEngine*) {});
//     setup.pickStartMirror = scope.read(watchMirrorStartProvider);
//     setup.prepareRequest = scope.read(watchRequestPreparerProvider);
//     const AppSettings settings = co_await scope.read(watchSettingsProvider)();

#include "core/player/mirror_switcher.h"
#include "core/player/play_grant.h"
#include "core/player/session_clock.h"
#include "core/player/subtitle_style.h"
#include "core/settings/app_settings.h"
#include "data/catalog/movie_detail.h"
#include "toolkit/scope/scope.h"

#include <QCoro/QCoroTask>

#include <functional>

class QQuickItem;

namespace tavirelo::player {

using MirrorStartPick = std::function<QCoro::Task<std::optional<PlayMirror>>(PlayGrant grant)>;
using PreferredMirrorReader = std::function<QCoro::Task<std::optional<QString>>()>;
using RequestPreparer = std::function<QCoro::Task<PlaybackRequest>(PlaybackRequest request)>;
// Rewrites a request's subtitle into a local file in the given style (the subtitle pipeline's styler).
using DesktopSubtitlePreparer = std::function<QCoro::Task<PlaybackRequest>(PlaybackRequest request, SubtitleStyle style)>;
using WatchSettingsReader = std::function<QCoro::Task<settings::AppSettings>()>;
using MeteredAskNeeded = std::function<QCoro::Task<bool>()>;
using DownloadPrompt = std::function<QCoro::Task<>(QQuickItem* context, MovieDetail detail, Episode episode)>;

// The engine of one watch screen: on the libmpv hosts (every desktop) the desktop engine provider's, which
// disposes it once nothing watches. Goes with its last listener.
extern const Provider<PlayerEngine*> watchPlayerEngineProvider;
// The start mirror of a grant: sampled over the stored choices with the watch's headers.
extern const Provider<MirrorStartPick> watchMirrorStartProvider;
// One switcher for the run, so blocked mirrors and the time of the last switch carry over between watches.
extern const Provider<MirrorSwitcher*> watchMirrorSwitcherProvider;
// The mirror chosen on this network in the last 24 hours.
extern const Provider<PreferredMirrorReader> watchPreferMirrorProvider;
// The run's HLS subtitle styler: the subtitle made into the local file the style needs.
extern const Provider<DesktopSubtitlePreparer> desktopSubtitlePreparerProvider;
// A request without a subtitle as it is; otherwise restyled in the viewer's subtitle style. Its failures
// reach the caller, which then opens the request unprepared.
extern const Provider<RequestPreparer> watchRequestPreparerProvider;
// {"User-Agent": the device's user agent}, for every media request of a watch.
extern const Provider<QMap<QString, QString>> watchMediaHeadersProvider;
extern const Provider<SessionClock> watchSessionClockProvider;
// The app settings; settings that cannot be read give every default.
extern const Provider<WatchSettingsReader> watchSettingsProvider;
// Whether the metered-network warning is due now.
extern const Provider<MeteredAskNeeded> watchMeteredAskNeededProvider;
// The title page's download flow for one episode.
extern const Provider<DownloadPrompt> watchDownloadPromptProvider;
// The configuration's "payments" switch; off while the configuration is loading or failed.
extern const Provider<bool> watchPaymentsEnabledProvider;

}  // namespace tavirelo::player
