#pragma once

// The in-page player's own drawings, for KxIcon: its pause sign (two rounded bars, filled) and its subtitle
// switch (a frame holding "CC").
//
//     KxIcon { svg: playing ? SharedPlayerIcons.pause : KxIcons.play }

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

namespace tavirelo::player {

class SharedPlayerIcons : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(SharedPlayerIcons)
    QML_SINGLETON
    Q_PROPERTY(QString pause READ pause CONSTANT)
    Q_PROPERTY(QString subtitles READ subtitles CONSTANT)

public:
    using QObject::QObject;

    static QString pause();
    static QString subtitles();
};

}  // namespace tavirelo::player
