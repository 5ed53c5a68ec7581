// The settings screen's figures: the version label, the downloaded storage, and the image cache's size and
// clearing on a temporary tree whose links point outside it.

#include "features/settings/image_cache_service.h"
#include "features/settings/settings_services.h"
#include "task_wait.h"
#include "test_identity.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::settings;
using offline::DownloadRecordSize;
using test::waitForTask;

namespace {

// Decimal megabytes in 64 bits: 5000 * kMb is 5,000,000,000, which a 32-bit int could not hold.
constexpr qint64 kMb = 1000 * 1000;

// Hands out the same fixed list on every call, in the order given, which matters where the first
// record's folder is used.
class FakeRecords final : public offline::DownloadRecords {
public:
    explicit FakeRecords(QList<DownloadRecordSize> records) : records_(std::move(records)) {}
    QCoro::Task<QList<DownloadRecordSize>> all() const override { co_return records_; }

private:
    QList<DownloadRecordSize> records_;
};

// Answers 5 GB for any folder and remembers which it was asked about.
class CountingFreeSpace final : public offline::FreeSpaceProvider {
public:
    QCoro::Task<std::optional<qint64>> freeBytes(QString path) const override {
        asked.append(path);
        co_return 5000 * kMb;
    }
    mutable QStringList asked;
};

// A failed QVERIFY leaves only this helper, while the calling test runs on with the failure
// recorded. The file closes at the end of the scope, so its full size is on disk when the helper
// returns.
void writeFile(const QString& path, qint64 bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(bytes, 'x'));
}

}  // namespace

class TestSettingsServices : public QObject {
    Q_OBJECT

    // A cache folder with files, a subfolder, and links to a folder and a file outside it.
    struct CacheTree {
        // The order of the members matters: both paths are built from root, and the service takes
        // the finished cache path. The purge callback captures this, so a tree must stay where it
        // was created.
        QTemporaryDir root;
        QString cache = root.filePath(QStringLiteral("images"));
        QString outside = root.filePath(QStringLiteral("outside"));
        int purges = 0;
        DiskImageCacheService service{cache, [this] { ++purges; }};

        // Files inside the cache hold 100 + 50 + 7 = 157 bytes, those outside 1000 + 500 = 1500.
        // The sizes differ so that following either link would change the sum visibly.
        void build() {
            QVERIFY(QDir().mkpath(cache + QStringLiteral("/data8/sub")));
            QVERIFY(QDir().mkpath(outside + QStringLiteral("/deep")));
            writeFile(cache + QStringLiteral("/data8/a.d"), 100);
            writeFile(cache + QStringLiteral("/data8/sub/b.d"), 50);
            writeFile(cache + QStringLiteral("/prepared.d"), 7);
            writeFile(outside + QStringLiteral("/keep.mkv"), 1000);
            writeFile(outside + QStringLiteral("/deep/keep.ass"), 500);
            QVERIFY(QFile::link(outside, cache + QStringLiteral("/data8/linked-folder")));
            QVERIFY(QFile::link(outside + QStringLiteral("/keep.mkv"), cache + QStringLiteral("/linked-file")));
        }
        // QFileInfo gives size 0 for a missing file, so the comparison catches a deleted file as
        // well as a shortened one.
        void outsideIsUntouched() const {
            QCOMPARE(QFileInfo(outside + QStringLiteral("/keep.mkv")).size(), 1000);
            QCOMPARE(QFileInfo(outside + QStringLiteral("/deep/keep.ass")).size(), 500);
        }
    };

private slots:
    // The build number shows in brackets only when it is above 0, and an empty version gives an
    // empty label whatever the build.
    void versionLabel_data() {
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("build");
        QTest::addColumn<QString>("label");
        QTest::newRow("with build") << "2.3.0" << 41 << "2.3.0 (41)";
        QTest::newRow("build 0") << "2.3.0" << 0 << "2.3.0";
        QTest::newRow("negative build") << "2.3.0" << -3 << "2.3.0";
        QTest::newRow("no version") << "" << 41 << "";
    }
    void versionLabel() {
        QFETCH(QString, version);
        QFETCH(int, build);
        QFETCH(QString, label);
        QCOMPARE(appVersionLabel(version, build), label);
    }

