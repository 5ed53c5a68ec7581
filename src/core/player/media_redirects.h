#pragma once

// libavformat follows an address's redirects inside its own HTTP layer, below the protocol whitelist, so an https
// address that redirects to plain http would be played in the clear. The engine follows an https address's
// redirects here first, where a step to http is refused, and gives libmpv the address that answered, with no
// redirect left for libavformat to follow.

#include "toolkit/async/timer_factory.h"

#include <QCoro/QCoroTask>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtNetwork/QSslConfiguration>

namespace tavirelo::player {

struct ResolvedMediaAddress {
    QString url;           // the address to open: the given one when it did not redirect or could not be asked
    QString refusal;       // why a redirect was refused (plain http, not an address, too many); empty when none
};

// Asks an https address once with the media headers and follows its redirects; other addresses come back as given.
// When the server cannot be reached or trusted the given address comes back, and libmpv meets the same failure.
QCoro::Task<ResolvedMediaAddress> resolveMediaRedirects(QString url, QMap<QString, QString> headers,
                                                        QSslConfiguration tls, TimerFactory& timers);

}  // namespace tavirelo::player
