// The configuration's announcement: the stored hidden ids (what they read as, the newest 20, no write for an
// id already hidden), which announcement shows, and its banners and dialog by layout and level.

#include "features/announcement/announcement_state.h"
#include "features/support/links_stand.h"
#include "ui/icons/kx_icons.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

using namespace tavirelo;
using namespace Qt::StringLiterals;
using announcement::decodeDismissed;
using config::AnnouncementLevel;
using test::LinksStand;

// Two tests feed table rows straight to the decoding and visibility functions; the others build a
// LinksStand from a configuration and a device kind. The hiding test works on the stand's scope
// and database without a window, while the rest show an AnnouncementHost and look items up by
// object name. What ties hiding and showing together is the value stored under kDismissedKey,
// which tests seed before the provider or host first reads it and read back through
// decodeDismissed. The metatype declarations let the data tables carry these types through QFETCH.
Q_DECLARE_METATYPE(tavirelo::layout::DeviceKind)
Q_DECLARE_METATYPE(tavirelo::config::AnnouncementLevel)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Takes an optional so that std::nullopt gives a configuration with no announcement; a plain
// announcement converts to it implicitly.
config::AppConfig configWith(std::optional<config::ConfigAnnouncement> announcement) {
    config::AppConfig config;
    config.announcement = std::move(announcement);
    return config;
}

// The content carries the name "page" so that tests can measure where it starts in the scene:
// pushed down while a banner shows, at 0 once it is gone.
const QByteArray kHost = R"(
import QtQuick
import Tavirelo
AnnouncementHost {
    showAnnouncement: true
    content: Rectangle { objectName: "page"; color: "#ff141c17" }
}
)";

QString iconOf(const QString& name) { return ui::kxIconSvg(name); }

}  // namespace

class TestAnnouncements : public QObject {
    Q_OBJECT
private slots:
    void decodingStoredIds_data() {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("none") << std::optional<QString>() << QStringList();
        QTest::newRow("empty") << std::optional(u""_s) << QStringList();
        // Entries are judged one by one: the number 5 and the empty text are dropped, and the
        // valid id beside them stays.
        QTest::newRow("valid, number, empty text") << std::optional(uR"(["bao-tri-12", 5, ""])"_s) << QStringList{u"bao-tri-12"_s};
        // 65 characters is one past the limit. The "b" after it must survive, so a too long id
        // costs only itself and not the list.
        QTest::newRow("longer than 64") << std::optional(u"[\""_s + QString(65, u'a') + u"\", \"b\"]"_s) << QStringList{u"b"_s};
        // Valid JSON that is not an array reads as no ids, the same as text that does not parse at
        // all.
        QTest::newRow("an object") << std::optional(uR"({"a": 1})"_s) << QStringList();
        QTest::newRow("not JSON") << std::optional(u"[bao-tri"_s) << QStringList();
    }
    void decodingStoredIds() {
        QFETCH(std::optional<QString>, stored);
        QFETCH(QStringList, ids);
        QCOMPARE(decodeDismissed(stored), ids);
    }

    void visibility_data() {
        QTest::addColumn<bool>("dismissible");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<bool>("visible");
        QTest::newRow("dismissible, hidden") << true << true << false;
        QTest::newRow("dismissible, not hidden") << true << false << true;
        // A stored id counts only while the announcement is dismissible, so one that can't be
        // dismissed shows even to a user whose list holds its id.
        QTest::newRow("not dismissible, hidden") << false << true << true;
    }
    void visibility() {
        QFETCH(bool, dismissible);
        QFETCH(bool, hidden);
        QFETCH(bool, visible);
        const auto shown = announcement::visibleAnnouncement(test::announcementOf(u"a1"_s, AnnouncementLevel::info, dismissible),
                                                             hidden ? QStringList{u"a1"_s} : QStringList());
        QCOMPARE(shown.has_value(), visible);
    }

