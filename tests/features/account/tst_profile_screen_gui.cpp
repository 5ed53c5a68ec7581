// Screenshots of the profile page: desktop with an uploaded avatar beside the form, and the phone layout with
// its short password form while a new avatar uploads (the stand-in holds the answer back).

#include "avatar_pictures.h"
#include "profile_screen_stand.h"
#include "screenshot.h"

#include <QtGui/QPainter>
#include <QtQml/QQmlComponent>
#include <QtNetwork/QSslConfiguration>

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::ProfileScreenStand;

namespace {

// A soft portrait-like picture: a gradient with a light disc.
QByteArray portraitPng() {
    QImage image(1200, 900, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient background(0, 0, 1200, 900);
    background.setColorAt(0, QColor(0x23, 0x4e, 0x70));
    background.setColorAt(1, QColor(0xe9, 0xc0, 0x4f));
    painter.fillRect(image.rect(), background);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0xf4, 0xe3, 0xc8));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(600, 380), 190, 190);
    painter.drawEllipse(QPointF(600, 960), 380, 300);
    painter.end();
    return test::encoded(image, "PNG");
}

// The window's pictures come from the stand-in over TLS: trust its test CA.
void trustStandIn(ProfileScreenStand& stand) {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificates(stand.session.s.server.caCertificatePath());
    QSslConfiguration::setDefaultConfiguration(tls);
}

// The toast is the kit's; the shot shows the page.
void hideSnackBar(ProfileScreenStand& stand) {
    QQmlComponent hide(stand.view->engine());
    hide.setData("import QtQml\nimport Tavirelo\nQtObject { Component.onCompleted: KxDialogs.hideSnackBar() }", QUrl());
    std::unique_ptr<QObject> done(hide.create());
}

}  // namespace

class TestProfileScreenGui : public QObject {
    Q_OBJECT

private slots:
    void desktopWithUploadedAvatar() {
        ProfileScreenStand stand;
        trustStandIn(stand);
        QVERIFY(stand.openProfile({1280, 800}));
        QTRY_VERIFY(stand.find(u"profile-change-avatar"_s));
        stand.picker.picture = portraitPng();
        stand.click(u"profile-change-avatar"_s);
        QTRY_COMPARE(stand.snackBar(), u"Đã đổi ảnh đại diện."_s);
        QTRY_COMPARE(stand.find(u"profile-avatar"_s)->property("avatar").toString(), stand.user()->avatar);
        hideSnackBar(stand);
        QTRY_COMPARE(stand.find(u"kx-snack-bar"_s), nullptr);
        QTest::qWait(600);  // the fonts and the picture settle
        QVERIFY(!test::saveScreenshot(stand.view.get(), u"profile-desktop"_s).isEmpty());
    }

    void phoneWhileUploading() {
        ProfileScreenStand stand;
        QVERIFY(stand.openProfile({420, 1000}));
        QTRY_VERIFY(stand.find(u"profile-change-avatar"_s));
        stand.session.s.server.addFault({{"path", u"/api/v1/me/avatar"_s}, {"kind", "delay"}, {"delayMs", 15000}});
        stand.picker.picture = portraitPng();
        stand.click(u"profile-change-avatar"_s);
        QTRY_VERIFY(stand.find(u"profile-avatar-spinner"_s));
        QTest::qWait(400);  // the fonts and the preview settle
        QVERIFY(!test::saveScreenshot(stand.view.get(), u"profile-phone"_s).isEmpty());
        // The upload ends before the stand goes.
        QTRY_COMPARE_WITH_TIMEOUT(stand.snackBar(), u"Đã đổi ảnh đại diện."_s, 40000);
    }
};

QTEST_MAIN(TestProfileScreenGui)
#include "tst_profile_screen_gui.moc"
