// The desktop title page built from view data maps: what shows for each kind of viewer and title, which
// action each control calls, the hero and table at narrow widths, the split form with the inline player,
// and a new view data that keeps the page where it was.

#include "features/movie/title_layout.h"
#include "qml_warnings.h"
#include "title_view_stand.h"

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::DesktopViewStand;
using test::titleViewData;

namespace {

// Takes the map by value, so the caller's copy stays as it was. insert replaces a key that is
// there and adds one that isn't; nothing derived from a changed key is recomputed, so a test must
// also pass the labels and lists that belong to it.
QVariantMap with(QVariantMap data, std::initializer_list<std::pair<QString, QVariant>> changes) {
    for (const auto& [key, value] : changes) data.insert(key, value);
    return data;
}

}  // namespace

// A page test builds its own DesktopViewStand, finds items by object name, and compares
// visibility, geometry or the calls recorded in actions. setData replaces the view data of a page
// that already stands, which is how the tests reach changes of state. The skeleton has no view
// data and runs in a SnippetView instead.
class TestTitleDesktopView : public QObject {
    Q_OBJECT

    test::QmlWarningsPerCase warnings_;

private slots:
    void init() { warnings_.start(); }
    // QtTest calls this after each test function and each data row. The test's local stand is
    // destroyed by then, so a QML warning given while the page is torn down falls between start
    // and finish too and fails the case.
    void cleanup() { QVERIFY2(warnings_.finish().isEmpty(), qPrintable(warnings_.seen())); }

    void imagesBringTheGalleryAndATappablePoster() {
        DesktopViewStand t(titleViewData());
        QVERIFY(t.shown(u"movie-gallery"_s));
        QCOMPARE(t.shownCount(u"movie-gallery-tile-0"_s), 1);
        QVERIFY(t.shown(u"movie-poster"_s)->isEnabled());
        QCOMPARE(t.shown(u"movie-poster"_s)->property("accessibleLabel").toString(), u"Ảnh bìa Tiên Nghịch"_s);
        t.click(u"movie-poster"_s);
        t.click(u"movie-gallery-tile-2"_s);
        // The number is the image's index from zero: the poster opens the first image, the third
        // tile opens 2. The parentheses around the list keep the comma in its braces from
        // splitting the macro's arguments.
        QCOMPARE(t.actions.calls, (QStringList{u"openImage 0"_s, u"openImage 2"_s}));
    }

    void withoutImagesThereIsNoGalleryAndThePosterIsInert() {
        DesktopViewStand t(with(titleViewData(), {{u"images"_s, QVariantList()}}));
        // Qt Quick places laid-out items in the polish step before a frame, so positions such as
        // those compared at the end of this test are read after waiting for it.
        QVERIFY(QQuickTest::qWaitForPolish(&t.window()));
        QVERIFY(!t.shown(u"movie-gallery"_s));
        QVERIFY(!t.shown(u"movie-poster"_s)->isEnabled());
        // The poster is still shown without images, so the click lands on a real item; being
        // disabled, it must record no call.
        t.click(u"movie-poster"_s);
        QVERIFY(t.actions.calls.isEmpty());
        // The hero is followed by the episodes, 24 below, with no gap of the missing gallery between.
        QCOMPARE(t.rectOf(u"movie-episodes"_s).top() - t.rectOf(u"movie-hero"_s).bottom(), 24.0);
    }

