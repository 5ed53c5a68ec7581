// Linux twin of the toasts: the desktop's notification service over D-Bus (org.freedesktop.Notifications).
// Each toast carries the "default" action, which the service invokes when the viewer clicks it. The body is
// markup there, so the service's texts are escaped.

#include "platform/system_toasts.h"

#include <QtCore/QHash>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusPendingCallWatcher>
#include <QtDBus/QDBusPendingReply>
#include <QtGui/QWindow>

namespace tavirelo::platform {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kDefaultAction = QStringLiteral("default");

// "&", "<" and ">" of a plain text, for a body that the service may read as markup.
QString escapedBody(const std::string& text) {
    QString body = QString::fromStdString(text);
    // The ampersand goes first, or the ones added below would be escaped again: "a<b" would end as
    // "a&amp;lt;b" and not "a&lt;b".
    body.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    body.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    body.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return body;
}

// Links each toast to its click callback by the id the service assigns: show stores the callback
// once that id arrives, a click takes it out and runs it, and a close drops it.
class DbusSystemToasts final : public QObject, public SystemToasts {
    Q_OBJECT
public:
    // Returns an empty text on success, else the error. listening_ is set only when both signals
    // are connected, so a later call tries again after a failure.
    std::string prepare() override {
        if (listening_) return {};
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) return "Không kết nối được D-Bus của phiên: " + bus.lastError().message().toStdString();
        const bool invoked = bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                                         SLOT(actionInvoked(uint, QString)));
        const bool closed = bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                                        SLOT(notificationClosed(uint, uint)));
        if (!invoked || !closed) return "Không nghe được dịch vụ thông báo: " + bus.lastError().message().toStdString();
        listening_ = true;
        return {};
    }

    std::string show(const std::string&, const std::string& body, Clicked onClicked) override {
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
        const QString appName = QString::fromLatin1(kToastAppId);
        // The id 0 asks for a new toast and does not replace one, and -1 leaves the display time
        // to the service. The explicit uint and int fix the D-Bus argument types. Actions are
        // pairs of key and label.
        call << appName << uint(0) << QString() << appName << escapedBody(body)
             << QStringList{kDefaultAction, QStringLiteral("Mở")} << QVariantMap() << int(-1);
        // Asynchronous, so a slow service does not hold the caller; the empty text returned below
        // means sent, not shown. As a child of this object, a pending watcher ends with it.
        auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this, onClicked = std::move(onClicked)](QDBusPendingCallWatcher* finished) {
                    finished->deleteLater();
                    const QDBusPendingReply<uint> reply = *finished;
                    // An error reply carries no id, so its callback is dropped.
                    if (reply.isValid()) clicks_.insert(reply.value(), onClicked);
                });
        return {};
    }

private slots:
    void actionInvoked(uint id, const QString& action) {
        if (action != kDefaultAction) return;
        // Taken out before it runs, so a second signal for the same id finds nothing.
        const Clicked onClicked = clicks_.take(id);
        if (onClicked) onClicked();
    }
    void notificationClosed(uint id, uint) { clicks_.remove(id); }

private:
    bool listening_ = false;
    QHash<uint, Clicked> clicks_;
};

}  // namespace

std::unique_ptr<SystemToasts> createSystemToasts() { return std::make_unique<DbusSystemToasts>(); }

// True means the window was asked to come forward; whether it gets the focus is up to the window
// manager.
bool bringWindowsAppToFront(QWindow* mainWindow) {
    if (!mainWindow) return false;
    // Clears only the minimized bit, so a maximized window comes back maximized.
    if (mainWindow->windowStates() & Qt::WindowMinimized)
        mainWindow->setWindowStates(mainWindow->windowStates() & ~Qt::WindowMinimized);
    mainWindow->show();
    mainWindow->raise();
    mainWindow->requestActivate();
    return true;
}

}  // namespace tavirelo::platform

#include "system_toasts_linux.moc"
