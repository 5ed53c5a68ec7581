/*
 * Builds the TLS configurations and picks a transport for each request by its scheme and the
 * pinning switch. The root lists are function-local statics, decoded at first use and shared from
 * then on. PinningSwitchTransport holds one transport per trust setting, so a change of the switch
 * only selects the other one.
 */
#include "core/network/certificate_pinning.h"

#include "core/env/build_settings.h"

#include <QtCore/QLoggingCategory>
#include <QtNetwork/QSslSocket>

namespace tavirelo::network {

namespace {
Q_LOGGING_CATEGORY(pinningLog, "tavirelo.network.pinning")
}

QList<QSslCertificate> builtInPinnedRoots() {
    // Initialised once even when threads race; a concurrent caller waits until the list is ready.
    static const QList<QSslCertificate> roots =
        QSslCertificate::fromData(QByteArray(env::build_settings::pinnedRootsPem).trimmed(), QSsl::Pem);
    return roots;
}

void prepareTls() {
    QSslSocket::supportsSsl();
    // Called for its side effect: it fills the static lists of system and built-in roots, and the
    // returned configuration is dropped.
    publicTlsConfiguration();
}

QSslConfiguration pinnedTlsConfiguration(const QList<QSslCertificate>& roots) {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // Setting the list also stops Qt from loading the system's roots on demand.
    tls.setCaCertificates(roots);
    return tls;
}

QSslConfiguration publicTlsConfiguration() {
    // Adding to the roots stops Qt from loading the system's on demand, so they are named with the build's.
    static const QList<QSslCertificate> roots = QSslConfiguration::systemCaCertificates() + builtInPinnedRoots();
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates(roots);
    return tls;
}

PinningSwitchTransport::PinningSwitchTransport(Switch pinningEnabled, QList<QSslCertificate> roots,
                                               TimerFactory& timers)
    : pinningEnabled_(std::move(pinningEnabled)),
      roots_(std::move(roots)),
      timers_(timers),
      standard_(std::make_shared<NetworkTransport>(QSslConfiguration::defaultConfiguration(),
                                                   NetworkTransport::CertificateCheck{}, timers)) {}

bool PinningSwitchTransport::pinsFor(const QUrl& url) const {
    // Decided before the switch is asked, so plain http never calls it.
    if (url.scheme() != QLatin1String("https")) return false;
    try {
        return pinningEnabled_();
    } catch (const std::exception& error) {
        qCWarning(pinningLog) << "pinning switch failed, pinning:" << error.what();
        return true;
    } catch (...) {
        return true;
    }
}

QCoro::Task<HttpResponse> PinningSwitchTransport::send(HttpRequest request) {
    // The local pointer keeps the chosen transport alive while the request is suspended, and
    // nothing of this object is touched after that.
    std::shared_ptr<NetworkTransport> transport = standard_;
    if (pinsFor(request.url())) {
        // Created once and then kept, so later pinned requests reuse the same transport.
        if (!pinned_) {
            pinned_ = std::make_shared<NetworkTransport>(pinnedTlsConfiguration(roots_),
                                                         NetworkTransport::CertificateCheck{}, timers_);
        }
        transport = pinned_;
    }
    co_return co_await transport->send(std::move(request));
}

}  // namespace tavirelo::network
