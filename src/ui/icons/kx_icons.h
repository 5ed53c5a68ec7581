#pragma once

// The application's icons: line drawings on a 24 by 24 grid held as SVG text, drawn in one colour by
// KxIcon through the "kxicon" image provider.

#include <QtCore/QString>
#include <QtQml/QQmlPropertyMap>
#include <QtQml/qqmlregistration.h>

namespace tavirelo::ui {

// The SVG text of the named icon ("home", "search", ...); empty for a name the application lacks.
// Each text is read once and shared.
QString kxIconSvg(const QString& name);

// QML: KxIcons.home and so on, one read-only text per icon.
class KxIcons : public QQmlPropertyMap {
    Q_OBJECT
    QML_NAMED_ELEMENT(KxIcons)
    QML_SINGLETON

public:
    explicit KxIcons(QObject* parent = nullptr);
};

}  // namespace tavirelo::ui
