#pragma once

// The client side of TLS on one connection, run by OpenSSL over a QTcpSocket opened unbuffered: the socket
// stays Qt's (portable, on the caller's event loop), while the records are read in large pieces and decrypted
// straight into the caller's buffer. Qt's own TLS socket hands a body over in pieces of 4 KiB through copies
// of its own, which held downloads well below what the same connection can carry.
//
// Trust is that of the QSslConfiguration: its roots, each certificate's validity and the host name (or the
// address, for a literal one) are always checked; TLS 1.2 at least; the host name goes as SNI.

#include <QtCore/QByteArrayView>
#include <QtCore/QString>
#include <QtNetwork/QSslConfiguration>

#include <memory>

class QTcpSocket;

namespace tavirelo::transfer {

class TlsSession {
public:
    enum class Step { Done, Waiting, Failed };

    // `socket` must be connected, opened with QIODevice::Unbuffered, and outlive the session.
    TlsSession(QTcpSocket& socket, const QSslConfiguration& tls, const QString& host);
    ~TlsSession();
    TlsSession(const TlsSession&) = delete;
    TlsSession& operator=(const TlsSession&) = delete;

    // Takes the handshake as far as the bytes at hand allow; Waiting until the socket has more to read.
    // Failed says why in error(), and certificateRefused() when the server's certificate was the reason.
    Step handshake();
    bool certificateRefused() const { return certificateRefused_; }

    // After the handshake. Fills `data` with what is at hand, up to `size` bytes: the count, 0 when nothing
    // is (wait for the socket's readyRead), or -1 once the connection ended; error() is empty when it ended
    // as a connection ends, else it says what broke it.
    qint64 read(char* data, qint64 size);
    bool write(QByteArrayView data);

    const QString& error() const { return error_; }

private:
    struct Handles;

    QTcpSocket& socket_;
    std::unique_ptr<Handles> handles_;
    bool certificateRefused_ = false;
    QString error_;
};

}  // namespace tavirelo::transfer
