/*
 * Checks which folder the database is opened in and how a copy in the documents folder is brought
 * over to the support folder. prepareDatabaseDirectory picks the folder and migrateLegacyDatabase
 * moves or sets aside the files, returning true only when it moved them. The tests lay out real
 * files in a temporary tree, run one of the two and then compare folder listings and contents.
 * Where a value has to survive, it is written and read back through AppDatabase.
 */
#include "core/db/app_database.h"
#include "core/db/database_exception.h"
#include "core/db/database_location.h"

#include "task_wait.h"

#include <QCoro/QCoroTask>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace tavirelo::db;
using tavirelo::storage::StorageFolders;

namespace {

// Creates the parent folders too. A failed QVERIFY leaves only this helper, not the test that
// called it.
void writeFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// A missing file and an empty one both give an empty array, so the tests compare against content
// that is not empty.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sorted by name, so expected lists must be in name order. Subfolders are left out, and a folder
// that does not exist gives an empty list.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// A real database holding one value, written through the layer itself.
void createDatabase(const QString& folder, const QString& value) {
    QDir().mkpath(folder);
    // The object ends with the function and closes the file, so the tests can then move or rename
    // it.
    AppDatabase db([folder] { return folder + QStringLiteral("/tavirelo.sqlite"); });
    tavirelo::test::waitForTask(db.setValue(QStringLiteral("config.signed.v1"), value));
}

}  // namespace

class TestDatabaseLocation : public QObject {
    Q_OBJECT

private slots:
    // emplace() deletes the previous temporary tree and makes a new one. The two paths are only
    // names at this point; tests that need the folders create them.
    void init() {
        dir_.emplace();
        documents_ = dir_->filePath(QStringLiteral("Documents"));
        support_ = dir_->filePath(QStringLiteral("Roaming/TAVIRELO"));
    }

    void freshInstallationCreatesTheFolderAndAnEmptyTable() {
        QVERIFY(QDir().mkpath(documents_));
        const QString folder = prepareDatabaseDirectory({support_, std::nullopt, documents_});
        QCOMPARE(folder, support_);
        QVERIFY(QFileInfo(support_).isDir());
        QVERIFY(filesIn(documents_).isEmpty());
        AppDatabase db([folder] { return folder + QStringLiteral("/tavirelo.sqlite"); });
        QCOMPARE(tavirelo::test::waitForTask(db.getValue(QStringLiteral("k"))), std::nullopt);
        QCOMPARE(filesIn(support_), QStringList{QStringLiteral("tavirelo.sqlite")});
    }

    // The log beside the older database belongs to it and moves along. The shm and journal already
    // in the target belong to no database there, and SQLite would pair them with the arriving file
    // by name, so they must go.
    void olderCopyMovesWithItsSideFilesAndStaleOnesGo() {
        createDatabase(documents_, QStringLiteral("đã lưu"));
        writeFile(documents_ + QStringLiteral("/tavirelo.sqlite-wal"), "old wal");
        writeFile(support_ + QStringLiteral("/tavirelo.sqlite-shm"), "stale shm");
        writeFile(support_ + QStringLiteral("/tavirelo.sqlite-journal"), "stale journal");

        QVERIFY(migrateLegacyDatabase(documents_, support_));
        QCOMPARE(filesIn(documents_), QStringList());
        QCOMPARE(filesIn(support_), (QStringList{"tavirelo.sqlite", "tavirelo.sqlite-wal"}));
        QCOMPARE(readFile(support_ + QStringLiteral("/tavirelo.sqlite-wal")), QByteArray("old wal"));
        QFile::remove(support_ + QStringLiteral("/tavirelo.sqlite-wal"));  // not a real log: keep SQLite off it

        // By now nothing is left to move, so the call only has to return the support folder.
        AppDatabase db([this] { return prepareDatabaseDirectory({support_, std::nullopt, documents_})
                                    + QStringLiteral("/tavirelo.sqlite"); });
        QCOMPARE(tavirelo::test::waitForTask(db.getValue(QStringLiteral("config.signed.v1"))),
                 std::optional<QString>(QStringLiteral("đã lưu")));
    }

