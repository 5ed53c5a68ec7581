// The downloads page on the TV layout in the routed application, driven by the remote's keys: the server
// switch, other accounts' records, no location, the space warning and its remedy, free space read again only
// on a change of status, a failed delete, the no-space dialog from its chip, and the two pickers.
#include "tv_downloads_stand.h"
#include "ui/focus/focus_tree.h"

using namespace tavirelo;
using namespace tavirelo::offline;
using namespace Qt::StringLiterals;
using test::TvDownloadsStand;

namespace {

// Widened to 64 bits before the shift, so that products such as 64 * kGiB do not overflow an int.
constexpr qint64 kGiB = qint64(1) << 30;

// Walks the item tree depth first, a parent before its children, and collects the visible items
// whose object name starts with `prefix`. A hidden item is passed over but its children are still
// walked; Qt Quick reports them as not visible too, so nothing under a hidden parent is collected.
// The pointers belong to the scene and last no longer than it does.
QList<QQuickItem*> shownNamed(QQuickItem* item, const QString& prefix) {
    QList<QQuickItem*> found;
    if (item->isVisible() && item->objectName().startsWith(prefix)) found.append(item);
    for (QQuickItem* child : item->childItems()) found.append(shownNamed(child, prefix));
    return found;
}

// Keeps the length and order of `items`: one without a `label` property gives an empty string
// instead of being dropped, so callers filter the result for the labels they mean.
QStringList labelsOf(const QList<QQuickItem*>& items) {
    QStringList labels;
    for (QQuickItem* item : items) labels.append(item->property("label").toString());
    return labels;
}

}  // namespace

// Each slot builds its own stand from the records, locations and settings it needs, sends keys to
// the window and then reads the focus, the visible items or the stored settings. The QTRY macros
// are for results that arrive through the event loop; plain QCOMPARE after a key means that the
// focus has to have moved by the time the key call returns.
class TestTvDownloadsView : public QObject {
    Q_OBJECT

private slots:
    // A finished record and a location with room are both supplied, so the list and the storage
    // card are missing because of the switch and not for want of something to show.
    void switchedOffShowsOnlyThat() {
        TvDownloadsStand stand({.records = {TvDownloadsStand::record(u"e1"_s, OfflineStatus::completed, kGiB)},
                                .locations = {TvDownloadsStand::internal(QString(), 8 * kGiB)},
                                .offlineEnabled = false});
        // Waiting for the notice comes first: before the page has settled, the checks for absent
        // items below would pass without proving anything.
        QTRY_VERIFY(stand.shown(u"tv-downloads-off"_s));
        QCOMPARE(stand.shown(u"tv-downloads-off"_s)->property("title").toString(), u"Tải về đang tạm tắt"_s);
        QVERIFY(!stand.shown(u"tv-downloads-list"_s));
        QVERIFY(!stand.shown(u"tv-storage-card"_s));
        QVERIFY(!stand.shown(u"tv-setting-location"_s));
        QVERIFY(!stand.shown(u"tv-done-e1_1080p"_s));
    }

    // The other account has one finished and one paused record, so a missing account filter would
    // show in the done list, in the queue and in the sums.
    void otherAccountsRecordsAreNeitherListedNorCounted() {
        TvDownloadsStand stand({.records = {TvDownloadsStand::record(u"e1"_s, OfflineStatus::completed, kGiB),
                                            TvDownloadsStand::record(u"x1"_s, OfflineStatus::completed, 5 * kGiB, 0, u"u-khac"_s),
                                            TvDownloadsStand::record(u"x2"_s, OfflineStatus::paused, 5 * kGiB, kGiB, u"u-khac"_s)},
                                .locations = {TvDownloadsStand::internal(QString(), 40 * kGiB)}});
        QTRY_VERIFY(stand.shown(u"tv-done-e1_1080p"_s));
        QVERIFY(!stand.view.findShown(u"tv-done-x1_1080p"_s));
        QVERIFY(!stand.view.findShown(u"tv-queue-x2_1080p"_s));
        // The one unfinished record belongs to the other account, so the queue is empty for this
        // one and its header goes as well, not just the row.
        QVERIFY(!stand.view.findShown(u"tv-queue-header"_s));
        QCOMPARE(stand.shown(u"tv-done-header"_s)->property("text").toString(), u"TẬP ĐÃ TẢI · 1 TẬP"_s);
        QVERIFY(stand.shown(u"tv-storage-card"_s));
        // The single gigabyte of e1. With the 5 GiB of x1 added, the text would give a larger
        // figure.
        QCOMPARE(stand.state()->usedText(), u"Phim đã tải 1,0 GB"_s);
        // The first row's first chip has the focus.
        QTRY_COMPARE(stand.focusedLabel(), u"Xem"_s);
    }

