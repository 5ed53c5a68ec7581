// Opening the configuration's links: what reaches the browser, the snack bar with the link as given when
// nothing does, the short form of a link, the support channels (one button each, nothing without one,
// QR codes on TV).

#include "features/support/links_stand.h"
#include "features/support/support_channels.h"

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::LauncherAnswer;
using test::LinksStand;

// Opens links as a page would, from QML, and reads the two possible results: the addresses that
// the stand's launcher received and the text of the snack bar. A link can be refused before the
// launcher is asked, or be cleaned and then accepted, refused or failed by it. The support
// channels take the same route on a desktop, whereas on TV they show a QR dialog and leave the
// launcher alone. The declaration makes LauncherAnswer usable as a table column.
Q_DECLARE_METATYPE(tavirelo::test::LauncherAnswer)

namespace {

// An empty page is enough where the test calls ExternalLink itself; it is the root that run()
// passes on.
const QByteArray kPage = "import QtQuick\nItem {}";

// std::nullopt leaves a channel out of the configuration.
config::AppConfig supportOf(std::optional<QString> zalo, std::optional<QString> facebook) {
    config::AppConfig config;
    config.support = {std::move(zalo), std::move(facebook)};
    return config;
}

const QByteArray kSupportLinks = R"(
import QtQuick
import Tavirelo
Item {
    SupportLinks { objectName: "links"; width: 600; intro: "Cần giúp đăng nhập? Nhắn nhóm hỗ trợ:"; boxed: true }
}
)";

}  // namespace

class TestExternalLinks : public QObject {
    Q_OBJECT
private slots:
    void refusedLinks_data() {
        QTest::addColumn<QString>("link");
        QTest::newRow("user information") << u"https://ai:mk@tavirelo.vn/ho-tro"_s;
        // Compare cleanLinks, where the port 443 is the default of https and is dropped instead of
        // refused.
        QTest::newRow("port 8443") << u"https://tavirelo.vn:8443/ho-tro"_s;
        QTest::newRow("inner whitespace") << u"https://tavirelo.vn/ho tro"_s;
        // The address before the padding has 20 characters, and 20 + 481 = 501.
        QTest::newRow("501 characters") << u"https://tavirelo.vn/"_s + QString(481, u'a');
        QTest::newRow("http") << u"http://tavirelo.vn/ho-tro/"_s;
    }
    void refusedLinks() {
        QFETCH(QString, link);
        LinksStand stand({}, layout::DeviceKind::desktop);
        stand.show(kPage, {800, 600});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        // The link becomes a JavaScript string literal, so a new row must not contain a double
        // quote or a backslash.
        stand.run("ExternalLink.open(page, \"" + link.toUtf8() + "\")");
        QTRY_COMPARE(stand.snackBar(), u"Không mở được link. Mở trên máy khác: "_s + support::shortLink(link));
        // Checked after the snack bar has appeared, when the refusal is complete; earlier, an
        // empty list would prove nothing.
        QCOMPARE(stand.opened, QStringList());
    }

    // A clean link goes to the browser as cleaned; a browser that refuses or fails gives the snack bar with
    // the link as the configuration wrote it.
    void cleanLinks_data() {
        QTest::addColumn<LauncherAnswer>("answer");
        QTest::addColumn<bool>("snackBar");
        QTest::newRow("opened") << LauncherAnswer::yes << false;
        QTest::newRow("refused") << LauncherAnswer::no << true;
        QTest::newRow("launcher throws") << LauncherAnswer::throws << true;
    }
    void cleanLinks() {
        QFETCH(LauncherAnswer, answer);
        QFETCH(bool, snackBar);
        LinksStand stand({}, layout::DeviceKind::desktop);
        stand.answer = answer;
        stand.show(kPage, {800, 600});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        stand.run("ExternalLink.open(page, \"  HTTPS://Zalo.me:443/g/tavirelo  \")");
        QTRY_COMPARE(stand.opened.size(), 1);
        // Cleaning trims the spaces, lowers the scheme and the host and drops the default port,
        // while the path stays as it was.
        QCOMPARE(stand.opened.first(), u"https://zalo.me/g/tavirelo"_s);
        // The text keeps the spaces and capitals of the configuration: with a space at both ends,
        // neither the https prefix nor a final slash is there to be cut. When the link did open,
        // the check is that 200 ms pass without a snack bar.
        if (snackBar) QTRY_COMPARE(stand.snackBar(), u"Không mở được link. Mở trên máy khác:   HTTPS://Zalo.me:443/g/tavirelo  "_s);
        else QVERIFY(QTest::qWaitFor([&] { return !stand.snackBar().isEmpty(); }, 200) == false);
    }

