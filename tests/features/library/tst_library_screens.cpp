// The favourites and history pages in the routed application against the local stand-in: the sort control,
// unfavouriting with its undo and refusal, the way back, the empty page; the history's removal window (undo,
// its end, a second removal, leaving the page), a refusal that turns editing off, and the clear question;
// on the TV layout the favourites' subtitle and first focus, the history's removal, focus and next page.

#include "library_stand.h"


using namespace tavirelo;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using test::DevServer;
using test::LibraryStand;

namespace {

QJsonObject olderFavorite(const QString& id, const QString& title) {
    return {{"id", id}, {"alias", id}, {"title", title}, {"poster", ""}, {"addedAt", "2026-03-01T08:00:00Z"}};
}

const QSize kTv{1280, 720};

QString focusedName(const LibraryStand& stand) {
    QQuickItem* focused = stand.view->activeFocusItem();
    return focused ? focused->objectName() : QString();
}

}  // namespace

class TestLibraryScreens : public QObject {
    Q_OBJECT

private slots:
    void theSortControlNeedsTwoTitles() {
        {
            LibraryStand stand;
            stand.openAs(DevServer::freeUserId, u"/yeu-thich"_s);
            QTRY_COMPARE(stand.find(u"favorites-heading"_s)->property("text").toString(), u"Yêu thích · 1"_s);
            QVERIFY(!stand.find(u"favorites-sort"_s));
        }
        LibraryStand stand;
        stand.serveFavorites({olderFavorite(u"b1"_s, u"Bách Luyện"_s), olderFavorite(u"a1"_s, u"Âm Dương"_s)});
        stand.openAs(DevServer::freeUserId, u"/yeu-thich"_s);
        QTRY_VERIFY(stand.find(u"favorites-sort"_s));
        QCOMPARE(stand.find(u"favorites-sort-value"_s)->property("text").toString(), u"Mới thêm"_s);
        const QVariantList options = stand.stateOf(u"favorites-screen"_s)->property("sortOptions").toList();
        QCOMPARE(options.size(), 2);
        QCOMPARE(options.at(1).toMap().value(u"label"_s).toString(), u"Tên A–Z"_s);
        QCOMPARE(stand.countNamed(u"favorite-cell"_s), 2);
        // No watch line: when the title was added.
        QVERIFY(stand.find(u"favorite-meta"_s)->property("text").toString().startsWith(u"Thêm "_s));
    }

    // The undo notice stays until acted on; "Hoàn tác" adds the title back at its place.
    void unfavouritingOffersAnUndo() {
        LibraryStand stand;
        stand.openAs(DevServer::longHistoryUserId, u"/yeu-thich"_s);
        QTRY_COMPARE(stand.countNamed(u"favorite-cell"_s), 3);
        const QString first = stand.allNamed(u"favorite-title"_s).first()->property("text").toString();
        stand.clickItem(stand.allNamed(u"favorite-unfavorite"_s).first());
        QTRY_COMPARE(stand.snackText(), u"Đã bỏ yêu thích "_s + first);
        QCOMPARE(stand.snackDuration(), 0);
        QTRY_COMPARE(stand.countNamed(u"favorite-cell"_s), 2);  // the view lets the removed cell go a moment later
        QCOMPARE(stand.requests(LibraryStand::kFavorites + u"/*"_s, "DELETE"), 1);
        QCOMPARE(stand.find(u"kx-snack-bar-action"_s)->property("label").toString(), u"Hoàn tác"_s);
        stand.click(u"kx-snack-bar-action"_s);
        QTRY_COMPARE(stand.countNamed(u"favorite-cell"_s), 3);
        QCOMPARE(stand.allNamed(u"favorite-title"_s).first()->property("text").toString(), first);
        QCOMPARE(stand.requests(LibraryStand::kFavorites, "POST"), 1);
        QTRY_VERIFY(!stand.snackBar());
    }

    void aRefusedUnfavouriteSaysSo() {
        LibraryStand stand;
        stand.openAs(DevServer::longHistoryUserId, u"/yeu-thich"_s);
        QTRY_COMPARE(stand.countNamed(u"favorite-cell"_s), 3);
        stand.refuse(LibraryStand::kFavorites + u"/*"_s, u"DELETE"_s, 500);
        stand.clickItem(stand.allNamed(u"favorite-unfavorite"_s).at(1));
        QTRY_COMPARE(stand.snackText(), u"Không bỏ yêu thích được. Thử lại sau."_s);
        QCOMPARE(stand.snackDuration(), 4000);
        QTRY_COMPARE(stand.countNamed(u"favorite-cell"_s), 3);
    }

    void anEmptyListAndTheWayBack() {
        LibraryStand stand;
        stand.serveFavorites({});
        stand.openAs(DevServer::freeUserId, u"/yeu-thich"_s);
        QTRY_VERIFY(stand.find(u"favorites-empty"_s));
        QCOMPARE(stand.find(u"favorites-heading"_s)->property("text").toString(), u"Yêu thích · 0"_s);
        stand.click(u"favorites-back"_s);
        QTRY_COMPARE(stand.appRouter->location(), u"/tai-khoan"_s);
    }

