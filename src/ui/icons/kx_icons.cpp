#include "ui/icons/kx_icons.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QHash>

namespace tavirelo::ui {
namespace {

// name → SVG text, from the embedded files :/icons/<name>.svg.
const QHash<QString, QString>& allIcons() {
    static const QHash<QString, QString> icons = [] {
        QHash<QString, QString> read;
        const QDir dir(QStringLiteral(":/icons"));
        for (const QString& file : dir.entryList({QStringLiteral("*.svg")}, QDir::Files)) {
            QFile svg(dir.filePath(file));
            if (svg.open(QIODevice::ReadOnly)) {
                read.insert(file.chopped(4), QString::fromUtf8(svg.readAll()).trimmed());
            }
        }
        return read;
    }();
    return icons;
}

}  // namespace

QString kxIconSvg(const QString& name) {
    return allIcons().value(name);
}

KxIcons::KxIcons(QObject* parent) : QQmlPropertyMap(this, parent) {
    // All at once: inserting one by one rebuilds the map's type for every icon.
    QVariantHash values;
    const auto& icons = allIcons();
    for (auto it = icons.cbegin(); it != icons.cend(); ++it) values.insert(it.key(), it.value());
    insert(values);
    freeze();
}

}  // namespace tavirelo::ui
