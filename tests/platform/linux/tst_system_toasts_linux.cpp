// The desktop's toasts over D-Bus, against a notification service of the test's own on a private session
// bus: what Notify carries (the body escaped, being markup there), and a click on the toast's default action
// that raises the main window and opens the notifications page.

#include "core/realtime/system_notifications.h"
#include "support/task_wait.h"
#include "toolkit/async/virtual_clock.h"

#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace Qt::StringLiterals;

namespace {

const QString kService = u"org.freedesktop.Notifications"_s;
const QString kPath = u"/org/freedesktop/Notifications"_s;

// Plays the notification service: it records each Notify call and can send the signal that a real
// desktop sends on a click. The class info gives the exported slots the interface name under which
// callers look for them.
class FakeNotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Call {
        QString appName;
        QString summary;
        QString body;
        QStringList actions;
    };

    explicit FakeNotificationService(QDBusConnection connection) : connection_(std::move(connection)) {}

    // The id goes out as a D-Bus uint32 and the action as a string, the types that listeners to
    // ActionInvoked expect.
    void click(uint id, const QString& action) {
        QDBusMessage signal = QDBusMessage::createSignal(kPath, kService, u"ActionInvoked"_s);
        signal << id << action;
        connection_.send(signal);
    }

    QList<Call> calls;

public slots:
    // QtDBus matches a call to a slot by its parameter types, so the ignored parameters have to
    // stay in the signature even though they have no names.
    uint Notify(const QString& appName, uint, const QString&, const QString& summary, const QString& body,
                const QStringList& actions, const QVariantMap&, int) {
        calls.append({appName, summary, body, actions});
        // The first call gets 41, the second 42. Starting away from 0 and 1 shows that the click
        // is matched by the id returned here and not by a count or by the item's own id "7".
        return uint(calls.size() + 40);
    }

private:
    // A copy of the handle to the same connection, so signals leave from the connection that owns
    // the service name.
    QDBusConnection connection_;
};

}  // namespace

class TestSystemToastsLinux : public QObject {
    Q_OBJECT
private slots:
    void notifiesAndOpensTheListOnClick() {
        QDBusConnection serviceBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"fake-service"_s);
        QVERIFY2(serviceBus.isConnected(), "no session bus: run under dbus-run-session");
        FakeNotificationService service(serviceBus);
        // The object is registered before the name, so whoever finds the service on the bus also
        // finds its object. Notify is not marked scriptable, hence ExportAllSlots.
        QVERIFY(serviceBus.registerObject(kPath, &service, QDBusConnection::ExportAllSlots));
        QVERIFY(serviceBus.registerService(kService));

        QWindow window;
        window.show();
        // Minimized first, so that the check after the click can tell that the window was brought
        // back.
        window.setWindowStates(Qt::WindowMinimized);
        router::Router router({router::Route{.path = u"/"_s, .screen = u"Home"_s},
                               router::Route{.path = u"/thong-bao"_s, .screen = u"List"_s}});
        // Puts Home on the stack as the one page there before the click.
        router.go(u"/"_s);
        VirtualClock clock;
        realtime::WindowsSystemNotifier notifier(
            platform::createSystemToasts(), [&window] { return platform::bringWindowsAppToFront(&window); }, clock);
        test::waitForTask(notifier.init([&router](const QString& payload) {
            realtime::openFromSystemNotification(router, payload);
        }));
        test::waitForTask(notifier.showItem(u"7"_s, u"TAVIRELO"_s, u"<b>x</b> & y"_s));
        QTRY_COMPARE(service.calls.size(), 1);
        const FakeNotificationService::Call call = service.calls.first();
        QCOMPARE(call.appName, u"TAVIRELO"_s);
        QCOMPARE(call.summary, u"TAVIRELO"_s);
        // The markup characters arrive as entities, so the desktop shows the text as typed instead
        // of rendering a bold x.
        QCOMPARE(call.body, u"&lt;b&gt;x&lt;/b&gt; &amp; y"_s);
        QVERIFY(call.actions.contains(u"default"_s));

        // The reply carrying the id arrives before the click can name it.
        QTest::qWait(50);
        // A click on an action other than "default" is sent first, over the same connection and
        // thus in order. The final count of two pages, Home and the list, shows that it opened
        // nothing more.
        service.click(41, u"other"_s);
        service.click(41, u"default"_s);
        QTRY_COMPARE(router.location(), u"/thong-bao"_s);
        QVERIFY(!(window.windowStates() & Qt::WindowMinimized));
        QCOMPARE(router.pages().size(), 2);
    }

    void bringingForwardNeedsAWindow() { QVERIFY(!platform::bringWindowsAppToFront(nullptr)); }
};

// QWindow needs a GUI application object, which the guiless form of this macro would not create.
QTEST_MAIN(TestSystemToastsLinux)
#include "tst_system_toasts_linux.moc"
