// The addresses pictures load from: https anywhere, plain http only to this machine's loopback server; never a
// local file, a network share, a resource, a cleartext server elsewhere or an address with user information.

#include "core/network/image_address.h"

#include <QtTest/QtTest>

using namespace tavirelo::network;
using namespace Qt::StringLiterals;

class TstImageAddress : public QObject {
    Q_OBJECT

private slots:
    void addresses_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("loadable");
        QTest::newRow("https") << u"https://anh.tavirelo.vn/poster/dau-pha.jpg"_s << true;
        QTest::newRow("https, upper case scheme and a port") << u"HTTPS://anh.tavirelo.vn:8443/p.jpg"_s << true;
        QTest::newRow("https, Vietnamese letters and a blank") << u"https://anh.tavirelo.vn/Đấu Phá.jpg"_s << true;
        QTest::newRow("the stand-in's loopback") << u"http://127.0.0.1:8080/images/poster/a.jpg"_s << true;
        QTest::newRow("the mirror's loopback") << u"http://127.0.0.2:8080/images/poster/a.jpg"_s << true;
        QTest::newRow("localhost") << u"http://localhost:8080/a.jpg"_s << true;
        QTest::newRow("IPv6 loopback") << u"http://[::1]:8080/a.jpg"_s << true;
        QTest::newRow("cleartext elsewhere") << u"http://anh.tavirelo.vn/a.jpg"_s << false;
        QTest::newRow("cleartext to a LAN host") << u"http://192.168.1.10/a.jpg"_s << false;
        QTest::newRow("a network share") << u"file://host/share/a.jpg"_s << false;
        QTest::newRow("a local file") << u"file:///etc/passwd"_s << false;
        QTest::newRow("a Windows path") << u"C:\\Users\\a.jpg"_s << false;
        QTest::newRow("a resource") << u"qrc:/assets/images/tavirelo-logo.webp"_s << false;
        QTest::newRow("a resource by colon") << u":/assets/images/tavirelo-logo.webp"_s << false;
        QTest::newRow("data") << u"data:image/png;base64,iVBORw0KGgo="_s << false;
        QTest::newRow("ftp") << u"ftp://anh.tavirelo.vn/a.jpg"_s << false;
        QTest::newRow("scheme-relative") << u"//anh.tavirelo.vn/a.jpg"_s << false;
        QTest::newRow("a path") << u"/images/poster/a.jpg"_s << false;
        QTest::newRow("user information") << u"https://user:secret@anh.tavirelo.vn/a.jpg"_s << false;
        QTest::newRow("https without a host") << u"https:///a.jpg"_s << false;
        QTest::newRow("empty") << QString() << false;
    }
    void addresses() {
        QFETCH(QString, address);
        QFETCH(bool, loadable);
        QCOMPARE(isLoadableImageAddress(address), loadable);
        QCOMPARE(loadableImageAddress(address), loadable ? address : QString());
    }
};

QTEST_APPLESS_MAIN(TstImageAddress)
#include "tst_image_address.moc"
