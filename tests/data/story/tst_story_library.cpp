// The reader's story library: favourites and reading history kept as JSON lists in the preferences, read
// leniently entry by entry, changed one change at a time, and the favourites pinned at the top of a list.

#include "core/db/app_database.h"
#include "core/db/database_exception.h"
#include "data/story/story_library.h"
#include "memory_story_prefs.h"
#include "task_wait.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace tavirelo;
using tavirelo::test::MemoryStoryPrefs;
using tavirelo::test::waitForTask;

namespace {

// A fixed instant instead of the clock: marks built twice for the same slug are equal, and their
// JSON can be compared as text.
const QDateTime kNow = QDateTime::fromMSecsSinceEpoch(1717000000000);

// An empty title or author asks for the default, so this helper cannot build a mark with either
// one blank. The chapter title follows n: mark("a", 2) carries "Chương 2", and n = 0 leaves it
// empty. The pinning tests match their queries against these defaults, so changing "Truyện " or
// "Lam Phong" changes their results.
StoryMark mark(const QString& slug, qint64 n = 0, const QString& title = {}, const QString& author = {}) {
    return StoryMark{slug, title.isEmpty() ? QStringLiteral("Truyện ") + slug : title,
                     author.isEmpty() ? QStringLiteral("Lam Phong") : author, 120, true, n,
                     n > 0 ? QStringLiteral("Chương %1").arg(n) : QString(), kNow};
}

// Reduces a list to its slugs, so one comparison checks both which entries are there and their
// order.
QStringList slugs(const QList<StoryMark>& marks) {
    QStringList list;
    for (const StoryMark& m : marks) list << m.slug;
    return list;
}

QStringList slugs(const QList<Story>& stories) {
    QStringList list;
    for (const Story& story : stories) list << story.slug;
    return list;
}

// A stored list of marks s<count-1> (newest) ... s0 (oldest).
QString storedList(int count) {
    // The text is joined by hand from toJson(), so it has the form the library stores. A comma
    // goes only between entries, because a trailing one is not valid JSON. storedList(3) gives s2,
    // s1, s0.
    QByteArray text("[");
    for (int i = count - 1; i >= 0; --i) {
        text += mark(QStringLiteral("s%1").arg(i)).toJson();
        if (i > 0) text += ',';
    }
    return QString::fromUtf8(text + ']');
}

// Sets an author slug, which a StoryMark does not carry. That is how a listed story can be told
// from one made out of a mark.
Story story(const QString& slug) {
    Story s;
    s.slug = slug;
    s.title = QStringLiteral("Truyện ") + slug;
    s.authorSlug = QStringLiteral("tac-gia");
    return s;
}

}  // namespace

// Most tests plant text under a key or call the library, drive the task to its end with
// waitForTask, then check the list read back or the raw stored text. MemoryStoryPrefs answers
// without suspending, so calls on it do not interleave; the tests for overlapping calls and for
// failures therefore build their own DbStoryPrefs over a database.
class TestStoryLibrary : public QObject {
    Q_OBJECT

    MemoryStoryPrefs memory;
    // Declared after memory, because members are built in that order and the library is given the
    // store.
    StoryLibraryX library{memory};

private slots:
    // Qt Test runs this before each test function and before each data row, so no list leaks from
    // one case into the next.
    void init() { memory.values.clear(); }

    void markIsStoredWithItsKeysInOrder() {
        // The title holds a quote, a backslash and a line break, the characters JSON has to
        // escape. The comparison is by bytes, so key order, spacing and unescaped Vietnamese
        // letters are all part of the stored format.
        StoryMark m = mark(QStringLiteral("tieng-sao"), 3, QStringLiteral("Tiếng \"Sáo\"\\\n"));
        // The odd 123 milliseconds would show a time cut to whole seconds.
        m.at = QDateTime::fromMSecsSinceEpoch(1700000000123);
        const QByteArray expected = "{\"slug\":\"tieng-sao\",\"title\":\"Tiếng \\\"Sáo\\\"\\\\\\n\","
                                    "\"author\":\"Lam Phong\",\"chapterCount\":120,\"hasAudio\":true,\"n\":3,"
                                    "\"chapterTitle\":\"Chương 3\",\"at\":1700000000123}";
        QCOMPARE(m.toJson(), expected);
        QCOMPARE(StoryMark::fromJson(QJsonDocument::fromJson(m.toJson()).object()), std::optional(m));
    }

