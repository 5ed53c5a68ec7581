// The TV's no-space handling over the engine's scope: the dialog's texts and choices, the dialog for a paused
// record and what each choice does, the automatic freeing of the account's watched episodes through the
// shell's listener (only when the deletions freed enough), one record at a time and once a run.
#include "download_engine_scope.h"
#include "listed_locations.h"
#include "refused_writes.h"
#include "scripted_tv_dialogs.h"
#include "core/offline/download_settings.h"
#include "core/offline/record_helpers.h"
#include "core/settings/app_settings_store.h"
#include "data/downloads/downloads_bootstrap.h"
#include "data/downloads/downloads_service.h"
#include "data/format/formatting.h"
#include "features/downloads/tv/tv_confirm_download.h"
#include "features/downloads/tv/tv_no_space_listener.h"
#include "task_wait.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::downloads;
using namespace tavirelo::downloads::tv;
using namespace tavirelo::offline;
using namespace Qt::StringLiterals;
using test::waitForTask;

namespace {

// kUser is the signed-in account of the stand below; records of kOther lie in the same store and
// must be neither offered for deletion nor deleted.
const QString kUser = u"u-minh"_s;
const QString kOther = u"u-khac"_s;

// A watched episode of `owner`, finished on that day of December.
OfflineItem watched(const QString& episodeId, const QString& folder, qint64 size, int day, const QString& owner = kUser) {
    OfflineItem item = test::engineRecord(episodeId, OfflineStatus::completed, owner, folder);
    // A finished episode has both sizes equal, and this size is what deleting it is counted as
    // freeing.
    item.sizeBytes = size;
    item.downloadedBytes = size;
    // The completion day sets the order of automatic deletion: an earlier day goes first.
    item.completedAt = QDateTime(QDate(2026, 12, day), QTime(20, 0), Qt::UTC);
    // 1400 of 1440 seconds is about 97 percent, far enough for the episode to count as watched
    // although 40 seconds are left.
    item.meta.insert(kPositionSecKey, 1400);
    item.meta.insert(kDurationSecKey, 1440);
    return item;
}

// Paused because the disk filled up, 2 GiB short of its 3 GiB.
OfflineItem pausedForRoom(const QString& episodeId, const QString& folder, const QString& alias = QString()) {
    OfflineItem item = test::engineRecord(episodeId, OfflineStatus::paused, kUser, folder);
    item.sizeBytes = 3 * kGiB;
    item.downloadedBytes = kGiB;
    item.errorCode = u"NO_SPACE"_s;
    // The title ends up in the scripted dialogs' log: id `p` gives the entry "no-space Tập p", by
    // which the tests tell the records apart.
    item.meta.insert(u"episodeTitle"_s, u"Tập "_s + episodeId);
    // Without an alias the key is left out altogether, and the dialog for such a record has no
    // choice of watching online.
    if (!alias.isEmpty()) item.meta.insert(u"movieAlias"_s, alias);
    return item;
}

// `fits` is set whatever the free space is, and one text serves as both names, so the model tests
// depend on the location, its name and the available bytes alone. An empty `available` means that
// the free space is unknown.
TvLocationPlan planOn(const StorageLocation& location, const QString& shortName, std::optional<qint64> available) {
    return TvLocationPlan{.location = location, .name = shortName, .shortName = shortName, .fits = true,
                          .availableBytes = available};
}

// The engine with the account, the listed locations and the queue made first, so that its own clean-up
// of watched episodes has run before the test switches the automatic deletion on.
struct Stand {
    // Shared with the engine's override, so a list set later through this pointer is what the
    // engine's locator returns. It has to stay declared before `engine`, whose initializer copies
    // it, as members are initialized in the order of declaration.
    std::shared_ptr<test::ListedLocations> locator = std::make_shared<test::ListedLocations>();
    test::DownloadEngineScope engine{{downloadsUserProvider.overrideWithValue(std::optional(DownloadsUser{kUser, true, false})),
                                      storageLocatorProvider.overrideWithValue(std::shared_ptr<const StorageLocator>(locator))}};
    // Stands in for the TV's dialogs: it logs what was opened, keeps the models and answers as the
    // test tells it to.
    std::shared_ptr<test::ScriptedTvDialogs> dialogs = std::make_shared<test::ScriptedTvDialogs>();