    // No locations are passed, so the list stays empty. The finished episode is still listed and
    // can be focused; what depends on a location, the card and both space warnings, is left out.
    void noLocationAtAll() {
        TvDownloadsStand stand({.records = {TvDownloadsStand::record(u"e1"_s, OfflineStatus::completed, kGiB)}});
        QTRY_VERIFY(stand.ready());
        QTRY_VERIFY(stand.shown(u"tv-setting-location"_s));
        QVERIFY(!stand.shown(u"tv-storage-card"_s));
        QVERIFY(!stand.view.findShown(u"tv-space-alert-low"_s) && !stand.view.findShown(u"tv-space-alert-full"_s));
        QQuickItem* location = stand.shown(u"tv-setting-location"_s);
        QCOMPARE(location->property("value").toString(), u"Chưa có"_s);
        // The row stays visible to say that there is no location, but it is disabled, and that is
        // what makes the key navigation below pass over it.
        QVERIFY(!location->isEnabled());
        // From the rows, left goes past it to the first setting that can be pressed.
        QTRY_COMPARE(stand.focusedLabel(), u"Xem"_s);
        stand.key(Qt::Key_Left);
        QCOMPARE(stand.focusedName(), u"tv-setting-autodelete"_s);
        // The location row is disabled, so Up finds nothing to move to and the focus stays where
        // it was.
        stand.key(Qt::Key_Up);
        QCOMPARE(stand.focusedName(), u"tv-setting-autodelete"_s);
    }

    // The advice depends on whether there is another place to go to: with internal storage alone
    // it says to plug in a USB drive, with a drive present it says to choose another location.
    void theSpaceWarningAndItsRemedy_data() {
        QTest::addColumn<bool>("usb");
        QTest::addColumn<QString>("remedy");
        QTest::newRow("internal only") << false << u"cắm ổ USB"_s;
        QTest::newRow("with a USB drive") << true << u"chọn nơi lưu khác"_s;
    }
    void theSpaceWarningAndItsRemedy() {
        QFETCH(bool, usb);
        QFETCH(QString, remedy);
        // 3 * kGiB / 2 is worked out from the left, 3 GiB halved, so it is exactly 1.5 GiB and
        // shows as 1,5 GB in the free line below.
        QList<StorageLocation> locations{TvDownloadsStand::internal(QString(), 3 * kGiB / 2)};
        if (usb) locations.append(TvDownloadsStand::usb(u"/mnt/usb"_s, 64 * kGiB));
        TvDownloadsStand stand({.locations = locations});
        QTRY_VERIFY(stand.shown(u"tv-space-alert-full"_s));
        // The two warnings exclude each other: at 1.5 GiB free the severe one replaces the mild
        // one.
        QVERIFY(!stand.view.findShown(u"tv-space-alert-low"_s));
        QQuickItem* alert = stand.shown(u"tv-space-alert-full"_s);
        QVERIFY(alert->property("severe").toBool());
        // On a mismatch the whole body is printed, as a bare failed `contains` would not tell
        // which text was shown.
        QVERIFY2(alert->property("body").toString().contains(remedy), qPrintable(alert->property("body").toString()));
        QVERIFY(alert->property("body").toString().contains(u"(khoảng 3,0 GB)"_s));
        QCOMPARE(stand.state()->freeLine(), u"Còn trống 1,5 GB, đủ khoảng 0 tập"_s);
        QVERIFY(stand.state()->spaceTight());
        QVERIFY(stand.shown(u"tv-free-line"_s));
        // There are no records in this stand, so the warning has to come from the free space alone
        // and appear together with the empty notice.
        QVERIFY(stand.shown(u"tv-downloads-empty"_s));
    }

