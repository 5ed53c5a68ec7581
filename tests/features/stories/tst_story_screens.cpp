// The story screens in the routed application against the local stand-in: the reader's chapter list, the
// reader (its chapter, narration start, one handling per content, a chapter without text, the voice, and
// the move to the next chapter at the narration's end, also in a hidden window, a reader closed while its
// settings are read), the story list (search
// pause, favourites first, an unknown author), the story page (last chapter read, jump, pager, favourite)
// and the library (tabs, clearing, removing).

#include "story_screen_stand.h"

#include "features/stories/story_chapter_picker_state.h"

#include <QCoro/QCoroSignal>

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::StoryStand;
using test::waitForTask;

namespace {

// Drives the story screens as a viewer would and checks what they show, request and store. Each
// test builds its own StoryStand, which brings the window, router, server, store, clock and audio
// engine, so no state passes from one test to the next. Stored values and server answers are set
// before open(), because the screens read them as they load. After that a test finds items by
// object name, clicks or types, and waits with the QTRY macros, since answers arrive through the
// event loop. The gate and its store below freeze a settings read halfway for the two tests that
// need that moment.
const QString kLong = u"kiem-lai-giang-ho"_s;      // 320 chapters in four parts
const QString kHundred = u"tram-nam-ho-guom"_s;    // 100 chapters in two parts
const QString kNarrated = StoryStand::kNarrated;   // chapters 1 to 3 narrated, 3 without text

// Holds the reads of the font size until opened; counts the reads that come after.
class SettingsGate : public QObject {
    Q_OBJECT
public:
    // Font size reads that have reached the gate. A test waits for 1 here to know that the reader
    // is stopped in the middle of its settings.
    int held = 0;
    int readsAfterOpening = 0;
    // Has to be set before opened() is emitted. The waiting read resumes on the signal, and the
    // reads that follow it are counted, and let through, by this flag.
    bool open = false;
signals:
    void opened();
};

// A store that holds nothing: reads answer "not stored" and writes are dropped. Whatever the
// reader shows then comes from its defaults or from what the test chose.
class GatedStoryPrefs final : public StoryPrefs {
public:
    explicit GatedStoryPrefs(std::shared_ptr<SettingsGate> gate) : gate_(std::move(gate)) {}

    // The key is taken by value because the coroutine may be suspended long after the caller's
    // string is gone.
    QCoro::Task<std::optional<QString>> read(QString key) override {
        const std::shared_ptr<SettingsGate> gate = gate_;  // the store may be gone when the gate opens
        // Counted on entry, so the read that was already waiting when the gate opened is not
        // included. A count above 0 means a new read was started afterwards.
        if (gate->open) ++gate->readsAfterOpening;
        // Other keys answer at once, so the reader stops at this one step and not at its first
        // read whatever that is.
        if (key == StoryPrefsX::kFontSizeKey && !gate->open) {
            ++gate->held;
            // Suspends until the signal comes. The local shared pointer keeps the sender alive
            // over the wait.
            co_await qCoro(gate.get(), &SettingsGate::opened);
        }
        co_return std::nullopt;
    }
    QCoro::Task<> write(QString, QString) override { co_return; }

private:
    std::shared_ptr<SettingsGate> gate_;
};

}  // namespace

class TestStoryScreens : public QObject {
    Q_OBJECT

private slots:
    // ----- chapter list of the reader

    void theChapterListOpensOnTheGroupOfTheChapterRead_data() {
        // Groups hold 100 chapters and start at (n − 1) / 100 × 100 + 1 in whole numbers: 250
        // gives 201, 101 gives 101, and 100 still belongs to the group from 1.
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("title");
        QTest::newRow("250") << 250 << u"from=201"_s << u"Chương 201–300 / 320"_s;
        QTest::newRow("100") << 100 << u"from=1"_s << u"Chương 1–100 / 320"_s;
        QTest::newRow("101") << 101 << u"from=101"_s << u"Chương 101–200 / 320"_s;
    }
    void theChapterListOpensOnTheGroupOfTheChapterRead() {
        QFETCH(int, n);
        QFETCH(QString, from);
        QFETCH(QString, title);
        StoryStand stand;
        stand.open(u"/truyen/%1/%2"_s.arg(kLong).arg(n), {1000, 900});
        QTRY_VERIFY(stand.reader() && !stand.reader()->property("content").isNull());
        // The title ends in the total, "/ 320", so the list is opened once the chapter count is
        // known.
        QTRY_VERIFY(!stand.reader()->property("chapterCount").isNull());
        stand.click(u"story-chapters"_s);
        QTRY_VERIFY(stand.find(u"story-picker-%1"_s.arg(n)));
        QCOMPARE(stand.query(kLong + u"/chapters"_s), QStringList({from, u"limit=100"_s}));
        QCOMPARE(stand.text(u"story-picker-title"_s), title);
        // Checked for 250 alone. Chapter 101 is the first of its group and cannot have two rows
        // above it, and 100 is the last of its group.
        if (n == 250) {  // third from the top: two rows of 52 (and the row's 2 of margin) above it
            QTRY_COMPARE(stand.rectOf(u"story-picker-250"_s).top() - stand.rectOf(u"story-picker-list"_s).top(), 106.0);
        }
        // The group from 1 has nothing before it, so the button is off for chapter 100 and on for
        // 101 and 250.
        QCOMPARE(stand.find(u"story-picker-prev"_s)->isEnabled(), n > 100);
    }

