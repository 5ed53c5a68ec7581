#pragma once

// Addresses of shop and leaderboard pictures: the service sends them as paths on its own origin or as
// absolute web addresses.
//
//     ShopImages.url(item.image, ShopImages.apiBase(view))      // an absolute address, or null

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQuickItem;

namespace tavirelo::shop {

// The trimmed path as it is when it starts with "http://" or "https://"; otherwise the base (one trailing
// "/" dropped) and the path joined by one "/". None when the path or the base is empty.
std::optional<QString> shopImageUrl(const QString& path, const QString& base);

class ShopImages : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QVariant url(const QString& path, const QString& base) const;
    // The service's base address now (the loaded configuration's, else the build's), through the scope of the
    // view's engine; empty outside one.
    Q_INVOKABLE QString apiBase(QQuickItem* view) const;
};

}  // namespace tavirelo::shop
