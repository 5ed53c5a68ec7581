// The reader's story preferences: how each stored text reads back, what each setter stores, the voice key
// that would collide with the preferred voice, and the database store that never fails its caller.

#include "core/db/app_database.h"
#include "core/db/database_exception.h"
#include "data/story/story_prefs.h"
#include "memory_story_prefs.h"
#include "task_wait.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace tavirelo;
using tavirelo::test::MemoryStoryPrefs;
using tavirelo::test::waitForTask;

// There is no init() here and the store is shared, so each test has to set up the keys it reads:
// through store(), by replacing memory.values, or by calling the setter first. Tests that compare
// the whole hash must empty or replace it before they start.
class TestStoryPrefs : public QObject {
    Q_OBJECT

    MemoryStoryPrefs memory;
    // Declared after memory, because it is built from that store.
    StoryPrefsX prefs{memory};

    // Leaves exactly one key, or none when value is nullopt. A missing key and an empty text are
    // different cases, which is why the data columns are optionals. As it is not a slot, Qt Test
    // does not run it as a test.
    void store(const QString& key, const std::optional<QString>& value) {
        memory.values.clear();
        if (value) memory.values.insert(key, *value);
    }

private slots:
    void rate_data() {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<double>("expected");
        // A number that parses but is not one of the offered rates gives the default 1.0, not the
        // nearest step.
        QTest::newRow("1.1 is no step") << std::optional<QString>("1.1") << 1.0;
        QTest::newRow("2") << std::optional<QString>("2") << 2.0;
        QTest::newRow("0.75") << std::optional<QString>("0.75") << 0.75;
        QTest::newRow("1.25") << std::optional<QString>("1.25") << 1.25;
        QTest::newRow("not a number") << std::optional<QString>("nhanh") << 1.0;
        QTest::newRow("nothing") << std::optional<QString>() << 1.0;
    }
    void rate() {
        QFETCH(std::optional<QString>, stored);
        QFETCH(double, expected);
        store(StoryPrefsX::kRateKey, stored);
        QCOMPARE(waitForTask(prefs.rate()), expected);
    }

    // A whole rate keeps its ".0". The setter does not check the steps: 1.1 is stored as given,
    // and it is rate() that turns it into 1.0 on reading.
    void rateIsStoredInItsShortestForm() {
        // Only the first pair is spelled out; its type is what the braced ones after it are
        // converted to.
        for (const auto& [rate, text] : {std::pair{1.0, "1.0"}, {1.25, "1.25"}, {2.0, "2.0"}, {1.1, "1.1"}}) {
            waitForTask(prefs.setRate(rate));
            QCOMPARE(memory.values.value(StoryPrefsX::kRateKey), QString::fromLatin1(text));
        }
    }

    void fontSize_data() {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<double>("expected");
        // Numbers out of range move to the nearer limit, 14 or 28, while a missing or unreadable
        // text gives the default 18.
        QTest::newRow("40 is too large") << std::optional<QString>("40") << 28.0;
        QTest::newRow("9 is too small") << std::optional<QString>("9") << 14.0;
        QTest::newRow("nothing") << std::optional<QString>() << 18.0;
        QTest::newRow("not a number") << std::optional<QString>("lớn") << 18.0;
        QTest::newRow("within") << std::optional<QString>("21") << 21.0;
    }
    void fontSize() {
        QFETCH(std::optional<QString>, stored);
        QFETCH(double, expected);
        store(StoryPrefsX::kFontSizeKey, stored);
        QCOMPARE(waitForTask(prefs.fontSize()), expected);
    }

    void fontSizeIsStoredRoundedAndUnclamped() {
        // Halves round up, 17.5 to "18", and 40 is stored untouched. The range is applied on
        // reading, so a caller cannot rely on the stored text being within it.
        for (const auto& [size, text] : {std::pair{17.5, "18"}, {16.4, "16"}, {40.0, "40"}}) {
            waitForTask(prefs.setFontSize(size));
            QCOMPARE(memory.values.value(StoryPrefsX::kFontSizeKey), QString::fromLatin1(text));
        }
        QCOMPARE(clampStoryFontSize(13.0), 14.0);
        QCOMPARE(clampStoryFontSize(30.0), 28.0);
    }

    void lastChapter_data() {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<std::optional<qint64>>("expected");
        // Chapters count from 1, so 0 and negative numbers read as no chapter at all.
        QTest::newRow("0") << std::optional<QString>("0") << std::optional<qint64>();
        QTest::newRow("-3") << std::optional<QString>("-3") << std::optional<qint64>();
        QTest::newRow("a letter") << std::optional<QString>("a") << std::optional<qint64>();
        QTest::newRow("nothing") << std::optional<QString>() << std::optional<qint64>();
        QTest::newRow("12") << std::optional<QString>("12") << std::optional<qint64>(12);
    }
    void lastChapter() {
        QFETCH(std::optional<QString>, stored);
        QFETCH(std::optional<qint64>, expected);
        // The key is written out and not built by a helper, so a change to its format, which would
        // lose readers' saved places, fails here.
        store(QStringLiteral("story.last.tien-nghich.v1"), stored);
        QCOMPARE(waitForTask(prefs.lastChapter(QStringLiteral("tien-nghich"))), expected);
    }

