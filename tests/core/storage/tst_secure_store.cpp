/*
 * Tests a key-value store kept in one protected file, using a fake protector and a temporary
 * folder. A write seals the whole map as one JSON object, so the tests can compare the bytes on
 * disk with FakeProtector::sealed. init gives each test a new folder, protector and store, along
 * with the path of an older file whose content the store takes over. Besides plain reads and
 * writes, the tests cover overlapping writes, damaged files, a key out of reach, read errors, and
 * saves retried under a virtual clock.
 */
#include "core/storage/dpapi_json_file_map_storage.h"
#include "core/storage/platform_secure_store.h"
#include "core/storage/secure_store.h"
#include "toolkit/async/virtual_clock.h"

#include "task_wait.h"

#include <QCoro/QCoroTask>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::storage;
using platform::Bytes;
using platform::ProtectionResult;

namespace {

// Seals as "sealed:<entropy>:<data>", answering from the event loop as a keychain-backed protector would.
// Unsealing with another entropy fails.
class FakeProtector final : public platform::DataProtector {
public:
    // Counts seals. A count that stays the same shows that an operation wrote nothing.
    int protectCalls = 0;
    // Makes unprotect fail while protect goes on working.
    bool keyOutOfReach = false;

    static QByteArray sealed(const QByteArray& data, const QByteArray& entropy) {
        return "sealed:" + entropy + ":" + data;
    }

    void protect(const Bytes& data, const Bytes& entropy, Done done) override {
        ++protectCalls;
        const QByteArray out = sealed(toArray(data), toArray(entropy));
        later(std::move(done), {true, Bytes(out.begin(), out.end()), {}});
    }

    void unprotect(const Bytes& data, const Bytes& entropy, Done done) override {
        // The fourth field set to true tells this failure, a missing key, from damaged data, where
        // it is left out. The store keeps the file in the first case and puts it aside in the
        // second.
        if (keyOutOfReach) return later(std::move(done), {false, {}, "No sealing key: locked", true});
        const QByteArray in = toArray(data);
        // Sealing empty data gives just the prefix. With entropy "e" it is "sealed:e:", so
        // "sealed:e:x" unseals to "x", while "sealed::x", made without entropy, does not match and
        // fails.
        const QByteArray prefix = sealed({}, toArray(entropy));
        if (!in.startsWith(prefix)) return later(std::move(done), {false, {}, "Failure on unseal"});
        const QByteArray out = in.mid(prefix.size());
        later(std::move(done), {true, Bytes(out.begin(), out.end()), {}});
    }

private:
    static QByteArray toArray(const Bytes& b) {
        return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
    }
    static void later(Done done, ProtectionResult result) {
        // A zero timer fires on a later turn of the event loop, so done runs after protect or
        // unprotect has returned. The lambda owns both callback and result, since the caller's
        // locals are gone by then.
        QTimer::singleShot(0, [done = std::move(done), result = std::move(result)] { done(result); });
    }
};

using tavirelo::test::waitForTask;

void writeFile(const QString& path, const QByteArray& content) {
    // In a new temporary folder the parent folders do not exist yet, and opening a file does not
    // create them.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// A file that is missing or cannot be opened reads as empty.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class TestSecureStore : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // Replacing the QTemporaryDir also deletes the folder of the previous test. The paths are
        // derived from the new one, and the store comes last because makeStorage passes on the
        // protector.
        dir_.emplace();
        protector_ = std::make_shared<FakeProtector>();
        storeFile_ = dir_->filePath(QStringLiteral("Local/TAVIRELO/") + DpapiJsonFileMapStorage::kFileName);
        olderFile_ = dir_->filePath(QStringLiteral("Roaming/TAVIRELO/") + DpapiJsonFileMapStorage::kFileName);
        store_.emplace(makeStorage());
    }