    // Choosing a chapter moves the reader there in place; dismissing keeps its chapter.
    void aChosenChapterOpensInPlaceAndDismissingKeepsTheChapter() {
        StoryStand stand;
        stand.open(u"/truyen/%1/250"_s.arg(kLong), {1000, 900});
        QTRY_VERIFY(!stand.reader()->property("chapterCount").isNull());
        stand.click(u"story-chapters"_s);
        QTRY_VERIFY(stand.find(u"story-picker-250"_s));
        // Escape closes the list without a choice, so the reader must still be at 250.
        QTest::keyClick(stand.view.get(), Qt::Key_Escape);
        QTRY_VERIFY(!stand.find(u"story-chapter-picker"_s));
        QCOMPARE(stand.reader()->property("chapter").toInt(), 250);

        stand.click(u"story-chapters"_s);
        QTRY_VERIFY(stand.find(u"story-picker-252"_s));
        stand.click(u"story-picker-252"_s);
        // The reader changes its own chapter, and the address checked next stays at 250. Code that
        // needs the current chapter must therefore ask the reader and not the route.
        QTRY_COMPARE(stand.reader()->property("chapter").toInt(), 252);
        QCOMPARE(stand.appRouter->location(), u"/truyen/%1/250"_s.arg(kLong));
        // The heading follows when the new chapter's text has arrived, later than the number,
        // hence the wait.
        QTRY_COMPARE(stand.text(u"story-heading"_s), u"252/ Chương 252: Lời hẹn mười năm"_s);
    }

    // Without a total the next group follows the answer's hasNext, from the chapter after the last received.
    void withoutATotalTheNextGroupFollowsHasNext() {
        StoryStand stand;
        // Opens the story list and not a story, so nothing has loaded the total number of
        // chapters.
        stand.open(u"/truyen"_s, {1000, 900});
        // The state object is used directly, without its view. Slug and chapter are set before
        // attach() so that the first load already knows its group.
        StoryChapterPickerState picker;
        picker.setProperty("slug", kLong);
        picker.setProperty("n", 250);
        picker.attach(*stand.scope);
        QTRY_VERIFY(!picker.loading());
        QVERIFY(picker.nextEnabled());
        QVERIFY(picker.parts().isEmpty());  // the story was never loaded: no parts, no headers
        QCOMPARE(picker.rows().size(), 100);
        picker.goNextGroup();
        // Checked before the event loop runs again. Until the new group's answer is in, a further
        // step has no last chapter to count from.
        QVERIFY(!picker.nextEnabled());  // nothing loaded yet
        QTRY_VERIFY(!picker.loading());
        // The group from 201 ended at 300, so the next request starts at 301.
        QCOMPARE(stand.query(kLong + u"/chapters"_s), QStringList({u"from=301"_s, u"limit=100"_s}));
        // The title ends at the last chapter received, 320, and has no "/ 320" because the total
        // is still unknown.
        QCOMPARE(picker.title(), u"Chương 301–320"_s);
        QVERIFY(!picker.nextEnabled());
        QVERIFY(picker.prevEnabled());
    }

    // ----- reader

    void aChapterThatIsNotANumberOpensChapterOne() {
        StoryStand stand;
        stand.open(u"/truyen/abc/x"_s, {1000, 900});
        QTRY_VERIFY(stand.find(u"story-error-view"_s));
        QCOMPARE(stand.reader()->property("chapter").toInt(), 1);
        // The "x" in the address becomes chapter 1 before the request is made, so one request goes
        // out for a valid number. The error view comes from the story "abc", which the server does
        // not have.
        QCOMPARE(stand.requests(u"abc/chapters/1"_s), 1);
        QVERIFY(stand.find(u"kx-empty-action"_s) || stand.find(u"story-error-view"_s));
    }

    void listeningStartsOnceTheChapterIsThere_data() {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QStringList>("opens");
        // Opening with nghe=1 must start the first part in one call. The plain address must start
        // nothing.
        QTest::newRow("nghe=1") << u"/truyen/%1/1?nghe=1"_s.arg(kNarrated) << QStringList({u"1-bac-nam-1.mp3 1 0"_s});
        QTest::newRow("reading") << u"/truyen/%1/1"_s.arg(kNarrated) << QStringList();
    }
    void listeningStartsOnceTheChapterIsThere() {
        QFETCH(QString, location);
        QFETCH(QStringList, opens);
        StoryStand stand;
        stand.open(location, {1000, 900});
        QTRY_VERIFY(stand.find(u"story-audio-bar"_s));
        // Waits until a recording is available in both rows. Otherwise the empty list of the
        // "reading" row could just mean that the audio had not come yet.
        QTRY_COMPARE(stand.reader()->property("audio").value<QObject*>()->property("hasAudio").toBool(), true);
        QStringList opened;
        // Keeps what follows the last slash, the file name and the values after it, so the
        // server's address does not matter.
        for (const QString& call : stand.opens()) opened.append(call.section(u'/', -1));
        QCOMPARE(opened, opens);
    }