    // The result tells the state after the call: true when the story has become a favourite, false
    // when it has been removed. New favourites go to the front, so a then b reads as b, a.
    void toggleAddsFirstThenRemoves() {
        QVERIFY(waitForTask(library.toggleFavorite(mark(QStringLiteral("a")))));
        QVERIFY(waitForTask(library.toggleFavorite(mark(QStringLiteral("b")))));
        QCOMPARE(slugs(waitForTask(library.favorites())), QStringList({"b", "a"}));
        QVERIFY(!waitForTask(library.toggleFavorite(mark(QStringLiteral("a")))));
        QCOMPARE(slugs(waitForTask(library.favorites())), QStringList({"b"}));
        // Looks past the reader at the stored text: a compact array with no spaces around its
        // entries.
        QCOMPARE(memory.values.value(StoryLibraryX::kFavoritesKey), QString::fromUtf8("[" + mark("b").toJson() + "]"));
    }

    void the501stFavoriteDropsTheOldest() {
        // The list starts full, s499 down to s0. Adding one puts it first, moves s499 to second
        // place and pushes out s0, so the size stays 500 and s1 becomes the last.
        memory.values.insert(StoryLibraryX::kFavoritesKey, storedList(500));
        QVERIFY(waitForTask(library.toggleFavorite(mark(QStringLiteral("moi")))));
        const QList<StoryMark> favorites = waitForTask(library.favorites());
        QCOMPARE(favorites.size(), 500);
        QCOMPARE(favorites.first().slug, QStringLiteral("moi"));
        QCOMPARE(favorites[1].slug, QStringLiteral("s499"));
        QCOMPARE(favorites.last().slug, QStringLiteral("s1"));
    }

    // History holds one entry per slug. Recording a, b, a leaves a, b, and the entry for a carries
    // the newer chapter 2 with its title, not the chapter 1 recorded first.
    void recordingAgainMovesTheStoryToTheFront() {
        waitForTask(library.recordHistory(mark(QStringLiteral("a"), 1)));
        waitForTask(library.recordHistory(mark(QStringLiteral("b"), 4)));
        waitForTask(library.recordHistory(mark(QStringLiteral("a"), 2)));
        const QList<StoryMark> history = waitForTask(library.history());
        QCOMPARE(slugs(history), QStringList({"a", "b"}));
        QCOMPARE(history.first().n, qint64(2));
        QCOMPARE(history.first().chapterTitle, QStringLiteral("Chương 2"));
    }

    void the101stStoryDropsTheOldestAndRemovalsKeepTheRest() {
        // History is bounded at 100, favourites at 500. With "moi" in front s0 falls out, and
        // removing s50 then leaves 99.
        memory.values.insert(StoryLibraryX::kHistoryKey, storedList(100));
        waitForTask(library.recordHistory(mark(QStringLiteral("moi"), 1)));
        QList<StoryMark> history = waitForTask(library.history());
        QCOMPARE(history.size(), 100);
        QCOMPARE(history.last().slug, QStringLiteral("s1"));
        waitForTask(library.removeHistory(QStringLiteral("s50")));
        history = waitForTask(library.history());
        QCOMPARE(history.size(), 99);
        QVERIFY(!slugs(history).contains(QStringLiteral("s50")));
        waitForTask(library.clearHistory());
        // Clearing stores an empty array and does not just drop the key: a missing key would give
        // a null text here.
        QCOMPARE(memory.values.value(StoryLibraryX::kHistoryKey), QStringLiteral("[]"));
    }

    void unreadableListsAreEmpty_data() {
        QTest::addColumn<QString>("stored");
        QTest::newRow("[]") << "[]";
        QTest::newRow("empty text") << "";
        QTest::newRow("empty object") << "{}";
        QTest::newRow("not JSON") << "lịch sử";
        // The text ends in a digit, "}" and "]"; cutting these three leaves the last entry and the
        // array open. The complete s1 entry before the cut is not rescued, since the text no
        // longer parses as a whole.
        QTest::newRow("cut short") << storedList(2).chopped(3);
    }
    void unreadableListsAreEmpty() {
        QFETCH(QString, stored);
        memory.values.insert(StoryLibraryX::kHistoryKey, stored);
        QCOMPARE(waitForTask(library.history()), QList<StoryMark>());
    }

