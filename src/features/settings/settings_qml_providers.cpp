/*
 * Publishes C++ providers to QML under string names. Where a value has a type QML cannot read
 * directly, the registration carries a converter that turns it into a map, list, string or
 * boolean. The names and map keys are the contract with the views: a changed literal here still
 * compiles but no longer matches the views that use it. Each name repeats that of its C++
 * provider.
 */
#include "features/settings/settings_qml_providers.h"

#include "core/player/desktop_hdr_platform.h"
#include "core/player/subtitle_style_store.h"
#include "core/realtime/system_notifications.h"
#include "core/settings/app_settings_store.h"
#include "data/session/signed_in_provider.h"
#include "data/story/story_providers.h"
#include "features/settings/image_cache_service.h"
#include "features/settings/notification_prefs_controller.h"
#include "features/settings/settings_actions.h"
#include "features/settings/settings_services.h"
#include "toolkit/scope/qml_provider_registry.h"

namespace tavirelo::settings {

using namespace Qt::StringLiterals;

namespace {

// An absent text reaches QML as an empty string. For the preferred voice this is the same form
// that SettingsActions.setPreferredStoryVoice takes for the default voice.
QVariant optionalText(const std::optional<QString>& text) { return text.value_or(QString()); }

}  // namespace

void registerSettingsQmlProviders() {
    // Uses the same key encoding as SettingsActions.set, so a value read here can be handed back
    // unchanged.
    registerQmlProvider(u"appSettingsValueProvider"_s, appSettingsValueProvider, settingsForViews);
    registerQmlProvider(u"subtitleStyleProvider"_s, player::subtitleStyleProvider,
                        [](const player::SubtitleStyle& style) { return QVariant(style.toJson().toVariantMap()); });
    // These keys are also the kinds that SettingsActions.setNotificationPref accepts.
    registerQmlProvider(u"notificationPrefsProvider"_s, notificationPrefsProvider, [](const NotificationPrefs& prefs) {
        return QVariant(QVariantMap{{u"newEpisode"_s, prefs.newEpisode},
                                    {u"schedule"_s, prefs.schedule},
                                    {u"reply"_s, prefs.reply},
                                    {u"vip"_s, prefs.vip}});
    });
    // QML learns only whether someone is signed in; the session's data stays in C++.
    registerQmlProvider(u"signedInProvider"_s, auth::signedInProvider,
                        [](const std::optional<auth::SignedIn>& signedIn) { return QVariant(signedIn.has_value()); });
    registerQmlProvider(u"offlineFeatureProvider"_s, offlineFeatureProvider);
    registerQmlProvider(u"systemNotificationsSupportedProvider"_s, realtime::systemNotificationsSupportedProvider);
    // Passes a map with the answer of supported(), not the platform pointer, so QML never holds
    // the object.
    registerQmlProvider(u"desktopHdrPlatformProvider"_s, player::desktopHdrPlatformProvider,
                        [](player::DesktopHdrPlatform* platform) { return QVariantMap{{u"supported"_s, platform->supported()}}; });
    registerQmlProvider(u"desktopHdrDisplayProvider"_s, player::desktopHdrDisplayProvider,
                        [](const player::DesktopHdrDisplayInfo& display) {
                            return QVariantMap{{u"found"_s, display.found}, {u"hdrActive"_s, display.hdrActive}};
                        });
    registerQmlProvider(u"appVersionLabelProvider"_s, appVersionLabelProvider);
    registerQmlProvider(u"monthlyMeteredUsageProvider"_s, monthlyMeteredUsageProvider);
    registerQmlProvider(u"downloadStorageSummaryProvider"_s, downloadStorageSummaryProvider,
                        [](const DownloadStorageSummary& summary) {
                            // Unknown free space travels as an invalid QVariant instead of 0, so a
                            // view can tell it from a full drive.
                            return QVariant(QVariantMap{{u"usedBytes"_s, summary.usedBytes},
                                                        {u"freeBytes"_s, summary.freeBytes ? QVariant(*summary.freeBytes) : QVariant()}});
                        });
    registerQmlProvider(u"downloadLocationLabelProvider"_s, downloadLocationLabelProvider, optionalText);
    registerQmlProvider(u"imageCacheSizeProvider"_s, imageCacheSizeProvider);
    registerQmlProvider(u"storyVoicesProvider"_s, storyVoicesProvider, [](const QList<StoryVoice>& voices) {
        // Each voice is wrapped on its own, giving QML a plain list it can index and use as a
        // model.
        QVariantList list;
        for (const StoryVoice& voice : voices) list.append(QVariant::fromValue(voice));
        return QVariant(list);
    });
    registerQmlProvider(u"storyPreferredVoiceProvider"_s, storyPreferredVoiceProvider, optionalText);
}

}  // namespace tavirelo::settings