    void writtenKeysAreReadBackAndDeletedOneByOne() {
        waitForTask(store_->write(QStringLiteral("auth_tokens_v1"), QStringLiteral("{\"access\":\"a\"}")));
        waitForTask(store_->write(QStringLiteral("device_id_v1"), QStringLiteral("Ab3dEf6hIj9lMn0p")));
        QCOMPARE(waitForTask(store_->read(QStringLiteral("auth_tokens_v1"))), QStringLiteral("{\"access\":\"a\"}"));
        QCOMPARE(waitForTask(store_->read(QStringLiteral("device_id_v1"))), QStringLiteral("Ab3dEf6hIj9lMn0p"));
        waitForTask(store_->remove(QStringLiteral("auth_tokens_v1")));
        QCOMPARE(waitForTask(store_->read(QStringLiteral("auth_tokens_v1"))), std::nullopt);
        QCOMPARE(waitForTask(store_->read(QStringLiteral("device_id_v1"))), QStringLiteral("Ab3dEf6hIj9lMn0p"));
        // The file is the protected JSON object and nothing else.
        QCOMPARE(readFile(storeFile_),
                 FakeProtector::sealed("{\"device_id_v1\":\"Ab3dEf6hIj9lMn0p\"}", DpapiJsonFileMapStorage::kEntropy));
        // The temporary file used for saving must not be left behind.
        QVERIFY(!QFileInfo::exists(storeFile_ + ".tmp"));
    }

    void missingFileReadsAsAbsentAndDeletingAnAbsentKeyWritesNothing() {
        QCOMPARE(waitForTask(store_->read(QStringLiteral("device_id_v1"))), std::nullopt);
        waitForTask(store_->remove(QStringLiteral("device_id_v1")));
        QVERIFY(!QFileInfo::exists(storeFile_));
        waitForTask(store_->write(QStringLiteral("a"), QStringLiteral("1")));
        // The store file exists now, so its absence can no longer prove that nothing was written;
        // the number of seals does.
        const int written = protector_->protectCalls;
        waitForTask(store_->remove(QStringLiteral("b")));
        QCOMPARE(protector_->protectCalls, written);
    }

    void writesIssuedAtOnceAreAllKept() {
        DpapiJsonFileMapStorage other = makeStorage();  // a second object shares the process's lock
        // The writes are all started before the first is awaited, so they overlap.
        std::vector<QCoro::Task<>> writes;
        writes.push_back(store_->write(QStringLiteral("auth_tokens_v1"), QStringLiteral("t")));
        writes.push_back(other.write(QStringLiteral("device_id_v1"), QStringLiteral("d")));
        writes.push_back(store_->write(QStringLiteral("third"), QStringLiteral("3")));
        for (auto& write : writes) waitForTask(std::move(write));
        // Each save replaces the whole map. Without the shared lock, two writes could start from
        // the same old map and the later one would drop the other's key.
        QCOMPARE(waitForTask(store_->load()), (SecretMap{{"auth_tokens_v1", "t"}, {"device_id_v1", "d"}, {"third", "3"}}));
    }

