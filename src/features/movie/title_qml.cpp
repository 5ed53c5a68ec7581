/*
 * Publishes the title page's download states to QML under a provider name, converting the typed
 * hash into nested variant maps that views read as plain objects.
 */
#include "features/movie/title_qml.h"

#include "features/movie/title_providers.h"
#include "toolkit/scope/qml_provider_registry.h"

namespace tavirelo::movie {

using namespace Qt::StringLiterals;

void registerTitleQmlProviders() {
    registerQmlProvider(u"movieEpisodeDownloadsProvider"_s, movieEpisodeDownloadsProvider,
                        [](const EpisodeDownloadStates& states) {
                            // QVariantMap orders its keys as strings, so views should look
                            // episodes up by id, not rely on the title's order.
                            QVariantMap byEpisode;
                            for (auto it = states.cbegin(); it != states.cend(); ++it) {
                                byEpisode.insert(it.key(),
                                                 QVariantMap{{u"status"_s, offline::offlineStatusName(it->status)},
                                                             {u"label"_s, it->label().value_or(QString())}});
                            }
                            return QVariant(byEpisode);
                        });
}

}  // namespace tavirelo::movie
