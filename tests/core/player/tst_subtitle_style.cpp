// The viewer's subtitle style on a real database file: what stored texts load as (clamping, colours,
// rounding of the offset, wrong types, text that is not an object), the default look and the modes, and the
// controller: publishing before storing, quick changes, reset, a failed write, a change during the load.

#include "core/db/app_database_provider.h"
#include "core/db/database_exception.h"
#include "core/player/subtitle_style_store.h"
#include "refused_writes.h"
#include "task_wait.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QSemaphore>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::player;
using test::waitForTask;

namespace QTest {
// QCOMPARE calls this to print both styles when they differ. Qt Test frees the result with
// delete[], which is why the text is copied with qstrdup; the byte array it comes from is gone at
// the end of the statement.
template <>
char* toString(const SubtitleStyle& style) {
    return qstrdup(QJsonDocument(style.toJson()).toJson(QJsonDocument::Compact).constData());
}
}  // namespace QTest

namespace {

// Fields are written directly, without the normalising that copyWith does. Expected values are
// therefore spelled out by the test itself, and a raw value such as a font size of 500 can be
// handed to the controller.
SubtitleStyle defaultWith(const std::function<void(SubtitleStyle&)>& change) {
    SubtitleStyle style;
    change(style);
    return style;
}

}  // namespace

class TestSubtitleStyle : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // The scope holds a plain pointer to this database, so the database must outlive it. The order
    // of the two members and the order in cleanup() both see to that.
    std::unique_ptr<db::AppDatabase> db_;
    std::unique_ptr<ProviderScope> scope_;

    QString file() const { return dir_.filePath(QStringLiteral("tavirelo.sqlite")); }
    // Reads the text under the key straight from the database, past the style store, so a test can
    // tell a missing row from a stored default.
    std::optional<QString> stored() { return waitForTask(db_->getValue(SubtitleStyleStore::kKey)); }
    // Uses a new store, so the result comes from the database and not from what the controller
    // currently publishes. The temporary store lives until waitForTask returns.
    SubtitleStyle load() { return waitForTask(SubtitleStyleStore(*db_).load()); }
    SubtitleStyleController* controller() { return scope_->notifier(subtitleStyleProvider); }
    SubtitleStyle published() { return scope_->read(subtitleStyleProvider).value(); }

