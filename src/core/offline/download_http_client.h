#pragma once

// The HTTP client of downloads: one ranged GET of a media or subtitle file on a transfer thread of its own,
// with the trust of the build, the app's user agent, 20 s to connect and at most 60 s of silence once the
// request is sent. Redirects are followed to https addresses only.

#include "core/network/cancel_token.h"
#include "core/transfer/ranged_transfer.h"
#include "toolkit/async/timer_factory.h"

#include <QtNetwork/QSslConfiguration>

#include <chrono>
#include <memory>

namespace tavirelo::offline {

class DownloadHttpClient {
public:
    static constexpr std::chrono::milliseconds kConnectTimeout{20000};
    static constexpr std::chrono::milliseconds kReceiveTimeout{60000};

    DownloadHttpClient(QSslConfiguration tls, QByteArray userAgent, TimerFactory& timers = SystemTimerFactory::instance())
        : tls_(std::move(tls)), userAgent_(std::move(userAgent)), timers_(timers) {}

    // Starts a GET of `url` from byte `from` ("Range: bytes=<from>-" when above 0, with "If-Range: <validator>"
    // when one is given); dropping it closes it.
    std::unique_ptr<transfer::RangedTransfer> get(const QUrl& url, qint64 from, network::CancelToken cancel,
                                                  const QByteArray& validator = {}) const;

private:
    QSslConfiguration tls_;
    QByteArray userAgent_;
    TimerFactory& timers_;
};

}  // namespace tavirelo::offline
