// The story screens on the TV layout, in the routed application against the local stand-in, steered by
// keys: the list (favourites first on page 1 only, the author chips), the library (first focus, clearing on
// both tabs), the story page (the page of the last chapter read, the pager, the resume button, narration),
// the chapter list opened from the reader, and the reader (OK, the settings panel and Back, chapter keys).

#include "story_screen_stand.h"

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::StoryStand;
using test::waitForTask;

namespace {

const QSize kTv{1280, 720};
const QString kLong = u"kiem-lai-giang-ho"_s;  // 320 chapters in four parts
const QString kTien = u"tien-nghich"_s;        // 120 chapters, no narration
const QString kNarrated = StoryStand::kNarrated;

// A stand for the TV layout, with helpers that read the focus and send keys to the window; it adds
// no state of its own.
struct TvStand : StoryStand {
    TvStand() : StoryStand(layout::DeviceKind::tv) {}

    // Gives an empty string both when nothing has the focus and when the focused item has no name,
    // so a comparison fails instead of reading a null item.
    QString focused() const {
        QQuickItem* item = view->activeFocusItem();
        return item ? item->objectName() : QString();
    }
    void press(Qt::Key key) { QTest::keyClick(view.get(), key); }
    // Focuses the named control and activates it with OK.
    void activate(const QString& name) {
        // There is no waiting here, so the control must already exist; callers poll for it first
        // when it loads late. A failed check returns from this helper alone, and the calling test
        // runs on, marked as failed.
        QQuickItem* item = find(name);
        QVERIFY2(item, qPrintable(name));
        item->forceActiveFocus();
        // The key goes to the window, which hands it to whatever has the focus, so the focus is
        // confirmed before OK is sent.
        QVERIFY2(item->hasActiveFocus(), qPrintable(name));
        press(Qt::Key_Return);
    }
    // A missing item gives false, the same answer as a disabled one.
    bool enabled(const QString& name) const {
        QQuickItem* item = find(name);
        return item && item->isEnabled();
    }
    int listRequests() { return server().requestCount(u"/api/v1/stories"_s); }
    // The chapter count is fixed at 120, which fits kTien, the story recorded in this file.
    void record(const QString& slug, const QString& title, qint64 n) {
        waitForTask(StoryLibraryX(prefs).recordHistory(
            StoryMark{.slug = slug, .title = title, .chapterCount = 120, .n = n, .at = QDateTime::currentDateTime()}));
    }
};

}  // namespace

// Each test builds its own TvStand, stores what the screen should find, opens a route and then
// acts through focus and keys. What loads or moves later is polled with the QTRY_ macros; plain
// checks follow for what must be true by then. Screens are read through object names, item
// properties and the router's location, and the requests seen by the local server show what was
// asked for.
class TestStoryTvScreens : public QObject {
    Q_OBJECT

private slots:
    // ----- list

    // A favourite from the catalogue's second page leads page 1 and is left out of page 2.
    void favouritesLeadPageOneOnly() {
        TvStand stand;
        // Stored before the list opens, so its first load already finds the favourite.
        stand.favour(u"canh-dieu-tuoi-tho"_s, u"Cánh Diều Tuổi Thơ"_s);
        stand.open(u"/truyen"_s, kTv);
        QTRY_COMPARE(stand.focused(), u"tv-story-card-canh-dieu-tuoi-tho"_s);
        QVERIFY(stand.find(u"tv-story-heart"_s));
        QCOMPARE(stand.text(u"tv-story-page-label"_s), u"Trang 1 / 2"_s);
        stand.activate(u"tv-story-page-next"_s);
        QTRY_COMPARE(stand.text(u"tv-story-page-label"_s), u"Trang 2 / 2"_s);
        // Without a grid there are no cards at all, and the check for the missing card below would
        // pass for nothing.
        QTRY_VERIFY(stand.find(u"tv-story-grid"_s));
        QVERIFY(stand.find(u"tv-story-card-canh-dieu-tuoi-tho"_s) == nullptr);
        QVERIFY(!stand.enabled(u"tv-story-page-next"_s));
    }

