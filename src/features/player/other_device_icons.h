#pragma once

// The drawings of the other-device page, for KxIcon: a screen beside a phone, a monitor and a TV, and the
// drawing for a device's type.
//
//     KxIcon { svg: OtherDeviceIcons.forType(device.type) }   // the kit's phone for "phone"

#include <QtCore/QObject>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

namespace tavirelo::player {

class OtherDeviceIcons : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(OtherDeviceIcons)
    QML_SINGLETON
    Q_PROPERTY(QString devices READ devices CONSTANT)
    Q_PROPERTY(QString desktop READ desktop CONSTANT)
    Q_PROPERTY(QString tv READ tv CONSTANT)

public:
    using QObject::QObject;

    static QString devices();
    static QString desktop();
    static QString tv();
    // "phone", "tv", "desktop"; the pair of screens for any other type or none.
    Q_INVOKABLE static QString forType(const QVariant& type);
};

}  // namespace tavirelo::player
