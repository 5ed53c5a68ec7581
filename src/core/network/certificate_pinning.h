#pragma once

#include "core/network/http_transport.h"
#include "core/network/network_transport.h"
#include "toolkit/async/timer_factory.h"

#include <QtNetwork/QSslCertificate>
#include <QtNetwork/QSslConfiguration>

#include <functional>
#include <memory>

namespace tavirelo::network {

// The root certificates that pinning trusts: the build's PEM bundle (TAVIRELO_PINNED_ROOTS).
QList<QSslCertificate> builtInPinnedRoots();

// Loads the TLS backend and reads the system's and the build's roots, which the first TLS configuration
// otherwise does on the thread that asks for it (decoding the system's roots takes about a tenth of a second).
// Safe on any thread; start-up runs it beside the first view.
void prepareTls();

// A TLS configuration that trusts exactly `roots`, without the system's roots; every other check of TLS
// (validity, host name) stays.
QSslConfiguration pinnedTlsConfiguration(const QList<QSslCertificate>& roots);

// The TLS configuration of servers with public certificates (film servers, the configuration, updates): the
// system's roots stay trusted, and the build's roots are added so that a build for the local stand-in reaches
// it (for the real service they are public roots the system trusts anyway).
QSslConfiguration publicTlsConfiguration();

// The transport of the API client's HTTP clients: https requests go over a TLS configuration that trusts only
// the pinned roots while the switch says so, and over the platform's default trust otherwise; http is never
// pinned. The switch is asked for every https request, so a new configuration takes effect with the next
// one; a switch that fails (throws) pins.
class PinningSwitchTransport : public HttpTransport {
public:
    using Switch = std::function<bool()>;

    explicit PinningSwitchTransport(Switch pinningEnabled, QList<QSslCertificate> roots = builtInPinnedRoots(),
                                    TimerFactory& timers = SystemTimerFactory::instance());

    QCoro::Task<HttpResponse> send(HttpRequest request) override;
    bool pinsFor(const QUrl& url) const;

private:
    Switch pinningEnabled_;
    QList<QSslCertificate> roots_;
    TimerFactory& timers_;
    std::shared_ptr<NetworkTransport> pinned_;  // made for the first pinned request
    std::shared_ptr<NetworkTransport> standard_;
};

}  // namespace tavirelo::network