    // The reader's settings are read in several steps; a reader closed, with its scope, between two of them
    // reads nothing more.
    void aReaderClosedWhileItsSettingsAreReadReadsNothingMore() {
        // Shared with the store and declared outside the block, so the gate outlives the stand and
        // can still be opened after the reader is gone.
        auto gate = std::make_shared<SettingsGate>();
        {
            StoryStand stand;
            stand.extraOverrides.push_back(storyPrefsProvider.overrideWith(
                [gate](Ref&) -> std::unique_ptr<StoryPrefs> { return std::make_unique<GatedStoryPrefs>(gate); }));
            stand.open(u"/truyen/%1/1"_s.arg(kLong), {1000, 900});
            // The reader is now suspended inside its settings read. Leaving the block destroys it,
            // with its scope, at exactly this point.
            QTRY_COMPARE(gate->held, 1);
        }
        gate->open = true;
        emit gate->opened();
        // Gives a continuation that was queued by the signal its chance to run. Without this the
        // count could be 0 just because nothing had run yet.
        QCoreApplication::processEvents();
        QCOMPARE(gate->readsAfterOpening, 0);
    }

    // What the viewer changes while the stored settings are still being read stays as chosen.
    void settingsChangedBeforeTheStoredOnesArriveStay() {
        auto gate = std::make_shared<SettingsGate>();
        StoryStand stand;
        stand.extraOverrides.push_back(storyPrefsProvider.overrideWith(
            [gate](Ref&) -> std::unique_ptr<StoryPrefs> { return std::make_unique<GatedStoryPrefs>(gate); }));
        stand.open(u"/truyen/%1/1"_s.arg(kNarrated), {1000, 900});
        // The changes below must fall between the start of the read and its answer. Made earlier
        // or later they would not test the clash.
        QTRY_COMPARE(gate->held, 1);
        QObject* reader = stand.reader();
        QMetaObject::invokeMethod(reader, "setFontSize", Q_ARG(double, 22.0));
        QMetaObject::invokeMethod(reader, "setAutoNext", Q_ARG(bool, false));
        // A map with the theme alone. Face, weight and text colour are not given.
        const QVariantMap sepia{{u"theme"_s, u"sepia"_s}};
        QMetaObject::invokeMethod(reader, "setReaderStyle", Q_ARG(QVariantMap, sepia));
        QMetaObject::invokeMethod(reader, "setRate", Q_ARG(double, 1.5));
        gate->open = true;
        emit gate->opened();
        // Time for the delayed reads to finish and be applied. They all answer "not stored", so a
        // reader that took them over would fall back to its defaults and fail the four checks
        // below.
        QTest::qWait(50);
        QCOMPARE(reader->property("fontSize").toDouble(), 22.0);
        QCOMPARE(reader->property("autoNext").toBool(), false);
        QCOMPARE(reader->property("readerStyle").toMap().value(u"theme"_s).toString(), u"sepia"_s);
        // The speed belongs to the audio object and not to the reader, so it is asked for there.
        QCOMPARE(reader->property("audio").value<QObject*>()->property("rate").toDouble(), 1.5);
    }

    // A content that arrives again (a reload of the same chapter) is handled once.
    void theSameContentTwiceIsHandledOnce() {
        StoryStand stand;
        stand.open(u"/truyen/%1/2?nghe=1"_s.arg(kNarrated), {1000, 900});
        // Playing and recording in the history are the two effects of the first handling. Both
        // must have happened before the reload, or a late first one would look like a second.
        QTRY_COMPARE(stand.opens().size(), 1);
        QTRY_COMPARE(stand.history().size(), 1);
        // The provider's key has the chapter number first and the slug second. Invalidating it
        // makes the reader, which still watches it, ask the server again.
        stand.scope->invalidate(storyChapterProvider({2, kNarrated}));
        // The second request proves that the reload took place, so the counts below mean "handled
        // once" and not "never reloaded".
        QTRY_COMPARE(stand.requests(kNarrated + u"/chapters/2"_s), 2);
        QTRY_VERIFY(!stand.reader()->property("content").isNull());
        // Lets work queued by the new content run before the counts are taken.
        QCoreApplication::processEvents();
        QCOMPARE(stand.opens().size(), 1);
        const QList<StoryMark> history = stand.history();
        QCOMPARE(history.size(), 1);
        QCOMPARE(history.first().n, qint64(2));
        // The last chapter is stored as text under a key that contains the story's slug.
        QCOMPARE(stand.session.get(u"story.last.%1.v1"_s.arg(kNarrated)), std::optional<QString>(u"2"_s));
    }

