#pragma once

// The texts of the cards over the video, for C++ and QML:
//
//     PlayerCardText.upNext("Tập 6", 4)       // "Tập kế: Tập 6 sau 4 giây"
//     PlayerCardText.resumeNotice(754)        // "Đang xem tiếp từ 12:34"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

namespace tavirelo::player {

QString upNextText(const QString& label, int seconds);
// The position as a clock: "mm:ss", "h:mm:ss" from one hour.
QString resumeNoticeText(int seconds);

class PlayerCardText : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(PlayerCardText)
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QString upNext(const QString& label, int seconds) const { return upNextText(label, seconds); }
    Q_INVOKABLE QString resumeNotice(int seconds) const { return resumeNoticeText(seconds); }
};

}  // namespace tavirelo::player
