// Screenshots of the Windows downloads page at 900 and 1,300 px: empty, with the queue, with finished
// episodes and other accounts' ones, and the offline player page opened from it (the 1,300 px shots under
// the plain names, the others with "_900"). The failed queue entry's title carries markup, shown as it stands.
#include "literal_text.h"
#include "screenshot.h"
#include "win_downloads_stand.h"

using namespace tavirelo;
using namespace tavirelo::offline;
using namespace Qt::StringLiterals;
using test::WinDownloadsStand;

namespace {

// Drawn as rich text, the tags would vanish from the screen and the image would be requested;
// drawn literally, the whole string stays readable.
const QString kMarkupTitle = u"<b>Đấu Phá</b> <img src=https://127.0.0.1:9/anh.png>"_s;

// One record for each state a row can show. e11 has 280 of 700 MiB, so its bar stands at 40%, and
// e13 has a third of its 1.5 GiB. The completed e9 puts a finished episode beside the queue.
QList<OfflineItem> queued() {
    OfflineItem failed = WinDownloadsStand::record(u"e14"_s, OfflineStatus::failed, 0);
    failed.errorMessage = u"Máy chủ phim từ chối link tải."_s;
    failed.meta.insert(u"movieTitle"_s, kMarkupTitle);
    return {WinDownloadsStand::record(u"e11"_s, OfflineStatus::downloading, 734003200, 293601280),
            WinDownloadsStand::record(u"e12"_s, OfflineStatus::queued, 734003200),
            WinDownloadsStand::record(u"e13"_s, OfflineStatus::paused, 1610612736, 536870912), failed,
            WinDownloadsStand::record(u"e9"_s, OfflineStatus::completed, 1610612736)};
}

// Covers an episode without a position, one at 1400 s, one at 650 s, and x1, which belongs to
// another account and so fills the section for others.
QList<OfflineItem> finished() {
    OfflineItem watched = WinDownloadsStand::record(u"e8"_s, OfflineStatus::completed, 1503238553);
    watched.meta.insert(u"positionSec"_s, 1400);
    OfflineItem half = WinDownloadsStand::record(u"e9"_s, OfflineStatus::completed, 1610612736);
    half.meta.insert(u"positionSec"_s, 650);
    return {WinDownloadsStand::record(u"e7"_s, OfflineStatus::completed, 1395864371), watched, half,
            WinDownloadsStand::record(u"e10"_s, OfflineStatus::completed, 1717986918),
            WinDownloadsStand::record(u"x1"_s, OfflineStatus::completed, 900000000, 0, u"u-khac"_s)};
}

}  // namespace

// Builds a stand with given records for each data row, waits until the expected item is shown, and
// then takes the picture.
class TestWinDownloadsGui : public QObject {
    Q_OBJECT

    static QString named(const QString& name, double width) {
        return width < 1000 ? name + u"_900"_s : name;
    }

private slots:
    void pages_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<QList<OfflineItem>>("records");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("name");
        // Three page states at two widths make six rows. "shown" is the item to wait for before
        // the shot, and "name" is the picture's base name, which also tells pages() which state it
        // is in.
        for (const double width : {900.0, 1300.0}) {
            QTest::addRow("empty %d", int(width)) << width << QList<OfflineItem>{} << u"win-downloads-empty"_s << u"win_downloads_empty"_s;
            QTest::addRow("queue %d", int(width)) << width << queued() << u"queue-e11_1080p"_s << u"win_downloads_queue"_s;
            QTest::addRow("done %d", int(width)) << width << finished() << u"win-downloads-others"_s << u"win_downloads_done"_s;
        }
    }
    void pages() {
        QFETCH(double, width);
        QFETCH(QList<OfflineItem>, records);
        QFETCH(QString, shown);
        QFETCH(QString, name);
        // The empty state is opened without a download folder, which is why its note below must
        // name the plain folder.
        WinDownloadsStand stand({width, 860}, records, name == u"win_downloads_empty"_s ? std::nullopt : std::optional(u"D:\\Phim"_s));
        QTRY_VERIFY(stand.shown(shown));
        QTest::qWait(800);  // fonts and pictures settle
        // An empty result means that no picture was saved.
        QVERIFY(!test::saveScreenshot(&stand.view.window(), named(name, width)).isEmpty());
        for (QQuickItem* text : test::shownTextsHolding(stand.view.root(), kMarkupTitle))
            QVERIFY2(test::drawsLiterally(text), qPrintable(text->property("text").toString()));
        // The loop above passes when it finds no text at all. This check closes that gap: the
        // title must be found in the queue state and in no other.
        QCOMPARE(test::shownTextsHolding(stand.view.root(), kMarkupTitle).isEmpty(), name != u"win_downloads_queue"_s);
        if (records.isEmpty()) {
            // The note of where plain downloads go, with its folder, wholly inside the empty state.
            QQuickItem* detail = stand.shown(u"win-downloads-empty"_s)->findChild<QQuickItem*>(u"kx-state-detail"_s);
            QVERIFY(detail->property("text").toString().contains(QDir::toNativeSeparators(WinDownloadsStand::kPlainFolder)));
            // Uses the height of the text's content, not of its item, because text that overflows
            // its item would otherwise go unnoticed. The box is mapped to scene coordinates to be
            // compared with that of the empty state.
            const QRectF box = detail->mapRectToScene(QRectF(0, 0, detail->width(), detail->property("contentHeight").toReal()));
            QVERIFY2(stand.boxOf(u"win-downloads-empty"_s).contains(box), qPrintable(u"%1,%2 %3×%4"_s.arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())));
        }
    }

    void offlinePlayer_data() {
        QTest::addColumn<double>("width");
        QTest::newRow("900") << 900.0;
        QTest::newRow("1300") << 1300.0;
    }
    void offlinePlayer() {
        QFETCH(double, width);
        WinDownloadsStand stand({width, 560}, finished());
        // e9 is the finished record with a saved position of 650 s.
        QTRY_VERIFY(stand.shown(u"done-play-e9_1080p"_s));
        stand.click(u"done-play-e9_1080p"_s);
        QTRY_VERIFY(stand.shown(u"win-player-screen"_s));
        // The engine may not exist yet when the player page appears, so the pointer is tested
        // before its calls are counted. Exactly one open is expected.
        QTRY_VERIFY(stand.shownEngine && stand.shownEngine->count(u"open"_s) == 1);
        // The status is set by hand, paused at 650 of 1440 s, so the picture shows a fixed
        // position of about 45%.
        stand.shownEngine->edit([](player::DesktopPlayerStatus& status) {
            status.state = player::PlayerState::paused;
            status.positionSec = 650;
            status.durationSec = 1440;
        });
        QTest::qWait(800);
        QVERIFY(!test::saveScreenshot(&stand.view.window(), named(u"win_offline_player"_s, width)).isEmpty());
    }
};

// The page needs a real window, so this main creates a GUI application.
QTEST_MAIN(TestWinDownloadsGui)
#include "tst_win_downloads_gui.moc"
