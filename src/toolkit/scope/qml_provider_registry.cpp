/*
 * Holds one process-wide table from name to entry, which add fills and find searches.
 */
#include "toolkit/scope/qml_provider_registry.h"

#include <QtCore/QHash>

namespace tavirelo {

namespace {
QHash<QString, QmlProviderRegistry::Entry>& entries() {
    // Built on the first call, so even registration during static initialisation finds it ready.
    static QHash<QString, QmlProviderRegistry::Entry> registry;
    return registry;
}
}  // namespace

void QmlProviderRegistry::add(const QString& name, Entry entry) { entries().insert(name, std::move(entry)); }

const QmlProviderRegistry::Entry* QmlProviderRegistry::find(const QString& name) {
    auto& registry = entries();
    auto found = registry.constFind(name);
    // Points into the table, so use it before the next add.
    return found == registry.constEnd() ? nullptr : &found.value();
}

}  // namespace tavirelo