    void withoutEpisodesTheSectionSaysSo() {
        // The keys about episodes change together, since the page takes them as given side by
        // side. fromValue(nullptr) reaches QML as null, while an invalid QVariant() would arrive
        // as undefined.
        DesktopViewStand t(with(titleViewData(), {{u"hasEpisodes"_s, false},
                                                  {u"visibleEntries"_s, QVariantList()},
                                                  {u"ranges"_s, QVariantList()},
                                                  {u"episodeCountLabel"_s, QString()},
                                                  {u"watchTarget"_s, QVariant::fromValue(nullptr)},
                                                  {u"latestEpisode"_s, QVariant::fromValue(nullptr)}}));
        QVERIFY(QQuickTest::qWaitForPolish(&t.window()));
        QQuickItem* empty = t.shown(u"episode-empty"_s);
        QVERIFY(empty);
        // Searched beneath the empty state's item, so a title with the same object name elsewhere
        // on the page can't match.
        QCOMPARE(test::findVisibleItem(empty, u"kx-state-title"_s)->property("text").toString(), u"Chưa có tập nào"_s);
        QCOMPARE(test::findVisibleItem(empty, u"kx-state-detail"_s)->property("text").toString(),
                 u"Phim đang được cập nhật, quay lại sau nhé."_s);
        QVERIFY(!t.shown(u"episode-table"_s));
        QVERIFY(!t.shown(u"episode-range-selector"_s));
        QVERIFY(!t.shown(u"episode-list-count"_s));
        // With a null watchTarget there is nothing to start, so the button goes as well.
        QVERIFY(!t.shown(u"detail-watch-target"_s));
    }

    // One range has no selector; with three, the selector shows the chosen one and the table the entries of
    // that range, and choosing another asks for it.
    void theRangeSelectorShowsOnlyForSeveralRanges() {
        DesktopViewStand t(titleViewData());
        QVERIFY(QQuickTest::qWaitForPolish(&t.window()));
        QVERIFY(!t.shown(u"episode-range-selector"_s));
        QCOMPARE(t.shown(u"episode-list-count"_s)->property("text").toString(), u"12 tập"_s);

        // start counts from zero and end is exclusive, while the label counts from one: range(50,
        // 100) covers the episodes 51 to 100, fifty of them.
        const auto range = [](int start, int end, const QString& label) {
            return QVariantMap{{u"start"_s, start}, {u"end"_s, end}, {u"label"_s, label}};
        };
        // rangeIndex 1 chooses the second range. The rows come from visibleEntries, so the test
        // hands over the entries 51 to 100 that match it; a new index alone would not change that
        // list.
        t.setData(with(titleViewData(), {{u"ranges"_s, QVariantList{range(0, 50, u"Tập 1–50"_s), range(50, 100, u"Tập 51–100"_s),
                                                                    range(100, 120, u"Tập 101–120"_s)}},
                                         {u"rangeIndex"_s, 1},
                                         {u"episodeCountLabel"_s, u"120 tập"_s},
                                         {u"visibleEntries"_s, test::episodeEntries(51, 100)}}));
        QVERIFY(QQuickTest::qWaitForPolish(&t.window()));
        QVERIFY(t.shown(u"episode-range-selector"_s));
        QCOMPARE(t.shown(u"episode-range-label"_s)->property("text").toString(), u"Tập 51–100"_s);
        // The first and the last episode of the chosen range, one row apiece. The next line takes
        // the neighbours just outside it, so a range shifted by one at either end fails.
        QCOMPARE(t.shownCount(u"episode-row-e51"_s) + t.shownCount(u"episode-row-e100"_s), 2);
        QVERIFY(!t.shown(u"episode-row-e50"_s) && !t.shown(u"episode-row-e101"_s) && !t.shown(u"episode-session-Phần 1"_s));
        // The selector stands at the right end of the header line.
        QCOMPARE(t.rectOf(u"episode-range-selector"_s).right(), t.rectOf(u"movie-episodes"_s).right());
        t.click(u"episode-range-selector"_s);
        // The options exist on screen only once the click has opened the menu, so this polls
        // instead of checking once.
        QTRY_VERIFY(t.shown(u"episode-range-option-2"_s));
        t.click(u"episode-range-option-2"_s);
        // Choosing a range only asks for it, by its index from zero: option 2 is the third range.
        // The view data stays the same until someone sets a new one.
        QCOMPARE(t.actions.calls, QStringList{u"selectRange 2"_s});
    }