    // The chosen author's chip goes back to page 1; on page 1 it asks for nothing.
    void theChosenAuthorChipReturnsToPageOne() {
        TvStand stand;
        stand.open(u"/truyen"_s, kTv);
        QTRY_VERIFY(stand.find(u"tv-story-grid"_s));
        QTRY_VERIFY(stand.find(u"story-author-all"_s));
        // Counted after the grid and the chips have appeared, so the list's first load is already
        // in the number.
        const int before = stand.listRequests();
        stand.activate(u"story-author-all"_s);
        // A count that must stay the same cannot be polled for, so a stray request gets 100 ms to
        // show up.
        QTest::qWait(100);
        QCOMPARE(stand.listRequests(), before);
        QCOMPARE(stand.list()->property("page").toLongLong(), 1);

        stand.activate(u"tv-story-page-next"_s);
        QTRY_COMPARE(stand.text(u"tv-story-page-label"_s), u"Trang 2 / 2"_s);
        stand.activate(u"story-author-all"_s);
        QTRY_COMPARE(stand.text(u"tv-story-page-label"_s), u"Trang 1 / 2"_s);

        stand.activate(u"story-author-do-minh-khang"_s);
        // The request goes out some time after the key, so the query is polled until it holds
        // exactly one author item, the chosen one.
        QTRY_COMPARE(stand.server().lastQueryItems(u"/api/v1/stories"_s).filter(u"author="_s),
                     QStringList({u"author=do-minh-khang"_s}));
    }

    // ----- library

    void anEmptyTabFocusesItsChip() {
        TvStand stand;
        stand.record(kTien, u"Tiên Nghịch"_s, 42);
        stand.open(u"/truyen/cua-toi?tab=yeu-thich"_s, kTv);
        // The history has an entry but this tab has none, so there is no card to take the focus.
        QTRY_COMPARE(stand.focused(), u"story-library-tab-favorites"_s);
        QVERIFY(stand.find(u"tv-story-library-empty"_s));
        QVERIFY(stand.find(u"story-library-clear"_s));  // the history has entries, whichever tab shows

        stand.activate(u"story-library-tab-history"_s);
        QTRY_COMPARE(stand.focused(), u"story-mark-tien-nghich"_s);
        QVERIFY(stand.find(u"story-library-clear"_s));
        QCOMPARE(stand.text(u"tv-story-card-line"_s), u"Đọc tới 42"_s);

        // This removes the one entry there is: the focused control goes with it, so the focus must
        // find its way to the chip, and the clear button disappears.
        stand.activate(u"story-mark-remove-tien-nghich"_s);
        QTRY_VERIFY(stand.find(u"tv-story-library-empty"_s));
        QTRY_COMPARE(stand.focused(), u"story-library-tab-history"_s);
        QVERIFY(!stand.find(u"story-library-clear"_s));
        QVERIFY(stand.history().isEmpty());
    }

    // ----- story page

    // 120 chapters with chapter 73 read: page 2 of 3, 73 marked, and the pager's moves.
    void thePageOfTheLastChapterOpens() {
        TvStand stand;
        stand.session.set(u"story.last.tien-nghich.v1"_s, u"73"_s);
        stand.open(u"/truyen/"_s + kTien, kTv);
        QTRY_VERIFY(stand.find(u"chapter-73"_s));
        // With 50 chapters a page, chapter 73 falls on page (73 - 1) / 50 + 1 = 2, which starts at
        // 1 * 50 + 1 = 51.
        QCOMPARE(stand.query(kTien + u"/chapters"_s), QStringList({u"from=51"_s, u"limit=50"_s}));
        QCOMPARE(stand.text(u"tv-story-chapters-heading"_s), u"Chương 51–100 / 120"_s);
        QCOMPARE(stand.text(u"story-pager-2"_s), u"Trang 2 / 3"_s);
        QVERIFY(stand.find(u"chapter-73"_s)->property("current").toBool());
        QVERIFY(!stand.find(u"chapter-74"_s)->property("current").toBool());
        QCOMPARE(stand.focused(), u"story-resume"_s);
        // On page 2 of 3 the double step forward is disabled while the one back stays enabled;
        // used from page 3 below, it lands on page 1.
        QVERIFY(!stand.enabled(u"story-page-next2"_s));
        QVERIFY(stand.enabled(u"story-page-back2"_s));

        stand.activate(u"story-page-last"_s);
        QTRY_COMPARE(stand.text(u"tv-story-chapters-heading"_s), u"Chương 101–120 / 120"_s);
        QVERIFY(stand.find(u"story-pager-3"_s));
        stand.activate(u"story-page-back2"_s);
        QTRY_COMPARE(stand.text(u"tv-story-chapters-heading"_s), u"Chương 1–50 / 120"_s);
        // From page 1 this returns to the page that holds chapter 73.
        stand.activate(u"story-page-resume"_s);
        QTRY_VERIFY(stand.find(u"story-pager-2"_s));

        // The hint goes straight from one focused chapter to the next.
        QTRY_VERIFY(stand.find(u"chapter-73"_s));
        // Looked up again, not kept from above, since its page was left and reopened in between.
        stand.find(u"chapter-73"_s)->forceActiveFocus();
        QTRY_VERIFY(stand.text(u"tv-story-hint"_s).startsWith(u"73/ "_s));
        stand.press(Qt::Key_Right);
        // Not polled: the focus has to move while the key is being handled, whereas the hint may
        // follow later.
        QCOMPARE(stand.focused(), u"chapter-74"_s);
        QTRY_VERIFY(stand.text(u"tv-story-hint"_s).startsWith(u"74/ "_s));
    }

