// Storage locations and free space: locations made from roots, their labels, the saved location picked, the
// drive of a path, and the free space of a folder measured at its nearest existing folder on a worker.

#include "core/offline/storage_locations.h"
#include "task_wait.h"

#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::offline;
using test::waitForTask;

namespace {

// Checks how storage roots become labelled, measured locations, and how the free space behind them
// is found. Expected results are mostly worked out from plain strings, with a fixed disk answer in
// place of a real drive; only the last test measures the disk it runs on. The fixed answer passes
// through the free-space classes up to the locator, so the labelling test covers that whole chain.
// No state is shared between the tests.
constexpr qint64 kGiB = 1073741824;
// Needed in expectations where the input does not settle the separator, so that they hold on each
// platform.
const QString kSep = QDir::separator();

// Answers 5 GiB for every path and remembers what it was asked and on which thread it answered.
class FixedDiskSpace final : public DiskSpaceSource {
public:
    // The path is taken by value, so the coroutine keeps its own copy for as long as it runs.
    QCoro::Task<std::optional<DiskSpace>> query(QString path) const override {
        asked.append(path);
        // Stands for a root whose space cannot be measured, such as a card that was pulled out.
        if (path.contains(u"missing")) co_return std::nullopt;
        co_return DiskSpace{5 * kGiB, 100 * kGiB};
    }
    // Mutable because query is const but must still record what it was asked.
    mutable QStringList asked;
};

}  // namespace

class TestStorageLocations : public QObject {
    Q_OBJECT

private slots:
    void locationsFromRoots() {
        // The empty root is skipped and uses up no number: three locations come out, the first
        // internal, the next "Thẻ nhớ" and the last "Thẻ nhớ 2". The ids keep a root exactly as
        // given, trailing separator included, while the paths do not double it.
        const QList<StorageLocation> locations =
            offline::locationsFromRoots({u"/data/app"_qs, QString(), u"E:\\"_qs, u"/mnt/the-nho/"_qs});
        QCOMPARE(locations.size(), 3);
        QCOMPARE(locations[0].id, u"internal"_qs);
        QCOMPARE(locations[0].name, u"Bộ nhớ trong"_qs);
        QCOMPARE(locations[0].path, u"/data/app"_qs + kSep + u"offline"_qs);
        QCOMPARE(storageKindText(locations[0].kind), u"StorageKind.internal"_qs);
        QCOMPARE(locations[1].id, u"sd:E:\\"_qs);
        QCOMPARE(locations[1].name, u"Thẻ nhớ"_qs);
        QCOMPARE(locations[1].path, u"E:\\offline"_qs);
        QCOMPARE(locations[2].id, u"sd:/mnt/the-nho/"_qs);
        QCOMPARE(locations[2].name, u"Thẻ nhớ 2"_qs);
        QCOMPARE(locations[2].path, u"/mnt/the-nho/offline"_qs);
        QCOMPARE(storageKindText(locations[2].kind), u"StorageKind.sdCard"_qs);
        QVERIFY(offline::locationsFromRoots({QString()}).isEmpty());
    }

    void theListIsMeasuredAndLabelled() {
        auto space = std::make_shared<FixedDiskSpace>();
        auto stat = std::make_shared<FreeSpaceStat>(std::make_shared<WindowsFreeSpace>(space));
        const DeviceStorageLocator locator(stat, [] { return QStringList{u"/data/app"_qs, u"/mnt/missing"_qs}; });
        const QList<StorageLocation> locations = waitForTask(locator.list());
        // It is the location's offline folder that is measured, not its bare root, once for each
        // and in list order.
        QCOMPARE(space->asked, (QStringList{locations[0].path, locations[1].path}));
        // 5 × 1073741824 bytes divided by 1 GiB is 5, shown with one decimal and a decimal comma.
        // A location without a known size shows its name alone.
        QCOMPARE(locations[0].label(), u"Bộ nhớ trong · còn 5,0 GB"_qs);
        QCOMPARE(locations[1].freeBytes, std::nullopt);
        QCOMPARE(locations[1].label(), u"Thẻ nhớ"_qs);
    }