    // "Hoàn tác" within the window sends nothing; the window's end sends one deletion and closes the notice.
    void theHistoryUndoWindow() {
        LibraryStand stand;
        stand.openAs(DevServer::longHistoryUserId, u"/lich-su-xem"_s);
        QTRY_VERIFY(stand.find(u"history-remove"_s));
        // The list fills the view again after a removal: the first title tells, not the count of rows shown.
        const auto firstTitle = [&stand] { return stand.allNamed(u"history-title"_s).first()->property("text").toString(); };
        const QString first = firstTitle();
        stand.clickItem(stand.allNamed(u"history-remove"_s).first());
        QTRY_COMPARE(stand.snackText(), u"Đã xóa khỏi lịch sử"_s);
        QTRY_VERIFY(firstTitle() != first);
        stand.clock().advance(4900ms);
        stand.click(u"kx-snack-bar-action"_s);
        stand.clock().advance(5s);
        stand.settle();
        QCOMPARE(stand.requests(LibraryStand::kHistory + u"/*"_s, "DELETE"), 0);
        QTRY_COMPARE(firstTitle(), first);

        stand.clickItem(stand.allNamed(u"history-remove"_s).first());
        QTRY_VERIFY(stand.snackBar());
        stand.clock().advance(5s);
        QTRY_COMPARE(stand.requests(LibraryStand::kHistory + u"/*"_s, "DELETE"), 1);
        QTRY_VERIFY(!stand.snackBar());
    }

    // A second removal sends the first at once; leaving the page in the window still sends the second.
    void aSecondRemovalAndLeavingThePage() {
        LibraryStand stand;
        stand.openAs(DevServer::longHistoryUserId, u"/lich-su-xem"_s);
        QTRY_VERIFY(stand.find(u"history-remove"_s));
        const auto firstTitle = [&stand] { return stand.allNamed(u"history-title"_s).first()->property("text").toString(); };
        const QString first = firstTitle();
        stand.clickItem(stand.allNamed(u"history-remove"_s).first());
        QTRY_VERIFY(stand.snackBar());
        QTRY_VERIFY(firstTitle() != first);  // the removed row has gone: the next click is another's
        stand.clickItem(stand.allNamed(u"history-remove"_s).first());
        QTRY_COMPARE(stand.requests(LibraryStand::kHistory + u"/*"_s, "DELETE"), 1);
        QVERIFY(stand.snackBar());
        stand.appRouter->go(u"/"_s);
        QTRY_VERIFY(!stand.find(u"history-screen"_s));
        stand.clock().advance(5s);
        QTRY_COMPARE(stand.requests(LibraryStand::kHistory + u"/*"_s, "DELETE"), 2);
    }

    void aRefusalTurnsEditingOff() {
        LibraryStand stand;
        stand.openAs(DevServer::longHistoryUserId, u"/lich-su-xem"_s);
        QTRY_VERIFY(stand.find(u"history-remove"_s));
        QVERIFY(stand.find(u"history-clear"_s));
        const int rows = stand.countNamed(u"history-row"_s);
        stand.refuse(LibraryStand::kHistory + u"/*"_s, u"DELETE"_s, 405);
        stand.clickItem(stand.allNamed(u"history-remove"_s).first());
        QTRY_VERIFY(stand.snackBar());
        stand.clock().advance(5s);
        QTRY_COMPARE(stand.snackText(), u"Máy chủ chưa hỗ trợ xóa lịch sử."_s);
        QCOMPARE(stand.snackDuration(), 4000);
        QTRY_VERIFY(!stand.find(u"history-clear"_s));
        QVERIFY(!stand.find(u"history-remove"_s));
        QTRY_COMPARE(stand.countNamed(u"history-row"_s), rows);
    }

    void cancellingTheClearQuestionSendsNothing() {
        LibraryStand stand;
        stand.openAs(DevServer::longHistoryUserId, u"/lich-su-xem"_s);
        QTRY_VERIFY(stand.find(u"history-clear"_s));
        stand.click(u"history-clear"_s);
        QTRY_VERIFY(stand.find(u"kx-cancel"_s));
        stand.click(u"kx-cancel"_s);
        QTRY_VERIFY(!stand.find(u"kx-cancel"_s));
        stand.settle();
        QCOMPARE(stand.requests(LibraryStand::kHistory, "DELETE"), 0);
        QVERIFY(stand.find(u"history-row"_s));

        stand.click(u"history-clear"_s);
        QTRY_VERIFY(stand.find(u"kx-confirm"_s));
        stand.click(u"kx-confirm"_s);
        QTRY_VERIFY(stand.find(u"history-empty"_s));
        QCOMPARE(stand.snackText(), u"Đã xóa lịch sử xem"_s);
        QCOMPARE(stand.requests(LibraryStand::kHistory, "DELETE"), 1);
        QVERIFY(!stand.find(u"history-clear"_s));
    }

