/*
 * Keeps the registered collectors and merges what they return into one list of packages.
 * packages() runs them anew at every call and stores nothing, so a collector added later shows up
 * the next time.
 */
#include "features/account/licenses/license_registry.h"

#include <algorithm>


namespace tavirelo::account {

using namespace Qt::StringLiterals;

namespace {

// Touched on the UI thread only.
QList<LicenseRegistry::Collector>& collectors() {
    // Created at first use, so registering works even during another file's static initialisation.
    static QList<LicenseRegistry::Collector> list;
    return list;
}

}  // namespace

QStringList LicenseEntry::paragraphs() const {
    QStringList kept;
    for (const QString& paragraph : text.split(u"\n\n"_s)) {
        const QString trimmed = paragraph.trimmed();
        if (!trimmed.isEmpty()) kept.append(trimmed);
    }
    return kept;
}

void LicenseRegistry::addCollector(Collector collector) {
    collectors().append(std::move(collector));
}

QList<LicensePackage> LicenseRegistry::packages() {
    QList<LicensePackage> packages;
    for (const Collector& collect : collectors()) {
        for (const LicenseEntry& entry : collect()) {
            for (const QString& name : entry.packages) {
                auto found = std::find_if(packages.begin(), packages.end(),
                                          [&](const LicensePackage& package) { return package.name == name; });
                if (found == packages.end()) {
                    packages.append({name, {}});
                    // Appending may move the list's storage, so the iterator is taken again.
                    found = packages.end() - 1;
                }
                // Two entries naming "A" give one package with two licences.
                found->licenses.append(entry.paragraphs());
            }
        }
    }
    return packages;
}

}  // namespace tavirelo::account
