// Screenshots of the home page against the stand-in: the desktop home of a signed-in viewer, the desktop
// home served from the stored copy, the phone home, the desktop home signed out (each draws the stand-in's
// posters), and a failed first load on the desktop, the phone and the TV; none may log a QML warning.

#include "home_screen_stand.h"
#include "screenshot.h"
#include "visible_item.h"

#include <QtCore/QSet>

#include <algorithm>

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::DevServer;
using test::HomeScreenStand;

Q_DECLARE_METATYPE(tavirelo::layout::DeviceKind)

namespace {

// Whether each poster wholly in the window shows the stand-in's picture: a colour gradient, where the
// fallback and the shimmer are flat. A column of pixels a quarter in, clear of the fallback's icon, is read.
QString posterFaults(QQuickWindow* window, int& checked) {
    const QImage shot = window->grabWindow();
    const qreal ratio = shot.devicePixelRatio();
    const QRectF windowBox(0, 0, window->width(), window->height());
    QStringList faults;
    checked = 0;
    for (QQuickItem* poster : test::visibleNamedItems(window->contentItem(), u"kx-poster"_s)) {
        const QRectF box = poster->mapRectToScene(poster->boundingRect());
        if (!windowBox.contains(box)) continue;
        QSet<QRgb> colours;
        const int x = qRound((box.left() + box.width() / 4) * ratio);
        for (qreal y = box.top() + box.height() * 0.1; y < box.top() + box.height() * 0.6; y += 2)
            colours.insert(shot.pixel(x, qRound(y * ratio)));
        if (colours.size() < 8) faults.append(u"flat poster at %1,%2"_s.arg(box.x()).arg(box.y()));
        ++checked;
    }
    return faults.join(u'\n');
}

}  // namespace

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
        QTest::newRow("desktop cached") << layout::DeviceKind::desktop << QSize(1280, 1400) << true << true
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
        QTRY_VERIFY(std::ranges::none_of(test::visibleNamedItems(stand.view->contentItem(), u"kx-network-picture"_s),
                                         [](QQuickItem* picture) { return picture->property("status").toInt() == 2; }));
        QVERIFY(!test::saveScreenshot(stand.view.get(), name).isEmpty());
        int posters = 0;
        const QString faults = posterFaults(stand.view.get(), posters);
        QVERIFY2(faults.isEmpty(), qPrintable(faults));
        QVERIFY2(posters >= 3, qPrintable(QString::number(posters)));
        QVERIFY2(test::QmlWarnings::seen().isEmpty(), qPrintable(test::QmlWarnings::seen().join(u'\n')));
    }

    // A failed first load without a network, on the desktop, the phone and the TV: the error view with its retry
    // inside the page.
    void failedFirstLoad_data() {
        QTest::addColumn<layout::DeviceKind>("kind");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("name");
        QTest::newRow("desktop") << layout::DeviceKind::desktop << QSize(1280, 800) << QString() << u"home_error_desktop"_s;
        QTest::newRow("phone") << layout::DeviceKind::handheld << QSize(400, 800) << QString() << u"home_error_phone"_s;
        QTest::newRow("tv") << layout::DeviceKind::tv << QSize(1280, 720) << u"tv-"_s << u"home_error_tv"_s;
    }
    void failedFirstLoad() {
        QFETCH(layout::DeviceKind, kind);
        QFETCH(QSize, size);
        QFETCH(QString, prefix);
        QFETCH(QString, name);
        test::QmlWarnings warnings;
        test::QmlWarnings::seen().clear();
        HomeScreenStand stand(kind);
        stand.server().addFault({{"path", HomeScreenStand::kHome}, {"kind", "drop"}});
        stand.open(u"/"_s, size);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY_WITH_TIMEOUT(stand.find(prefix + u"home-error"_s), 15000);
        QTest::qWait(600);  // the fonts settle
        const QRectF retry = stand.rectOf(u"kx-retry"_s);
        QVERIFY(QRectF(QPointF(0, 0), QSizeF(size)).contains(retry));
        QVERIFY(stand.showsText(u"Không có mạng"_s));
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
