// What the service pushes to a signed-in user's devices when something happens to them (a notification
// added, a stream taken over): the event's name and data object, delivered on the user's private realtime
// channel. Areas that cause such events hold one; the realtime service gives it.
#pragma once

#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <functional>

namespace tavirelo::devserver {

using UserEvents = std::function<void(const QString& userId, const QString& event, const QJsonObject& data)>;

}  // namespace tavirelo::devserver