    explicit Stand(bool autoDelete = false) {
        engine.network.kind = NetworkKind::none;  // a resumed record stays queued
        waitForTask(engine.scope.future(settings::appSettingsProvider));
        engine.scope.read(downloadsServiceProvider);
        // Waited for, so that the setting is in place before a test puts its first record.
        waitForTask(engine.scope.notifier(settings::appSettingsProvider)->set(settings::settingKeys::autoDeleteWatched, autoDelete));
    }

    QString tv() const { return engine.folder(); }
    // A folder within the engine's home directory plays the USB stick, apart from the TV's folder,
    // so a moved record can be told by its path.
    QString usb() const { return engine.home.filePath(u"usb/offline"_s); }
    // The two empty values differ: without `tvFree` the TV is listed with an unknown free space,
    // without `usbFree` there is no stick at all. The TV is always listed first, which matters
    // where a record's folder matches no location.
    void listLocations(std::optional<qint64> tvFree, std::optional<qint64> usbFree = std::nullopt) {
        locator->locations = {StorageLocation{u"internal"_s, StorageKind::internal, u"Bộ nhớ trong"_s, tv(), tvFree}};
        if (usbFree) locator->locations.append(StorageLocation{u"sd:/usb"_s, StorageKind::sdCard, u"USB"_s, usb(), usbFree});
    }
    // One at a time, each write finished before the next starts, so the changes come in the order
    // of the list.
    void put(const QList<OfflineItem>& records) {
        for (const OfflineItem& record : records) waitForTask(engine.store().put(record));
    }
    // Reads the whole store and not one account's share, so the expected lists also show that the
    // other account's record is still there.
    QStringList stored() { return test::episodeIdsOf(waitForTask(engine.store().all())); }
    // The record has to exist, as the result is dereferenced unchecked. The id is built with the
    // 1080p variant, like the other ids in these tests.
    OfflineStatus statusOf(const QString& episodeId) {
        return waitForTask(engine.store().get(OfflineItem::makeId(episodeId, u"1080p"_s)))->status;
    }
    // A deletion of this record that the database refuses.
    void refuseDeleting(const QString& episodeId) {
        // The trigger is tied to the key of this one record, so other deletions still go through
        // and a test can have the first succeed and the next fail. The key is put between single
        // quotes in the SQL, so the episode id must not contain one.
        const QString key = OfflineStore::itemKey(OfflineItem::makeId(episodeId, u"1080p"_s));
        test::execOnDatabaseFile(engine.home.filePath(u"tavirelo.sqlite"_s),
                                 u"CREATE TRIGGER refuse_delete BEFORE DELETE ON kv_entries WHEN OLD.key = '%1' "
                                 u"BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END;"_s.arg(key),
                                 "the refusing trigger could not be made");
    }
};

}  // namespace

