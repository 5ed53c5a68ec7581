// The search page in the routed application against the local stand-in: typing, submitting and the
// address as ways to commit a query, the recent searches, the filters, the phone's growing grid and the
// desktop's pager, and the story block above the titles; on the TV layout the on-screen keyboard, a
// plugged-in keyboard, the hint for a short text and the count line.

#include "search_stand.h"

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::SearchStand;

namespace {

QJsonObject storiesAnswer(int count) {
    QJsonArray items;
    for (int i = 1; i <= count; ++i)
        items.append(QJsonObject{{"slug", u"truyen-%1"_s.arg(i)}, {"title", u"Truyện thử %1"_s.arg(i)},
                                 {"author", "Tác giả A"}, {"chapterCount", 120}, {"audioChapterCount", i == 1 ? 4 : 0}});
    return {{"items", items}, {"page", 1}, {"limit", 6}, {"total", count}};
}

const QSize kTv{1280, 720};

}  // namespace

class TestSearchScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerCatalogQmlProviders(); }  // as the program's entry does

    // Two keystrokes within the delay commit the last text once, 350 ms after it, and remember nothing.
    void typingCommitsOnceTheTypingStops() {
        SearchStand stand;
        stand.open(u"/tim-kiem"_s, {1300, 900});
        QTRY_VERIFY(stand.find(u"search-hint"_s));
        stand.focusField();
        stand.typeKeys(u"n"_s);
        stand.advance(200);
        stand.typeKeys(u"a"_s);
        stand.advance(349);
        QCOMPARE(stand.query(), QString());
        stand.advance(1);
        QCOMPARE(stand.query(), u"na"_s);
        QTRY_VERIFY(!stand.loading() && stand.count() > 0);
        QCOMPARE(stand.searches(), 1);
        QCOMPARE(stand.lastQuery(), QStringList({"q=na", "page=1", "limit=20"}));
        QVERIFY(!stand.storedRecent());
    }

    // Submitting commits at once; a searchable text becomes the first recent search, a short one is only
    // committed.
    void submittingRemembersTheTrimmedText() {
        SearchStand stand;
        stand.storeRecent(u"[\"bleach\"]"_s);
        stand.open(u"/tim-kiem"_s, {1300, 900});
        QTRY_VERIFY(stand.find(u"search-recent"_s));
        stand.focusField();
        stand.typeKeys(u"a"_s);
        stand.pressEnter();
        QCOMPARE(stand.query(), u"a"_s);
        QVERIFY(stand.find(u"search-recent"_s));
        stand.typeKeys(u"  "_s);
        stand.input()->setProperty("text", u"  na  "_s);
        stand.pressEnter();
        QCOMPARE(stand.query(), u"na"_s);
        QTRY_COMPARE(stand.storedRecent(), std::optional(u"[\"na\",\"bleach\"]"_s));
        stand.advance(400);  // the typing's own commit changes nothing
        QCOMPARE(stand.query(), u"na"_s);
    }

    // The address's "q" fills the field and commits without remembering; the same address again changes
    // nothing, another replaces the text.
    void theAddressFillsTheField() {
        SearchStand stand;
        stand.open(u"/tim-kiem?q=naruto"_s, {1300, 900});
        QTRY_COMPARE(stand.count(), 1);
        QCOMPARE(stand.fieldText(), u"naruto"_s);
        QCOMPARE(stand.input()->property("cursorPosition").toInt(), 6);
        QVERIFY(!stand.storedRecent());

        stand.input()->setProperty("text", u"bleach"_s);
        const QVariantMap same{{u"query"_s, QVariantMap{{u"q"_s, u"naruto"_s}}}};
        stand.screen()->setProperty("routeState", same);
        QCOMPARE(stand.fieldText(), u"bleach"_s);
        stand.screen()->setProperty("routeState", QVariantMap{{u"query"_s, QVariantMap{{u"q"_s, u" tiên "_s}}}});
        QCOMPARE(stand.fieldText(), u" tiên "_s);
        QCOMPARE(stand.query(), u"tiên"_s);
        QVERIFY(!stand.storedRecent());
    }

    // Opening a title remembers the committed query and puts the title page over the search page.
    void openingATitleRemembersTheQuery() {
        SearchStand stand;
        stand.open(u"/tim-kiem?q=naruto"_s, {1300, 900});
        QTRY_COMPARE(stand.count(), 1);
        QTRY_VERIFY(stand.find(u"search-poster"_s));
        stand.click(u"search-poster"_s);
        QTRY_COMPARE(stand.appRouter->location(), u"/phim/naruto-shippuden"_s);
        QVERIFY(stand.appRouter->canPop());
        QTRY_COMPARE(stand.storedRecent(), std::optional(u"[\"naruto\"]"_s));
    }

    // "Xóa tất cả" empties the list at once, without asking; a row's remove button takes its entry.
    void theRecentListIsClearedAtOnce() {
        SearchStand stand;
        stand.storeRecent(u"[\"đấu phá\",\"tiên nghịch\"]"_s);
        stand.open(u"/tim-kiem"_s, {1300, 900});
        QTRY_COMPARE(stand.countNamed(u"search-recent-row"_s), 2);
        QCOMPARE(stand.find(u"search-recent-remove"_s)->property("label").toString(), u"Xóa \"đấu phá\""_s);
        stand.click(u"search-recent-remove"_s);
        QTRY_COMPARE(stand.countNamed(u"search-recent-row"_s), 1);
        stand.click(u"search-recent-clear"_s);
        QVERIFY(stand.find(u"search-hint"_s));
        QTRY_VERIFY(!stand.storedRecent());
    }

    // Picking a recent search fills the field, commits at once and moves it to the front.
    void pickingARecentSearchCommitsIt() {
        SearchStand stand;
        stand.storeRecent(u"[\"đấu phá\",\"tiên nghịch\"]"_s);
        stand.open(u"/tim-kiem"_s, {1300, 900});
        QTRY_COMPARE(stand.countNamed(u"search-recent-row"_s), 2);
        QQuickItem* second = nullptr;
        for (QQuickItem* row : stand.find(u"search-recent"_s)->property("contentItem").value<QQuickItem*>()->childItems())
            if (row->objectName() == u"search-recent-row" && row->property("modelData").toString() == u"tiên nghịch") second = row;
        QVERIFY(second);
        QTest::mouseClick(stand.view.get(), Qt::LeftButton, {},
                          second->mapRectToScene(second->boundingRect()).center().toPoint() - QPoint(100, 0));
        QCOMPARE(stand.query(), u"tiên nghịch"_s);
        QCOMPARE(stand.fieldText(), u"tiên nghịch"_s);
        QTRY_COMPARE(stand.storedRecent(), std::optional(u"[\"tiên nghịch\",\"đấu phá\"]"_s));
    }

    // 45 Chinese results of 20 a page: pages 1 to 3; on page 1 the first and previous buttons are dimmed
    // and inert; while a page loads only the current page stays bright.
    void theDesktopPagerPagesThroughTheResults() {
        SearchStand stand;
        stand.open(u"/tim-kiem?q=an"_s, {1300, 900});
        QTRY_COMPARE(stand.count(), 20);
        stand.click(u"search-filter-1"_s);
        QTRY_COMPARE(stand.textOf(u"search-count"_s), u"45 kết quả cho \"an\""_s);
        QTRY_VERIFY(stand.find(u"kx-page-3"_s));
        QVERIFY(!stand.find(u"kx-page-4"_s));
        for (const QString& inert : {u"kx-page-first"_s, u"kx-page-previous"_s}) {
            QVERIFY(!stand.find(inert)->isEnabled());
            QCOMPARE(stand.find(inert)->opacity(), 0.4);
        }
        stand.server().addFault({{"path", SearchStand::kSearch}, {"kind", "delay"}, {"delayMs", 800}, {"times", 1}});
        stand.reveal(u"kx-page-2"_s);
        stand.click(u"kx-page-2"_s);
        QTRY_VERIFY(stand.list()->property("loading").toBool());
        for (const QString& name : {u"kx-page-first"_s, u"kx-page-previous"_s, u"kx-page-2"_s, u"kx-page-3"_s,
                                    u"kx-page-next"_s, u"kx-page-last"_s})
            QCOMPARE(stand.find(name)->opacity(), 0.4);
        QCOMPARE(stand.find(u"kx-page-1"_s)->opacity(), 1.0);
        QTRY_VERIFY(!stand.loading());
        QCOMPARE(stand.lastQuery(), QStringList({"q=an", "page=2", "limit=20", "country=cn"}));
        QVERIFY(stand.find(u"kx-page-2"_s)->property("selected").toBool());
    }

    // A filter that finds nothing says so with its label; "Xóa bộ lọc" goes back to every title.
    void anEmptyFilterOffersToClearIt() {
        SearchStand stand;
        stand.open(u"/tim-kiem?q=naruto"_s, {400, 800});
        QTRY_COMPARE(stand.count(), 1);
        stand.click(u"search-filter-1"_s);
        QTRY_VERIFY(stand.find(u"search-empty"_s));
        QCOMPARE(stand.find(u"search-empty"_s)->property("detail").toString(),
                 u"Không có phim nào khớp bộ lọc \"Phim Trung\". Thử chọn \"Tất cả\"."_s);
        stand.click(u"kx-empty-action"_s);
        QCOMPARE(stand.state()->property("filter").toInt(), 0);
        QTRY_COMPARE(stand.count(), 1);
        QCOMPARE(stand.searches(), 2);  // the first list was kept: no new request for it
    }

    // A failed first page shows the error block; "Thử lại" asks again.
    void aFailedSearchOffersToTryAgain() {
        SearchStand stand;
        stand.server().addFault({{"path", SearchStand::kSearch}, {"kind", "status"}, {"status", 503}, {"times", 1}});
        stand.open(u"/tim-kiem?q=an"_s, {1300, 900});
        QTRY_VERIFY(stand.find(u"search-error"_s));
        QCOMPARE(stand.find(u"search-error"_s)->property("title").toString(), u"Không tải được dữ liệu"_s);
        stand.click(u"kx-retry"_s);
        QTRY_COMPARE(stand.count(), 20);
        QVERIFY(!stand.find(u"search-error"_s));
    }

    // The phone asks for the next page within 400 px of the end, once while it loads.
    void thePhoneLoadsTheNextPageOnce() {
        SearchStand stand;
        stand.open(u"/tim-kiem?q=an"_s, {400, 800});
        QTRY_COMPARE(stand.count(), 20);
        QTRY_VERIFY(!stand.loading());
        stand.server().addFault({{"path", SearchStand::kSearch}, {"kind", "delay"}, {"delayMs", 800}, {"times", 1}});
        stand.scrollToEnd(450);
        QCoreApplication::processEvents();
        QCOMPARE(stand.searches(), 1);
        stand.scrollToEnd(390);
        QTRY_VERIFY(stand.find(u"search-more"_s));
        stand.scrollToEnd();
        QTRY_COMPARE(stand.count(), 40);
        QCOMPARE(stand.searches(), 2);
    }

    // Pages filtered here that add no card do not stall the grid: it asks for the next page by itself.
    void shortFilteredPagesStillLoadMore() {
        SearchStand stand;
        stand.serveWithoutFilters();
        // No story block above the cards: only they decide whether the page can scroll.
        stand.server().addFault({{"path", SearchStand::kStories}, {"kind", "status"}, {"status", 500}});
        stand.open(u"/tim-kiem?q=an"_s, {400, 900});
        QTRY_COMPARE(stand.count(), 20);
        QTRY_VERIFY(!stand.loading());
        const int before = stand.searches();
        stand.click(u"search-filter-2"_s);
        QTRY_COMPARE_WITH_TIMEOUT(stand.searches(), before + 3, 10000);
        QTRY_VERIFY(!stand.loading());
        QCOMPARE(stand.lastQuery(), QStringList({"q=an", "page=3", "limit=20", "country=jp"}));
        QCOMPARE(stand.count(), 6);
        QCOMPARE(stand.textOf(u"search-count"_s), u"6 kết quả cho \"an\""_s);
    }

    void theStoryBlock() {
        SearchStand stand;
        stand.server().addFault({{"path", SearchStand::kStories}, {"kind", "status"}, {"status", 200}, {"times", 1},
                                 {"body", storiesAnswer(5)}});
        stand.open(u"/tim-kiem?q=ng"_s, {400, 900});
        QTRY_VERIFY(stand.find(u"search-stories-heading"_s));
        QCOMPARE(stand.textOf(u"search-stories-heading"_s), u"Truyện (5)"_s);
        QQuickItem* section = stand.find(u"search-stories-section"_s);
        section->setProperty("bottomViewInset", 300);  // the on-screen keyboard
        QCOMPARE(stand.textOf(u"search-stories-heading"_s), u"Truyện (2)"_s);
        QVERIFY(stand.find(u"search-story-truyen-2"_s));
        QVERIFY(!stand.find(u"search-story-truyen-3"_s));
        section->setProperty("bottomViewInset", 0);
        QCOMPARE(stand.textOf(u"search-stories-heading"_s), u"Truyện (5)"_s);

        stand.server().addFault({{"path", SearchStand::kStories}, {"kind", "status"}, {"status", 200}, {"times", 1},
                                 {"body", storiesAnswer(6)}});
        stand.screen()->setProperty("routeState", QVariantMap{{u"query"_s, QVariantMap{{u"q"_s, u"truyện"_s}}}});
        QTRY_COMPARE(stand.textOf(u"search-stories-heading"_s), u"Truyện (6+)"_s);
        QCOMPARE(stand.find(stand.find(u"search-story-truyen-1"_s), u"search-story-meta"_s)->property("text").toString(),
                 u"Tác giả A · 120 chương · có audio"_s);
    }

    // One rune asks for no story; a failing story search hides the block and leaves the titles.
    void storiesFailQuietly() {
        SearchStand stand;
        stand.server().addFault({{"path", SearchStand::kStories}, {"kind", "status"}, {"status", 500}});
        stand.open(u"/tim-kiem?q=n"_s, {1300, 900});
        QTRY_VERIFY(stand.find(u"search-hint"_s));
        stand.screen()->setProperty("routeState", QVariantMap{{u"query"_s, QVariantMap{{u"q"_s, u"ng"_s}}}});
        QTRY_VERIFY(stand.count() > 0);
        QTRY_COMPARE(stand.server().requestCount(SearchStand::kStories), 1);
        QCoreApplication::processEvents();
        QVERIFY(!stand.find(u"search-stories-heading"_s));
        QVERIFY(stand.find(u"search-count"_s));
    }

    // Focus starts on "a"; "a" then "b" (right, select) shows "ab", whose titles come 350 ms after the
    // second key. The blank and the erasers do nothing on an empty text and start no search.
    void tvKeyboardTypesAndSearchesAfterTheDelay() {
        SearchStand stand(layout::DeviceKind::tv);
        stand.open(u"/tim-kiem"_s, kTv);
        QTRY_COMPARE(stand.focusedName(), u"tv-search-key-a"_s);
        QVERIFY(stand.find(u"tv-search-hint"_s));
        for (const char* key : {"tv-search-space", "tv-search-backspace", "tv-search-clear"}) {
            stand.find(QString::fromLatin1(key))->forceActiveFocus();
            stand.pressEnter();
            QCOMPARE(stand.tvText(), QString());
        }
        stand.advance(1000);
        QCOMPARE(stand.searches(), 0);

        stand.find(u"tv-search-key-a"_s)->forceActiveFocus();
        stand.pressEnter();
        stand.advance(200);
        QTest::keyClick(stand.view.get(), Qt::Key_Right);
        QCOMPARE(stand.focusedName(), u"tv-search-key-b"_s);
        stand.pressEnter();
        QCOMPARE(stand.tvText(), u"ab"_s);
        stand.advance(349);
        QVERIFY(stand.find(u"tv-search-hint"_s));
        stand.advance(1);
        QTRY_VERIFY(stand.find(u"tv-search-count"_s));
        QCOMPARE(stand.searches(), 1);
        QCOMPARE(stand.lastQuery(), QStringList({"q=ab", "page=1", "limit=20"}));

        stand.find(u"tv-search-space"_s)->forceActiveFocus();
        stand.pressEnter();
        stand.pressEnter();
        QCOMPARE(stand.tvText(), u"ab "_s);
    }

    // A plugged-in keyboard types as written, leaves other characters and shortcuts to the focus, and a
    // held Backspace deletes one character per repeat.
    void tvHardwareKeyboardTypes() {
        SearchStand stand(layout::DeviceKind::tv);
        stand.open(u"/tim-kiem?q=phim"_s, kTv);
        QTRY_COMPARE(stand.focusedName(), u"tv-search-key-a"_s);
        QCOMPARE(stand.tvText(), u"phim"_s);
        stand.pressKey(Qt::Key_K, u"K"_s, Qt::ShiftModifier);
        stand.pressKey(Qt::Key_Exclam, u"!"_s, Qt::ShiftModifier);
        stand.pressKey(Qt::Key_A, u"\x01"_s, Qt::ControlModifier);
        stand.pressKey(Qt::Key_A, u"a"_s, Qt::ControlModifier);
        QCOMPARE(stand.tvText(), u"phimK"_s);
        QCOMPARE(stand.focusedName(), u"tv-search-key-a"_s);
        stand.pressKey(Qt::Key_Backspace, QString());
        stand.pressKey(Qt::Key_Backspace, QString(), Qt::NoModifier, true);
        stand.pressKey(Qt::Key_Backspace, QString(), Qt::NoModifier, true);
        QCOMPARE(stand.tvText(), u"ph"_s);
    }

    // One character is not worth a search: the hint, no story block, no request.
    void tvOneCharacterShowsTheHint() {
        SearchStand stand(layout::DeviceKind::tv);
        stand.open(u"/tim-kiem?q=n"_s, kTv);
        QTRY_VERIFY(stand.find(u"tv-search-hint"_s));
        QQuickItem* hint = stand.find(u"tv-search-hint"_s);
        QCOMPARE(hint->property("title").toString(), u"Tìm phim"_s);
        QCOMPARE(hint->property("detail").toString(), u"Nhập ít nhất 2 ký tự để tìm."_s);
        QVERIFY(!stand.find(u"search-stories-section"_s));
        QCOMPARE(stand.server().requestCount(SearchStand::kStories), 0);
    }

    // A service that says "total 0" beside its titles: the count line counts the titles.
    void tvCountFallsBackToTheItems() {
        SearchStand stand(layout::DeviceKind::tv);
        QJsonArray items;
        for (int i = 1; i <= 3; ++i)
            items.append(QJsonObject{{"id", u"id-%1"_s.arg(i)}, {"alias", u"phim-%1"_s.arg(i)}, {"title", u"Phim %1"_s.arg(i)}});
        stand.server().addFault({{"path", SearchStand::kSearch}, {"kind", "status"}, {"status", 200}, {"times", 1},
                                 {"body", QJsonObject{{"items", items}, {"page", 1}, {"limit", 20}, {"total", 0}}}});
        stand.open(u"/tim-kiem?q=phim"_s, kTv);
        QTRY_COMPARE(stand.textOf(u"tv-search-count"_s), u"3 kết quả cho \"phim\""_s);
    }
};

QTEST_MAIN(TestSearchScreen)
#include "tst_search_screen.moc"
