// The fixture files of devserver/fixtures/, embedded in the program at build.
#pragma once

#include <QtCore/QJsonDocument>
#include <QtCore/QString>

namespace tavirelo::devserver {

// The parsed JSON of fixtures/<name>; aborts the program when it is missing or malformed, since every
// answer of the stand-in depends on it.
QJsonDocument loadFixture(const QString& name);

// ISO 8601 in UTC with milliseconds and "Z", as the service writes its times.
QString isoTime(const class QDateTime& time);

// The name the service shows for a device of that type ("tv", "phone", else a Windows computer).
QString deviceName(const QString& deviceType);

}  // namespace tavirelo::devserver