    // Progress changes nothing; a change of status reads the locations once more; so does the first record
    // coming to a list that had none.
    void freeSpaceIsReadAgainOnlyOnAChange() {
        OfflineItem paused = TvDownloadsStand::record(u"e1"_s, OfflineStatus::paused, 2 * kGiB, kGiB / 2);
        TvDownloadsStand stand({.records = {paused}, .locations = {TvDownloadsStand::internal(QString(), 40 * kGiB)}});
        QTRY_VERIFY(stand.shown(u"tv-queue-e1_1080p"_s));
        // The baseline: opening the page reads the locations once. The later counts are exact, so
        // a repeated read fails the test just as a missing one does.
        QCOMPARE(stand.locator->reads, 1);
        // Kept so that a changed line can prove that the new progress has reached the page.
        // Without that proof the count would still be 1 simply because nothing had arrived yet.
        const QString line = stand.state()->rows()->row(u"tv-queue-e1_1080p"_s).value(u"line"_s).toString();
        paused.dirPath = stand.engine.folder();
        paused.downloadedBytes = kGiB;
        stand.put(paused);
        QVERIFY(stand.settled([&] { return stand.state()->rows()->row(u"tv-queue-e1_1080p"_s).value(u"line"_s).toString() != line; }));
        // One more turn of the event loop lets a read queued by the progress change happen before
        // the count is compared.
        QCoreApplication::processEvents();
        QCOMPARE(stand.locator->reads, 1);

        // Now the status changes as well, from paused to completed, with the downloaded bytes
        // brought up to the full 2 GiB to match.
        paused.status = OfflineStatus::completed;
        paused.downloadedBytes = paused.sizeBytes;
        stand.put(paused);
        QVERIFY(stand.settled([&] { return stand.shown(u"tv-done-e1_1080p"_s) != nullptr; }));
        QTRY_COMPARE(stand.locator->reads, 2);
        // The wait above ends as soon as the count is 2; this turn gives a surplus third read the
        // chance to show itself.
        QCoreApplication::processEvents();
        QCOMPARE(stand.locator->reads, 2);
    }
    void theFirstRecordReadsFreeSpaceAgain() {
        TvDownloadsStand stand({.locations = {TvDownloadsStand::internal(QString(), 40 * kGiB)}});
        QTRY_VERIFY(stand.shown(u"tv-downloads-empty"_s));
        QCOMPARE(stand.locator->reads, 1);
        OfflineItem queued = TvDownloadsStand::record(u"e1"_s, OfflineStatus::queued, 2 * kGiB);
        queued.dirPath = stand.engine.folder();
        stand.put(queued);
        QVERIFY(stand.settled([&] { return stand.shown(u"tv-queue-e1_1080p"_s) != nullptr; }));
        QTRY_COMPARE(stand.locator->reads, 2);
    }

    // The failure is made by closing the database under the page. That happens after the page has
    // loaded and the confirmation is open, so the deletion is the step that meets it.
    void aFailedDeleteSaysSo() {
        TvDownloadsStand stand({.records = {TvDownloadsStand::record(u"e1"_s, OfflineStatus::completed, kGiB)},
                                .locations = {TvDownloadsStand::internal(QString(), 40 * kGiB)}});
        QTRY_COMPARE(stand.focusedLabel(), u"Xem"_s);
        stand.key(Qt::Key_Right);
        QCOMPARE(stand.focusedLabel(), u"Xóa"_s);
        stand.key(Qt::Key_Return);
        QTRY_VERIFY(stand.shown(u"kx-confirm"_s));
        // The confirmation opens with the focus on cancel, so a second press of OK does not
        // delete; the test has to go left to the confirming button first.
        QTRY_COMPARE(stand.focusedName(), u"kx-cancel"_s);
        stand.engine.database.close();
        stand.key(Qt::Key_Left);
        stand.key(Qt::Key_Return);
        QTRY_VERIFY(stand.shown(u"kx-snack-bar"_s));
        QQuickItem* bar = stand.shown(u"kx-snack-bar"_s);
        bool said = false;
        // The message is looked for among the items inside the bar. One without a `text` property
        // yields an empty string, which cannot match, and a single match is enough.
        for (QQuickItem* item : shownNamed(bar, u""_s))
            said = said || item->property("text").toString() == u"Chưa xóa được. Thử lại sau."_s;
        QVERIFY(said);
        // The row must outlast the failed deletion, as the record is still there.
        QVERIFY(stand.shown(u"tv-done-e1_1080p"_s));
    }