    void theSavedLocationIsPicked() {
        const QList<StorageLocation> locations = offline::locationsFromRoots({u"C:\\App"_qs, u"E:\\"_qs});
        // The saved path counts first, then the saved id, and last the internal location.
        // "E:\offline" thus beats the id "internal", "D:\Phim" matches nothing and leaves the
        // choice to the id, and an unknown id ends at internal. Only an empty list gives no
        // location.
        QCOMPARE(pickLocation({}, u"E:\\offline"_qs, u"internal"_qs), std::nullopt);
        QCOMPARE(pickLocation(locations, u"E:\\offline"_qs, u"internal"_qs)->id, u"sd:E:\\"_qs);
        QCOMPARE(pickLocation(locations, u"D:\\Phim"_qs, u"sd:E:\\"_qs)->id, u"sd:E:\\"_qs);
        QCOMPARE(pickLocation(locations, u"D:\\Phim"_qs, u"win-folder"_qs)->id, u"internal"_qs);
        QCOMPARE(pickLocation(locations, std::nullopt, std::nullopt)->id, u"internal"_qs);
    }

    // A drive is an upper-case letter with its colon, or server and share for a network path,
    // written with backslashes whatever the input used. A server without a share is not enough to
    // name a drive.
    void drives_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("drive");  // empty: none
        QTest::newRow("lower-case letter") << "d:\\Phim\\Offline" << "D:";
        QTest::newRow("letter alone") << "E:" << "E:";
        QTest::newRow("UNC backslashes") << "\\\\nas\\phim\\anime\\tap-1" << "\\\\nas\\phim";
        QTest::newRow("UNC slashes") << "//nas/phim/anime" << "\\\\nas\\phim";
        QTest::newRow("UNC doubled separator") << "\\\\nas\\\\phim" << "\\\\nas\\phim";
        QTest::newRow("server without share") << "\\\\nas\\" << "";
        QTest::newRow("relative") << "Phim\\Offline" << "";
        QTest::newRow("unix") << "/home/an/offline" << "";
    }
    void drives() {
        QFETCH(QString, path);
        QFETCH(QString, drive);
        QCOMPARE(driveOf(path).value_or(QString()), drive);
    }

    void freeSpaceIsMeasuredAtTheNearestExistingFolder() {
        QTemporaryDir root;
        // None of the three nested folders is created, so the walk upwards has to pass all of them
        // and stop at the temporary folder.
        const QString deep = root.filePath(u"Phim/Anime/offline"_qs);
        QCOMPARE(existingAncestor(u"  "_qs), std::nullopt);
        QCOMPARE(existingAncestor(u"Phim/Anime"_qs), std::nullopt);  // relative: nothing above "."
        QCOMPARE(existingAncestor(deep), std::optional<QString>(root.path()));
        QCOMPARE(diskQueryPath(u"D:\\"_qs), u"D:\\"_qs);
        // A separator is added to a folder that lacks one, while "D:\" above already ends in one
        // and stays as it is.
        QCOMPARE(diskQueryPath(u"D:\\Phim"_qs), u"D:\\Phim"_qs + kSep);

        const std::optional<DiskSpace> space = queryDiskSpaceSync(deep);
        QVERIFY(space.has_value());
        // Real free space changes from run to run, so only its bounds are checked, and the text
        // below is built from the same measured values.
        QVERIFY(space->total > 0 && space->free >= 0 && space->free <= space->total);
        QCOMPARE(space->toString(), u"DiskSpace(free: %1, total: %2)"_qs.arg(space->free).arg(space->total));
        QCOMPARE(queryDiskSpaceSync(u"relative/only"_qs), std::nullopt);

        const std::optional<qint64> free = waitForTask(WindowsFreeSpace(std::make_shared<WindowsDiskSpace>()).freeBytes(deep));
        QVERIFY(free.has_value() && *free > 0);
        // The same folder was measured a moment ago, so the missing answer comes from the class
        // and not from the path.
        QCOMPARE(waitForTask(UnknownFreeSpace().freeBytes(deep)), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestStorageLocations)
#include "tst_storage_locations.moc"
