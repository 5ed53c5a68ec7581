// The downloads page on the app's router: the layout chooses the Windows view from 720 px on; its empty form;
// the bulk button; one finished episode opened at a time, played in the offline player page, whose back
// button brings the page back with the position saved; and titles with markup shown as they stand.
#include "literal_text.h"
#include "win_downloads_stand.h"

using namespace tavirelo;
using namespace tavirelo::offline;
using namespace Qt::StringLiterals;
using test::WinDownloadsStand;

// Each test builds its own stand from a window size and the records to start with, so nothing
// carries over between tests. Items are found by name: shown() gives the item or a null result,
// which the tests use both to wait for something and to make sure it isn't there. Clicks take the
// way a user's would, through the page and its state to the router, and the outcome is read back
// from the texts on screen.
class TestWinDownloadsView : public QObject {
    Q_OBJECT

private slots:
    // One width on each side of the 720 px limit: 400 gives the list, 1300 the Windows view.
    void theLayoutChoosesTheView_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<QString>("view");
        QTest::newRow("phone") << 400.0 << u"downloads-list"_s;
        QTest::newRow("desktop") << 1300.0 << u"win-downloads"_s;
    }
    void theLayoutChoosesTheView() {
        QFETCH(double, width);
        QFETCH(QString, view);
        WinDownloadsStand stand({width, 800}, {});
        QTRY_VERIFY(stand.shown(view));
        // The other view must be absent, not merely behind the expected one.
        QVERIFY(!stand.shown(view == u"win-downloads"_s ? u"downloads-list"_s : u"win-downloads"_s));
    }

    void nothingDownloadedAndNoFolder() {
        WinDownloadsStand stand({1300, 800}, {});
        QTRY_VERIFY(stand.shown(u"win-downloads-empty"_s));
        QCOMPARE(stand.textOf(u"win-downloads-total-size"_s), u"0 GB"_s);
        QCOMPARE(stand.textOf(u"win-downloads-subline"_s), u"0 tập"_s);
        QCOMPARE(stand.textOf(u"win-downloads-folder-path"_s), u"Chưa chọn (app sẽ hỏi khi tải lần đầu)"_s);
        QCOMPARE(stand.labelOf(u"win-downloads-change-folder"_s), u"Chọn thư mục"_s);
        // The desktop's "Tải về" saves plain files, which this page never lists: it says where they go.
        QCOMPARE(stand.shown(u"win-downloads-empty"_s)->property("detail").toString(),
                 u"Trên máy tính, nút \"Tải về\" lưu mỗi tập thành file .mkv trong thư mục "_s +
                     QDir::toNativeSeparators(WinDownloadsStand::kPlainFolder) +
                     u". Mở file bằng trình phát video bất kỳ, kể cả khi không có mạng."_s);
        // With no records the bulk button, both lists, the line about other accounts and the
        // notice have nothing to say, so none of them may take up room on the page.
        for (const QString& hidden : {u"win-downloads-bulk"_s, u"win-downloads-queue"_s, u"win-downloads-done"_s,
                                      u"win-downloads-others"_s, u"win-downloads-notice"_s})
            QVERIFY2(!stand.shown(hidden), qPrintable(hidden));
        // The two cards hold their last line with room below it.
        for (const auto& [card, last] : {std::pair(u"win-downloads-total"_s, u"win-downloads-subline"_s),
                                         std::pair(u"win-downloads-folder"_s, u"win-downloads-change-folder"_s)})
            QVERIFY2(stand.boxOf(last).bottom() + 12 <= stand.boxOf(card).bottom(), qPrintable(card));
    }

    // Stored titles came from the service: markup in them is text, in the queue and among the finished, on
    // the desktop view and the phone list.
    void titlesWithMarkupShowAsTheyStand_data() {
        // Each title is tried at both widths, because the two views draw their texts with
        // different items. The image points at the loopback address, so reading it as markup would
        // not send a request off the machine.
        QTest::addColumn<double>("width");
        QTest::addColumn<QString>("title");
        QTest::newRow("desktop, an image") << 1300.0 << u"<img src=https://127.0.0.1:9/anh.png width=300 height=300>"_s;
        QTest::newRow("desktop, bold") << 1300.0 << u"<b>x</b>"_s;
        QTest::newRow("phone, an image") << 400.0 << u"<img src=https://127.0.0.1:9/anh.png width=300 height=300>"_s;
        QTest::newRow("phone, bold") << 400.0 << u"<b>x</b>"_s;
    }
    void titlesWithMarkupShowAsTheyStand() {
        QFETCH(double, width);
        QFETCH(QString, title);
        // One queued and one finished record, so the title appears in both parts of the page. The
        // sizes are shifts: 700 << 20 is 700 MiB and 1 << 30 is 1 GiB.
        QList<OfflineItem> records{WinDownloadsStand::record(u"e1"_s, OfflineStatus::queued, 700 << 20),
                                   WinDownloadsStand::record(u"e2"_s, OfflineStatus::completed, 1 << 30)};
        for (OfflineItem& record : records) record.meta.insert(u"movieTitle"_s, title);
        WinDownloadsStand stand({width, 800}, records);
        // Two texts are awaited, one for each record. Without this wait the loop below could run
        // over an empty list and pass without checking anything.
        QTRY_VERIFY(test::shownTextsHolding(stand.view.root(), title).size() >= 2);
        for (QQuickItem* text : test::shownTextsHolding(stand.view.root(), title))
            QVERIFY2(test::drawsLiterally(text), qPrintable(text->property("text").toString()));
    }

    void theBulkButtonPausesThenResumes() {
        // The last argument is what has been fetched so far: 70 << 20 out of 700 << 20 bytes,
        // shown as "70 / 700 MB" on the paused row.
        WinDownloadsStand stand({1300, 800}, {WinDownloadsStand::record(u"e1"_s, OfflineStatus::queued, 700 << 20),
                                              WinDownloadsStand::record(u"e2"_s, OfflineStatus::paused, 700 << 20, 70 << 20)});
        // The queued e1 is enough for the button to offer a pause, although e2 is paused already.
        // After the click no record is left to pause, and the label changes.
        QTRY_COMPARE(stand.labelOf(u"win-downloads-bulk"_s), u"Tạm dừng tất cả"_s);
        QVERIFY(stand.shown(u"queue-e1_1080p"_s) && stand.shown(u"queue-e2_1080p"_s));
        QCOMPARE(stand.textOf(u"queue-meta-e2_1080p"_s), u"Đã tạm dừng · 70 / 700 MB"_s);
        stand.click(u"win-downloads-bulk"_s);
        QTRY_COMPARE(stand.labelOf(u"win-downloads-bulk"_s), u"Tiếp tục tất cả"_s);
        QCOMPARE(stand.labelOf(u"queue-action-e1_1080p"_s), u"Tiếp tục"_s);
    }

    void oneEpisodeOpensAtATimeAndPlaysInThePlayerPage() {
        WinDownloadsStand stand({1300, 800}, {WinDownloadsStand::record(u"e1"_s, OfflineStatus::completed, 1 << 30),
                                              WinDownloadsStand::record(u"e2"_s, OfflineStatus::completed, 1 << 30)});
        QTRY_VERIFY(stand.shown(u"done-play-e1_1080p"_s));
        // A provider makes its value when it is first read, so the actions are read here before
        // holdOpen is set on them.
        stand.scope().read(downloads::win::winDownloadsActionsProvider);
        stand.actions->holdOpen = true;
        stand.click(u"done-play-e1_1080p"_s);
        QQuickItem* page = stand.shown(u"win-downloads"_s);
        // A bare pointer that is read again at the very end, after the player page has closed. The
        // test relies on the downloads page staying alive underneath it.
        QObject* state = page->property("pageState").value<QObject*>();
        QTRY_COMPARE(state->property("openingId").toString(), u"e1_1080p"_s);
        stand.click(u"done-play-e2_1080p"_s);
        // The second click should change nothing, so there is no condition to wait for; a short
        // pause lets a wrong reaction show before the id is compared.
        QTest::qWait(20);
        QCOMPARE(state->property("openingId").toString(), u"e1_1080p"_s);
        stand.actions->releaseOpen();

        QTRY_VERIFY(stand.shown(u"win-offline-player-page"_s));
        // The engine exists once the player page has made it, so the pointer is tested before its
        // calls are counted. Exactly one open is expected, though two episodes were clicked.
        QTRY_VERIFY(stand.shownEngine && stand.shownEngine->count(u"open"_s) == 1);
        QCOMPARE(stand.shownEngine->opened.constFirst().url,
                 QUrl::fromLocalFile(stand.engine.folder() + u"/e1.mkv"_s).toString());
        QCOMPARE(stand.shownEngine->opened.constFirst().episodeTitle, u"Tập 1"_s);
        // The engine is a fake, so the position is sent by hand: 720 of 1440 seconds is half, the
        // 50% awaited on the row after going back.
        emit stand.shownEngine->event(player::PlayerPosition{720, 1440});
        // The back button belongs to the player controls, so they are brought up before it is
        // clicked.
        test::revealPlayerControls(stand.view);
        stand.click(u"player-back"_s);
        QTRY_VERIFY(!stand.shown(u"win-offline-player-page"_s));
        QTRY_VERIFY(stand.shown(u"done-play-e1_1080p"_s));
        QTRY_COMPARE(stand.textOf(u"done-meta-e1_1080p"_s), u"1,0 GB · xem dở 50%"_s);
        // No episode counts as opening any more; a leftover id would make the page ignore the next
        // play.
        QCOMPARE(state->property("openingId").toString(), QString());
    }
};

// These tests draw real Qt Quick items, so they need the GUI application that this macro sets up.
QTEST_MAIN(TestWinDownloadsView)
#include "tst_win_downloads_view.moc"