    // Slashes and blanks in a slug go into the key unescaped.
    void keysTakeTheSlugAsItStands() {
        memory.values.clear();
        waitForTask(prefs.setLastChapter(QStringLiteral("a/b c"), 7));
        waitForTask(prefs.setVoice(QStringLiteral("a/b c"), QStringLiteral("bac-nu")));
        // Comparing the whole hash also shows that no other key was written. The extra parentheses
        // keep the macro from splitting its arguments at the commas inside the braces.
        QCOMPARE(memory.values, (QHash<QString, QString>{{"story.last.a/b c.v1", "7"}, {"story.voice.a/b c.v1", "bac-nu"}}));
        QCOMPARE(waitForTask(prefs.voice(QStringLiteral("a/b c"))), std::optional<QString>("bac-nu"));
        QCOMPARE(waitForTask(prefs.voice(QStringLiteral("khac"))), std::nullopt);
    }

    void autoNext_data() {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<bool>("expected");
        // Only the exact text "false" switches this off; a missing key, "False" and "0" all leave
        // it on.
        QTest::newRow("missing") << std::optional<QString>() << true;
        QTest::newRow("False") << std::optional<QString>("False") << true;
        QTest::newRow("0") << std::optional<QString>("0") << true;
        QTest::newRow("false") << std::optional<QString>("false") << false;
    }
    void autoNext() {
        QFETCH(std::optional<QString>, stored);
        QFETCH(bool, expected);
        store(StoryPrefsX::kAutoNextKey, stored);
        QCOMPARE(waitForTask(prefs.autoNext()), expected);
        // Stores the opposite of what was just read, so both texts are covered across the rows.
        waitForTask(prefs.setAutoNext(!expected));
        QCOMPARE(memory.values.value(StoryPrefsX::kAutoNextKey), QString::fromLatin1(expected ? "false" : "true"));
    }

    void clearingThePreferredVoiceStoresAnEmptyText() {
        waitForTask(prefs.setPreferredVoice(QStringLiteral("bac-nu")));
        QCOMPARE(waitForTask(prefs.preferredVoice()), std::optional<QString>("bac-nu"));
        waitForTask(prefs.setPreferredVoice(std::nullopt));
        QCOMPARE(memory.values.value(StoryPrefsX::kPreferredVoiceKey), QString(""));
        // Needed beside the comparison above: value() gives a null text for a missing key, and
        // QString treats null and empty as equal.
        QVERIFY(memory.values.contains(StoryPrefsX::kPreferredVoiceKey));
        // On reading, the empty text counts as no preferred voice.
        QCOMPARE(waitForTask(prefs.preferredVoice()), std::nullopt);
    }

    // "story.voice.preferred.v1" is the preferred voice: the story "preferred" has no voice of its own.
    void theSlugPreferredCannotOverwriteThePreferredVoice() {
        memory.values = {{StoryPrefsX::kPreferredVoiceKey, "bac-nu"}};
        // The collision itself: the slug put into the voice key pattern gives the preferred
        // voice's key.
        QCOMPARE(StoryPrefsX::voiceKey(QStringLiteral("preferred")), StoryPrefsX::kPreferredVoiceKey);
        QCOMPARE(waitForTask(prefs.voice(QStringLiteral("preferred"))), std::nullopt);
        // The setter refuses this slug with a warning, which has to be announced before the call.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^story: .*preferred")));
        waitForTask(prefs.setVoice(QStringLiteral("preferred"), QStringLiteral("nam-nam")));
        // The stored voice is still "bac-nu", so "nam-nam" was not written under any key.
        QCOMPARE(memory.values, (QHash<QString, QString>{{StoryPrefsX::kPreferredVoiceKey, "bac-nu"}}));
        QCOMPARE(waitForTask(prefs.preferredVoice()), std::optional<QString>("bac-nu"));
    }

    void databaseStoreRoundTrip() {
        QTemporaryDir dir;
        db::AppDatabase database([&dir] { return dir.filePath(QStringLiteral("story.sqlite")); });
        DbStoryPrefs stored(database);
        waitForTask(StoryPrefsX(stored).setRate(1.75));
        // Reads from the database directly, which shows that the store passes key and text on
        // unchanged.
        QCOMPARE(waitForTask(database.getValue(StoryPrefsX::kRateKey)), std::optional<QString>("1.75"));
        QCOMPARE(waitForTask(StoryPrefsX(stored).rate()), 1.75);
    }

    // A database that cannot be opened reads as nothing, and a write is lost with a diagnostic line.
    void databaseFailuresNeverReachTheCaller() {
        db::AppDatabase broken([]() -> QString { throw db::DatabaseException(QStringLiteral("ổ đĩa đầy")); });
        DbStoryPrefs stored(broken);
        QCOMPARE(waitForTask(stored.read(StoryPrefsX::kRateKey)), std::nullopt);
        // The failed read looks like a missing key, so the getter falls back to its default.
        QCOMPARE(waitForTask(StoryPrefsX(stored).fontSize()), 18.0);
        // The line has to name the key and carry the database's own error text, so a lost setting
        // can be traced.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^story: không lưu được story\\.rate\\.v1 .*ổ đĩa đầy")));
        // Passes only if the task ends without an exception.
        waitForTask(StoryPrefsX(stored).setRate(1.5));
    }
};

QTEST_GUILESS_MAIN(TestStoryPrefs)
#include "tst_story_prefs.moc"