    // With a database in both folders, the one in the support folder stays and the call returns
    // false. ".old" goes before "-wal", so the log still bears its database's name. The leftover
    // ".old-shm" disappears, as it would otherwise be paired with the newly set aside file.
    void newerCopyWinsAndTheOlderSetIsPutAside() {
        createDatabase(documents_, QStringLiteral("cũ"));
        writeFile(documents_ + QStringLiteral("/tavirelo.sqlite-wal"), "old wal");
        writeFile(documents_ + QStringLiteral("/tavirelo.sqlite.old-shm"), "from an earlier set aside");
        createDatabase(support_, QStringLiteral("mới"));

        QVERIFY(!migrateLegacyDatabase(documents_, support_));
        QCOMPARE(filesIn(documents_), (QStringList{"tavirelo.sqlite.old", "tavirelo.sqlite.old-wal"}));
        QCOMPARE(readFile(documents_ + QStringLiteral("/tavirelo.sqlite.old-wal")), QByteArray("old wal"));
        AppDatabase db([this] { return support_ + QStringLiteral("/tavirelo.sqlite"); });
        QCOMPARE(tavirelo::test::waitForTask(db.getValue(QStringLiteral("config.signed.v1"))),
                 std::optional<QString>(QStringLiteral("mới")));
    }

    // The paths differ as text but name one folder. Compared as plain strings, the database would
    // look like two copies and be set aside.
    void oneFolderWrittenTwoWaysMovesNothing() {
        createDatabase(documents_, QStringLiteral("v"));
        QVERIFY(!migrateLegacyDatabase(documents_, documents_ + QStringLiteral("//")));
        QVERIFY(!migrateLegacyDatabase(documents_ + QStringLiteral("/../Documents/"), documents_));
        QCOMPARE(filesIn(documents_), QStringList{QStringLiteral("tavirelo.sqlite")});
    }

    // With nothing to move, the target folder is not even created.
    void noOlderCopyMovesNothing() {
        QVERIFY(!migrateLegacyDatabase(documents_, support_));
        QVERIFY(!QFileInfo::exists(support_));
    }

    void unusableSupportFolderKeepsTheDatabaseWhereItLies() {
        createDatabase(documents_, QStringLiteral("v"));
        // A file named "Roaming" stands where the parent of the support folder belongs, so the
        // folder cannot be made. The older copy is then used in place.
        writeFile(dir_->filePath(QStringLiteral("Roaming")), "a file where the folder should be");
        QCOMPARE(prepareDatabaseDirectory({support_, std::nullopt, documents_}), documents_);
        QCOMPARE(filesIn(documents_), QStringList{QStringLiteral("tavirelo.sqlite")});
    }

    // With no database to fall back on, the support path is returned although it cannot be
    // created.
    void unusableSupportFolderWithoutOlderCopyStaysTheChoice() {
        writeFile(dir_->filePath(QStringLiteral("Roaming")), "a file where the folder should be");
        QCOMPARE(prepareDatabaseDirectory({support_, std::nullopt, documents_}), support_);
        QCOMPARE(prepareDatabaseDirectory({support_, std::nullopt, std::nullopt}), support_);
    }

    // A documents folder is no substitute when there is no support folder. Thrown inside the path
    // callback, the same exception reaches whoever awaits the database call.
    void noSupportFolderFailsTheOpening() {
        QVERIFY_THROWS_EXCEPTION(DatabaseException, prepareDatabaseDirectory({std::nullopt, std::nullopt, documents_}));
        AppDatabase db([] { return prepareDatabaseDirectory({}) + QStringLiteral("/tavirelo.sqlite"); });
        QVERIFY_THROWS_EXCEPTION(DatabaseException, tavirelo::test::waitForTask(db.getValue(QStringLiteral("k"))));
    }

private:
    // Optional so that init() can replace the folder between tests.
    std::optional<QTemporaryDir> dir_;
    QString documents_;
    QString support_;
};

QTEST_GUILESS_MAIN(TestDatabaseLocation)
#include "tst_database_location.moc"