    // What each kind of viewer sees among the buttons and under them.
    void buttonsAndNoteFollowTheViewer_data() {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("vip");
        QTest::addColumn<bool>("freeHls");
        QTest::addColumn<bool>("payments");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("note");
        // The buttons shared by a signed-out visitor and a viewer with free access: watching is
        // offered, downloading the unwatched episodes is not.
        const QStringList watch{u"detail-watch-target"_s, u"detail-watch-latest"_s, u"detail-favorite"_s, u"detail-like"_s};
        QTest::newRow("VIP") << true << true << false << true
                             << QStringList{u"detail-watch-target"_s, u"detail-watch-latest"_s, u"detail-download-unwatched"_s,
                                            u"detail-favorite"_s, u"detail-like"_s}
                             << QString();
        // Signed out differs from free access only in the note, which is empty here. The payments
        // switch is on, yet no buy button is expected before signing in.
        QTest::newRow("signed out") << false << false << false << true << watch << QString();
        QTest::newRow("free access") << true << false << true << true << watch
                                     << u"Chưa VIP: xem miễn phí bản 1080p (tập có sẵn). Lên VIP để xem 4K và tải phim"_s;
        // Signed in with neither VIP nor free access, the two watch buttons give way to the one
        // that buys VIP. Favourite and like remain for any viewer in this table.
        QTest::newRow("no VIP, payments on") << true << false << false << true
                                             << QStringList{u"detail-buy-vip"_s, u"detail-favorite"_s, u"detail-like"_s}
                                             << u"Cần VIP để xem và tải phim"_s;
        // With payments off the buy button goes too, and the note gets a second part after the dot
        // saying that buying is not open yet.
        QTest::newRow("no VIP, payments off") << true << false << false << false
                                              << QStringList{u"detail-favorite"_s, u"detail-like"_s}
                                              << u"Cần VIP để xem và tải phim · Mua VIP trong app sắp mở"_s;
    }
    void buttonsAndNoteFollowTheViewer() {
        QFETCH(bool, signedIn);
        QFETCH(bool, vip);
        QFETCH(bool, freeHls);
        QFETCH(bool, payments);
        QFETCH(QStringList, buttons);
        QFETCH(QString, note);
        DesktopViewStand t(with(titleViewData(), {{u"signedIn"_s, signedIn}, {u"vip"_s, vip}, {u"freeHls"_s, freeHls},
                                                  {u"paymentsEnabled"_s, payments}}));
        QVERIFY(QQuickTest::qWaitForPolish(&t.window()));
        QStringList shown;
        // Takes the visible children in their order in the row, so the comparison checks the order
        // of the buttons as well as their presence. A visible child without an object name would
        // add an empty string and fail it.
        for (QQuickItem* child : t.shown(u"movie-actions"_s)->childItems()) {
            if (child->isVisible()) shown << child->objectName();
        }
        QCOMPARE(shown, buttons);
        QQuickItem* noteText = t.shown(u"movie-vip-note-text"_s);
        // A note that isn't shown counts as an empty one, which lets the rows without a note share
        // this comparison.
        QCOMPARE(noteText ? noteText->property("text").toString() : QString(), note);
        if (buttons.contains(u"detail-buy-vip"_s))
            QCOMPARE(t.shown(u"detail-buy-vip"_s)->property("label").toString(), u"Lên VIP từ 50.000 đ/tháng"_s);
    }