    void tvFavoritesSayTheirOrder_data() {
        QTest::addColumn<bool>("older");  // the service tells nothing about watching
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("watch information") << false << u"3 phim · phim có tập mới xếp trước"_s;
        QTest::newRow("none") << true << u"2 phim · mới thêm trước"_s;
    }
    void tvFavoritesSayTheirOrder() {
        QFETCH(bool, older);
        QFETCH(QString, subtitle);
        LibraryStand stand(layout::DeviceKind::tv);
        if (older) stand.serveFavorites({olderFavorite(u"a"_s, u"Phim A"_s), olderFavorite(u"b"_s, u"Phim B"_s)});
        stand.openAs(DevServer::longHistoryUserId, u"/yeu-thich"_s, kTv);
        QTRY_COMPARE(stand.find(u"tv-fav-subtitle"_s) ? stand.find(u"tv-fav-subtitle"_s)->property("text").toString() : QString(),
                     subtitle);
        QTRY_VERIFY(focusedName(stand).startsWith(u"tv-fav-"_s));
    }

    // The only title goes after the question, sent at once; the focus moves to the empty state's button.
    void tvRemovingTheLastTitleFocusesTheEmptyState() {
        LibraryStand stand(layout::DeviceKind::tv);
        stand.openAs(DevServer::expiringVipUserId, u"/lich-su-xem"_s, kTv);
        QTRY_VERIFY(focusedName(stand).startsWith(u"tv-hist-"_s));
        QVERIFY(stand.find(u"tv-hist-clear"_s));
        QTest::keyClick(stand.view.get(), Qt::Key_Right);
        QCOMPARE(focusedName(stand), u"tv-hist-remove"_s);
        QTest::keyClick(stand.view.get(), Qt::Key_Return);
        QTRY_VERIFY(stand.find(u"kx-confirm"_s));
        stand.click(u"kx-confirm"_s);
        QTRY_COMPARE(stand.requests(LibraryStand::kHistory + u"/*"_s, "DELETE"), 1);
        QTRY_COMPARE(focusedName(stand), u"kx-empty-action"_s);
        QVERIFY(!stand.find(u"tv-hist-clear"_s));
        QVERIFY(!stand.snackBar());
    }

    // A service that cannot delete: the entries come back, the page's text says why, and the edit
    // controls go.
    void tvRefusedRemovalTurnsEditingOff() {
        LibraryStand stand(layout::DeviceKind::tv);
        stand.openAs(DevServer::vipUserId, u"/lich-su-xem"_s, kTv);
        QTRY_VERIFY(stand.find(u"tv-hist-remove"_s));
        const int cells = stand.countNamed(u"tv-hist-cell"_s);
        stand.refuse(LibraryStand::kHistory + u"/*"_s, u"DELETE"_s, 405);
        stand.allNamed(u"tv-hist-remove"_s).first()->forceActiveFocus();
        QTest::keyClick(stand.view.get(), Qt::Key_Return);
        QTRY_VERIFY(stand.find(u"kx-confirm"_s));
        stand.click(u"kx-confirm"_s);
        QTRY_COMPARE(stand.snackText(), u"Máy chủ chưa hỗ trợ xóa lịch sử."_s);
        QTRY_VERIFY(!stand.find(u"tv-hist-clear"_s));
        QVERIFY(!stand.find(u"tv-hist-remove"_s));
        QTRY_COMPARE(stand.countNamed(u"tv-hist-cell"_s), cells);
    }

    // Within 500 of the end the next page is asked for, once.
    void tvHistoryAsksTheNextPageNearItsEnd() {
        LibraryStand stand(layout::DeviceKind::tv);
        stand.openAs(DevServer::longHistoryUserId, u"/lich-su-xem"_s, kTv);
        QTRY_VERIFY(focusedName(stand).startsWith(u"tv-hist-"_s));
        QQuickItem* list = stand.find(u"tv-hist-list"_s);
        // Every line made, so the height is the lines' own rather than the list's estimate, which moves while it
        // scrolls when day headings fall among the rows (as they do just after midnight).
        list->setProperty("cacheBuffer", 100000);
        QTRY_VERIFY(list->property("contentHeight").toReal() > list->height() + 600);
        stand.settle();
        const int asked = stand.requests(LibraryStand::kHistory, "GET");
        const qreal end = list->property("contentHeight").toReal() - list->height() + list->property("originY").toReal();
        list->setProperty("contentY", end - 520);
        stand.settle();
        QCOMPARE(stand.requests(LibraryStand::kHistory, "GET"), asked);
        list->setProperty("contentY", end - 480);
        QTRY_COMPARE(stand.requests(LibraryStand::kHistory, "GET"), asked + 1);
    }
};

QTEST_MAIN(TestLibraryScreens)
#include "tst_library_screens.moc"
