// Where the stand-in listens, known once its sockets are open; answers that name the service's own
// addresses (the configuration's API bases) read it.
#pragma once

#include <QtCore/QString>

namespace tavirelo::devserver {

inline constexpr char mainHost[] = "127.0.0.1";
inline constexpr char mirrorHost[] = "127.0.0.2";

struct Endpoints {
    quint16 httpsPort = 0;
    quint16 httpPort = 0;

    QString httpsOrigin(const char* host = mainHost) const {
        return QStringLiteral("https://%1:%2").arg(QLatin1String(host)).arg(httpsPort);
    }
};

}  // namespace tavirelo::devserver
