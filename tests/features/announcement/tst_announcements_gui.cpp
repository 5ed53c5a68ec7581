// Screenshots of the announcement's banners and dialog and of a support channel's QR dialog on TV, whose
// code is read back from the screen's pixels.

#include "features/support/links_stand.h"
#include "qr_reader.h"
#include "screenshot.h"

using namespace tavirelo;
using namespace Qt::StringLiterals;
using config::AnnouncementLevel;
using test::LinksStand;

// Each test opens a window over a LinksStand, waits until the expected item can be found, pauses
// so the picture is at rest, and saves it. The announcement tests assert only that items appear
// and that the save gives a non-empty result; how the picture looks is left to whoever views it.
// The support test goes further and decodes the code from the same image it saves.
Q_DECLARE_METATYPE(tavirelo::layout::DeviceKind)
Q_DECLARE_METATYPE(tavirelo::config::AnnouncementLevel)

namespace {

// A dark page with a heading, so the pictures show how the banner and dialog sit against real
// content.
const QByteArray kShell = R"(
import QtQuick
import Tavirelo
AnnouncementHost {
    showAnnouncement: true
    content: Rectangle {
        color: "#ff0a0f0c"
        KxText { x: 24; y: 24; text: "Trang chủ"; textStyle: KxTextStyle { size: 28; weight: 800 } }
    }
}
)";

// SupportLinks stands directly on the page without an AnnouncementHost, as this picture involves
// no announcement.
const QByteArray kSupportPage = R"(
import QtQuick
import Tavirelo
Rectangle {
    color: "#ff0a0f0c"
    SupportLinks { x: 48; y: 48; width: 800; intro: "Cần hỗ trợ? Liên hệ:" }
}
)";

config::AppConfig configWith(config::ConfigAnnouncement announcement) {
    config::AppConfig config;
    config.announcement = std::move(announcement);
    return config;
}

}  // namespace

class TestAnnouncementsGui : public QObject {
    Q_OBJECT
private slots:
    void banner_data() {
        QTest::addColumn<layout::DeviceKind>("kind");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<AnnouncementLevel>("level");
        QTest::addColumn<QString>("id");
        // The row's name is also the name given to the screenshot, so renaming a row renames its
        // picture.
        QTest::newRow("announcement-desktop-warning") << layout::DeviceKind::desktop << QSize(1280, 720)
                                                      << AnnouncementLevel::warning << u"bao-tri"_s;
        QTest::newRow("announcement-phone-info") << layout::DeviceKind::handheld << QSize(400, 820)
                                                 << AnnouncementLevel::info << u"lich-chieu"_s;
    }
    void banner() {
        QFETCH(layout::DeviceKind, kind);
        QFETCH(QSize, size);
        QFETCH(AnnouncementLevel, level);
        QFETCH(QString, id);
        LinksStand stand(configWith(test::announcementOf(id, level)), kind);
        stand.show(kShell, size);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        // The banner's object name ends in the announcement's id, which is why the id is a column
        // of its own.
        QTRY_VERIFY(stand.find(u"announcement-banner-"_s + id));
        QTest::qWait(300);  // the fonts and icons settle
        QVERIFY(!test::saveScreenshot(stand.view.get(), QString::fromLatin1(QTest::currentDataTag())).isEmpty());
    }

    void dialog() {
        LinksStand stand(configWith(test::announcementOf(u"bao-tri"_s, AnnouncementLevel::warning)), layout::DeviceKind::desktop);
        stand.show(kShell, {1280, 720});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(u"announcement-banner-bao-tri"_s));
        stand.click(u"announcement-banner-bao-tri"_s);
        QTRY_VERIFY(stand.find(u"announcement-close"_s));
        // Finding the close button does not mean the dialog has come to rest, so the shot waits a
        // little longer.
        QTest::qWait(400);
        QVERIFY(!test::saveScreenshot(stand.view.get(), u"announcement-dialog"_s).isEmpty());
    }

    void supportLinksTvQr() {
        config::AppConfig config;
        // The first link is the one whose code is opened and read back below; the second puts
        // another channel on the page.
        config.support = {u"https://zalo.me/g/tavirelo-ho-tro"_s, u"https://facebook.com/tavirelo"_s};
        LinksStand stand(config, layout::DeviceKind::tv);
        stand.show(kSupportPage, {1920, 1080});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(u"support-Nhóm Zalo"_s));
        stand.click(u"support-Nhóm Zalo"_s);
        QTRY_VERIFY(stand.find(u"tv-link-close"_s));
        QTest::qWait(400);
        // Grabbed once and used for both the file and the decoding, so a failed read can be
        // examined in the very image that caused it.
        const QImage shot = stand.view->grabWindow();
        QVERIFY(!test::saveScreenshot(shot, u"support-links-tv-qr"_s).isEmpty());
        // The code must hold the configured address in full, scheme included. Comparing with an
        // optional makes an empty result fail like a wrong address.
        QCOMPARE(test::readQrCode(shot), std::optional(u"https://zalo.me/g/tavirelo-ho-tro"_s));
    }
};

QTEST_MAIN(TestAnnouncementsGui)
#include "tst_announcements_gui.moc"