// The tests go from the inside out: first the model, the labels and the set of notified ids, then
// showTvNoSpaceForItem called directly with a record, and last the listener, which is given
// nothing but changes in the store. The dialogs are scripted throughout, so choices are made by
// label and checked through their log and their effect on the stored records.
class TestTvNoSpace : public QObject {
    Q_OBJECT

private slots:
    // Needs no engine: the model is filled in by hand and its texts and options are worked out
    // from its fields.
    void dialogTextsAndChoices() {
        const StorageLocation tv{u"internal"_s, StorageKind::internal, u"Bộ nhớ trong"_s, u"/tv"_s, kGiB};
        const StorageLocation usb{u"sd:/usb"_s, StorageKind::sdCard, u"USB"_s, u"/usb"_s, 20 * kGiB};
        TvNoSpaceModel model{.episodeLabel = u"Tập 5"_s,
                             .needBytes = 2 * kGiB,
                             .plan = planOn(tv, u"Bộ nhớ trong"_s, kGiB + kGiB / 2),
                             .watched = {watched(u"a"_s, u"/tv"_s, kGiB, 2), watched(u"b"_s, u"/tv"_s, 2 * kGiB, 3)},
                             .alternatives = {planOn(usb, u"Ổ USB / thẻ nhớ"_s, 20 * kGiB)},
                             .canWatchOnline = true};
        // 1 GiB of `a` and 2 GiB of `b`, the same 3,0 GB that the first option promises to free.
        QCOMPARE(model.watchedBytes(), 3 * kGiB);
        // Words and sizes alternate, with the sizes at positions 1 and 3: the 2 GiB needed and the
        // 1.5 GiB available in the plan. The internal location is called TV here and not by its
        // short name.
        QCOMPARE(model.messageParts(), (QStringList{u"Tập 5 cần "_s, u"2,0 GB"_s, u", TV chỉ còn "_s, u"1,5 GB"_s,
                                                    u" (giữ lại 1 GB cho hệ thống)."_s}));
        QCOMPARE(test::ScriptedTvDialogs::labelsOf(model),
                 (QStringList{u"Xóa 2 tập đã xem (giải phóng 3,0 GB)"_s, u"Lưu vào ổ USB / thẻ nhớ (còn 20,0 GB)"_s,
                              u"Xem online, không tải"_s}));
        // The options come in a fixed order: deleting, another location, online. Each carries what
        // its choice works on, so the caller gets the same episodes and plan that the label was
        // made from.
        const QList<TvNoSpaceOption> options = model.options();
        QCOMPARE(std::get<TvFreeWatched>(options.at(0).choice).items, model.watched);
        QCOMPARE(std::get<TvUseLocation>(options.at(1).choice).plan, model.alternatives.first());
        QVERIFY(std::holds_alternative<TvWatchOnline>(options.at(2).choice));

        // A card without a known free space, nothing watched, no other place, no watching online.
        model.plan = planOn(usb, u"Ổ USB / thẻ nhớ"_s, std::nullopt);
        model.watched.clear();
        model.alternatives.clear();
        model.canWatchOnline = false;
        // Parts 2 and 3 are the place and its free space. An unknown free space reads as 0 GB, and
        // the name loses its capital because it stands inside the sentence, with "Ổ" becoming "ổ"
        // as a letter beyond ASCII.
        QCOMPARE(model.messageParts().mid(2, 2), (QStringList{u", ổ USB / thẻ nhớ chỉ còn "_s, u"0 GB"_s}));
        QVERIFY(model.options().isEmpty());
        // An empty name has no first letter to lower and must come back as it is.
        QCOMPARE(lowerFirst(QString()), QString());
        QCOMPARE(lowerFirst(u"Bộ nhớ trong"_s), u"bộ nhớ trong"_s);
    }