private slots:
    // Runs before each test and each data row. The file of the run before is removed before a
    // database is made on that path, so no stored style carries over.
    void init() {
        QVERIFY(dir_.isValid());
        QFile::remove(file());
        db_ = std::make_unique<db::AppDatabase>([path = file()] { return path; });
        scope_ = std::make_unique<ProviderScope>(
            std::initializer_list<ProviderOverride>{db::appDatabaseProvider.overrideWithValue(db_.get())});
    }
    void cleanup() {
        scope_.reset();
        db_.reset();
    }

    void storedTextsLoad_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<SubtitleStyle>("style");
        // Out-of-range numbers move to the nearest end: size 200 becomes 100 and height -5 becomes
        // 0.
        QTest::newRow("too big, below the screen")
            << R"({"fontSize":200,"positionY":-5})" << defaultWith([](auto& s) { s.fontSize = 100; s.positionY = 0; });
        // The opacity of -1 is not named in the expected style because it is clamped to the value
        // the default already has.
        QTest::newRow("every range's other end")
            << R"({"fontSize":3,"outlineWidth":99,"backgroundOpacity":-1,"positionX":-90,"positionY":150})"
            << defaultWith([](auto& s) { s.fontSize = 16; s.outlineWidth = 40; s.positionX = -40; s.positionY = 100; });
        // Three digits are doubled one by one, so 0f0 becomes 00FF00. The # is added when missing,
        // surrounding spaces go, and letters are stored in capitals.
        QTest::newRow("three hex digits") << R"({"color":"0f0","outlineColor":" #abcdef "})"
                                          << defaultWith([](auto& s) { s.color = "#00FF00"; s.outlineColor = "#ABCDEF"; });
        QTest::newRow("five hex digits, a number")
            << R"({"color":"#12345","outlineColor":255})" << SubtitleStyle();
        QTest::newRow("offset 0.456") << R"({"timeOffsetSec":0.456})" << defaultWith([](auto& s) { s.timeOffsetSec = 0.46; });
        // 0.125 is exact in binary and so a true tie between 0.12 and 0.13. Ties go away from
        // zero, which the next row checks for a negative offset.
        QTest::newRow("offset 0.125") << R"({"timeOffsetSec":0.125})" << defaultWith([](auto& s) { s.timeOffsetSec = 0.13; });
        QTest::newRow("offset -0.005") << R"({"timeOffsetSec":-0.005})" << defaultWith([](auto& s) { s.timeOffsetSec = -0.01; });
        // An offset of 3 is a valid number outside the range and is cut to 1, not replaced by the
        // default.
        QTest::newRow("offset 3") << R"({"timeOffsetSec":3})" << defaultWith([](auto& s) { s.timeOffsetSec = 1; });
        QTest::newRow("a family of spaces") << R"({"fontFamily":"   "})" << SubtitleStyle();
        QTest::newRow("a family trimmed") << R"({"fontFamily":" Be Vietnam Pro "})"
                                          << defaultWith([](auto& s) { s.fontFamily = "Be Vietnam Pro"; });
        // A value of the wrong type falls back to the default of its field. The text "90" is not
        // converted to a number.
        QTest::newRow("wrong types") << R"({"show":"no","infoOnly":1,"fontSize":"90","fontFamily":7})" << SubtitleStyle();
        // Each value is in range and comes back unchanged, so a field that is skipped or mixed up
        // with another shows here.
        QTest::newRow("every field")
            << R"({"show":false,"fontFamily":"Arial","fontSize":40,"color":"#FF8000","outlineColor":"#112233",)"
               R"("outlineWidth":2.5,"backgroundOpacity":0.5,"positionX":12,"positionY":20,"timeOffsetSec":-0.3,"infoOnly":true})"
            << SubtitleStyle{false, "Arial", 40, "#FF8000", "#112233", 2.5, 0.5, 12, 20, -0.3, true};
        QTest::newRow("not JSON") << "{fontSize: 90" << SubtitleStyle();
        // The list holds a usable object, but it is not unpacked: anything other than an object at
        // the top gives the default.
        QTest::newRow("a list") << R"([{"fontSize":90}])" << SubtitleStyle();
        QTest::newRow("a number") << "90" << SubtitleStyle();
    }
    void storedTextsLoad() {
        QFETCH(QString, text);
        QFETCH(SubtitleStyle, style);
        // Written through the database and not through the store, so broken text reaches load() as
        // it is.
        waitForTask(db_->setValue(SubtitleStyleStore::kKey, text));
        QCOMPARE(load(), style);
    }

    void nothingStoredLoadsTheDefault() {
        QCOMPARE(load(), SubtitleStyle());
        QCOMPARE(waitForTask(scope_->future(subtitleStyleProvider)), SubtitleStyle());
    }

    void changesAreNormalised() {
        SubtitleStyle boxed;
        boxed.backgroundOpacity = 0.4;
        // copyWith normalises what it is given: a blank family becomes the default one, abc
        // becomes #AABBCC and 0.333 becomes 0.33. A font size that is not a number ends at the
        // bottom of the range, 16, and not at the default of 72.
        const SubtitleStyle changed = boxed.copyWith({.fontFamily = QStringLiteral(" "), .fontSize = std::nan(""),
                                                      .color = QStringLiteral("abc"), .timeOffsetSec = 0.333});
        QCOMPARE(changed.fontFamily, SubtitleStyle::kDefaultFontFamily);
        QCOMPARE(changed.fontSize, 16.0);
        QCOMPARE(changed.color, QStringLiteral("#AABBCC"));
        QCOMPARE(changed.timeOffsetSec, 0.33);
        QCOMPARE(changed.backgroundOpacity, 0.4);  // carried over
        // A normalised style must survive being written and read again without change, or a saved
        // style would differ from the published one.
        QCOMPARE(SubtitleStyle::fromJson(changed.toJson()), changed);
        QCOMPARE(qHash(SubtitleStyle::fromJson(changed.toJson())), qHash(changed));
        QVERIFY(qHash(changed) != qHash(SubtitleStyle()));
    }

    // Showing, hiding and the info-only mode do not count as part of the look. The time offset
    // does, and so does the smallest change of a colour.
    void theDefaultLookIgnoresVisibilityAndMode_data() {
        QTest::addColumn<SubtitleStyle>("style");
        QTest::addColumn<bool>("defaultLook");
        QTest::newRow("default") << SubtitleStyle() << true;
        QTest::newRow("hidden, info only") << SubtitleStyle().copyWith({.show = false, .infoOnly = true}) << true;
        QTest::newRow("offset") << SubtitleStyle().copyWith({.timeOffsetSec = 0.1}) << false;
        QTest::newRow("colour") << SubtitleStyle().copyWith({.color = QStringLiteral("#FFFFFE")}) << false;
        QTest::newRow("box") << defaultWith([](auto& s) { s.backgroundOpacity = 0.2; }) << false;
    }
    void theDefaultLookIgnoresVisibilityAndMode() {
        QFETCH(SubtitleStyle, style);
        QFETCH(bool, defaultLook);
        QCOMPARE(style.hasDefaultLook(), defaultLook);
    }

    void modesWriteShowAndInfoOnly() {
        const SubtitleStyle infoOnly = withSubtitleMode(SubtitleStyle(), SubtitleMode::infoOnly);
        QVERIFY(infoOnly.show && infoOnly.infoOnly);
        // Turning subtitles off clears show and leaves infoOnly as it was. Full mode writes both
        // fields, which the last step proves by starting from a hidden info-only style.
        const SubtitleStyle off = withSubtitleMode(infoOnly, SubtitleMode::off);
        QVERIFY(!off.show && off.infoOnly);
        const SubtitleStyle full = withSubtitleMode(off, SubtitleMode::full);
        QVERIFY(full.show && !full.infoOnly);
    }

    void setPublishesBeforeItStores() {
        // The first load is finished before anything is changed, so the values seen below come
        // from set() alone.
        waitForTask(scope_->future(subtitleStyleProvider));
        std::optional<double> heard;
        ProviderSubscription listening = scope_->listen(
            subtitleStyleProvider, [&](const AsyncValue<SubtitleStyle>& next) { heard = next.value().fontSize; });
        // A QCoro task runs at once up to its first suspension. The style is therefore published,
        // already clamped from 500 to 100, while the write is still under way.
        QCoro::Task<> storing = controller()->set(defaultWith([](auto& s) { s.fontSize = 500; }));
        QVERIFY(!storing.isReady());
        QCOMPARE(published().fontSize, 100.0);
        // Delivers the pending notification, so the listener hears the new style before the write
        // has been waited for.
        scope_->flush();
        QCOMPARE(heard, std::optional(100.0));
        waitForTask(std::move(storing));
        QCOMPARE(load(), published());
        QVERIFY(stored()->contains(QStringLiteral("\"fontSize\":100")));
    }

    void overlappingChangesStoreTheLast() {
        waitForTask(scope_->future(subtitleStyleProvider));
        QCoro::Task<> first = controller()->set(SubtitleStyle().copyWith({.fontSize = 40}));
        QCoro::Task<> second = controller()->set(SubtitleStyle().copyWith({.fontSize = 50}));
        QCoro::Task<> third = controller()->set(SubtitleStyle().copyWith({.fontSize = 60}));
        QCOMPARE(published().fontSize, 60.0);
        // The tasks are awaited in another order than they were started, since the last call must
        // win whatever the caller waits for first. All three have to finish before the file is
        // read.
        waitForTask(std::move(third));
        waitForTask(std::move(first));
        waitForTask(std::move(second));
        QCOMPARE(load().fontSize, 60.0);
    }

    // The page that toggles subtitles while the stored style still loads keeps its change.
    void aChangeDuringTheFirstLoadWins() {
        // The stored size of 30 marks the old style. If it turned up at the end, the load would
        // have overwritten the change.
        waitForTask(db_->setValue(SubtitleStyleStore::kKey, QStringLiteral(R"({"fontSize":30})")));
        // A database that opens only when let: the load cannot end before the change is made.
        QSemaphore opening;
        // acquire() blocks until the release below, so this function has to run away from the
        // test's thread; on it, the release would never be reached.
        db::AppDatabase gated([&opening, path = file()] {
            opening.acquire();
            return path;
        });
        ProviderScope scope({db::appDatabaseProvider.overrideWithValue(&gated)});
        // This first read starts the load, which then waits at the semaphore.
        QCOMPARE(scope.read(subtitleStyleProvider).isLoading(), true);
        QCoro::Task<> change = scope.notifier(subtitleStyleProvider)->set(SubtitleStyle().copyWith({.show = false}));
        opening.release();
        waitForTask(std::move(change));
        const SubtitleStyle loaded = waitForTask(scope.future(subtitleStyleProvider));
        QVERIFY(!loaded.show);
        // 72 is the default size that came with the style passed to set(). The change replaces the
        // stored style as a whole and is not merged into it.
        QCOMPARE(loaded.fontSize, 72.0);
        QCOMPARE(load(), loaded);
    }

    void resetRemovesTheStoredStyle() {
        waitForTask(controller()->set(SubtitleStyle().copyWith({.positionY = 30})));
        QVERIFY(stored());
        QCoro::Task<> resetting = controller()->reset();
        // The default is published right away, before the row has been removed.
        QCOMPARE(published(), SubtitleStyle());
        waitForTask(std::move(resetting));
        // Reset deletes the row and does not store the default as text.
        QCOMPARE(stored(), std::nullopt);
    }

    void aFailedWriteReachesTheCallerAndTheStyleStays() {
        // Stores a style while writes still work, so the file has a known content to keep when the
        // next write is refused.
        waitForTask(controller()->set(SubtitleStyle()));
        test::refuseWritesOf(file(), SubtitleStyleStore::kKey);
        const SubtitleStyle hidden = SubtitleStyle().copyWith({.show = false});
        QVERIFY_THROWS_EXCEPTION(db::DatabaseException, waitForTask(controller()->set(hidden)));
        // The published style is not rolled back after the failure: the viewer keeps the hidden
        // subtitles for now, while a new load still gives the style stored before.
        QCOMPARE(published(), hidden);
        QCOMPARE(load(), SubtitleStyle());
    }
};

QTEST_GUILESS_MAIN(TestSubtitleStyle)
#include "tst_subtitle_style.moc"
