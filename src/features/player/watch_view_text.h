#pragma once

// The watch screen's rules that its phase views and the other-device view show, for QML:
//
//     WatchViewText.vipRequiredDetail(message, expiry)   // expiry a Date or null
//     WatchViewText.playFailedTitle("TIMEOUT")           // "Không kết nối được máy chủ"
//     WatchViewText.otherDeviceMeta({name: "Windows", type: "desktop", platform: "windows"})

#include <QtCore/QObject>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace tavirelo::player {

class WatchViewText : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(WatchViewText)
    QML_SINGLETON
    // The label of the VIP button's stand-in where VIP cannot be bought in the app.
    Q_PROPERTY(QString paymentsClosedNote READ paymentsClosedNote CONSTANT)

public:
    using QObject::QObject;

    QString paymentsClosedNote() const;
    // `expiry`: a date and time, or anything else for none.
    Q_INVOKABLE QString vipRequiredDetail(const QString& message, const QVariant& expiry) const;
    Q_INVOKABLE QString playFailedTitle(const QString& code) const;
    Q_INVOKABLE bool isNetworkCode(const QString& code) const;
    // `device`: {name, type, platform}.
    Q_INVOKABLE QString otherDeviceMeta(const QVariantMap& device) const;
};

}  // namespace tavirelo::player