    void damagedFileFailsOnceIsPutAsideAndTheStoreStartsEmpty_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("error");
        QTest::newRow("without the entropy") << FakeProtector::sealed("{\"a\":\"1\"}", {}) << "Failure on unseal";
        QTest::newRow("not an object") << FakeProtector::sealed("[\"a\"]", DpapiJsonFileMapStorage::kEntropy)
                                       << "JSON is not an object.";
        // An empty error means that the message is not compared, only the type of the exception.
        QTest::newRow("not JSON") << FakeProtector::sealed("{\"a\":", DpapiJsonFileMapStorage::kEntropy) << "";
        // The byte C3 opens a two-byte UTF-8 sequence, but 28 is no continuation byte, so the text
        // cannot be decoded.
        QTest::newRow("not UTF-8") << FakeProtector::sealed("{\"a\":\"\xC3\x28\"}", DpapiJsonFileMapStorage::kEntropy)
                                   << "Invalid UTF-8 data.";
    }

    void damagedFileFailsOnceIsPutAsideAndTheStoreStartsEmpty() {
        QFETCH(QByteArray, content);
        QFETCH(QString, error);
        writeFile(storeFile_, content);
        // A damaged file put aside earlier is in the way, and the new one has to replace it.
        writeFile(storeFile_ + ".corrupt", "an earlier damaged file");
        try {
            waitForTask(store_->read(QStringLiteral("a")));
            QFAIL("the damaged file was read");
        } catch (const SecureStoreException& e) {
            if (!error.isEmpty()) QCOMPARE(e.message(), error);
        }
        QVERIFY(!QFileInfo::exists(storeFile_));
        QCOMPARE(readFile(storeFile_ + ".corrupt"), content);
        // The damaged file is gone from its place, so the second read finds none and reports the
        // key as absent instead of failing again.
        QCOMPARE(waitForTask(store_->read(QStringLiteral("a"))), std::nullopt);
    }

    void protectorOutOfReachFailsWithoutTouchingTheFile() {
        waitForTask(store_->write(QStringLiteral("a"), QStringLiteral("1")));
        protector_->keyOutOfReach = true;
        // A write first has to unseal the map it adds to, so it fails although protect itself
        // would work.
        QVERIFY_THROWS_EXCEPTION(SecureStoreException, waitForTask(store_->write(QStringLiteral("b"), QStringLiteral("2"))));
        QVERIFY(!QFileInfo::exists(storeFile_ + ".corrupt"));
        protector_->keyOutOfReach = false;
        QCOMPARE(waitForTask(store_->load()), (SecretMap{{"a", "1"}}));
    }

    void readErrorFailsTheWriteInsteadOfLosingTheOtherKeys() {
        // The store file cannot be read (here: it leads to a folder); the write must not replace it with
        // a map holding only its own key.
        const QString elsewhere = dir_->filePath(QStringLiteral("unreadable"));
        QVERIFY(QDir().mkpath(elsewhere));
        QDir().mkpath(QFileInfo(storeFile_).absolutePath());
        QVERIFY(QFile::link(elsewhere, storeFile_));
        QVERIFY_THROWS_EXCEPTION(SecureStoreException, waitForTask(store_->write(QStringLiteral("b"), QStringLiteral("2"))));
        QVERIFY(QFileInfo(storeFile_).isSymLink());
        // Nothing was sealed, so the write stopped at the failed read, before it had any new
        // content.
        QCOMPARE(protector_->protectCalls, 0);
    }

    void entriesThatAreNotTextsAreDropped() {
        // A number, an object and a null: none is a text, so they read as absent, and the next
        // write leaves them out of the file.
        writeFile(storeFile_, FakeProtector::sealed("{\"a\":\"1\",\"n\":5,\"o\":{},\"z\":null}",
                                                    DpapiJsonFileMapStorage::kEntropy));
        QCOMPARE(waitForTask(store_->read(QStringLiteral("n"))), std::nullopt);
        waitForTask(store_->write(QStringLiteral("b"), QStringLiteral("2")));
        QCOMPARE(readFile(storeFile_),
                 FakeProtector::sealed("{\"a\":\"1\",\"b\":\"2\"}", DpapiJsonFileMapStorage::kEntropy));
    }

    void olderFileIsMovedInAtTheFirstOperation() {
        // The older file is sealed without entropy. Moving it therefore takes unsealing and
        // sealing again with kEntropy, which the last comparison checks.
        writeFile(olderFile_, FakeProtector::sealed("{\"device_id_v1\":\"old-device-id-16\"}", {}));
        QCOMPARE(waitForTask(store_->read(QStringLiteral("device_id_v1"))), QStringLiteral("old-device-id-16"));
        QVERIFY(!QFileInfo::exists(olderFile_));
        QCOMPARE(readFile(storeFile_), FakeProtector::sealed("{\"device_id_v1\":\"old-device-id-16\"}",
                                                             DpapiJsonFileMapStorage::kEntropy));
    }

    void olderFileBesideTheStoreFileIsDeletedUnread() {
        waitForTask(store_->write(QStringLiteral("a"), QStringLiteral("new")));
        // "a" differs between the two files and "b" is only in the older one, so a load that
        // merged or preferred the older file would show.
        writeFile(olderFile_, FakeProtector::sealed("{\"a\":\"old\",\"b\":\"old\"}", {}));
        QCOMPARE(waitForTask(store_->load()), (SecretMap{{"a", "new"}}));
        QVERIFY(!QFileInfo::exists(olderFile_));
    }

    void sameFileUnderTwoNamesIsNotMovedOntoItself() {
        // The trailing slash makes the second path a different text for the same file. Taken for
        // an older file beside the store file, it would be deleted, and the key just written with
        // it.
        DpapiJsonFileMapStorage storage(
            [this] { return DpapiJsonFileMapStorage::Paths{storeFile_, storeFile_ + QStringLiteral("/")}; }, protector_);
        waitForTask(storage.write(QStringLiteral("a"), QStringLiteral("1")));
        QCOMPARE(waitForTask(storage.read(QStringLiteral("a"))), QStringLiteral("1"));
    }

    void saveRetriesFileErrorsForAboutOneSecond_data() {
        QTest::addColumn<int>("failingTries");
        QTest::addColumn<bool>("saved");
        QTest::newRow("clears after 3") << 3 << true;
        // 19 tries fail and the 20th succeeds, with 19 pauses of 50 ms between them: 950 ms. In
        // the row below, the store gives up before 25 tries have failed.
        QTest::newRow("clears at the last try") << 19 << true;
        QTest::newRow("never clears") << 25 << false;
    }

    void saveRetriesFileErrorsForAboutOneSecond() {
        QFETCH(int, failingTries);
        QFETCH(bool, saved);
        // Time moves only through advance, so the pauses cost no real waiting and their length can
        // be checked exactly.
        VirtualClock clock;
        DpapiJsonFileMapStorage storage([this] { return DpapiJsonFileMapStorage::Paths{storeFile_, std::nullopt}; },
                                        protector_, clock);
        // Saved before the folder is in the way, so that a failed save has an earlier map to
        // preserve.
        waitForTask(storage.write(QStringLiteral("a"), QStringLiteral("1")));
        // A folder in the way of the temporary file fails every try until it is taken away.
        QVERIFY(QDir().mkpath(storeFile_ + ".tmp/blocker"));
        bool finished = false;
        bool failed = false;
        // The coroutine reaches the locals through the lambda object, so write has to outlive
        // task. It turns the exception into a flag, which lets the test poll for the end while it
        // drives the clock.
        auto write = [&]() -> QCoro::Task<> {
            try {
                co_await storage.write(QStringLiteral("b"), QStringLiteral("2"));
            } catch (const SecureStoreException&) {
                failed = true;
            }
            finished = true;
        };
        auto task = write();
        // The protector answers through the real event loop, so the test lets it run until the
        // store waits on its pause timer or has finished.
        QTRY_VERIFY(clock.activeTimers() == 1 || finished);
        // The first try has failed before the loop, and each turn brings one more failure. For 3
        // failing tries the loop runs twice, then the folder is removed and one more pause leads
        // to the try that succeeds.
        for (int pause = 1; pause < failingTries && !finished; ++pause) {
            QCOMPARE(clock.nextDueIn(), std::optional(std::chrono::milliseconds(50)));
            clock.advance(std::chrono::milliseconds(50));
            QTRY_VERIFY(clock.activeTimers() == 1 || finished);
        }
        if (!finished) {
            QDir(storeFile_ + ".tmp").removeRecursively();
            clock.advance(std::chrono::milliseconds(50));
        }
        QTRY_VERIFY(finished);
        QCOMPARE(failed, !saved);
        // A save that gives up must leave the earlier map as it was.
        const SecretMap expected = saved ? SecretMap{{"a", "1"}, {"b", "2"}} : SecretMap{{"a", "1"}};
        QCOMPARE(waitForTask(storage.load()), expected);
    }

private:
    DpapiJsonFileMapStorage makeStorage() {
        // The path function reads the members of this test object when it is called, so the
        // storage must not be used after the object is gone. The protector is shared by each
        // storage made here.
        return DpapiJsonFileMapStorage(
            [this] { return DpapiJsonFileMapStorage::Paths{storeFile_, olderFile_}; }, protector_);
    }

    std::optional<QTemporaryDir> dir_;
    std::shared_ptr<FakeProtector> protector_;
    QString storeFile_;
    QString olderFile_;
    // Declared last and so destroyed first, while the folder and the paths still exist.
    std::optional<DpapiJsonFileMapStorage> store_;
};

QTEST_GUILESS_MAIN(TestSecureStore)
#include "tst_secure_store.moc"