    // A usable slug and title decide whether an entry stays, and so does a time within range: d
    // has both texts but is dropped for 9e15. Other fields of a wrong type fall back to a default
    // and the entry stays. Entry f has an empty title as well as a huge time, so it does not show
    // which of them rejects it.
    void badEntriesAreSkippedAlone() {
        memory.values.insert(StoryLibraryX::kFavoritesKey, QStringLiteral(R"([
            {"slug": "a", "title": "A", "hasAudio": 1, "at": 1.7e12, "chapterCount": 12.9},
            {"title": "Không có slug"},
            {"slug": "", "title": "Slug rỗng"},
            {"slug": "c", "title": 7},
            {"slug": 5, "title": "Slug số"},
            "chuỗi",
            {"slug": "d", "title": "D", "at": 9e15},
            {"slug": "e", "title": "E", "at": "1700000000000", "hasAudio": "true", "author": 3},
            {"slug": "f", "title": "", "at": 1e300},
            {"slug": "g", "title": "G", "hasAudio": true, "n": "4"}])"));
        const QList<StoryMark> favorites = waitForTask(library.favorites());
        QCOMPARE(slugs(favorites), QStringList({"a", "e", "g"}));
        QCOMPARE(favorites[0].at, QDateTime::fromMSecsSinceEpoch(1700000000000));
        // Checked apart from the value, because QDateTime compares instants and a UTC time would
        // pass the line above.
        QCOMPARE(favorites[0].at.timeSpec(), Qt::LocalTime);
        QVERIFY(!favorites[0].hasAudio);
        // Fractions are cut, not rounded: 12.9 gives 12.
        QCOMPARE(favorites[0].chapterCount, qint64(12));
        QCOMPARE(favorites[1].at, QDateTime::fromMSecsSinceEpoch(0));  // a text is no time
        QVERIFY(!favorites[1].hasAudio);
        QCOMPARE(favorites[1].author, QString());
        QCOMPARE(favorites[2].at, QDateTime::fromMSecsSinceEpoch(0));  // no time: the epoch
        QVERIFY(favorites[2].hasAudio);
        // The text "4" is not taken as a number here, while Story::fromJson reads a chapterCount
        // of "12" as 12.
        QCOMPARE(favorites[2].n, qint64(0));
    }

    // One entry with a date out of range used to make the whole list read as empty, and the next toggle
    // wrote that empty list back.
    void aToggleKeepsTheFavoritesBesideAnEntryOutOfRange() {
        // mid(1) takes the opening bracket off the second list, so the joined text is one array:
        // x, s2, s1, s0. Only x is lost when the toggle writes the list back.
        memory.values.insert(StoryLibraryX::kFavoritesKey,
                             QStringLiteral(R"([{"slug": "x", "title": "X", "at": 1e16}, )") + storedList(3).mid(1));
        QVERIFY(waitForTask(library.toggleFavorite(mark(QStringLiteral("moi")))));
        QCOMPARE(slugs(waitForTask(library.favorites())), QStringList({"moi", "s2", "s1", "s0"}));
    }

    // Both toggles read the list before either wrote it back when nothing kept them apart.
    void overlappingTogglesAreBothKept() {
        // Declared before the database, whose path callback refers to it; it is destroyed last,
        // after the database is gone.
        QTemporaryDir dir;
        db::AppDatabase database([&dir] { return dir.filePath(QStringLiteral("story.sqlite")); });
        DbStoryPrefs prefs(database);
        StoryLibraryX stored(prefs);
        // All four calls are made before any is waited for. The results hold only if they take
        // effect in call order: a added, b added, a removed, which leaves b. The history call in
        // between must not disturb the favourites.
        QCoro::Task<bool> first = stored.toggleFavorite(mark(QStringLiteral("a")));
        QCoro::Task<bool> second = stored.toggleFavorite(mark(QStringLiteral("b")));
        QCoro::Task<> history = stored.recordHistory(mark(QStringLiteral("c"), 1));
        QCoro::Task<bool> third = stored.toggleFavorite(mark(QStringLiteral("a")));
        QVERIFY(waitForTask(std::move(first)));
        QVERIFY(waitForTask(std::move(second)));
        waitForTask(std::move(history));
        QVERIFY(!waitForTask(std::move(third)));
        QCOMPARE(slugs(waitForTask(stored.favorites())), QStringList({"b"}));
        QCOMPARE(slugs(waitForTask(stored.history())), QStringList({"c"}));
    }

