#pragma once

namespace tavirelo::settings {

// Registers what the settings views watch by name (appSettingsValueProvider, subtitleStyleProvider,
// notificationPrefsProvider, signedInProvider, the figures of the settings services and the story voices).
void registerSettingsQmlProviders();

}  // namespace tavirelo::settings