    // The title comes first, trimmed; a blank one gives way to the alias. A text of digits alone
    // gets "Tập " in front and is not read as a number, so 07 keeps its zero, while 12b is left as
    // it stands. With neither, the bare word remains.
    void labels_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("alias");
        QTest::addColumn<QString>("label");
        QTest::newRow("title") << u" Tập 12: Hồi kết "_s << u"tap-12"_s << u"Tập 12: Hồi kết"_s;
        QTest::newRow("digits only") << u"12"_s << QString() << u"Tập 12"_s;
        QTest::newRow("blank title, alias") << u"  "_s << u" 07 "_s << u"Tập 07"_s;
        QTest::newRow("digits and more") << u"12b"_s << QString() << u"12b"_s;
        QTest::newRow("neither") << QString() << u" "_s << u"Tập"_s;
    }
    void labels() {
        QFETCH(QString, title);
        QFETCH(QString, alias);
        QFETCH(QString, label);
        Episode episode;
        episode.title = title;
        episode.alias = alias;
        QCOMPARE(tvEpisodeLabel(episode), label);
    }

    // The parts are joined by dots and an empty one is left out along with its separator. Minutes
    // are rounded to the nearest: 1410 / 60 is 23.5 and gives 24, 90 / 60 is 1.5 and gives 2, and
    // a duration of 0 gives no part. More than one place asks the viewer to choose; a single one
    // is just announced.
    void subtitles_data() {
        QTest::addColumn<int>("plans");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("variant");
        QTest::addColumn<double>("duration");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("all parts") << 2 << u"Đấu Phá"_s << u"4K HDR"_s << 1410.0 << u"Đấu Phá · 24 phút · 4K HDR · Chọn nơi lưu:"_s;
        QTest::newRow("half a minute rounds up") << 1 << u"Đấu Phá"_s << QString() << 90.0 << u"Đấu Phá · 2 phút · Nơi lưu:"_s;
        QTest::newRow("no duration, no title") << 1 << QString() << u"1080p"_s << 0.0 << u"1080p · Nơi lưu:"_s;
    }
    void subtitles() {
        QFETCH(int, plans);
        QFETCH(QString, title);
        QFETCH(QString, variant);
        QFETCH(double, duration);
        QFETCH(QString, subtitle);
        QCOMPARE(tvConfirmSubtitle(plans, title, variant, duration), subtitle);
    }

    // `mark` tells by its result whether the id is new, so a caller can test and claim it in one
    // step. The ids are kept in the provider's state, where a repeated one changes nothing.
    void notifiedOncePerId() {
        Stand stand;
        TvNoSpaceNotified* notified = stand.engine.scope.notifier(tvNoSpaceNotifiedProvider);
        QVERIFY(notified->mark(u"a"_s));
        QVERIFY(!notified->mark(u"a"_s));
        QVERIFY(notified->mark(u"b"_s));
        QCOMPARE(stand.engine.scope.read(tvNoSpaceNotifiedProvider), (QSet<QString>{u"a"_s, u"b"_s}));
    }

    // The dialog for a record paused on the TV, with a USB stick beside it: what it offers and what each choice does.
    void choicesForAPausedRecord_data() {
        QTest::addColumn<QString>("alias");
        // The beginning of the label to pick: "Xóa" takes the option that deletes, whatever count
        // and size follow. The rows without one close the dialog with no choice.
        QTest::addColumn<QString>("choose");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QStringList>("stored");
        // A word in place of a path, since the real folders are known once the stand exists; the
        // test turns it into `tv()` or `usb()`.
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("resumed");
        QTest::addColumn<qint64>("tvFree");
        // One episode and 1,0 GB: the other account's watched 4 GiB on the same disk are not in
        // the offer.
        const QString deleteOld = u"Xóa 1 tập đã xem (giải phóng 1,0 GB)"_s;
        const QString toUsb = u"Lưu vào ổ USB / thẻ nhớ (còn 40,0 GB)"_s;
        QTest::newRow("dismissed") << u"dau-pha"_s << QString() << QStringList{deleteOld, toUsb, u"Xem online, không tải"_s}
                                   << QStringList{u"no-space Tập p"_s} << QStringList{u"old"_s, u"theirs"_s, u"p"_s} << u"tv"_s << false
                                   << kGiB;
        QTest::newRow("no alias: no watching online") << QString() << QString() << QStringList{deleteOld, toUsb}
                                                      << QStringList{u"no-space Tập p"_s} << QStringList{u"old"_s, u"theirs"_s, u"p"_s}
                                                      << u"tv"_s << false << kGiB;
        QTest::newRow("watch online") << u"dau-pha"_s << u"Xem online"_s << QStringList{deleteOld, toUsb, u"Xem online, không tải"_s}
                                      << QStringList{u"no-space Tập p"_s, u"push /xem?phim=dau-pha&tap=p"_s}
                                      << QStringList{u"old"_s, u"theirs"_s, u"p"_s} << u"tv"_s << false << kGiB;
        // 2 GiB to go and a gigabyte kept: 2 GiB free and the watched one's gigabyte make room, 1 GiB free does not.
        QTest::newRow("free the watched") << QString() << u"Xóa"_s << QStringList{deleteOld, toUsb} << QStringList{u"no-space Tập p"_s}
                                          << QStringList{u"theirs"_s, u"p"_s} << u"tv"_s << true << 2 * kGiB;
        // 1 GiB free and 1 GiB freed make 2 GiB, short of the 3 GiB wanted. The watched episode is
        // gone all the same, and the record stays paused. In the row before, 2 + 1 is exactly 3,
        // so an exact fit is enough.
        QTest::newRow("freeing leaves too little") << QString() << u"Xóa"_s << QStringList{deleteOld, toUsb}
                                                   << QStringList{u"no-space Tập p"_s} << QStringList{u"theirs"_s, u"p"_s}
                                                   << u"tv"_s << false << kGiB;
        // The paused record moves to the stick and resumes there; nothing is deleted, so `old`
        // stays in the list.
        QTest::newRow("another location") << QString() << u"Lưu vào"_s << QStringList{deleteOld, toUsb} << QStringList{u"no-space Tập p"_s}
                                          << QStringList{u"old"_s, u"theirs"_s, u"p"_s} << u"usb"_s << true << kGiB;
    }
    void choicesForAPausedRecord() {
        QFETCH(QString, alias);
        QFETCH(QString, choose);
        QFETCH(QStringList, offered);
        QFETCH(QStringList, log);
        QFETCH(QStringList, stored);
        QFETCH(QString, folder);
        QFETCH(bool, resumed);
        QFETCH(qint64, tvFree);
        Stand stand;
        stand.listLocations(tvFree, 40 * kGiB);
        // The other account's episode is both older and larger, so a choice made by age or size
        // without regard to the account would take it first and change the stored list.
        stand.put({watched(u"old"_s, stand.tv(), kGiB, 2), watched(u"theirs"_s, stand.tv(), 4 * kGiB, 1, kOther)});
        const OfflineItem paused = pausedForRoom(u"p"_s, stand.tv(), alias);
        stand.put({paused});
        stand.dialogs->onNoSpace = [&](const TvNoSpaceModel&) { return choose; };
        // Taken before the dialog runs, to be compared at the end.
        const auto settingsBefore = waitForTask(stand.engine.scope.future(downloadSettingsProvider));

        // The task ends after the choice has been carried out, so the checks that follow can read
        // the store without retrying.
        waitForTask(showTvNoSpaceForItem(*stand.dialogs, stand.engine.scope, paused));
        QCOMPARE(stand.dialogs->log, log);
        const TvNoSpaceModel& model = stand.dialogs->noSpaces.first();
        // 3 GiB less the 1 GiB already there: what is asked for is the rest and not the whole
        // file.
        QCOMPARE(model.needBytes, 2 * kGiB);
        QCOMPARE(model.plan.location.id, u"internal"_s);
        QCOMPARE(test::ScriptedTvDialogs::labelsOf(model), offered);
        QCOMPARE(stand.stored(), stored);
        const OfflineItem after = *waitForTask(stand.engine.store().get(paused.id()));
        QCOMPARE(after.dirPath, folder == u"tv"_s ? stand.tv() : stand.usb());
        // Resumed means no longer paused: without a network the record goes no further than the
        // queue, so a downloading status would never come.
        QCOMPARE(after.status != OfflineStatus::paused, resumed);
        // Moving one paused record is no choice of a new default location.
        QCOMPARE(waitForTask(stand.engine.scope.future(downloadSettingsProvider)), settingsBefore);
    }

    // The record's folder lies in neither listed location, so the plan falls back to the first
    // one, the TV. The record is not put in the store, as building the dialog takes the one passed
    // in.
    void aRecordOnNoListedLocationUsesTheFirst() {
        Stand stand;
        stand.listLocations(kGiB, 40 * kGiB);
        const OfflineItem elsewhere = pausedForRoom(u"p"_s, u"/mnt/cu/offline"_s);
        waitForTask(showTvNoSpaceForItem(*stand.dialogs, stand.engine.scope, elsewhere));
        QCOMPARE(stand.dialogs->noSpaces.first().plan.location.id, u"internal"_s);

        // With no location there is nothing to plan on: the call answers false and opens no
        // dialog, so the count stays at the 1 from the call above.
        stand.locator->locations.clear();
        QVERIFY(!waitForTask(showTvNoSpaceForItem(*stand.dialogs, stand.engine.scope, elsewhere)));
        QCOMPARE(stand.dialogs->noSpaces.size(), 1);
    }

    // The listener with the automatic deletion on: the account's oldest watched episodes go until the rest of the
    // paused one and a gigabyte fit, and it resumes without a dialog; when that cannot be had, nothing is
    // resumed and the dialog shows.
    void listenerFreesRoomByItself_data() {
        QTest::addColumn<qint64>("free");
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<bool>("resumed");
        // 2 GiB to go and a gigabyte kept: 3 GiB, so 1.5 GiB more.
        QTest::newRow("the two oldest of the account") << kGiB + kGiB / 2 << QString()
                                                       << QStringList{u"c"_s, u"theirs"_s, u"p"_s} << true;
        // 0 + 1 + 1 + 0.5 is 2.5 GiB, short of 3, so nothing is deleted: the sum is made before
        // the first deletion, and no episode is given up in vain.
        QTest::newRow("all of them would not do") << qint64(0) << QString()
                                                  << QStringList{u"a"_s, u"b"_s, u"c"_s, u"theirs"_s, u"p"_s} << false;
        // `a` goes, `b` is refused, and the freeing stops there: 1.5 + 1 is 2.5 GiB, so the record
        // is not resumed. `c` is not taken in place of `b`, though its half GiB would have made up
        // the 3.
        QTest::newRow("a deletion fails") << kGiB + kGiB / 2 << u"b"_s << QStringList{u"b"_s, u"c"_s, u"theirs"_s, u"p"_s} << false;
    }
    void listenerFreesRoomByItself() {
        QFETCH(qint64, free);
        QFETCH(QString, refused);
        QFETCH(QStringList, stored);
        QFETCH(bool, resumed);
        Stand stand(true);
        stand.listLocations(free);
        // Oldest first, `a` gives 1.5 + 1 = 2.5 GiB and `b` makes it 3.5, which is enough, so `c`
        // from the 9th is spared. The other account's 8 GiB from the 1st would do at once if
        // accounts were not told apart.
        stand.put({watched(u"a"_s, stand.tv(), kGiB, 2), watched(u"b"_s, stand.tv(), kGiB, 3),
                   watched(u"c"_s, stand.tv(), kGiB / 2, 9), watched(u"theirs"_s, stand.tv(), 8 * kGiB, 1, kOther)});
        // Set up after the watched records are stored and before the listener can start deleting.
        if (!refused.isEmpty()) stand.refuseDeleting(refused);
        TvNoSpaceListenerState listener;
        listener.attach(stand.engine.scope, stand.dialogs);

        // Put once the listener is attached, so that it hears this change; the watched episodes
        // are already in the store for it to find.
        stand.put({pausedForRoom(u"p"_s, stand.tv())});
        // The two outcomes are awaited by different signs: success by the changed status, with no
        // dialog logged, and failure by the dialog, with the record still paused. Either comes
        // after the deletions, so the stored list can be compared straight away.
        if (resumed) {
            QTRY_VERIFY(stand.statusOf(u"p"_s) != OfflineStatus::paused);
            QVERIFY(stand.dialogs->log.isEmpty());
        } else {
            QTRY_COMPARE(stand.dialogs->log, QStringList{u"no-space Tập p"_s});
            QCOMPARE(stand.statusOf(u"p"_s), OfflineStatus::paused);
        }
        QCOMPARE(stand.stored(), stored);
    }

    // Automatic deletion is off here, so each record taken leads to a dialog, and the log shows
    // which ones were taken and in what order.
    void listenerTakesOneRecordAtATimeAndEachOnce() {
        Stand stand;
        stand.listLocations(kGiB);
        TvNoSpaceListenerState listener;
        listener.attach(stand.engine.scope, stand.dialogs);
        // Counts the store's changes, so that the test knows when both have been announced and
        // does not take a late signal for an ignored one.
        QSignalSpy changes(&stand.engine.store(), &OfflineStore::changed);
        // Keeps the first dialog unanswered until it is released, which leaves the listener busy
        // while the second record comes in.
        stand.dialogs->hold.holding = true;

        stand.put({pausedForRoom(u"a"_s, stand.tv()), pausedForRoom(u"b"_s, stand.tv())});
        QTRY_COMPARE(changes.size(), 2);
        // Both changes have been announced by now, yet just the first record has a dialog.
        QTRY_COMPARE(stand.dialogs->log, QStringList{u"no-space Tập a"_s});
        stand.dialogs->hold.release();
        // Heard while the first was handled: not taken, so its next change is.
        QTRY_VERIFY(stand.engine.scope.read(tvNoSpaceNotifiedProvider).contains(OfflineItem::makeId(u"a"_s, u"1080p"_s)));
        // A record passed over must stay unmarked; if it were marked, the put below would be
        // ignored and its dialog would never come.
        QVERIFY(!stand.engine.scope.read(tvNoSpaceNotifiedProvider).contains(OfflineItem::makeId(u"b"_s, u"1080p"_s)));
        waitForTask(stand.engine.store().put(pausedForRoom(u"b"_s, stand.tv())));
        QTRY_COMPARE(stand.dialogs->log, (QStringList{u"no-space Tập a"_s, u"no-space Tập b"_s}));

        // Once a run: a later change of either is left alone.
        stand.put({pausedForRoom(u"a"_s, stand.tv()), pausedForRoom(u"b"_s, stand.tv())});
        // Two puts at first, one more of `b` and two now make five changes, so both of the last
        // ones have been announced before the log is checked.
        QTRY_COMPARE(changes.size(), 5);
        waitForTask(stand.engine.store().all());  // after the listener's own reads
        QCOMPARE(stand.dialogs->log.size(), 2);
    }
};

// No window is opened, as the dialogs are scripted, so a core application is enough; the signals
// and waits still need its event loop.
QTEST_GUILESS_MAIN(TestTvNoSpace)
#include "tst_tv_no_space.moc"