    // One row per control: the object name to click and the one call expected from it. An
    // episode's call carries its id; watchTarget and downloadUnwatched carry none.
    void eachControlCallsItsAction_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("call");
        QTest::newRow("back") << u"movie-back-link-chip"_s << u"back"_s;
        QTest::newRow("watch target") << u"detail-watch-target"_s << u"watchTarget"_s;
        // The latest episode is the last of the twelve in titleViewData, hence e12.
        QTest::newRow("latest") << u"detail-watch-latest"_s << u"watchEpisode e12"_s;
        QTest::newRow("download unwatched") << u"detail-download-unwatched"_s << u"downloadUnwatched"_s;
        QTest::newRow("story") << u"detail-story"_s << u"openStory"_s;
        QTest::newRow("favourite") << u"detail-favorite"_s << u"toggleFavorite"_s;
        QTest::newRow("like") << u"detail-like"_s << u"toggleLike"_s;
        QTest::newRow("gallery") << u"kx-section-action"_s << u"openGallery"_s;
        QTest::newRow("row") << u"episode-row-e4"_s << u"watchEpisode e4"_s;
        // The row's own buttons run only their action, not the row's.
        QTest::newRow("external") << u"episode-external-e4"_s << u"openExternal e4"_s;
        QTest::newRow("download") << u"episode-download-button-e4"_s << u"downloadEpisode e4"_s;
    }
    void eachControlCallsItsAction() {
        QFETCH(QString, control);
        QFETCH(QString, call);
        // hasStory is set for each row, though only the story row needs it, so the same data
        // serves the whole table.
        DesktopViewStand t(with(titleViewData(), {{u"hasStory"_s, true}}));
        QVERIFY(QTest::qWaitForWindowExposed(&t.window()));
        t.click(control);
        // Compares the full list of calls, not just its first entry: a click on a row's button
        // that also reached the row would add a watchEpisode call and fail.
        QCOMPARE(t.actions.calls, QStringList{call});
    }

    // A signed-out visitor: a lock that asks for VIP (through the watch gate) in every row, no external
    // player; the lock runs only the watch action.
    void signedOutEveryRowHasALock() {
        DesktopViewStand t(with(titleViewData(), {{u"signedIn"_s, false}, {u"vip"_s, false}}));
        QVERIFY(QQuickTest::qWaitForPolish(&t.window()));
        // The ids run from e1 to e12 as in titleViewData. The id goes into the failure message,
        // since the line number alone would not tell which round of the loop failed.
        for (int n = 1; n <= 12; ++n) {
            const QString id = u"e%1"_s.arg(n);
            QVERIFY2(t.shown(u"episode-lock-"_s + id), qPrintable(id));
            QVERIFY(!t.shown(u"episode-external-"_s + id));
            QVERIFY(!t.shown(u"episode-download-button-"_s + id));
        }
        QCOMPARE(t.shown(u"episode-lock-e2"_s)->property("accessibleLabel").toString(), u"Cần VIP để tải tập 2"_s);
        t.click(u"episode-lock-e2"_s);
        // The lock asks for the episode to be watched, with its own id, and the list must hold
        // that one call: the click may not reach the row and ask twice.
        QCOMPARE(t.actions.calls, QStringList{u"watchEpisode e2"_s});
    }

    void withoutDownloadsTheTableHasFourColumns() {
        // Only the switch for downloads changes. The download column, the row's external player
        // button and the button for unwatched episodes must all go with it, and no lock may take
        // their place.
        DesktopViewStand t(with(titleViewData(), {{u"offlineEnabled"_s, false}}));
        QVERIFY(QQuickTest::qWaitForPolish(&t.window()));
        QStringList columns;
        // Asks for five columns though four are expected, so a download column that stayed behind
        // at any index would turn up in the list and fail the comparison.
        for (int i = 0; i < 5; ++i) {
            if (QQuickItem* column = t.shown(u"episode-column-%1"_s.arg(i))) columns << column->property("text").toString();
        }
        QCOMPARE(columns, (QStringList{u"TẬP"_s, u"THỜI LƯỢNG"_s, u"DUNG LƯỢNG"_s, u"ĐÃ XEM"_s}));
        QVERIFY(!t.shown(u"episode-download-cell-e1"_s));
        QVERIFY(!t.shown(u"episode-external-e1"_s) && !t.shown(u"episode-download-button-e1"_s) && !t.shown(u"episode-lock-e1"_s));
        QVERIFY(!t.shown(u"detail-download-unwatched"_s));
        // The columns share the width by weight 3, 2, 4, 2 inside the cells' padding of 16.
        const QRectF table = t.rectOf(u"episode-table"_s);
        // Columns 0 and 1 take 3 + 2 of the 11 parts, so column 2 starts after 5/11 of the inner
        // width. A table 692 wide has 692 - 32 = 660 inside, 300 of it before the column, which
        // then starts at 16 + 300 = 316.
        QCOMPARE(t.rectOf(u"episode-column-2"_s).left() - table.left(), 16 + (table.width() - 32) * 5 / 11);
    }

    // The hero's poster stands beside the information from a width of 668, above it below that; the table
    // keeps 640 and scrolls sideways in a narrower page.
    void narrowPagesStackTheHeroAndScrollTheTable_data() {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<bool>("sideBySide");
        QTest::addColumn<bool>("tableScrolls");
        // The page keeps 64 of the window's width for its margins, so 64 is added to get a content
        // width of exactly 668. The next row is one less, to pin the limit from both sides; 667 is
        // still more than the table's 640, so only the hero changes there.
        QTest::newRow("668") << 668 + 64 << true << false;
        QTest::newRow("667") << 667 + 64 << false << false;
        // A window of 600 leaves 536 for the content, less than both limits: the hero is stacked
        // and the table scrolls.
        QTest::newRow("600") << 600 << false << true;
    }
    void narrowPagesStackTheHeroAndScrollTheTable() {
        QFETCH(int, windowWidth);
        QFETCH(bool, sideBySide);
        QFETCH(bool, tableScrolls);
        // The first episode has an FPS badge and progress: its short title keeps its room beside them.
        QVariantMap data = titleViewData();
        QVariantList entries = data.value(u"visibleEntries"_s).toList();
        // Index 0 holds the entry that stands before the episodes, so episode n of this list is at
        // index n and e1 is entries[1].
        QVariantMap first = entries[1].toMap();
        first.insert(u"fpsLabel"_s, u"60 FPS"_s);
        first.insert(u"hasProgress"_s, true);
        first.insert(u"progressFraction"_s, 0.4);
        // toMap and toList return copies, so the changed entry goes back into the list and the
        // list back into the data; without both steps the page would show the old episode.
        entries[1] = first;
        data.insert(u"visibleEntries"_s, entries);
        DesktopViewStand t(data, {windowWidth, 900});
        QVERIFY(QQuickTest::qWaitForPolish(&t.window()));
        QVERIFY(t.shown(u"episode-fps-e1"_s) && t.shown(u"episode-progress-e1"_s));
        QQuickItem* title = t.shown(u"episode-title-e1"_s);
        // Equal widths mean that the title has all the room its text asks for and is not cut short
        // by the badge or the progress beside it.
        QCOMPARE(title->width(), title->implicitWidth());
        const QRectF poster = t.rectOf(u"movie-poster"_s);
        const QRectF info = t.rectOf(u"movie-hero-info"_s);
        // The poster keeps its size in both forms, so only the place of the information changes,
        // with a gap of 28 beside or below it.
        QCOMPARE(poster.size(), QSizeF(220, 330));
        if (sideBySide) {
            QCOMPARE(info.left(), poster.right() + 28);
            QCOMPARE(info.top(), poster.top());
        } else {
            QCOMPARE(info.left(), poster.left());
            QCOMPARE(info.top(), poster.bottom() + 28);
        }
        QQuickItem* table = t.shown(u"episode-table"_s);
        QCOMPARE(table->width(), windowWidth - 64.0);
        // The table's box follows the page, while its columns are laid out at no less than 640:
        // for the window of 600 the box is 536 and the table still 640.
        QCOMPARE(table->property("tableWidth").toReal(), std::max(640.0, windowWidth - 64.0));
        QQuickItem* scroll = t.shown(u"episode-table-scroll"_s);
        // A table that fits must not be draggable, so the scroll reacts to input only when there
        // is something to scroll to.
        QCOMPARE(scroll->property("interactive").toBool(), tableScrolls);
        if (!tableScrolls) return;
        // The 10 is 5 on either side of the rows, 650 in all.
        QCOMPARE(scroll->property("contentWidth").toReal(), 640.0 + 10);
        // The greatest offset that still fills the view, content less view: with a scroll 536
        // wide, 650 - 536 = 114. It is set directly, then the rows are measured after the next
        // polish.
        scroll->setProperty("contentX", scroll->property("contentWidth").toReal() - scroll->width());
        QVERIFY(QQuickTest::qWaitForPolish(&t.window()));
        // Scrolled to its end, the rows end 5 inside the table's box: room for a focused row's ring.
        QCOMPARE(t.rectOf(u"episode-row-e1"_s).right(), t.rectOf(u"episode-table"_s).right() - 5);
        // The rows are wider than the box, so without clipping they would be painted outside it.
        QVERIFY(scroll->clip());
    }

    // While the shared player plays the title, the player stands above the scroll (16:9, as wide as the
    // page allows), and the scroll starts with the episodes, the playing row revealed and marked.
    void theSplitFormPutsThePlayerAndTheEpisodesFirst() {
        // Forty episodes make a list too long for the room beneath the player, so row 30 can only
        // come into view by being revealed. As one entry stands before the episodes, entries[30]
        // is e30, the id given as playingEpisodeId below.
        QVariantList entries = test::episodeEntries(1, 40, u"Phần 1"_s);
        QVariantMap playing = entries[30].toMap();
        playing.insert(u"playing"_s, true);
        entries[30] = playing;
        const QVariantMap data = with(titleViewData(), {{u"playerSlot"_s, u"black"_s},
                                                        {u"playingEpisodeId"_s, u"e30"_s},
                                                        {u"visibleEntries"_s, entries}});
        DesktopViewStand t(data, {1280, 900});
        QVERIFY(QTest::qWaitForWindowExposed(&t.window()));
        QVERIFY(t.shown(u"movie-player-black"_s));
        const QRectF player = t.rectOf(u"movie-inline-player"_s);
        // The expected width comes from the layout function itself, given the content's width of
        // 1216 and the window's height. The test thus checks that the page uses that function, not
        // the formula inside it.
        const qreal width = movie::desktopInlinePlayerWidth(1280 - 64, 900);
        QCOMPARE(player.width(), width);
        QCOMPARE(player.height(), width * 9 / 16);
        // The middle of the window of 1280: a player narrower than the content is centred.
        QCOMPARE(player.center().x(), 640.0);
        // The back link has a place in both forms of the page. Counting it, here and again after
        // the player closes, catches a form that shows it twice or loses it.
        QCOMPARE(t.shownCount(u"movie-back-link"_s), 1);
        QQuickItem* scroll = t.scroll();
        QVERIFY(scroll->mapRectToScene(scroll->boundingRect()).top() >= player.bottom());
        QVERIFY(t.rectOf(u"movie-episodes"_s).top() < t.rectOf(u"movie-hero"_s).top());
        QVERIFY(t.shown(u"reveal-e30"_s));
        QVERIFY(t.shown(u"episode-playing-e30"_s));
        // The neighbouring row has no mark, so the mark follows the playing episode and isn't
        // given to the rows in general.
        QCOMPARE(t.shownCount(u"episode-playing-e29"_s), 0);
        // Revealed: the row's bottom meets the scroll's bottom edge.
        const QRectF view = scroll->mapRectToScene(scroll->boundingRect());
        // Scrolling to the row may finish after the window is exposed, so its position is polled.
        // view can be measured once beforehand, because the content moves and the scroll's own box
        // does not.
        QTRY_COMPARE(t.rectOf(u"episode-row-e30"_s).bottom(), view.bottom());

        // The player closes: one scroll again, from the back link, the episodes after the hero.
        t.setData(titleViewData());
        QVERIFY(QQuickTest::qWaitForPolish(&t.window()));
        QVERIFY(!t.shown(u"movie-inline-player"_s));
        QVERIFY(t.rectOf(u"movie-episodes"_s).top() > t.rectOf(u"movie-hero"_s).top());
        QCOMPARE(t.shownCount(u"movie-back-link"_s), 1);
    }

    // A like rebuilds the view data: the page stays scrolled where it was, on the same rows.
    void aNewViewDataKeepsThePage() {
        DesktopViewStand t(titleViewData(), {1280, 700});
        QVERIFY(QQuickTest::qWaitForPolish(&t.window()));
        QQuickItem* scroll = t.scroll();
        scroll->setProperty("contentY", 400.0);
        // Kept only to compare addresses later. If the table were rebuilt this pointer would
        // dangle, so don't read through it after setData.
        QQuickItem* row = t.shown(u"episode-row-e5"_s);
        // The like changes three keys together: the state, the full count and its short label. The
        // button's accessible label below is built with the full 1235, not with the shortened
        // 1,2k.
        t.setData(with(titleViewData(), {{u"liked"_s, true}, {u"likeCount"_s, 1235}, {u"likeLabel"_s, u"Thích · 1,2k"_s}}));
        QVERIFY(QQuickTest::qWaitForPolish(&t.window()));
        QCOMPARE(scroll->property("contentY").toReal(), 400.0);
        // The same item, not just one of the same name: the row was kept and its bindings updated.
        // Rebuilt rows would lose their focus and could move the scroll.
        QCOMPARE(t.shown(u"episode-row-e5"_s), row);
        QQuickItem* like = t.shown(u"detail-like"_s);
        QCOMPARE(like->property("accessibleLabel").toString(), u"Bỏ thích, 1235 lượt thích"_s);
        QCOMPARE(like->property("toggled").toBool(), true);
    }

    void theFavouriteButtonSaysWhatItDoes() {
        DesktopViewStand t(titleViewData());
        // The pointer is used again after setData, so the button must be updated in place and not
        // created anew. No polish is awaited, since the test reads bound properties and no
        // geometry.
        QQuickItem* favourite = t.shown(u"detail-favorite"_s);
        QCOMPARE(favourite->property("label").toString(), u"+ Yêu thích"_s);
        QCOMPARE(favourite->property("accessibleLabel").toString(), u"Thêm vào yêu thích"_s);
        // Before the title is a favourite the plus is part of the label and there is no icon;
        // afterwards an icon appears and the plus is gone.
        QCOMPARE(favourite->property("icon").toString(), QString());
        t.setData(with(titleViewData(), {{u"favorite"_s, true}}));
        QCOMPARE(favourite->property("label").toString(), u"Đã yêu thích"_s);
        // The visible label tells the state, while the accessible one names what a press will do,
        // so the two differ once the title is a favourite.
        QCOMPARE(favourite->property("accessibleLabel").toString(), u"Bỏ khỏi yêu thích"_s);
        QVERIFY(!favourite->property("icon").toString().isEmpty());
        QCOMPARE(favourite->property("toggled").toBool(), true);
    }

    void theCommentsFollowTheirSwitch() {
        DesktopViewStand t(titleViewData());
        QVERIFY(QQuickTest::qWaitForPolish(&t.window()));
        // The switch is off in titleViewData, so the comments must be absent first and then appear
        // on the standing page.
        QVERIFY(!t.shown(u"movie-comments"_s));
        t.setData(with(titleViewData(), {{u"commentsEnabled"_s, true}}));
        QVERIFY(QQuickTest::qWaitForPolish(&t.window()));
        QQuickItem* comments = t.shown(u"movie-comments"_s);
        QVERIFY(comments);
        // The comments get the title's id and alias passed down from the page; compact is false on
        // the desktop.
        QCOMPARE(comments->property("movieId").toString(), u"m1"_s);
        QCOMPARE(comments->property("alias").toString(), u"tien-nghich"_s);
        QCOMPARE(comments->property("compact").toBool(), false);
    }

    // The bar of a started episode shows only to a VIP viewer, and neither for a finished episode nor
    // before any progress.
    void theProgressBarShowsAStartedEpisodeToVip_data() {
        QTest::addColumn<bool>("vip");
        QTest::addColumn<bool>("hasProgress");
        QTest::addColumn<bool>("completed");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<bool>("shown");
        QTest::newRow("VIP, started") << true << true << false << 0.4 << true;
        // hasProgress is true and the fraction full, yet the bar stays hidden: completed wins over
        // both.
        QTest::newRow("VIP, finished") << true << true << true << 1.0 << false;
        // A fraction of 0 hides the bar even with hasProgress set, so there is no empty track for
        // an episode that was merely opened.
        QTest::newRow("VIP, at the start") << true << true << false << 0.0 << false;
        QTest::newRow("VIP, no progress") << true << false << false << 0.0 << false;
        QTest::newRow("free access, started") << false << true << false << 0.4 << false;
    }
    void theProgressBarShowsAStartedEpisodeToVip() {
        QFETCH(bool, vip);
        QFETCH(bool, hasProgress);
        QFETCH(bool, completed);
        QFETCH(double, fraction);
        QFETCH(bool, shown);
        // freeHls is the opposite of vip, so the row without VIP is a viewer who may watch for
        // free. The bar is then missing because of VIP and not because watching is barred.
        QVariantMap data = with(titleViewData(), {{u"vip"_s, vip}, {u"freeHls"_s, !vip}});
        QVariantList entries = data.value(u"visibleEntries"_s).toList();
        QVariantMap second = entries[2].toMap();
        second.insert(u"hasProgress"_s, hasProgress);
        second.insert(u"progressCompleted"_s, completed);
        second.insert(u"progressFraction"_s, fraction);
        entries[2] = second;
        data.insert(u"visibleEntries"_s, entries);
        DesktopViewStand t(data);
        QVERIFY(QQuickTest::qWaitForPolish(&t.window()));
        // Makes sure that the row itself is there; otherwise a missing row would pass for a hidden
        // bar in the cases that expect none.
        QVERIFY(t.shown(u"episode-row-e2"_s));
        QQuickItem* bar = t.shown(u"episode-progress-e2"_s);
        QCOMPARE(bar != nullptr, shown);
        // The bar's first child is the filled part of a track 48 wide: at 0.4 it is 48 * 0.4 =
        // 19.2.
        if (bar) QCOMPARE(bar->childItems().first()->width(), 48 * fraction);
    }

    // The skeleton's back link works while the title loads, and says where it leads.
    void theSkeletonsBackLinkWorks_data() {
        QTest::addColumn<bool>("canPop");
        QTest::addColumn<QString>("label");
        QTest::newRow("can pop") << true << u"Quay lại"_s;
        QTest::newRow("first page") << false << u"Trang chủ"_s;
    }
    void theSkeletonsBackLinkWorks() {
        QFETCH(bool, canPop);
        QFETCH(QString, label);
        // A small type derived from the skeleton counts its back signals in a property, so the
        // test can read the count without connecting to the signal from C++.
        const QByteArray qml = R"(
import Tavirelo
MovieDetailDesktopSkeleton {
    property int backs: 0
    onBack: backs++
}
)";
        test::SnippetView view(qml, {.size = {1280, 900}, .rootFillsWindow = true});
        // canPop is set after the item is created, so the link's label has to follow the property
        // through its binding and not just read it at the start.
        view.root()->setProperty("canPop", canPop);
        QVERIFY(QTest::qWaitForWindowExposed(&view.window()));
        QCOMPARE(view.root()->objectName(), u"movie-detail-skeleton"_s);
        QQuickItem* link = view.findShown(u"movie-back-link-chip"_s);
        QCOMPARE(link->property("accessibleLabel").toString(), label);
        view.click(u"movie-back-link-chip"_s);
        QCOMPARE(view.root()->property("backs").toInt(), 1);
    }
};

// Supplies main with the application object and runs the private slots. The class is declared in a
// .cpp file, so its moc output has to be included after it.
QTEST_MAIN(TestTitleDesktopView)
#include "tst_title_desktop_view.moc"
