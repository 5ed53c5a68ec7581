// The realtime WebSocket against a hostile server of the test's own over a real socket: a frame that
// announces 32 MiB is refused from its header on, so the process never holds it. The memory is measured as
// the process's peak resident size, reset before the frame comes.

#include "core/realtime/realtime_socket.h"
#include "task_wait.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::realtime;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qint64 kAnnounced = 32 * 1024 * 1024;
constexpr qint64 kChunk = 256 * 1024;

// Accepts one WebSocket handshake, then sends one text frame whose header announces kAnnounced bytes and
// streams its payload as fast as the peer takes it, holding at most a few chunks itself.
class FloodServer : public QObject {
public:
    FloodServer() {
        server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            peer_ = server_.nextPendingConnection();
            connect(peer_, &QTcpSocket::readyRead, this, &FloodServer::handshake);
            connect(peer_, &QTcpSocket::bytesWritten, this, &FloodServer::pump);
        });
    }
    QUrl url() const { return QUrl(u"ws://127.0.0.1:%1/app/khoa?protocol=7"_s.arg(server_.serverPort())); }
    qint64 sent() const { return sent_; }

private:
    void handshake() {
        request_ += peer_->readAll();
        if (handshaken_ || !request_.contains("\r\n\r\n")) return;
        handshaken_ = true;
        const QRegularExpressionMatch key =
            QRegularExpression(u"Sec-WebSocket-Key: *([^\\r]+)"_s, QRegularExpression::CaseInsensitiveOption)
                .match(QString::fromLatin1(request_));
        const QByteArray accept = QCryptographicHash::hash(key.captured(1).toLatin1() + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11",
                                                           QCryptographicHash::Sha1).toBase64();
        peer_->write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: " +
                     accept + "\r\n\r\n");
        QByteArray header("\x81\x7f", 2);
        for (int shift = 56; shift >= 0; shift -= 8) header.append(char((kAnnounced >> shift) & 0xff));
        peer_->write(header);
        pump();
    }
    void pump() {
        while (handshaken_ && peer_->state() == QAbstractSocket::ConnectedState && sent_ < kAnnounced &&
               peer_->bytesToWrite() < 4 * kChunk) {
            const qint64 length = std::min(kChunk, kAnnounced - sent_);
            peer_->write(QByteArray(length, 'a'));
            sent_ += length;
        }
    }

    QTcpServer server_;
    QTcpSocket* peer_ = nullptr;
    QByteArray request_;
    bool handshaken_ = false;
    qint64 sent_ = 0;
};

// A line of /proc/self/status in KiB ("VmHWM", "VmRSS").
qint64 statusKib(const QByteArray& field) {
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field + ':')) return line.mid(field.size() + 1).trimmed().split(' ').first().toLongLong();
    return -1;
}

bool resetPeak() {
    QFile clearRefs(u"/proc/self/clear_refs"_s);
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

}  // namespace

class TestRealtimeSocket : public QObject {
    Q_OBJECT

private slots:
    void aHugeFrameIsRefusedAsItComes() {
        FloodServer server;
        const SocketConnector connector =
            webSocketConnector([] { return QSslConfiguration::defaultConfiguration(); }, SystemTimerFactory::instance());
        if (!resetPeak()) QSKIP("the peak resident size cannot be reset here");
        const qint64 before = statusKib("VmRSS");
        std::unique_ptr<RealtimeSocket> socket = test::waitForTask(connector(server.url()));
        int frames = 0;
        bool ended = false;
        connect(socket.get(), &RealtimeSocket::textReceived, this, [&frames] { ++frames; });
        connect(socket.get(), &RealtimeSocket::ended, this, [&ended] { ended = true; });
        socket->beginDelivery();
        QTRY_VERIFY_WITH_TIMEOUT(ended || frames > 0, 20000);
        const qint64 grownKib = statusKib("VmHWM") - before;
        qInfo("peak grew by %lld KiB while the server sent %lld KiB of a %lld KiB frame", grownKib, server.sent() / 1024,
              kAnnounced / 1024);
        QCOMPARE(frames, 0);
        QVERIFY(ended);
        // Held whole, the frame would add its 32 MiB at least three times over (socket buffer, payload, text).
        QVERIFY2(grownKib < kAnnounced / 1024 / 2, qPrintable(u"the peak grew by %1 KiB"_s.arg(grownKib)));
    }
};

QTEST_GUILESS_MAIN(TestRealtimeSocket)
#include "tst_realtime_socket.moc"