    void shortLinks_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("expected");
        QTest::newRow("https and final slash") << u"https://zalo.me/g/tavirelo/"_s << u"zalo.me/g/tavirelo"_s;
        QTest::newRow("another scheme stays") << u"http://zalo.me/"_s << u"http://zalo.me"_s;
        // The prefix is compared with its letter case, so a scheme in capitals stays.
        QTest::newRow("letter case of the scheme") << u"HTTPS://zalo.me"_s << u"HTTPS://zalo.me"_s;
        // One slash is removed from the end, not the whole run: a.vn// becomes a.vn/.
        QTest::newRow("one slash only") << u"https://a.vn//"_s << u"a.vn/"_s;
    }
    void shortLinks() {
        QFETCH(QString, link);
        QFETCH(QString, expected);
        QCOMPARE(support::shortLink(link), expected);
    }

    void onlyFacebookGivesOneButton() {
        LinksStand stand(supportOf(std::nullopt, u"https://facebook.com/tavirelo"_s), layout::DeviceKind::desktop);
        stand.show(kSupportLinks, {800, 600});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(u"support-Facebook"_s));
        QVERIFY(stand.find(u"support-links"_s));
        QVERIFY(!stand.find(u"support-Nhóm Zalo"_s));
        stand.click(u"support-Facebook"_s);
        // On a desktop the click goes straight to the launcher, without a dialog between.
        QTRY_COMPARE(stand.opened, QStringList{u"https://facebook.com/tavirelo"_s});
    }

    void bothChannelsInOrder() {
        const config::ConfigSupport support{u"https://zalo.me/g/tavirelo"_s, u"https://facebook.com/tavirelo"_s};
        const QList<support::SupportChannel> channels = support::supportChannels(support);
        // The order is fixed by supportChannels, the Zalo group before Facebook, and a page shows
        // its buttons from this list.
        QCOMPARE(channels.size(), 2);
        QCOMPARE(channels.at(0).label, u"Nhóm Zalo"_s);
        QCOMPARE(channels.at(1).label, u"Facebook"_s);
    }

    void noChannelTakesNoSpace() {
        LinksStand stand({}, layout::DeviceKind::desktop);
        stand.show(kSupportLinks, {800, 600});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        // Looked up as a QObject child because stand.find() sees visible items alone, and this one
        // is expected to be hidden.
        QQuickItem* links = stand.view->rootObject()->findChild<QQuickItem*>(u"links"_s);
        QVERIFY(links);
        // Nothing signals that an item stays hidden, so the bindings get a short time to settle
        // before the check.
        QTest::qWait(50);
        QVERIFY(!links->isVisible());
        // Both implicit sizes are zero in spite of the intro and the box, so a layout around the
        // links reserves no room.
        QCOMPARE(links->implicitHeight(), 0.0);
        QCOMPARE(links->implicitWidth(), 0.0);
    }

    // On TV a channel opens its QR dialog, which focuses "Đóng"; "Đóng" closes it.
    void tvChannelShowsItsQrCode() {
        LinksStand stand(supportOf(u"https://zalo.me/g/tavirelo"_s, std::nullopt), layout::DeviceKind::tv);
        stand.show(kSupportLinks, {1280, 720});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(u"support-Nhóm Zalo"_s));
        stand.click(u"support-Nhóm Zalo"_s);
        QTRY_VERIFY(stand.find(u"tv-link-close"_s));
        // The Return key below goes to the focused item, so the test has to wait until the button
        // has the focus.
        QTRY_VERIFY(stand.find(u"tv-link-close"_s)->hasActiveFocus());
        QCOMPARE(stand.find(u"tv-link-url"_s)->property("text").toString(), u"zalo.me/g/tavirelo"_s);
        // The dialog prints the short form for reading, but the code carries the full address with
        // its scheme, which a phone needs to open it.
        QCOMPARE(stand.find(u"tv-link-qr"_s)->property("payload").toString(), u"https://zalo.me/g/tavirelo"_s);
        QCOMPARE(stand.opened, QStringList());
        QTest::keyClick(stand.view.get(), Qt::Key_Return);
        QTRY_VERIFY(!stand.find(u"tv-link-close"_s));
    }
};

QTEST_MAIN(TestExternalLinks)
#include "tst_external_links.moc"