    // The stored ids come first, then those hidden in this run; 21 hidden keep the newest 20; hiding again
    // writes nothing.
    void hidingAnnouncements() {
        LinksStand stand(configWith(std::nullopt), layout::DeviceKind::desktop);
        // Stored before the provider is first read, so that its initial load finds "cu-1".
        test::waitForTask(stand.database.setValue(announcement::kDismissedKey, uR"(["cu-1"])"_s));
        auto* dismissed = stand.scope->notifier(announcement::dismissedAnnouncementsProvider);
        // The load is awaited before anything is hidden, so the new ids are known to come after
        // "cu-1".
        QTRY_COMPARE(stand.scope->read(announcement::dismissedAnnouncementsProvider), QStringList{u"cu-1"_s});
        // One stored id and twenty new ones make 21, one over the limit: "cu-1" falls off the
        // front and "moi-1" to "moi-20" remain.
        for (int i = 1; i <= 20; ++i) dismissed->dismiss(u"moi-"_s + QString::number(i));
        // Reads the database and not the provider, so the checks see what was really persisted.
        const auto stored = [&stand] {
            return decodeDismissed(test::waitForTask(stand.database.getValue(announcement::kDismissedKey)));
        };
        QTRY_COMPARE(stored().size(), 20);
        QCOMPARE(stored().first(), u"moi-1"_s);
        QCOMPARE(stored().last(), u"moi-20"_s);

        // Replaces the stored list behind the notifier's back. Any write by the next dismiss would
        // overwrite this text, so finding it intact proves that nothing was written.
        test::waitForTask(stand.database.setValue(announcement::kDismissedKey, u"sentinel"_s));
        dismissed->dismiss(u"moi-20"_s);
        // Lets queued database work finish first; without it the check could pass merely because a
        // write had not landed yet.
        test::waitForTask(stand.database.drain());
        QCOMPARE(test::waitForTask(stand.database.getValue(announcement::kDismissedKey)), std::optional(u"sentinel"_s));
    }