    // Removals read the list under the same turn as the write: two of them leave the story out.
    void overlappingRemovalsRemoveOnce() {
        QTemporaryDir dir;
        db::AppDatabase database([&dir] { return dir.filePath(QStringLiteral("story.sqlite")); });
        DbStoryPrefs prefs(database);
        StoryLibraryX stored(prefs);
        waitForTask(stored.toggleFavorite(mark(QStringLiteral("a"))));
        waitForTask(stored.toggleFavorite(mark(QStringLiteral("b"))));
        QCoro::Task<> first = stored.removeFavorite(QStringLiteral("a"));
        QCoro::Task<> second = stored.removeFavorite(QStringLiteral("a"));
        // Removing a slug that is not in the list must leave the other entries alone, just as the
        // second removal of a must.
        QCoro::Task<> absent = stored.removeFavorite(QStringLiteral("khong-co"));
        waitForTask(std::move(first));
        waitForTask(std::move(second));
        waitForTask(std::move(absent));
        QCOMPARE(slugs(waitForTask(stored.favorites())), QStringList({"b"}));
    }

    // A write that fails is lost with a diagnostic line; the toggle reports what it tried to write.
    void aFailedWriteLeavesTheListAsItWas() {
        // The callback throws when the database asks for its path, so each use of this database
        // fails.
        db::AppDatabase broken([]() -> QString { throw db::DatabaseException(QStringLiteral("ổ đĩa đầy")); });
        DbStoryPrefs prefs(broken);
        // Must come before the toggle that logs it. Qt Test also fails the test if the announced
        // message does not arrive.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^story: không lưu được story\\.favorites")));
        // The failed read counts as an empty list, so the toggle adds and returns true. The
        // temporary library lives until the end of the full expression, by which time waitForTask
        // has finished the coroutine using it.
        QVERIFY(waitForTask(StoryLibraryX(prefs).toggleFavorite(mark(QStringLiteral("a")))));
        QCOMPARE(waitForTask(StoryLibraryX(prefs).favorites()), QList<StoryMark>());
    }

    void pinFavorites_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<qint64>("page");
        QTest::addColumn<QStringList>("expected");
        // Favourites A (newest, not listed) and B; stories B, C, D.
        QTest::newRow("page 1") << "" << qint64(1) << QStringList{"a", "b", "c", "d"};
        QTest::newRow("page 0 counts as 1") << "" << qint64(0) << QStringList{"a", "b", "c", "d"};
        // The query is trimmed and compared without regard to case, also for letters such as Ệ.
        // Only b matches, so a is not pinned.
        QTest::newRow("query by title, any case") << "  TRUYỆN B " << qint64(1) << QStringList{"b", "c", "d"};
        // Only a, by "Sông Hương", matches. The b in the result is the listed story in its usual
        // place, not a pinned one.
        QTest::newRow("query by author") << "hương" << qint64(1) << QStringList{"a", "b", "c", "d"};
        QTest::newRow("query matching none") << "zzz" << qint64(1) << QStringList{"b", "c", "d"};
        // Favourites that match the query were shown on page 1, so later pages leave them out of
        // the list and pin nothing.
        QTest::newRow("page 2 drops the pinned") << "" << qint64(2) << QStringList{"c", "d"};
        // Here b does not match, so page 1 did not pin it; dropping it from page 2 would hide it
        // altogether.
        QTest::newRow("page 2 keeps what fails the query") << "truyện a" << qint64(2) << QStringList{"b", "c", "d"};
    }
    void pinFavorites() {
        QFETCH(QString, query);
        QFETCH(qint64, page);
        QFETCH(QStringList, expected);
        const QList<StoryMark> favorites{mark(QStringLiteral("a"), 0, {}, QStringLiteral("Sông Hương")),
                                         mark(QStringLiteral("b"))};
        const QList<Story> stories{story("b"), story("c"), story("d")};
        QCOMPARE(slugs(pinFavoritesOnPage(stories, favorites, page, query)), expected);
    }

    void pinnedStoriesComeFromTheListOrTheMark() {
        // The namespace must be spelled out, since the test function pinFavorites hides the free
        // function of that name inside this class.
        const QList<Story> pinned = tavirelo::pinFavorites({story("b"), story("c")}, {mark("a"), mark("b")});
        QCOMPARE(pinned[0].title, QStringLiteral("Truyện a"));
        QCOMPARE(pinned[0].author, QStringLiteral("Lam Phong"));
        QCOMPARE(pinned[0].chapterCount, qint64(120));
        // A mark knows only whether there is audio, so true becomes a count of 1.
        QCOMPARE(pinned[0].audioChapterCount, qint64(1));
        QCOMPARE(pinned[0].authorSlug, QString());
        QCOMPARE(pinned[1], story("b"));  // the listed story, not one made from the mark
        QCOMPARE(slugs(tavirelo::pinFavorites({story("c")}, {})), QStringList({"c"}));
    }
};

// A QCoreApplication without a GUI is enough here. The moc include below is needed because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestStoryLibrary)
#include "tst_story_library.moc"