    // A record paused for lack of space is offered the no-space dialog by itself.
    void noSpaceIsOfferedByItself() {
        // 4 GiB with 1 GiB done leaves 3 GiB to fetch, against half a GiB free.
        OfflineItem paused = TvDownloadsStand::record(u"e1"_s, OfflineStatus::paused, 4 * kGiB, kGiB);
        // The paused status alone could be an ordinary pause; the error code is what marks it as
        // one for lack of space.
        paused.errorCode = u"NO_SPACE"_s;
        TvDownloadsStand stand({.records = {paused}, .locations = {TvDownloadsStand::internal(QString(), kGiB / 2)}});
        // The dialog holds the focus, though the first row takes it as the page opens.
        QTRY_COMPARE(stand.focusedName(), u"tv-nospace-option-0"_s);
        // Turns the event loop once more, so that a late focus request from the first row would be
        // caught by repeating the same check.
        QTest::qWait(0);
        QCOMPARE(stand.focusedName(), u"tv-nospace-option-0"_s);
        // Closed before the page's scope goes: the flow still uses it once the dialog has answered.
        stand.key(Qt::Key_Back);
        QTRY_VERIFY(!stand.shown(u"tv-nospace-option-0"_s));
    }

    // Already offered in this run (by the shell's listener here), it is not offered again by itself, but its
    // chip opens the dialog every time. (Focus lost to a closed dialog goes back as the app's TV focus guard
    // puts it.)
    void freeSpaceOpensTheDialogEveryTime() {
        ui::KxFocus focus;
        OfflineItem paused = TvDownloadsStand::record(u"e1"_s, OfflineStatus::paused, 4 * kGiB, kGiB);
        paused.errorCode = u"NO_SPACE"_s;
        TvDownloadsStand stand({.records = {paused}, .locations = {TvDownloadsStand::internal(QString(), kGiB / 2)}});
        // Marked before the first wait below, so that the page finds this id already taken and
        // leaves the dialog closed.
        stand.scope().notifier(downloads::tv::tvNoSpaceNotifiedProvider)->mark(paused.id());
        QTRY_COMPARE(stand.focusedLabel(), u"Giải phóng chỗ"_s);
        QVERIFY(!stand.shown(u"tv-nospace-option-0"_s));
        // Twice, because a single opening could not be told from one that uses up a once-only
        // offer.
        for (int time = 0; time < 2; ++time) {
            stand.key(Qt::Key_Return);
            QTRY_COMPARE(stand.focusedName(), u"tv-nospace-option-0"_s);
            stand.key(Qt::Key_Back);
            QTRY_VERIFY(!stand.shown(u"tv-nospace-option-0"_s));
            // The comma expression asks for the refocus again on each retry and then compares the
            // label. The outer parentheses keep the macro from taking the comma as a separator
            // between arguments.
            QTRY_VERIFY((focus.refocusInnermostScope(&stand.view.window()), stand.focusedLabel() == u"Giải phóng chỗ"_s));
        }
    }