    void aNonDismissibleOneShowsWithoutHideControl() {
        LinksStand stand(configWith(test::announcementOf(u"a1"_s, AnnouncementLevel::info, false)), layout::DeviceKind::desktop);
        test::waitForTask(stand.database.setValue(announcement::kDismissedKey, uR"(["a1"])"_s));
        stand.show(kHost, {1280, 720});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(u"announcement-banner-a1"_s));
        // A banner could appear before the stored ids are loaded and vanish afterwards, so it is
        // looked up again after a pause.
        QTest::qWait(50);
        QVERIFY(stand.find(u"announcement-banner-a1"_s));
        QVERIFY(!stand.find(u"announcement-dismiss"_s));
        // A click on the banner opens the dialog, which must leave out its own hide button as
        // well.
        stand.click(u"announcement-banner-a1"_s);
        QTRY_VERIFY(stand.find(u"announcement-close"_s));
        QVERIFY(!stand.find(u"announcement-dismiss-detail"_s));
    }

    // Desktop: wide, "Mở liên kết" and no chevron; phone: a chevron and no link button. Either level's icon.
    void bannersByLayout_data() {
        QTest::addColumn<layout::DeviceKind>("kind");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<AnnouncementLevel>("level");
        QTest::addColumn<bool>("wide");
        // Layout and level change together, so two rows cover both layouts and both icons.
        QTest::newRow("desktop warning") << layout::DeviceKind::desktop << QSize(1280, 720) << AnnouncementLevel::warning << true;
        QTest::newRow("phone info") << layout::DeviceKind::handheld << QSize(400, 820) << AnnouncementLevel::info << false;
    }
    void bannersByLayout() {
        QFETCH(layout::DeviceKind, kind);
        QFETCH(QSize, size);
        QFETCH(AnnouncementLevel, level);
        QFETCH(bool, wide);
        LinksStand stand(configWith(test::announcementOf(u"a2"_s, level)), kind);
        stand.show(kHost, size);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(u"announcement-banner-a2"_s));
        // The icon is recognised by its SVG source: "alert" for a warning, "bell" for info.
        QCOMPARE(stand.find(u"announcement-icon"_s)->property("svg").toString(),
                 iconOf(level == AnnouncementLevel::warning ? u"alert"_s : u"bell"_s));
        QCOMPARE(bool(stand.find(u"announcement-open-link"_s)), wide);
        QCOMPARE(bool(stand.find(u"announcement-chevron"_s)), !wide);
        // The page starts below the banner.
        QQuickItem* page = stand.find(u"page"_s);
        // At least the banner's height, not exactly it, so space around the banner does not fail
        // the check.
        QVERIFY(page->mapToScene({0, 0}).y() >= stand.find(u"announcement-banner-a2"_s)->height());

        if (wide) {
            stand.click(u"announcement-open-link"_s);
            QTRY_COMPARE(stand.opened, QStringList{u"https://tavirelo.vn/tin/bao-tri"_s});
        }
        // Runs in both rows; on desktop it comes after the link was opened, so opening the link
        // must not have removed the banner or its hide control.
        stand.click(u"announcement-dismiss"_s);
        QTRY_VERIFY(!stand.find(u"announcement-banner-a2"_s));
        // Read once with no retry: by the time the banner can't be found, the page must already be
        // back at the top.
        QCOMPARE(page->mapToScene({0, 0}).y(), 0.0);
    }

    // "Ẩn thông báo" in the dialog hides the announcement and closes the dialog; on TV "Đóng" takes focus.
    void theDialog_data() {
        QTest::addColumn<layout::DeviceKind>("kind");
        QTest::addColumn<QString>("banner");
        // The TV layout names its banner differently, so the row carries the whole object name to
        // click.
        QTest::newRow("desktop") << layout::DeviceKind::desktop << u"announcement-banner-a3"_s;
        QTest::newRow("tv") << layout::DeviceKind::tv << u"tv-announcement-a3"_s;
    }
    void theDialog() {
        QFETCH(layout::DeviceKind, kind);
        QFETCH(QString, banner);
        LinksStand stand(configWith(test::announcementOf(u"a3"_s, AnnouncementLevel::warning)), kind);
        stand.show(kHost, {1280, 720});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(banner));
        stand.click(banner);
        QTRY_VERIFY(stand.find(u"announcement-close"_s));
        if (kind == layout::DeviceKind::tv) {
            // Retried because focus may reach the button only after the button itself can be
            // found.
            QTRY_VERIFY(stand.find(u"announcement-close"_s)->hasActiveFocus());
            QVERIFY(!stand.find(u"announcement-short-link"_s));
        } else {
            QCOMPARE(stand.find(u"announcement-short-link"_s)->property("text").toString(), u"tavirelo.vn/tin/bao-tri"_s);
        }
        stand.click(u"announcement-dismiss-detail"_s);
        QTRY_VERIFY(!stand.find(u"announcement-close"_s));
        QTRY_VERIFY(!stand.find(banner));
        // Hiding must outlast the window, so the stored list is checked too. Nothing was seeded
        // here, hence exactly one id; the retry allows for a write that ends after the views have
        // changed.
        QTRY_COMPARE(decodeDismissed(test::waitForTask(stand.database.getValue(announcement::kDismissedKey))), QStringList{u"a3"_s});
    }

    // With the banner not allowed on the page the host reads no announcement at all.
    void notShownReadsNothing() {
        // Declared before the stand, so it outlives the scope whose override holds a reference to
        // it.
        int reads = 0;
        LinksStand stand(configWith(test::announcementOf(u"a4"_s, AnnouncementLevel::info)), layout::DeviceKind::desktop,
                         {announcement::configAnnouncementProvider.overrideWith([&reads](Ref& ref) {
                             ++reads;
                             return ref.select(config::appConfigProvider, announcement::configAnnouncementOf);
                         })});
        stand.show(R"(
import QtQuick
import Tavirelo
AnnouncementHost { showAnnouncement: false; content: Rectangle { objectName: "page" } }
)", {1280, 720});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(u"page"_s));
        // Gives a late read the chance to happen before the count is checked.
        QTest::qWait(50);
        QCOMPARE(reads, 0);
        QCOMPARE(stand.find(u"page"_s)->mapToScene({0, 0}).y(), 0.0);
    }
};

QTEST_MAIN(TestAnnouncements)
#include "tst_announcements.moc"
