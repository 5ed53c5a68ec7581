/*
 * Exposes two providers to QML under string names, turning the controller's optional state into a
 * map that views can read by key.
 */
#include "features/player/shared_player/shared_player_qml.h"

#include "features/player/shared_player/shared_player_controller.h"
#include "features/player/shared_player/shared_player_providers.h"
#include "toolkit/scope/qml_provider_registry.h"

namespace tavirelo::player {

void registerSharedPlayerQmlProviders() {
    registerQmlProvider(QStringLiteral("sharedPlayerControllerProvider"), sharedPlayerControllerProvider,
                        [](const std::optional<SharedPlayerState>& state) -> QVariant {
                            // With no playback the result is an invalid QVariant, not a map with
                            // empty fields, so a view must test the value before reading a key.
                            // The keys are the view's contract: renaming one here breaks its
                            // readers silently.
                            if (!state) return {};
                            return QVariantMap{{QStringLiteral("alias"), state->alias},
                                               {QStringLiteral("episodeId"), state->episodeId},
                                               {QStringLiteral("serial"), state->serial},
                                               {QStringLiteral("fullscreen"), state->fullscreen}};
                        });
    registerQmlProvider(QStringLiteral("sharedPlayerSupportedProvider"), sharedPlayerSupportedProvider);
}

}  // namespace tavirelo::player
