// Screenshots of the home page against the stand-in: the desktop home of a signed-in viewer, the desktop
// home served from the stored copy, the phone home, and the desktop home signed out; none may log a QML
// warning.

#include "home_screen_stand.h"
#include "screenshot.h"

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::DevServer;
using test::HomeScreenStand;

Q_DECLARE_METATYPE(tavirelo::layout::DeviceKind)

class TestHomeScreenGui : public QObject {
    Q_OBJECT

private slots:
    void screenshots_data() {
        QTest::addColumn<layout::DeviceKind>("kind");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("cached");
        QTest::addColumn<QString>("name");
        QTest::newRow("desktop") << layout::DeviceKind::desktop << QSize(1280, 1800) << true << false << u"home_desktop"_s;
        QTest::newRow("desktop cached") << layout::DeviceKind::desktop << QSize(1280, 900) << true << true
                                        << u"home_desktop_cached"_s;
        QTest::newRow("phone") << layout::DeviceKind::handheld << QSize(400, 1700) << true << false << u"home_phone"_s;
        QTest::newRow("signed out") << layout::DeviceKind::desktop << QSize(1280, 1400) << false << false
                                    << u"home_signed_out"_s;
    }
    void screenshots() {
        QFETCH(layout::DeviceKind, kind);
        QFETCH(QSize, size);
        QFETCH(bool, signedIn);
        QFETCH(bool, cached);
        QFETCH(QString, name);
        test::QmlWarnings warnings;
        test::QmlWarnings::seen().clear();
        HomeScreenStand stand(kind);
        if (signedIn) stand.signedInAs(DevServer::expiringVipUserId);
        stand.openHome(size);
        if (cached) {
            stand.server().addFault({{"path", HomeScreenStand::kHome}, {"kind", "status"}, {"status", 503}});
            QMetaObject::invokeMethod(stand.find(u"home-desktop"_s), "reload");
            QTRY_VERIFY(stand.find(u"home-offline-strip"_s));
        }
        QTRY_VERIFY(stand.find(u"home-hero"_s));
        QTRY_VERIFY(!stand.find(u"home-hero"_s)->property("info").toMap().value(u"loading"_s).toBool());
        QTest::qWait(1200);  // the posters and the fonts settle
        QVERIFY(!test::saveScreenshot(stand.view.get(), name).isEmpty());
        QVERIFY2(test::QmlWarnings::seen().isEmpty(), qPrintable(test::QmlWarnings::seen().join(u'\n')));
        // The posters' episode badges keep their whole text beside the views pill.
        for (QQuickItem* badge : test::visibleNamedItems(stand.view->rootObject(), u"kx-badge-bottom"_s)) {
            QQuickItem* text = test::findVisibleItem(badge, u"kx-badge-text"_s);
            QVERIFY2(!text->property("truncated").toBool(), qPrintable(text->property("text").toString()));
        }
    }
};

QTEST_MAIN(TestHomeScreenGui)
#include "tst_home_screen_gui.moc"
