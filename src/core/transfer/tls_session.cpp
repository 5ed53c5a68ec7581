#include "core/transfer/tls_session.h"

#include <QtNetwork/QHostAddress>
#include <QtNetwork/QSslCertificate>
#include <QtNetwork/QTcpSocket>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

namespace tavirelo::transfer {

namespace {

// How much OpenSSL reads from the socket at once: several records a read, where one record a read would
// cost two system calls for each 16 KiB.
constexpr long kReadAheadBytes = 256 * 1024;

// The socket as OpenSSL's source and sink. Nothing to read for now is a retry; the end of the connection (a
// read error included: the socket keeps it) is the end of the stream. Qt keeps what the kernel does not take
// at once for later, so a write never waits.
BIO_METHOD* socketMethod() {
    static BIO_METHOD* const method = [] {
        BIO_METHOD* made = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "QTcpSocket");
        BIO_meth_set_read_ex(made, [](BIO* bio, char* data, size_t size, size_t* read) {
            BIO_clear_retry_flags(bio);
            const qint64 count = static_cast<QTcpSocket*>(BIO_get_data(bio))->read(data, qint64(size));
            if (count > 0) {
                *read = size_t(count);
                return 1;
            }
            if (count == 0) BIO_set_retry_read(bio);
            return 0;
        });
        BIO_meth_set_write_ex(made, [](BIO* bio, const char* data, size_t size, size_t* written) {
            BIO_clear_retry_flags(bio);
            const qint64 count = static_cast<QTcpSocket*>(BIO_get_data(bio))->write(data, qint64(size));
            if (count < 0) return 0;
            *written = size_t(count);
            return 1;
        });
        BIO_meth_set_ctrl(made, [](BIO*, int command, long, void*) -> long { return command == BIO_CTRL_FLUSH ? 1 : 0; });
        return made;
    }();
    return method;
}

// The roots a configuration trusts. Like Qt's own TLS, a configuration whose roots were never set or added to
// (the default one) also trusts the system's; setting a configuration's roots to its own list changes it exactly
// then, since that turns the system's roots off.
// On Windows the system's roots are those of the machine's store: Qt's native TLS there also lets Windows
// fetch a root the machine does not hold yet while it checks a chain, which OpenSSL cannot do.
QList<QSslCertificate> rootsOf(const QSslConfiguration& tls) {
    QList<QSslCertificate> roots = tls.caCertificates();
    QSslConfiguration ownRootsOnly = tls;
    ownRootsOnly.setCaCertificates(roots);
    if (!(ownRootsOnly == tls)) roots += QSslConfiguration::systemCaCertificates();
    return roots;
}

void addRoot(X509_STORE* store, const QSslCertificate& root) {
    const QByteArray der = root.toDer();
    const auto* bytes = reinterpret_cast<const unsigned char*>(der.constData());
    if (X509* const certificate = d2i_X509(nullptr, &bytes, long(der.size()))) {
        X509_STORE_add_cert(store, certificate);
        X509_free(certificate);
    }
}

QString openSslError() {
    const unsigned long code = ERR_get_error();
    if (code == 0) return {};
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return QString::fromLatin1(text);
}

}  // namespace

struct TlsSession::Handles {
    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context{nullptr, &SSL_CTX_free};
    std::unique_ptr<SSL, decltype(&SSL_free)> ssl{nullptr, &SSL_free};
    bool ended = false;
};

TlsSession::TlsSession(QTcpSocket& socket, const QSslConfiguration& tls, const QString& host)
    : socket_(socket), handles_(std::make_unique<Handles>()) {
    ERR_clear_error();
    SSL_CTX* const context = SSL_CTX_new(TLS_client_method());
    handles_->context.reset(context);
    if (!context) {
        error_ = openSslError();
        return;
    }
    SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
    // A server that closes without saying goodbye ends the connection, as it does for a plain one.
    SSL_CTX_set_options(context, SSL_OP_IGNORE_UNEXPECTED_EOF);
    SSL_CTX_set_verify(context, SSL_VERIFY_PEER, nullptr);
    SSL_CTX_set_read_ahead(context, 1);
    SSL_CTX_set_default_read_buffer_len(context, kReadAheadBytes);
    X509_STORE* const store = SSL_CTX_get_cert_store(context);
    for (const QSslCertificate& root : rootsOf(tls)) addRoot(store, root);

    SSL* const ssl = SSL_new(context);
    handles_->ssl.reset(ssl);
    BIO* const bio = ssl ? BIO_new(socketMethod()) : nullptr;
    if (!bio) {
        error_ = openSslError();
        handles_->ssl.reset();
        return;
    }
    BIO_set_data(bio, &socket_);
    BIO_set_init(bio, 1);
    SSL_set_bio(ssl, bio, bio);
    X509_VERIFY_PARAM* const check = SSL_get0_param(ssl);
    X509_VERIFY_PARAM_set_hostflags(check, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    const QByteArray name = host.toLatin1();
    const bool literal = !QHostAddress(host).isNull();
    const bool named = literal ? X509_VERIFY_PARAM_set1_ip_asc(check, name.constData()) == 1
                               : X509_VERIFY_PARAM_set1_host(check, name.constData(), size_t(name.size())) == 1 &&
                                     SSL_set_tlsext_host_name(ssl, name.constData()) == 1;
    if (!named) {
        error_ = QStringLiteral("cannot check the certificate for %1").arg(host);
        handles_->ssl.reset();
        return;
    }
    SSL_set_connect_state(ssl);
}

TlsSession::~TlsSession() = default;

TlsSession::Step TlsSession::handshake() {
    SSL* const ssl = handles_->ssl.get();
    if (!ssl) return Step::Failed;
    ERR_clear_error();
    const int result = SSL_do_handshake(ssl);
    if (result == 1) return Step::Done;
    const int why = SSL_get_error(ssl, result);
    if (why == SSL_ERROR_WANT_READ || why == SSL_ERROR_WANT_WRITE) return Step::Waiting;
    const long verified = SSL_get_verify_result(ssl);
    if (verified != X509_V_OK) {
        certificateRefused_ = true;
        error_ = QString::fromLatin1(X509_verify_cert_error_string(verified));
    } else {
        error_ = openSslError();
    }
    return Step::Failed;
}

qint64 TlsSession::read(char* data, qint64 size) {
    if (handles_->ended) return -1;
    SSL* const ssl = handles_->ssl.get();
    qint64 count = 0;
    while (count < size) {
        ERR_clear_error();
        size_t piece = 0;
        const int result = SSL_read_ex(ssl, data + count, size_t(size - count), &piece);
        if (result == 1) {
            count += qint64(piece);
            continue;
        }
        const int why = SSL_get_error(ssl, result);
        if (why == SSL_ERROR_WANT_READ || why == SSL_ERROR_WANT_WRITE) break;
        // The end, told with the next call when this one has bytes to give.
        handles_->ended = true;
        if (why != SSL_ERROR_ZERO_RETURN) error_ = openSslError();
        break;
    }
    return count > 0 || !handles_->ended ? count : -1;
}

bool TlsSession::write(QByteArrayView data) {
    ERR_clear_error();
    size_t written = 0;
    if (SSL_write_ex(handles_->ssl.get(), data.data(), size_t(data.size()), &written) == 1) return true;
    error_ = openSslError();
    return false;
}

}  // namespace tavirelo::transfer