    void aNarratedChapterWithoutTextOffersItsAudio() {
        StoryStand stand;
        stand.open(u"/truyen/%1/3"_s.arg(kNarrated), {1000, 900});
        // This chapter has a recording but no text. The message takes the place of the text item,
        // while the audio bar stays.
        QTRY_VERIFY(stand.find(u"story-no-text"_s));
        QQuickItem* empty = stand.find(u"story-no-text"_s);
        QCOMPARE(empty->property("title").toString(), u"Chưa có văn bản cho chương này"_s);
        QCOMPARE(empty->property("detail").toString(), u"Bạn vẫn có thể nghe audio ở thanh phía dưới."_s);
        QVERIFY(stand.find(u"story-audio-bar"_s));
        QVERIFY(!stand.find(u"story-text"_s));
    }

    // The voice the story page shows as chosen is the one the reader plays.
    void theReaderPlaysTheVoiceThePageShows_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("voice");
        // Nothing is stored for the story, so the voice preferred for stories in general counts.
        QTest::newRow("preferred") << QString() << u"bac-nu"_s;
        // The story's own voice goes before the preferred one, "bac-nu", which is stored in all
        // three rows.
        QTest::newRow("stored for the story") << u"bac-nam"_s << u"bac-nam"_s;
        // The story does not offer "nam-nam", so the stored value is passed over and the preferred
        // voice is used again.
        QTest::newRow("stored, no longer offered") << u"nam-nam"_s << u"bac-nu"_s;
    }
    void theReaderPlaysTheVoiceThePageShows() {
        QFETCH(QString, stored);
        QFETCH(QString, voice);
        StoryStand stand;
        stand.session.set(u"story.voice.preferred.v1"_s, u"bac-nu"_s);
        if (!stored.isEmpty()) stand.session.set(u"story.voice.%1.v1"_s.arg(kNarrated), stored);
        stand.open(u"/truyen/%1"_s.arg(kNarrated), {1000, 900});
        QTRY_VERIFY(stand.find(u"voice-chip-"_s + voice));
        // The chosen chip is recognised by the ending of its label. The chip itself exists for
        // voices that are not chosen as well.
        QTRY_VERIFY(stand.find(u"voice-chip-"_s + voice)->property("label").toString().endsWith(u", đang chọn"_s));
        stand.click(u"story-resume"_s);
        QTRY_VERIFY(stand.reader());
        QTRY_COMPARE(stand.reader()->property("audio").value<QObject*>()->property("currentVoice").toString(), voice);
        // No narration was asked for in the address, so the test starts it. The file opened must
        // then carry the voice that the page marked.
        stand.reader()->property("audio").value<QObject*>()->metaObject()->invokeMethod(
            stand.reader()->property("audio").value<QObject*>(), "playOrPause");
        QTRY_COMPARE(stand.opens().size(), 1);
        QVERIFY2(stand.opens().first().contains(u"1-"_s + voice + u"-1.mp3"_s), qPrintable(stand.opens().first()));
    }

    // At the end of the last part the next chapter opens from its top and plays its first part in the same
    // voice; it was asked for once, while the last part played. A hidden window changes nothing.
    void theNarrationMovesOnToTheNextChapter_data() {
        QTest::addColumn<bool>("hidden");
        QTest::newRow("shown") << false;
        QTest::newRow("hidden") << true;
    }
    void theNarrationMovesOnToTheNextChapter() {
        QFETCH(bool, hidden);
        StoryStand stand;
        // The low window makes the text longer than its view, so that it can be scrolled away from
        // the top.
        stand.open(u"/truyen/%1/1?nghe=1"_s.arg(kNarrated), {1000, 500});
        QTRY_COMPARE(stand.opens().size(), 1);
        QObject* audio = stand.reader()->property("audio").value<QObject*>();
        QTRY_VERIFY(audio->property("playing").toBool());
        QQuickItem* text = stand.find(u"story-text"_s);
        QTRY_VERIFY(text->property("contentHeight").toReal() > text->height());
        // Moved down on purpose: the last check, that the next chapter starts at its top, would
        // prove nothing if the text had stayed there.
        text->setProperty("contentY", 60.0);
        // Hidden after the text was measured and scrolled. From here on the narration has to
        // advance without a visible window.
        if (hidden) stand.view->hide();

        // Reports the end of the first part. The chapter has two, so this opens the second and
        // does not yet change the chapter.
        stand.engine->sendCompleted(true);
        QTRY_COMPARE(stand.opens().size(), 2);  // the last part
        // The next end must be reported for the last part once it is ready. Sent too early it
        // would belong to a part that is still being opened.
        QTRY_VERIFY(audio->property("onLastPart").toBool() && audio->property("ready").toBool());
        QTRY_COMPARE(stand.requests(kNarrated + u"/chapters/2"_s), 1);  // asked for while the last part plays
        stand.engine->sendCompleted(true);
        QTRY_COMPARE(stand.reader()->property("chapter").toInt(), 2);
        QTRY_COMPARE(stand.opens().size(), 3);
        QVERIFY2(stand.opens().last().endsWith(u"/2-bac-nam-1.mp3 1 0"_s), qPrintable(stand.opens().last()));
        // Still one request after the move: the chapter asked for ahead of time was used and not
        // loaded again.
        QCOMPARE(stand.requests(kNarrated + u"/chapters/2"_s), 1);
        // The newest mark stands first in the history, so the new chapter is recorded even while
        // the window is hidden.
        QCOMPARE(stand.history().first().n, qint64(2));
        // Chapter, opened files and history were checked while hidden. The heading and the scroll
        // position are checked with the window shown.
        if (hidden) stand.view->show();
        QTRY_COMPARE(stand.text(u"story-heading"_s), u"2/ Chương 2: Ông lão mù"_s);
        // A Flickable with a top margin rests at minus that margin, so its top is not 0.
        QCOMPARE(stand.find(u"story-text"_s)->property("contentY").toReal(),
                 -stand.find(u"story-text"_s)->property("topMargin").toReal());
    }

    void withAutoNextOffTheNarrationStopsAtTheEnd() {
        StoryStand stand;
        stand.session.set(u"story.autoNext.v1"_s, u"false"_s);
        stand.open(u"/truyen/%1/2?nghe=1"_s.arg(kNarrated), {1000, 900});
        QTRY_COMPARE(stand.opens().size(), 1);
        // The stored switch is read after the reader opens. Ending the part before it has arrived
        // would test the wrong setting.
        QTRY_VERIFY(!stand.reader()->property("autoNext").toBool());
        QObject* audio = stand.reader()->property("audio").value<QObject*>();
        QTRY_VERIFY(audio->property("ready").toBool());
        stand.engine->sendCompleted(true);
        QTRY_VERIFY(!audio->property("playing").toBool());
        // That nothing happens cannot be waited for, so a short real pause gives a wrong move time
        // to show.
        QTest::qWait(100);
        QCOMPARE(stand.reader()->property("chapter").toInt(), 2);
        // With the switch off the next chapter is not even asked for in advance.
        QCOMPARE(stand.requests(kNarrated + u"/chapters/3"_s), 0);
        QCOMPARE(stand.opens().size(), 1);
    }

    // ----- story list

    // Edits less than 400 ms apart make one request with the last text; blanks around it make none.
    void theSearchWaitsForAPauseInTyping() {
        StoryStand stand;
        stand.open(u"/truyen"_s, {1000, 900});
        // The list's own first request. The counts below build on it.
        QTRY_COMPARE(stand.server().requestCount(u"/api/v1/stories"_s), 1);
        QTRY_VERIFY(stand.find(u"story-card-tien-nghich"_s));
        // The keys come 300 ms apart on the stand's clock, so 900 ms pass in total, but no pause
        // reaches 400 ms because each edit starts it anew.
        for (const char* key : {"l", "a", "m"}) {
            stand.typeInto(u"story-search"_s, QString::fromLatin1(key));
            stand.clock().advance(std::chrono::milliseconds(300));
        }
        QCOMPARE(stand.server().requestCount(u"/api/v1/stories"_s), 1);
        // 300 ms after the last key and 100 more make the full 400, and one request goes out with
        // "lam".
        stand.clock().advance(std::chrono::milliseconds(100));
        QTRY_COMPARE(stand.server().requestCount(u"/api/v1/stories"_s), 2);
        QCOMPARE(stand.server().lastQueryItems(u"/api/v1/stories"_s),
                 QStringList({u"q=lam"_s, u"page=1"_s, u"limit=20"_s}));
        QTRY_VERIFY(stand.find(u"story-card-gio-nam-tren-dinh-ban-co"_s));

        // Trimmed, this is the text already searched for. Neither the pause nor applying it at
        // once may ask the server again.
        stand.list()->metaObject()->invokeMethod(stand.list(), "searchChanged", Q_ARG(QString, u"  lam "_s));
        stand.clock().advance(std::chrono::milliseconds(400));
        stand.list()->metaObject()->invokeMethod(stand.list(), "applySearch", Q_ARG(QString, u"lam  "_s));
        // Real time, unlike the steps of the clock above, so that a wrongly sent request could
        // reach the server.
        QTest::qWait(100);
        QCOMPARE(stand.server().requestCount(u"/api/v1/stories"_s), 2);
    }

    void aFavouriteOfTheSecondPageStandsFirstOnTheFirst() {
        StoryStand stand;
        // The favourite is stored before the list opens. Its story belongs to the server's second
        // page, so the first page alone could not supply it.
        stand.favour(u"canh-dieu-tuoi-tho"_s, u"Cánh Diều Tuổi Thơ"_s);
        stand.open(u"/truyen"_s, {1000, 900});
        QTRY_VERIFY(stand.find(u"story-card-canh-dieu-tuoi-tho"_s));
        QVariantList shown = stand.list()->property("stories").toList();
        // A page has 20 stories and the favourite is put in front of them, which makes 21.
        QCOMPARE(shown.size(), 21);
        QCOMPARE(shown.first().toMap().value(u"slug"_s).toString(), u"canh-dieu-tuoi-tho"_s);
        // Searched inside the card, since other cards could have a heart of their own.
        QVERIFY(stand.find(stand.find(u"story-card-canh-dieu-tuoi-tho"_s), u"story-card-heart"_s));

        stand.list()->metaObject()->invokeMethod(stand.list(), "goPage", Q_ARG(qint64, 2));
        QTRY_VERIFY(stand.find(u"story-card-mua-tren-pho-hoi"_s));
        shown = stand.list()->property("stories").toList();
        // The favourite already stands on the first page and is not repeated here, so one story is
        // left.
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().toMap().value(u"slug"_s).toString(), u"mua-tren-pho-hoi"_s);
        QVERIFY(stand.find(u"story-list-pager-2"_s));
    }

    void anUnknownAuthorOnAnEmptyPageReadsTheSelectedAuthor() {
        StoryStand stand;
        stand.open(u"/truyen?tacgia=khong-co-ai"_s, {1000, 900});
        QTRY_VERIFY(stand.find(u"story-list-empty"_s));
        // The unknown author is still sent to the server. The empty answer is what leaves the page
        // without a name.
        QCOMPARE(stand.server().lastQueryItems(u"/api/v1/stories"_s),
                 QStringList({u"author=khong-co-ai"_s, u"page=1"_s, u"limit=20"_s}));
        // With no story on the page there is no author's name to show, so a general label stands
        // in its place and the filter can still be cleared.
        QCOMPARE(stand.text(u"story-author-label"_s), u"Tác giả đã chọn"_s);
        QVERIFY(stand.find(u"story-author-clear"_s));
        stand.click(u"story-author-clear"_s);
        QTRY_COMPARE(stand.text(u"story-author-label"_s), u"Tác giả"_s);
        QTRY_VERIFY(stand.find(u"story-card-tien-nghich"_s));
    }

    // ----- story page

    void thePageOpensOnTheLastChapterRead_data() {
        // The page shows 50 chapters and starts at (last − 1) / 50 × 50 + 1: 51 gives 51 and 50
        // gives 1. A stored 120 is first cut to the story's 100, which also gives 51.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("last");
        QTest::addColumn<QString>("from");
        QTest::newRow("beyond the count") << u"120"_s << 100 << u"from=51"_s;
        QTest::newRow("51") << u"51"_s << 51 << u"from=51"_s;
        QTest::newRow("50") << u"50"_s << 50 << u"from=1"_s;
    }
    void thePageOpensOnTheLastChapterRead() {
        QFETCH(QString, stored);
        QFETCH(int, last);
        QFETCH(QString, from);
        StoryStand stand;
        // Stored before opening, because the page uses it for its very first request.
        stand.session.set(u"story.last.%1.v1"_s.arg(kHundred), stored);
        stand.open(u"/truyen/"_s + kHundred, {1000, 900});
        QTRY_VERIFY(stand.find(u"chapter-%1"_s.arg(last)));
        QCOMPARE(stand.find(u"story-resume"_s)->property("label").toString(), u"Đọc tiếp · Chương %1"_s.arg(last));
        QCOMPARE(stand.requests(kHundred + u"/chapters"_s), 1);  // the first request asks for the page of L
        QCOMPARE(stand.query(kHundred + u"/chapters"_s), QStringList({from, u"limit=50"_s}));
        QVERIFY(stand.find(stand.find(u"chapter-%1"_s.arg(last)), u"chapter-reading"_s));
        // The story has 100 chapters, so there are two pages: the one from 1 is the first and the
        // one from 51 the second.
        QCOMPARE(stand.find(u"story-page-label"_s)->property("label").toString(),
                 u"Trang %1 trên 2, bấm để nhập số trang"_s.arg(from == u"from=1"_s ? 1 : 2));

        stand.click(u"story-resume"_s);
        QTRY_COMPARE(stand.appRouter->location(), u"/truyen/%1/%2"_s.arg(kHundred).arg(last));
    }

    void aStoryWithoutChapters() {
        StoryStand stand;
        const QString slug = u"sap-ra-mat"_s;
        // Two prepared answers with status 200 describe a story that exists but has no chapters.
        // Story and chapter list are separate requests, so both are needed.
        stand.server().addFault({{"path", "/api/v1/stories/" + slug}, {"kind", "status"}, {"status", 200},
                                 {"body", QJsonObject{{"slug", slug}, {"title", "Sắp ra mắt"}, {"chapterCount", 0}}}});
        stand.server().addFault({{"path", "/api/v1/stories/" + slug + "/chapters"}, {"kind", "status"}, {"status", 200},
                                 {"body", QJsonObject{{"items", QJsonArray()}, {"hasNext", false}}}});
        stand.open(u"/truyen/"_s + slug, {1000, 900});
        QTRY_VERIFY(stand.find(u"story-resume"_s));
        QCOMPARE(stand.find(u"story-resume"_s)->property("label").toString(), u"Đọc từ chương 1"_s);
        // The button keeps its text but has no action, so there is no chapter 1 for it to open.
        QVERIFY(stand.find(u"story-resume"_s)->property("action").isNull());
        QCOMPARE(stand.find(u"story-page-label"_s)->isEnabled(), false);
        stand.click(u"story-jump-go"_s);
        // The field is empty, so the message asks for a number. It cannot name a range, as there
        // are no chapters.
        QTRY_COMPARE(stand.detail()->property("jumpError").toString(), u"Nhập số chương"_s);
    }

    void aJumpBeyondTheStoryShowsTheRange() {
        StoryStand stand;
        stand.open(u"/truyen/chuyen-tau-dem"_s, {1000, 900});
        QTRY_VERIFY(stand.find(u"chapter-5"_s));
        stand.typeInto(u"story-jump"_s, u"7"_s);
        stand.click(u"story-jump-go"_s);
        // The story has five chapters. A number beyond them shows the range and leaves the address
        // as it was.
        QTRY_COMPARE(stand.detail()->property("jumpError").toString(), u"Nhập số từ 1 đến 5"_s);
        QCOMPARE(stand.appRouter->location(), u"/truyen/chuyen-tau-dem"_s);
        // Removes the 7 first. Otherwise the field would hold "73", which is also out of range.
        QTest::keyClick(stand.view.get(), Qt::Key_Backspace);
        stand.typeInto(u"story-jump"_s, u"3"_s);
        stand.click(u"story-jump-go"_s);
        QTRY_COMPARE(stand.appRouter->location(), u"/truyen/chuyen-tau-dem/3"_s);
        // The message of the failed jump must be gone after one that succeeds.
        QCOMPARE(stand.detail()->property("jumpError").toString(), QString());
    }

    void thePageDialogGoesWithinThePages_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("from");
        QTest::newRow("0") << u"0"_s << u"from=1"_s;
        // The text does not fit in 64 bits and still has to lead to the last page. 320 chapters at
        // 50 a page make 7 pages, and the seventh starts at 6 × 50 + 1 = 301.
        QTest::newRow("beyond 64 bits") << u"99999999999999999999"_s << u"from=301"_s;
    }
    void thePageDialogGoesWithinThePages() {
        QFETCH(QString, typed);
        QFETCH(QString, from);
        StoryStand stand;
        // Chapter 120 opens the page from 101. Neither expected page is the one already shown, so
        // the dialog must cause the request.
        stand.session.set(u"story.last.%1.v1"_s.arg(kLong), u"120"_s);
        stand.open(u"/truyen/"_s + kLong, {1000, 900});
        QTRY_VERIFY(stand.find(u"chapter-120"_s));
        stand.click(u"story-page-label"_s);
        QTRY_VERIFY(stand.find(u"story-page-input"_s));
        QQuickItem* input = stand.find(u"story-page-input"_s);
        input->setProperty("text", typed);
        // Raises the field's signal directly, as the Enter key would, with the text set as a whole
        // and not key by key.
        QMetaObject::invokeMethod(input, "accepted");
        QTRY_COMPARE(stand.query(kLong + u"/chapters"_s), QStringList({from, u"limit=50"_s}));
    }

    void theFavouriteButtonWritesAndRemovesTheMark() {
        StoryStand stand;
        stand.open(u"/truyen/"_s + kHundred, {1000, 900});
        QTRY_VERIFY(stand.find(u"story-favorite"_s));
        QCOMPARE(stand.find(u"story-favorite"_s)->property("label").toString(), u"Yêu thích"_s);
        stand.click(u"story-favorite"_s);
        QTRY_COMPARE(stand.find(u"story-favorite"_s)->property("label").toString(), u"Đã yêu thích"_s);
        QCOMPARE(stand.favorites().size(), 1);
        QCOMPARE(stand.favorites().first().title, u"Trăm Năm Hồ Gươm"_s);
        // The mark keeps title and chapter count from the story shown, so a list of favourites has
        // them at hand.
        QCOMPARE(stand.favorites().first().chapterCount, qint64(100));
        // The same button takes the mark away, and the store must be empty again and not just the
        // label changed.
        stand.click(u"story-favorite"_s);
        QTRY_COMPARE(stand.find(u"story-favorite"_s)->property("label").toString(), u"Yêu thích"_s);
        QVERIFY(stand.favorites().isEmpty());
    }

    // ----- library

    void theLibraryOpensOnTheTabOfItsAddress_data() {
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("tab");
        QTest::newRow("favourites") << u"/truyen/cua-toi?tab=yeu-thich"_s << 1;
        // A tab value that is not known opens the history, as does an address without one.
        QTest::newRow("other value") << u"/truyen/cua-toi?tab=khac"_s << 0;
        QTest::newRow("none") << u"/truyen/cua-toi"_s << 0;
    }
    void theLibraryOpensOnTheTabOfItsAddress() {
        QFETCH(QString, location);
        QFETCH(int, tab);
        StoryStand stand;
        stand.open(location, {1000, 900});
        QTRY_VERIFY(stand.find(u"story-library-screen"_s));
        QCOMPARE(stand.find(u"story-library-screen"_s)->property("tab").toInt(), tab);
        QVERIFY(stand.find(tab == 1 ? u"story-library-favorites"_s : u"story-library-history"_s));
        QVERIFY(!stand.find(u"story-library-clear"_s));  // no history
    }

    void clearingTheHistoryAsksFirst() {
        StoryStand stand;
        // Written to the store before the library opens. Without a history the clear button would
        // not be there.
        waitForTask(StoryLibraryX(stand.prefs).recordHistory(
            StoryMark{.slug = kHundred, .title = u"Trăm Năm Hồ Gươm"_s, .author = u"Phùng Tuệ An"_s, .chapterCount = 100,
                      .n = 12, .chapterTitle = u"Chương 12: Phố Hàng Đào"_s, .at = QDateTime::currentDateTime()}));
        stand.favour(u"dao-xa"_s, u"Đảo Xa"_s);
        stand.open(u"/truyen/cua-toi?tab=yeu-thich"_s, {1000, 900});
        QTRY_VERIFY(stand.find(u"story-library-clear"_s));  // on the favourites tab too
        stand.click(u"story-library-tab-history"_s);
        QTRY_COMPARE(stand.text(u"story-mark-line"_s), u"Đọc tới 12/ Chương 12: Phố Hàng Đào"_s);

        // The first round is refused. The question must have closed, with the history and its row
        // still in place, before the second round begins.
        stand.click(u"story-library-clear"_s);
        QTRY_VERIFY(stand.find(u"kx-cancel"_s));
        stand.click(u"kx-cancel"_s);
        QTRY_VERIFY(!stand.find(u"kx-cancel"_s));
        QCOMPARE(stand.history().size(), 1);
        QVERIFY(stand.find(u"story-mark-"_s + kHundred));

        stand.click(u"story-library-clear"_s);
        QTRY_VERIFY(stand.find(u"kx-confirm"_s));
        stand.click(u"kx-confirm"_s);
        // The button goes away together with the last entry, which shows that the library has read
        // the history again.
        QTRY_VERIFY(!stand.find(u"story-library-clear"_s));
        QVERIFY(stand.history().isEmpty());
        // Clearing the history leaves the favourites alone, though the button also shows on their
        // tab.
        QCOMPARE(stand.favorites().size(), 1);
    }

    void removingTheLastFavouriteShowsTheEmptyList() {
        StoryStand stand;
        stand.favour(u"dao-xa"_s, u"Đảo Xa"_s);
        stand.open(u"/truyen/cua-toi?tab=yeu-thich"_s, {1000, 900});
        QTRY_VERIFY(stand.find(u"story-mark-remove-dao-xa"_s));
        QCOMPARE(stand.find(u"story-library-tab-favorites"_s)->property("text").toString(), u"Yêu thích (1)"_s);
        stand.click(u"story-mark-remove-dao-xa"_s);
        // The number on the tab is read again after the removal, so the wait covers the write as
        // well.
        QTRY_COMPARE(stand.find(u"story-library-tab-favorites"_s)->property("text").toString(), u"Yêu thích (0)"_s);
        QVERIFY(!stand.find(u"story-mark-dao-xa"_s));
        QVERIFY(stand.favorites().isEmpty());
        stand.click(u"story-library-tab-history"_s);
        QTRY_VERIFY(stand.find(u"story-library-history"_s));
    }

    // Taps that come before the list reads again remove the story once; none of them puts it back.
    void quickRemovalsRemoveOnce() {
        StoryStand stand;
        stand.favour(u"dao-xa"_s, u"Đảo Xa"_s);
        stand.open(u"/truyen/cua-toi?tab=yeu-thich"_s, {1000, 900});
        QTRY_VERIFY(stand.find(u"story-mark-remove-dao-xa"_s));
        // Both calls are made without returning to the event loop, so the second still meets the
        // old list. If removing worked as a toggle, the second call would add the story again.
        for (int tap = 0; tap < 2; ++tap) QMetaObject::invokeMethod(stand.library(), "removeFavorite", Q_ARG(QString, u"dao-xa"_s));
        QTRY_COMPARE(stand.find(u"story-library-tab-favorites"_s)->property("text").toString(), u"Yêu thích (0)"_s);
        // Waits for the writes still under way. A second write that put the story back could
        // otherwise land after the checks.
        stand.settleLibraryWrites();
        QVERIFY(stand.favorites().isEmpty());
        // Asked again after the writes have settled, since the first 0 may have been shown before
        // the second call took effect.
        QCOMPARE(stand.find(u"story-library-tab-favorites"_s)->property("text").toString(), u"Yêu thích (0)"_s);
    }
};

// The stand shows a real window with items, so the tests need a GUI application.
QTEST_MAIN(TestStoryScreens)
#include "tst_story_screens.moc"
