// Linux twin of the single-instance lock: a local socket of the user's session. The first instance listens; a
// second one connects, asks it to come forward, waits for its answer (about five seconds at most) and ends.

#include "platform/single_instance.h"

#include <QtCore/QDebug>
#include <QtCore/QObject>
#include <QtCore/QTimer>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>

#include <unistd.h>

namespace tavirelo::platform {
namespace {

constexpr int kConnectTimeoutMs = 1000;
// As the window lookups of a second start on Windows: 50 tries, 100 ms apart.
constexpr int kActivationTries = 50;
constexpr int kRetryPauseMs = 100;
constexpr int kAnswerTimeoutMs = kActivationTries * kRetryPauseMs + 500;
const QByteArray kActivateMessage = QByteArrayLiteral("activate\n");
const QByteArray kActivatedAnswer = QByteArrayLiteral("activated\n");

// Per session where the session has a runtime folder, else per user.
QString socketName() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) return runtime + QStringLiteral("/vn.tavirelo.app");
    return QStringLiteral("vn.tavirelo.app-%1").arg(::getuid());
}

class LocalSocketInstanceLock final : public SingleInstanceLock {
public:
    explicit LocalSocketInstanceLock(std::function<bool()> tryActivate) : tryActivate_(std::move(tryActivate)) {}

    bool acquire() override {
        if (anotherInstanceAnswers()) return false;
        // Nobody answered: a name left by a killed instance is stale.
        QLocalServer::removeServer(socketName());
        server_ = std::make_unique<QLocalServer>();
        server_->setSocketOptions(QLocalServer::UserAccessOption);
        if (!server_->listen(socketName())) {
            qWarning().noquote() << "single_instance: không giữ được khoá:" << server_->errorString();
            return !anotherInstanceAnswers();
        }
        QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this] {
            while (QLocalSocket* peer = server_->nextPendingConnection()) {
                QObject::connect(peer, &QLocalSocket::readyRead, peer, [this, peer] {
                    if (peer->readAll().startsWith(kActivateMessage.trimmed())) activate(peer, kActivationTries);
                });
                QObject::connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            }
        });
        return true;
    }

    void activateRunningInstance() override {
        QLocalSocket socket;
        socket.connectToServer(socketName());
        if (!socket.waitForConnected(kConnectTimeoutMs)) return;
        socket.write(kActivateMessage);
        socket.waitForBytesWritten(kConnectTimeoutMs);
        // The answer comes once the window was brought forward; the first instance gives up as we do.
        socket.waitForReadyRead(kAnswerTimeoutMs);
        socket.abort();
    }

private:
    // Tries again while the window does not exist yet; a second start that gave up has disconnected, and its
    // request goes with it.
    void activate(QLocalSocket* peer, int triesLeft) {
        // Notices a second start that has already closed its end.
        peer->waitForReadyRead(0);
        if (peer->state() != QLocalSocket::ConnectedState) return;
        if (tryActivate_ && tryActivate_()) {
            peer->write(kActivatedAnswer);
            peer->disconnectFromServer();
            return;
        }
        if (triesLeft <= 1) {
            peer->disconnectFromServer();
            return;
        }
        QTimer::singleShot(kRetryPauseMs, peer, [this, peer, triesLeft] { activate(peer, triesLeft - 1); });
    }

    static bool anotherInstanceAnswers() {
        QLocalSocket probe;
        probe.connectToServer(socketName());
        const bool answered = probe.waitForConnected(kConnectTimeoutMs);
        probe.abort();
        return answered;
    }

    std::function<bool()> tryActivate_;
    std::unique_ptr<QLocalServer> server_;
};

}  // namespace

std::unique_ptr<SingleInstanceLock> createSingleInstanceLock(std::function<bool()> tryActivate) {
    return std::make_unique<LocalSocketInstanceLock>(std::move(tryActivate));
}

}  // namespace tavirelo::platform