    void theResumeButtonFollowsTheStoredChapter_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("resume");
        QTest::addColumn<bool>("fromStart");
        QTest::addColumn<QString>("pager");
        // 130 is cut down to the last chapter, 120, which lies on page (120 - 1) / 50 + 1 = 3.
        QTest::newRow("beyond the count") << u"130"_s << u"Đọc tiếp · Chương 120"_s << true << u"story-pager-3"_s;
        QTest::newRow("none") << QString() << u"Đọc từ đầu"_s << false << u"story-pager-1"_s;
        // A stored chapter 1 still counts as reading on, but there is no separate start button, as
        // resuming already leads to chapter 1.
        QTest::newRow("chapter 1") << u"1"_s << u"Đọc tiếp · Chương 1"_s << false << u"story-pager-1"_s;
    }
    void theResumeButtonFollowsTheStoredChapter() {
        QFETCH(QString, stored);
        QFETCH(QString, resume);
        QFETCH(bool, fromStart);
        QFETCH(QString, pager);
        TvStand stand;
        // An empty value means the key is never written, which is the state of a story not yet
        // opened.
        if (!stored.isEmpty()) stand.session.set(u"story.last.tien-nghich.v1"_s, stored);
        stand.open(u"/truyen/"_s + kTien, kTv);
        QTRY_VERIFY(stand.find(pager));
        QTRY_COMPARE(stand.find(u"story-resume"_s)->property("label").toString(), resume);
        QCOMPARE(stand.find(u"story-from-start"_s) != nullptr, fromStart);
        // This control depends on whether a chapter is stored at all, so the chapter 1 row has it
        // even though it lacks the start button.
        QCOMPARE(stand.find(u"story-page-resume"_s) != nullptr, !stored.isEmpty());
        QVERIFY(!stand.find(u"story-listen"_s));  // no narrated chapter
        QVERIFY(!stand.find(u"tv-story-audio-badge"_s));
        stand.activate(u"story-resume"_s);
        // The label's last word is the chapter number: "Đọc tiếp · Chương 120" gives 120, so the
        // stored 130 opens chapter 120. The label for a new story has no number, hence the fixed
        // 1.
        const QString chapter = stored.isEmpty() ? u"1"_s : resume.section(u' ', -1);
        QTRY_COMPARE(stand.appRouter->location(), u"/truyen/tien-nghich/"_s + chapter);
    }

    void anUnknownStoryFocusesBack() {
        TvStand stand;
        stand.open(u"/truyen/khong-co-truyen-nay"_s, kTv);
        QTRY_VERIFY(stand.find(u"story-error-view"_s));
        QTRY_COMPARE(stand.focused(), u"tv-story-back"_s);
        // Pressed without activate(), so it works only if the focus really landed on the back
        // control. The list then opens although this test never visited it before.
        stand.press(Qt::Key_Return);
        QTRY_VERIFY(stand.find(u"tv-story-list"_s));
    }

    void aNarratedStoryOffersListening() {
        TvStand stand;
        stand.open(u"/truyen/"_s + kNarrated, kTv);
        QTRY_VERIFY(stand.find(u"story-listen"_s));
        QVERIFY(stand.find(u"tv-story-audio-badge"_s));
        // Polled apart from the listen button, because the chapters come from a request of their
        // own.
        QTRY_VERIFY(stand.find(u"chapter-1"_s));
        QVERIFY(stand.find(u"chapter-1"_s)->property("hasAudio").toBool());
        stand.activate(u"story-listen"_s);
        // The nghe=1 query is what sets listening apart from simply opening chapter 1.
        QTRY_COMPARE(stand.appRouter->location(), u"/truyen/%1/1?nghe=1"_s.arg(kNarrated));
    }

    // ----- chapter list

    void theChapterListOpensOnTheCurrentGroup() {
        TvStand stand;
        stand.open(u"/truyen/%1/250"_s.arg(kLong), kTv);
        // The count is null until it is known, and the picker's title and last group depend on it.
        QTRY_VERIFY(!stand.reader()->property("chapterCount").isNull());
        QTRY_VERIFY(stand.find(u"tv-reader-chapters"_s));
        stand.activate(u"tv-reader-chapters"_s);
        QTRY_COMPARE(stand.focused(), u"story-picker-250"_s);
        // Groups hold 100 chapters: (250 - 1) / 100 = 2 full groups come before, so this one runs
        // from 201 to 300.
        QCOMPARE(stand.text(u"story-picker-title"_s), u"Chương 201–300 / 320"_s);
        // The way back to the current group is disabled while that group is showing, and enabled
        // once the list moves on.
        QVERIFY(!stand.enabled(u"story-picker-current"_s));
        stand.activate(u"story-picker-next"_s);
        QTRY_VERIFY(stand.find(u"story-picker-320"_s));
        QVERIFY(stand.enabled(u"story-picker-current"_s));
        QVERIFY(!stand.enabled(u"story-picker-next"_s));
        // The last group, 301 to 320, does not hold the chapter being read, so the focus falls on
        // its first chapter.
        QTRY_COMPARE(stand.focused(), u"story-picker-301"_s);
        stand.press(Qt::Key_Return);
        QTRY_COMPARE(stand.reader()->property("chapter").toLongLong(), 301);
        QTRY_VERIFY(!stand.find(u"tv-story-chapter-picker"_s));
    }

    // ----- reader

    // Without narration OK opens the settings; Back closes them onto "Cài đặt", and a second Back leaves.
    void withoutNarrationOkOpensTheSettings() {
        TvStand stand;
        stand.open(u"/truyen/"_s + kTien, kTv);
        QTRY_VERIFY(stand.find(u"story-resume"_s));
        // Pushed on top of the story page, so that the second Back has a page to return to.
        stand.appRouter->push(u"/truyen/tien-nghich/2"_s);
        QTRY_COMPARE(stand.focused(), u"tv-reader-text"_s);
        QCOMPARE(stand.text(u"tv-reader-hint"_s), u"▲▼ cuộn · ◀▶ đổi chương · OK cài đặt"_s);
        QVERIFY(!stand.find(u"tv-reader-play"_s) && !stand.find(u"tv-reader-timeline"_s));
        QVERIFY(stand.find(u"tv-reader-prev"_s) && stand.find(u"tv-reader-next"_s));
        stand.press(Qt::Key_Return);
        QTRY_COMPARE(stand.focused(), u"tv-reader-font"_s);
        QVERIFY(stand.find(u"tv-reader-panel"_s));
        stand.press(Qt::Key_Right);
        QTRY_COMPARE(stand.reader()->property("fontSize").toDouble(), 20.0);
        stand.press(Qt::Key_Escape);
        QTRY_COMPARE(stand.focused(), u"tv-reader-settings"_s);
        QVERIFY(!stand.find(u"tv-reader-panel"_s));
        // The first Back is used up by the panel; the reader must still be at the same chapter.
        QCOMPARE(stand.appRouter->location(), u"/truyen/tien-nghich/2"_s);
        stand.press(Qt::Key_Escape);
        QTRY_COMPARE(stand.appRouter->location(), u"/truyen/tien-nghich"_s);
    }

    // Left and Right change chapter in place; Down scrolls a long text and leaves a short one for the bar.
    void theArrowsChangeChapterAndScrollTheText() {
        TvStand stand;
        stand.open(u"/truyen/tien-nghich/2"_s, kTv);
        QTRY_COMPARE(stand.focused(), u"tv-reader-text"_s);
        stand.press(Qt::Key_Right);
        QTRY_COMPARE(stand.reader()->property("chapter").toLongLong(), 3);
        QTRY_VERIFY(stand.text(u"tv-reader-caption"_s).startsWith(u"3/ "_s));
        stand.press(Qt::Key_Left);
        QTRY_COMPARE(stand.reader()->property("chapter").toLongLong(), 2);
        QTRY_COMPARE(stand.focused(), u"tv-reader-text"_s);
        // The new chapter's text has taken the focus for good (it is placed after a frame).
        QTRY_VERIFY(stand.find(u"tv-reader-text"_s) && !stand.find(u"tv-reader-text"_s)->parentItem()->property("pending").toBool());
        QTRY_VERIFY(stand.find(u"story-text"_s));
        // The pointer is held through the loop below, where the chapter does not change.
        QQuickItem* shortText = stand.find(u"story-text"_s);
        // Page down to the end: each step is taken by the text, the last one does nothing.
        for (qreal before = -1; before != shortText->property("contentY").toReal();) {
            // Starting from -1 lets the first press happen. The loop ends when a press leaves
            // contentY unchanged, so the wait must outlast the scroll for the two readings to be
            // comparable.
            before = shortText->property("contentY").toReal();
            stand.press(Qt::Key_PageDown);
            QTest::qWait(250);  // the 180 ms scroll
            QCOMPARE(stand.focused(), u"tv-reader-text"_s);
        }
        stand.press(Qt::Key_Down);  // at the end: on to the bar
        QCOMPARE(stand.focused(), u"tv-reader-prev"_s);

        stand.appRouter->go(u"/truyen/tram-nam-ho-guom/5"_s);  // past 300 KB
        QTRY_COMPARE(stand.focused(), u"tv-reader-text"_s);
        QTRY_VERIFY(stand.find(u"story-text"_s));
        QQuickItem* list = stand.find(u"story-text"_s);
        // The starting offset is read, not taken to be 0, and the steps below are measured from
        // it.
        const qreal top = list->property("contentY").toReal();
        stand.press(Qt::Key_Down);
        // One step is 0.8 of the visible height, for Down and Page Down alike. In a view 500 high,
        // the offsets from the top are 400, then 800, then 400 again after Up. Polling for the
        // exact value also lets each scroll finish before the next key.
        QTRY_COMPARE(list->property("contentY").toReal(), top + 0.8 * list->height());
        stand.press(Qt::Key_PageDown);
        QTRY_COMPARE(list->property("contentY").toReal(), top + 1.6 * list->height());
        QCOMPARE(stand.focused(), u"tv-reader-text"_s);
        stand.press(Qt::Key_Up);
        QTRY_COMPARE(list->property("contentY").toReal(), top + 0.8 * list->height());
    }

    // With narration OK plays and pauses; while the narration loads it opens the settings.
    void withNarrationOkPlaysAndPauses() {
        TvStand stand;
        stand.open(u"/truyen/%1/1"_s.arg(kNarrated), kTv);
        QTRY_COMPARE(stand.focused(), u"tv-reader-text"_s);
        // Fetched once and still used after the chapter changes, so the reader must keep the same
        // audio object.
        QObject* audio = stand.reader()->property("audio").value<QObject*>();
        QTRY_VERIFY(audio->property("hasAudio").toBool());
        QCOMPARE(stand.text(u"tv-reader-hint"_s), u"▲▼ cuộn · ◀▶ đổi chương · OK phát/dừng"_s);
        QVERIFY(stand.find(u"tv-reader-timeline"_s) && stand.find(u"tv-reader-play"_s));
        stand.press(Qt::Key_Return);
        QTRY_COMPARE(stand.opens().size(), 1);
        QVERIFY2(stand.opens().first().endsWith(u" 1 0"_s), qPrintable(stand.opens().first()));
        QTRY_VERIFY(!audio->property("loading").toBool());
        // The test itself reports playback through the engine; the next OK pauses because the
        // reader now takes the narration to be playing.
        stand.engine->sendPlaying(true);
        QTRY_VERIFY(audio->property("playing").toBool());
        stand.press(Qt::Key_Return);
        QTRY_COMPARE(stand.audioCalls->filter(u"pause"_s).size(), 1);
        QVERIFY(!stand.find(u"tv-reader-panel"_s));

        // Set before the chapter changes, so the next open stays unfinished and loading remains
        // true long enough for OK to be pressed.
        stand.engine->holdOpens = true;
        stand.press(Qt::Key_Right);  // the next chapter's narration loads
        QTRY_VERIFY(audio->property("loading").toBool());
        QTRY_COMPARE(stand.focused(), u"tv-reader-text"_s);
        stand.press(Qt::Key_Return);
        QTRY_COMPARE(stand.focused(), u"tv-reader-font"_s);
        // The rate control is already in the panel while the narration is still loading.
        QVERIFY(stand.find(u"tv-reader-rate"_s));
    }
};

QTEST_MAIN(TestStoryTvScreens)
#include "tst_story_tv_screens.moc"