    // A window of its own shows in the row; in the picker nothing is marked and the off option has the focus;
    // a preset chosen there is saved, and is the marked and focused one next time.
    void theNightPicker() {
        TvDownloadsStand stand({.records = {TvDownloadsStand::record(u"e1"_s, OfflineStatus::completed, kGiB)},
                                .locations = {TvDownloadsStand::internal(QString(), 40 * kGiB)},
                                .night = DownloadWindow{180, 300}});
        QTRY_COMPARE(stand.focusedLabel(), u"Xem"_s);
        // The window is given in minutes after midnight: 180 / 60 is 3:00 and 300 / 60 is 5:00.
        QTRY_COMPARE(stand.shown(u"tv-setting-night"_s)->property("value").toString(), u"3:00–5:00"_s);
        // With a location present its row is enabled, so Left lands on it here, unlike in
        // noLocationAtAll.
        stand.key(Qt::Key_Left);
        QCOMPARE(stand.focusedName(), u"tv-setting-location"_s);
        stand.key(Qt::Key_Down, 2);
        QCOMPARE(stand.focusedName(), u"tv-setting-night"_s);
        stand.key(Qt::Key_Return);
        QTRY_COMPARE(stand.focusedName(), u"tv-night-off"_s);
        QVERIFY(stand.shown(u"tv-night-note"_s));
        QVERIFY(!stand.view.findShown(u"tv-night-exact"_s) && !stand.view.findShown(u"tv-night-exact-note"_s));
        // Searched from the window's content item, so the picker is found wherever it sits in the
        // scene. The prefix also takes in items such as the note, so the labels are filtered below
        // instead of counted whole.
        const QStringList labels = labelsOf(shownNamed(stand.view.window().contentItem(), u"tv-night-"_s));
        // 3:00–5:00 is none of the presets, so no label carries the tick.
        QCOMPARE(labels.filter(u"✓"_s), QStringList());
        // The dash stands in the labels with a time range, which gives five presets; the off
        // option has none.
        QCOMPARE(labels.filter(u"–"_s).size(), 5);

        // Four steps down from the off option reach the fourth preset. Its name holds the start
        // and end in minutes: 1320 / 60 is 22:00 and 360 / 60 is 6:00, so this window runs past
        // midnight and its start is the larger number.
        stand.key(Qt::Key_Down, 4);
        QCOMPARE(stand.focusedName(), u"tv-night-1320-360"_s);
        stand.key(Qt::Key_Return);
        QTRY_COMPARE(stand.shown(u"tv-setting-night"_s)->property("value").toString(), u"22:00–6:00"_s);
        // The stored settings are checked besides the row's text, so that a row updated without
        // saving would fail. An unset window would differ from the optional as well.
        QCOMPARE(stand.settings().night, std::optional(DownloadWindow{1320, 360}));

        // Back closes it with nothing.
        QMetaObject::invokeMethod(stand.state(), "pickNight");
        QTRY_COMPARE(stand.focusedName(), u"tv-night-1320-360"_s);
        QCOMPARE(stand.view.findShown(u"tv-night-1320-360"_s)->property("label").toString(), u"✓ 22:00–6:00"_s);
        stand.key(Qt::Key_Back);
        QTRY_VERIFY(!stand.shown(u"tv-night-picker"_s));
        QCOMPARE(stand.settings().night, std::optional(DownloadWindow{1320, 360}));
    }

    void theLocationPicker() {
        TvDownloadsStand stand({.records = {TvDownloadsStand::record(u"e1"_s, OfflineStatus::completed, kGiB)},
                                .locations = {TvDownloadsStand::internal(QString(), 40 * kGiB),
                                              TvDownloadsStand::usb(u"/mnt/usb"_s, 64 * kGiB)}});
        QTRY_COMPARE(stand.focusedLabel(), u"Xem"_s);
        QCOMPARE(stand.shown(u"tv-setting-location"_s)->property("value").toString(), u"Bộ nhớ trong"_s);
        stand.key(Qt::Key_Left);
        stand.key(Qt::Key_Return);
        // The location in use has both the tick and the focus, so pressing OK at once would keep
        // it.
        QTRY_COMPARE(stand.focusedName(), u"tv-location-internal"_s);
        QCOMPARE(stand.focusedLabel(), u"✓ Bộ nhớ trong của TV · còn 40,0 GB"_s);
        QCOMPARE(stand.shown(u"tv-location-note"_s)->property("text").toString(),
                 u"Tập tải mới sẽ lưu vào nơi này. Tập đã tải vẫn ở chỗ cũ."_s);
        stand.key(Qt::Key_Down);
        QCOMPARE(stand.focusedLabel(), u"Ổ USB / thẻ nhớ · còn 64,0 GB"_s);
        stand.key(Qt::Key_Return);
        // The row follows the choice, and the check after it reads the stored id, which for this
        // drive is `sd:` followed by its path.
        QTRY_COMPARE(stand.shown(u"tv-setting-location"_s)->property("value").toString(), u"Ổ USB / thẻ nhớ"_s);
        QCOMPARE(stand.settings().storageId, std::optional(u"sd:/mnt/usb"_s));
        // The finished episode stays where it is.
        QCOMPARE(test::waitForTask(stand.scope().read(offlineStoreProvider)->get(u"e1_1080p"_s))->dirPath, stand.engine.folder());
    }
};

// The tests need a window and key events, hence a main with a GUI application. The moc output is
// included after it because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestTvDownloadsView)
#include "tst_tv_downloads_view.moc"
