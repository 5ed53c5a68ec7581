/*
 * Connects the watch screen to the services of the rest of the app. Some providers hand out an
 * object, others a callable that does its work when the screen calls it, through a captured scope
 * or service pointer. The coroutines at the top do the waiting for those callables. Subtitle work
 * passes through two layers: the request preparer fetches the style, then the desktop preparer
 * passes request and style to the styler.
 */
#include "features/player/watch_providers.h"

#include "core/config/app_config_provider.h"
#include "core/device/device_identity.h"
#include "core/device/host_os.h"
#include "core/player/mirror_memory.h"
#include "core/player/mirror_start_probe.h"
#include "core/player/subtitle_style_store.h"
#include "core/settings/app_settings_store.h"
#include "features/movie/movie_download_handler.h"
#include "features/netquality/metered_warning.h"
#include "features/player/windows/desktop_player_engine_provider.h"
#include "features/subtitle/desktop_subtitle_request.h"
#include "features/subtitle/subtitle_styler_provider.h"
#include "toolkit/async/clock_providers.h"

namespace tavirelo::player {

using namespace Qt::StringLiterals;

namespace {

// The request is taken by value because the coroutine must own it across its waits; the scope is
// only referenced and has to outlive the task.
QCoro::Task<PlaybackRequest> prepareWatchRequest(ProviderScope& scope, PlaybackRequest request) {
    // A missing URL and an empty one count the same. Returning before the style is awaited means a
    // style that cannot be read never holds up a request without subtitles.
    if (request.subtitleUrl.value_or(QString()).isEmpty()) co_return request;
    const DesktopSubtitlePreparer preparer = scope.read(desktopSubtitlePreparerProvider);
    const SubtitleStyle style = co_await scope.future(subtitleStyleProvider);
    co_return co_await preparer(std::move(request), style);
}

QCoro::Task<settings::AppSettings> readWatchSettings(ProviderScope& scope) {
    try {
        // The await has to stand inside the try, since a failed read throws when the coroutine
        // resumes here.
        co_return co_await scope.future(settings::appSettingsProvider);
    } catch (...) {
        co_return settings::AppSettings();
    }
}

QCoro::Task<bool> meteredAskNeeded(ProviderScope& scope) {
    const std::optional<netquality::NetworkInfo> network = co_await netquality::meteredWarningNeeded(scope);
    // Only the presence of a network matters to the caller; its details are dropped.
    co_return network.has_value();
}

}  // namespace

const Provider<PlayerEngine*> watchPlayerEngineProvider(
    u"watchPlayerEngineProvider"_s,
    [](Ref& ref) -> PlayerEngine* {
        // The exception reaches whoever reads the provider. The watch screen model catches it
        // while attaching and shows a failure without a retry.
        if (!ref.watch(device::usesMpvPlayerProvider))
            throw Exception(u"Thiết bị này chưa phát được phim trong ứng dụng."_s);
        return ref.watch(desktopPlayerEngineProvider);
    },
    AutoDispose);

const Provider<MirrorStartPick> watchMirrorStartProvider(u"watchMirrorStartProvider"_s, [](Ref& ref) -> MirrorStartPick {
    const MirrorStartProbe probe(HttpMirrorSampler(), *ref.watch(mirrorMemoryProvider), ref.watch(watchMediaHeadersProvider),
                                 *ref.watch(timerFactoryProvider));
    // The callable carries its own copy of the probe, because the local one ends with this build
    // function.
    return [probe](PlayGrant grant) { return probe.pick(std::move(grant)); };
});

const Provider<MirrorSwitcher*> watchMirrorSwitcherProvider(u"watchMirrorSwitcherProvider"_s,
                                                            [](Ref&) { return std::make_unique<MirrorSwitcher>(); });

const Provider<PreferredMirrorReader> watchPreferMirrorProvider(
    u"watchPreferMirrorProvider"_s, [](Ref& ref) -> PreferredMirrorReader {
        MirrorMemory* memory = ref.watch(mirrorMemoryProvider);
        // The memory is asked at each call, so a mirror remembered after this provider was built
        // is still found.
        return [memory] { return memory->preferred(); };
    });

const Provider<DesktopSubtitlePreparer> desktopSubtitlePreparerProvider(
    u"desktopSubtitlePreparerProvider"_s, [](Ref& ref) -> DesktopSubtitlePreparer {
        subtitle::HlsSubtitleStyler* styler = ref.watch(subtitle::hlsSubtitleStylerProvider);
        return [styler](PlaybackRequest request, SubtitleStyle style) {
            return subtitle::prepareDesktopSubtitleRequest(std::move(request), std::move(style), *styler);
        };
    });

const Provider<RequestPreparer> watchRequestPreparerProvider(u"watchRequestPreparerProvider"_s, [](Ref& ref) -> RequestPreparer {
    // The callable runs long after this function has returned, so it keeps the scope's address and
    // not the Ref. It must not be called once the scope is gone.
    return [scope = &ref.scope()](PlaybackRequest request) { return prepareWatchRequest(*scope, std::move(request)); };
});

const Provider<QMap<QString, QString>> watchMediaHeadersProvider(u"watchMediaHeadersProvider"_s, [](Ref& ref) {
    return QMap<QString, QString>{{u"User-Agent"_s, ref.watch(device::deviceIdentityProvider).userAgent()}};
});

const Provider<SessionClock> watchSessionClockProvider(u"watchSessionClockProvider"_s,
                                                       [](Ref&) { return SessionClock::system(); });

const Provider<WatchSettingsReader> watchSettingsProvider(u"watchSettingsProvider"_s, [](Ref& ref) -> WatchSettingsReader {
    return [scope = &ref.scope()] { return readWatchSettings(*scope); };
});

const Provider<MeteredAskNeeded> watchMeteredAskNeededProvider(u"watchMeteredAskNeededProvider"_s,
                                                               [](Ref& ref) -> MeteredAskNeeded {
                                                                   return [scope = &ref.scope()] { return meteredAskNeeded(*scope); };
                                                               });

const Provider<DownloadPrompt> watchDownloadPromptProvider(u"watchDownloadPromptProvider"_s, [](Ref& ref) -> DownloadPrompt {
    MovieDownloadHandler* handler = ref.watch(movieDownloadHandlerProvider);
    return [handler](QQuickItem* context, MovieDetail detail, Episode episode) {
        return handler->onDownloadEpisode(context, std::move(detail), std::move(episode));
    };
});

const Provider<bool> watchPaymentsEnabledProvider(u"watchPaymentsEnabledProvider"_s, [](Ref& ref) {
    const AsyncValue<config::LoadedConfig> loaded = ref.watch(config::appConfigProvider);
    // The order of the operands matters: value() is only reached once hasValue() has confirmed
    // there is one.
    return loaded.hasValue() && loaded.value().config.features.payments;
});

}  // namespace tavirelo::player
