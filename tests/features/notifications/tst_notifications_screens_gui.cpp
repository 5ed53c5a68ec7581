// Screenshots of the notifications page: desktop and phone lists, the preferences dialog, and the TV view.

#include "notifications_screen_stand.h"
#include "screenshot.h"

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::NotificationsScreenStand;

// Each row opens the page on a fresh stand, waits until the list has loaded and saves one picture.
// Nothing is compared with a stored image; a test fails only if the page doesn't get that far or
// the picture isn't saved.
class TestNotificationsScreensGui : public QObject {
    Q_OBJECT

private slots:
    void pages_data() {
        QTest::addColumn<layout::DeviceKind>("kind");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("prefs");
        QTest::addColumn<QString>("name");
        QTest::newRow("desktop") << layout::DeviceKind::desktop << QSize(1300, 900) << false << u"notifications-desktop"_s;
        QTest::newRow("phone") << layout::DeviceKind::handheld << QSize(420, 860) << false << u"notifications-phone"_s;
        // Same window as the desktop row, with the preferences dialog opened over the list.
        QTest::newRow("prefs") << layout::DeviceKind::desktop << QSize(1300, 900) << true << u"notifications-prefs"_s;
        QTest::newRow("tv") << layout::DeviceKind::tv << QSize(1280, 720) << false << u"notifications-tv"_s;
    }
    void pages() {
        QFETCH(layout::DeviceKind, kind);
        QFETCH(QSize, size);
        QFETCH(bool, prefs);
        QFETCH(QString, name);
        NotificationsScreenStand stand(kind);
        stand.signIn();
        stand.openPage(size);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        // TV rows have their own name prefix, so the item to wait for depends on the device kind.
        const QString shown = kind == layout::DeviceKind::tv ? u"tv-noti-6651f0a00000000000000001"_s
                                                             : u"notification-tile-6651f0a00000000000000001"_s;
        QTRY_VERIFY(stand.find(shown));
        if (prefs) {
            // Calls the link's own function, so no click position is involved.
            QVERIFY(QMetaObject::invokeMethod(stand.find(u"notifications-prefs-link"_s), "openPrefs"));
            QTRY_VERIFY(stand.find(u"notification-pref-vip"_s));
        }
        QTest::qWait(800);  // fonts and icons settle
        // An empty result means that no picture was saved.
        QVERIFY(!test::saveScreenshot(stand.view.get(), name).isEmpty());
    }
};

QTEST_MAIN(TestNotificationsScreensGui)
#include "tst_notifications_screens_gui.moc"
