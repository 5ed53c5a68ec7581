// Linux twin of the shell hand-offs: the desktop's opener for an address, and the file manager's D-Bus
// ShowItems for a file.

#include "platform/shell_open.h"

#include "platform/detached_process.h"

#include <QtCore/QUrl>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>

namespace tavirelo::platform {

bool openWithRegisteredHandler(const std::string& address) {
    if (address.empty()) return false;
    return startDetachedProcess("/usr/bin/xdg-open", {address}, {}).started;
}

bool revealInFileManager(const std::string& path) {
    const QString file = QString::fromStdString(path);
    if (file.isEmpty()) return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded)} << QString();
    return QDBusConnection::sessionBus().call(call, QDBus::Block, 10000).type() == QDBusMessage::ReplyMessage;
}

}  // namespace tavirelo::platform
