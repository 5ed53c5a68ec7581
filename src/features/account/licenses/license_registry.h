#pragma once

// The licences the program shows on its licence page. Parts of the program register a collector; the
// page asks every collector each time it opens and lists the entries grouped by package, in the order in
// which packages first appear.
//
//     LicenseRegistry::addCollector([] { return QList<LicenseEntry>{{{u"libass"_s}, u"ISC …"_s}}; });
//     const QList<LicensePackage> packages = LicenseRegistry::packages();

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

namespace tavirelo::account {

struct LicenseEntry {
    QStringList packages;
    QString text;  // paragraphs separated by an empty line

    QStringList paragraphs() const;
};

struct LicensePackage {
    QString name;
    QList<QStringList> licenses;  // the paragraphs of each entry naming the package
};

class LicenseRegistry {
public:
    using Collector = std::function<QList<LicenseEntry>()>;

    static void addCollector(Collector collector);
    static QList<LicensePackage> packages();
};

}  // namespace tavirelo::account
