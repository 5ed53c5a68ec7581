/*
 * Bridges QML to the catalogue's free text functions and registers its list provider under a
 * string name.
 */
#include "features/free_hd/free_hd_qml.h"

#include "data/free_hd/free_hd_providers.h"
#include "features/free_hd/free_hd_rules.h"
#include "toolkit/scope/qml_provider_registry.h"

namespace tavirelo {

QString FreeHdRules::sourceName() const { return freeHdSourceName(); }

// The namespace is spelled out because the bare name would find this member first and hide the
// free function.
QString FreeHdRules::cardMeta(const FreeHdCard& card) const { return tavirelo::cardMeta(card); }

QString FreeHdRules::cardEpisodeTag(const FreeHdCard& card) const { return tavirelo::cardEpisodeTag(card); }

// QML numbers arrive as doubles; the casts cut off a fraction, so 52.9 counts as 52.
QString FreeHdRules::listCountText(double total, bool desktop, double page, double pages) const {
    return tavirelo::listCountText(qint64(total), desktop, qint64(page), qint64(pages));
}

QString FreeHdRules::episodeLabel(const QString& key, const QString& name) const {
    return tavirelo::episodeLabel(FreeHdEpisode{key, name});
}

void registerFreeHdQmlProviders() {
    registerQmlProvider(QStringLiteral("freeHdListProvider"), freeHdListProvider);
}

}  // namespace tavirelo