    void versionLabelFollowsTheIdentityAndIsEmptyWithoutOne() {
        device::DeviceIdentity identity = test::testDeviceIdentity();
        identity.appVersion = QStringLiteral("2.3.0");
        identity.buildNumber = 41;
        ProviderScope scope({device::deviceIdentityProvider.overrideWithValue(identity)});
        QCOMPARE(scope.read(appVersionLabelProvider), QStringLiteral("2.3.0 (41)"));
        // This scope has no overrides, so no identity is supplied; reading the label must then
        // give an empty string and not throw.
        ProviderScope withoutIdentity;
        QCOMPARE(withoutIdentity.read(appVersionLabelProvider), QString());
    }

    void downloadedStorageSumsWhatEachRecordHolds() {
        auto space = std::make_shared<CountingFreeSpace>();
        ProviderScope scope({offline::downloadRecordsProvider.overrideWithValue(std::make_shared<FakeRecords>(
                                 QList<DownloadRecordSize>{{true, 700 * kMb, 650 * kMb, QStringLiteral("D:/Phim/a")},
                                                           {false, 300 * kMb, 120 * kMb, QStringLiteral("E:/b")}})),
                             offline::freeSpaceProvider.overrideWithValue(space)});
        const DownloadStorageSummary summary = waitForTask(scope.future(downloadStorageSummaryProvider));
        // The record marked true counts with its first figure, the one marked false with its
        // second: 700 + 120 = 820. Summing one column alone would give 1000 or 770.
        QCOMPARE(summary, (DownloadStorageSummary{820 * kMb, 5000 * kMb}));
        // Free space is asked for once, for the first record's folder, although the second lies on
        // another drive.
        QCOMPARE(space->asked, QStringList{QStringLiteral("D:/Phim/a")});
    }

    void withoutRecordsNothingIsUsedAndNoSpaceIsAsked() {
        auto space = std::make_shared<CountingFreeSpace>();
        ProviderScope scope({offline::freeSpaceProvider.overrideWithValue(space)});
        // Without a folder to ask about, the free space is nullopt, which differs from a known 0.
        QCOMPARE(waitForTask(scope.future(downloadStorageSummaryProvider)), (DownloadStorageSummary{0, std::nullopt}));
        QVERIFY(space->asked.isEmpty());
    }

    void cacheSizeCountsOnlyFilesInsideTheFolder() {
        CacheTree tree;
        tree.build();
        // 157 is the sum of the three real files; the linked file would add 1000 and the linked
        // folder 1500.
        QCOMPARE(waitForTask(tree.service.sizeBytes()), 157);
    }

    void clearingDeletesInsideTheFolderAndNeverFollowsALink() {
        CacheTree tree;
        tree.build();
        waitForTask(tree.service.clear());
        // Clearing empties the folder but keeps it. The listing below includes hidden and system
        // entries, so a leftover link, even a broken one, would show.
        QVERIFY(QFileInfo(tree.cache).isDir());
        QCOMPARE(QDir(tree.cache).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                 QStringList());
        tree.outsideIsUntouched();
        QCOMPARE(tree.purges, 1);
        QCOMPARE(waitForTask(tree.service.sizeBytes()), 0);
    }

    void aCacheFolderThatIsALinkIsNeitherCountedNorEmptied() {
        CacheTree tree;
        tree.build();
        // removeRecursively deletes links themselves and not what they point to, so the outside
        // tree is still whole when the cache path becomes a link to it.
        QVERIFY(QDir(tree.cache).removeRecursively());
        QVERIFY(QFile::link(tree.outside, tree.cache));
        QCOMPARE(waitForTask(tree.service.sizeBytes()), 0);
        waitForTask(tree.service.clear());
        tree.outsideIsUntouched();
        // Nothing on disk may be cleared here, yet the purge callback still runs once.
        QCOMPARE(tree.purges, 1);
    }

    void aMissingFolderIsEmptyAndClearingStillEmptiesMemory() {
        // build() is not called, so the cache path does not exist. Measuring gives 0, and clearing
        // must neither fail nor create the folder.
        CacheTree tree;
        QCOMPARE(waitForTask(tree.service.sizeBytes()), 0);
        waitForTask(tree.service.clear());
        QCOMPARE(tree.purges, 1);
        QVERIFY(!QFileInfo::exists(tree.cache));
    }
};

// No windows are involved, so a core application is enough to run the coroutines.
QTEST_GUILESS_MAIN(TestSettingsServices)
#include "tst_settings_services.moc"
