// Linux twin of the single-instance lock: a local socket named per user. The first instance listens;
// a second one connects, asks it to come forward and ends.

#include "platform/single_instance.h"

#include <QtCore/QDebug>
#include <QtCore/QObject>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>

#include <unistd.h>

namespace tavirelo::platform {
namespace {

constexpr int kConnectTimeoutMs = 1000;
const QByteArray kActivateMessage = QByteArrayLiteral("activate\n");

QString socketName() {
    return QStringLiteral("vn.tavirelo.app-%1").arg(::getuid());
}

class LocalSocketInstanceLock final : public SingleInstanceLock {
public:
    explicit LocalSocketInstanceLock(std::function<void()> onActivationRequested)
        : onActivationRequested_(std::move(onActivationRequested)) {}

    bool acquire() override {
        if (anotherInstanceAnswers()) return false;
        // Nobody answered: a name left by a crashed instance is stale.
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
                    if (peer->readAll().startsWith(kActivateMessage.trimmed()) && onActivationRequested_)
                        onActivationRequested_();
                    peer->disconnectFromServer();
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
        socket.waitForDisconnected(kConnectTimeoutMs);
    }

private:
    static bool anotherInstanceAnswers() {
        QLocalSocket probe;
        probe.connectToServer(socketName());
        const bool answered = probe.waitForConnected(kConnectTimeoutMs);
        probe.abort();
        return answered;
    }

    std::function<void()> onActivationRequested_;
    std::unique_ptr<QLocalServer> server_;
};

}  // namespace

std::unique_ptr<SingleInstanceLock> createSingleInstanceLock(std::function<void()> onActivationRequested) {
    return std::make_unique<LocalSocketInstanceLock>(std::move(onActivationRequested));
}

}  // namespace tavirelo::platform
