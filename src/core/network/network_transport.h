#pragma once

#include "core/network/http_transport.h"
#include "toolkit/async/timer_factory.h"

#include <QtNetwork/QSslCertificate>
#include <QtNetwork/QSslConfiguration>

#include <functional>
#include <memory>

class QNetworkAccessManager;

namespace tavirelo::network {

// The transport over QNetworkAccessManager: one manager (so one connection pool) and one TLS configuration
// per transport. Redirects are followed up to the request's limit, within the request's RedirectScope and
// never from https to http; the time-outs of the request are emulated as HttpTimeouts describes.
class NetworkTransport : public HttpTransport {
public:
    // Asked once the TLS handshake is done with the server's certificate chain and host; false aborts the
    // request as HttpFailure::Kind::BadCertificate.
    using CertificateCheck = std::function<bool(const QList<QSslCertificate>& chain, const QString& host)>;

    // The time-out timers come from `timers` (a VirtualClock in tests).
    explicit NetworkTransport(QSslConfiguration tls = QSslConfiguration::defaultConfiguration(),
                              CertificateCheck certificateCheck = {},
                              TimerFactory& timers = SystemTimerFactory::instance());
    ~NetworkTransport() override;

    QCoro::Task<HttpResponse> send(HttpRequest request) override;

    const QSslConfiguration& tlsConfiguration() const { return tls_; }

private:
    std::unique_ptr<QNetworkAccessManager> manager_;
    TimerFactory& timers_;
    QSslConfiguration tls_;
    CertificateCheck certificateCheck_;
};

}  // namespace tavirelo::network
