// The recent searches in a real database file: what each change stores, changes made while the stored list
// still loads (they wait for it rather than write over it), and a write the disk refuses.

#include "core/db/app_database_provider.h"
#include "data/session/signed_in_provider.h"
#include "features/search/recent_searches.h"
#include "refused_writes.h"
#include "task_wait.h"
#include "test_user.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QSemaphore>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <functional>

using namespace tavirelo;
using namespace tavirelo::search;
using tavirelo::test::testUserProvider;
using tavirelo::test::waitForTask;
using namespace Qt::StringLiterals;

namespace {

using Change = std::function<QCoro::Task<>(RecentSearches&)>;

struct Stand {
    QTemporaryDir folder;
    QString file = folder.filePath(u"tavirelo.sqlite"_s);
    db::AppDatabase database{[this] { return file; }};

    // The run's database opens the file only once the test lets it: until then the list loads.
    QSemaphore opening;
    db::AppDatabase gated{[this] {
        opening.acquire();
        return file;
    }};
    std::unique_ptr<ProviderScope> scope;

    // A new run over the same database, signed out until the test user signs in.
    void open(db::AppDatabase* runDatabase = nullptr) {
        scope = std::make_unique<ProviderScope>(std::vector<ProviderOverride>{
            db::appDatabaseProvider.overrideWithValue(runDatabase ? runDatabase : &database),
            auth::signedInProvider.overrideWith([](Ref& ref) { return ref.watch(testUserProvider); })});
    }
    RecentSearches* recent() { return scope->notifier(recentSearchesProvider); }
    QStringList loaded() { return waitForTask(scope->future(recentSearchesProvider)); }
    std::optional<QString> stored() { return waitForTask(database.getValue(RecentSearches::kKey)); }
    void store(const QString& text) { waitForTask(database.setValue(RecentSearches::kKey, text)); }
};

}  // namespace

class TestRecentSearches : public QObject {
    Q_OBJECT

private slots:
    void changesAreStored() {
        Stand stand;
        stand.store(u"[\"naruto\",\"bleach\"]"_s);
        stand.open();
        QCOMPARE(stand.loaded(), QStringList({"naruto", "bleach"}));

        waitForTask(stand.recent()->add(u"Naruto"_s));
        QCOMPARE(stand.stored(), std::optional(u"[\"Naruto\",\"bleach\"]"_s));
        waitForTask(stand.recent()->add(u" x "_s));
        QCOMPARE(stand.stored(), std::optional(u"[\"Naruto\",\"bleach\"]"_s));

        for (int i = 1; i <= 9; ++i) waitForTask(stand.recent()->add(u"tìm %1"_s.arg(i)));
        const QStringList ten = stand.scope->read(recentSearchesProvider).value();
        QCOMPARE(ten.size(), 10);
        QCOMPARE(ten.first(), u"tìm 9"_s);
        QCOMPARE(ten.last(), u"Naruto"_s);  // "bleach" was the oldest
        QCOMPARE(QJsonDocument::fromJson(stand.stored()->toUtf8()).array().size(), 10);

        for (const QString& entry : ten) waitForTask(stand.recent()->remove(entry));
        QVERIFY(!stand.stored());
        stand.open();
        QCOMPARE(stand.loaded(), QStringList());
    }

    // Another user signing in reads the list again.
    void anotherUserReadsTheListAgain() {
        Stand stand;
        stand.store(u"[\"naruto\"]"_s);
        stand.open();
        QCOMPARE(stand.loaded(), QStringList({"naruto"}));
        stand.store(u"[\"bleach\"]"_s);
        stand.scope->notifier(testUserProvider)->signIn(u"65f1c2a9e4b0a1d2c3f40001"_s);
        stand.scope->flush();
        QCOMPARE(stand.loaded(), QStringList({"bleach"}));
    }

    // A change issued while the stored list loads applies to the stored list, never to the empty placeholder.
    void aChangeWhileLoadingWaitsForTheStoredList_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("add") << Change([](RecentSearches& r) { return r.add(u"mới"_s); })
                             << QStringList({"mới", "naruto", "bleach"});
        QTest::newRow("remove") << Change([](RecentSearches& r) { return r.remove(u"naruto"_s); })
                                << QStringList({"bleach"});
        QTest::newRow("clear") << Change([](RecentSearches& r) { return r.clear(); }) << QStringList();
    }
    void aChangeWhileLoadingWaitsForTheStoredList() {
        QFETCH(Change, change);
        QFETCH(QStringList, expected);
        Stand stand;
        stand.store(u"[\"naruto\",\"bleach\"]"_s);
        stand.open(&stand.gated);
        RecentSearches* recent = stand.recent();
        QVERIFY(stand.scope->read(recentSearchesProvider).isLoading());
        QCoro::Task<> changing = change(*recent);
        stand.opening.release();
        waitForTask(std::move(changing));
        QCOMPARE(stand.scope->read(recentSearchesProvider).value(), expected);
        stand.open();
        QCOMPARE(stand.loaded(), expected);
    }

    // The disk refuses the write: the change is logged, not thrown, and the list stays for the run.
    void aRefusedWriteKeepsTheListInMemory() {
        Stand stand;
        stand.store(u"[\"naruto\"]"_s);
        test::refuseWritesOf(stand.file, RecentSearches::kKey);
        stand.open();
        stand.loaded();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"Không lưu được tìm kiếm gần đây"_s));
        waitForTask(stand.recent()->add(u"bleach"_s));
        QCOMPARE(stand.scope->read(recentSearchesProvider).value(), QStringList({"bleach", "naruto"}));
        QCOMPARE(stand.stored(), std::optional(u"[\"naruto\"]"_s));
    }
};

QTEST_GUILESS_MAIN(TestRecentSearches)
#include "tst_recent_searches.moc"
