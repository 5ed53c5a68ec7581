// The favourites and history states against the stand-in: removal, roll-back and undo of favourites; the
// history's paging, hiding with undo, commits and clearing, the edit flag, the removal window that outlives
// the page, paging on after a deletion without skipping an entry, and refusals that arrive after a reload
// or after the page was left.

#include "features/library/favorites_controller.h"
#include "features/library/history_controller.h"
#include "features/library/history_removals.h"
#include "stand_in_scope.h"
#include "toolkit/async/clock_providers.h"
#include "toolkit/async/virtual_clock.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::library;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using tavirelo::test::DevServer;
using tavirelo::test::waitForTask;

namespace {

const QString kHistory = u"/api/v1/history"_s;
const QString kFavorites = u"/api/v1/favorites"_s;
const QString kTitleOfTwoEntries = u"dau-la-dai-luc"_s;

// The clock of the removal window; it outlives the scope.
struct Clocked {
    VirtualClock clock{QDateTime::currentDateTimeUtc()};
};

struct Stand : Clocked, test::StandInScope {
    // Keeps the lists alive, as a page watching them does.
    ProviderSubscription favoritesWatch;
    ProviderSubscription historyWatch;

    explicit Stand(const char* userId = DevServer::longHistoryUserId)
        : StandInScope({clockProvider.overrideWithValue(&clock), timerFactoryProvider.overrideWithValue(&clock)}) {
        stand.signIn(QString::fromLatin1(userId));
    }

    FavoritesController* favorites() { return scope.notifier(favoritesControllerProvider); }
    HistoryController* history() { return scope.notifier(historyControllerProvider); }
    QList<FavoriteItem> favoriteList() {
        if (!favoritesWatch.isActive()) favoritesWatch = scope.listen(favoritesControllerProvider, [](const auto&) {});
        return waitForTask(scope.future(favoritesControllerProvider));
    }
    HistoryListState historyList() {
        if (!historyWatch.isActive()) historyWatch = scope.listen(historyControllerProvider, [](const auto&) {});
        waitForTask(scope.future(historyControllerProvider));
        return scope.read(historyControllerProvider).value();
    }
    bool editSupported() { return scope.read(historyEditSupportedProvider); }
    // The service's own history, newest first, as movie and episode ids.
    QStringList serviceHistory() {
        HistoryRepository repository(stand.api);
        return keys(waitForTask(repository.list(50, 1)).items);
    }
    static QStringList keys(const QList<HistoryItem>& items) {
        QStringList list;
        for (const HistoryItem& item : items) list.append(item.movie.alias + u'/' + item.episode.id);
        return list;
    }
    static QString idOf(const QList<HistoryItem>& items, const QString& alias) {
        for (const HistoryItem& item : items) {
            if (item.movie.alias == alias) return item.movie.id;
        }
        return {};
    }
    int deletes(const QString& path) { return server().requestCount(path, "DELETE"); }
    void refuse(const QString& path, int status, int delayMs = 0) {
        QJsonObject fault{{"path", path}, {"kind", "status"}, {"status", status}, {"times", 1}};
        if (delayMs > 0) fault.insert("delayMs", delayMs);
        server().addFault(fault);
    }
    // Lets requests in flight end (the stand-in answers on its own time).
    void settle() {
        for (int turn = 0; turn < 30; ++turn) {
            QTest::qWait(10);
            scope.flush();
        }
    }
};

// A refusal that must arrive after the test's next steps: long enough for them on a slow, busy build.
constexpr int kLateAnswerMs = 6000;  // 2 s was too short under the sanitizers beside other tests

QStringList idsOf(const QList<FavoriteItem>& items) {
    QStringList ids;
    for (const FavoriteItem& item : items) ids.append(item.movie.alias);
    return ids;
}

}  // namespace

class TestLibraryState : public QObject {
    Q_OBJECT

private slots:
    // The stand-in's favourites of this user: one with new episodes, one never watched, one finished.
    void favouritesCarryTheirWatchState() {
        Stand s;
        const QList<FavoriteItem> items = s.favoriteList();
        QCOMPARE(idsOf(items), QStringList({"dau-la-dai-luc", "ten-cau-la-gi", "muc-than-ky"}));
        QVERIFY(items.at(0).newEpisodes.value_or(0) > 0);
        QVERIFY(!items.at(1).newEpisodes && items.at(1).newEpisodesKnown);
        QCOMPARE(items.at(2).newEpisodes.value_or(-1), 0);
    }

    void removingAnUnlistedTitleSendsNothing() {
        Stand s;
        const QList<FavoriteItem> before = s.favoriteList();
        FavoriteItem stranger;
        stranger.movie.id = u"no-such-title"_s;
        QCOMPARE(waitForTask(s.favorites()->remove(stranger)), 0);
        FavoriteItem blank = before.first();
        blank.movie.id.clear();
        QCOMPARE(waitForTask(s.favorites()->remove(blank)), 0);
        QCOMPARE(s.server().requestCount(kFavorites + u"/*"_s, "DELETE"), 0);
        QCOMPARE(s.favoriteList(), before);
    }

    // A refused deletion puts the title back where it was; when the list got shorter meanwhile, at its end.
    void aRefusedDeletionPutsTheTitleBack() {
        Stand s;
        QList<FavoriteItem> items = s.favoriteList();
        s.refuse(kFavorites + u"/*"_s, 500);
        QVERIFY_THROWS_EXCEPTION(network::ApiException, waitForTask(s.favorites()->remove(items.at(1))));
        QCOMPARE(s.favoriteList(), items);

        s.refuse(kFavorites + u"/*"_s, 500, kLateAnswerMs);
        auto refused = s.favorites()->remove(items.at(2));
        QCOMPARE(waitForTask(s.favorites()->remove(items.at(0))), 0);
        QVERIFY_THROWS_EXCEPTION(network::ApiException, waitForTask(std::move(refused)));
        QCOMPARE(idsOf(s.favoriteList()), QStringList({"ten-cau-la-gi", "muc-than-ky"}));
    }

    // An undo of a title added back elsewhere meanwhile still asks the service, and lists it once.
    void anUndoOfATitleListedAgainAddsNoDuplicate() {
        Stand s;
        const QList<FavoriteItem> items = s.favoriteList();
        const int index = waitForTask(s.favorites()->remove(items.at(1)));
        QCOMPARE(index, 1);
        FavoriteRepository elsewhere(s.stand.api);
        waitForTask(elsewhere.add(items.at(1).movie.id));
        s.scope.invalidate(favoritesControllerProvider);
        QCOMPARE(s.favoriteList().size(), 3);
        const int posts = s.server().requestCount(kFavorites, "POST");
        waitForTask(s.favorites()->restore(items.at(1), index));
        QCOMPARE(s.server().requestCount(kFavorites, "POST"), posts + 1);
        QCOMPARE(idsOf(s.favoriteList()), QStringList({"ten-cau-la-gi", "dau-la-dai-luc", "muc-than-ky"}));
    }

    // A refusal that arrives after the list was read again (the title gone elsewhere meanwhile) or after
    // the page was left puts nothing back; the caller still hears of it.
    void aLateRefusalPutsNoTitleBack_data() {
        QTest::addColumn<bool>("leave");
        QTest::newRow("after a reload") << false;
        QTest::newRow("after the page left") << true;
    }
    void aLateRefusalPutsNoTitleBack() {
        QFETCH(bool, leave);
        Stand s;
        const QList<FavoriteItem> items = s.favoriteList();
        s.refuse(kFavorites + u"/*"_s, 500, kLateAnswerMs);
        auto refused = s.favorites()->remove(items.at(1));
        QTRY_COMPARE(s.deletes(kFavorites + u"/*"_s), 1);
        waitForTask(FavoriteRepository(s.stand.api).remove(items.at(1).movie.id));
        if (leave) {
            s.favoritesWatch.close();
            s.scope.flush();
            QVERIFY(!s.scope.exists(favoritesControllerProvider));
        } else {
            s.scope.invalidate(favoritesControllerProvider);
        }
        const QList<FavoriteItem> fresh = s.favoriteList();
        QCOMPARE(idsOf(fresh), QStringList({"dau-la-dai-luc", "muc-than-ky"}));
        QVERIFY(!refused.isReady());
        QVERIFY_THROWS_EXCEPTION(network::ApiException, waitForTask(std::move(refused)));
        QCOMPARE(s.favoriteList(), fresh);
    }

    void aShortFirstPageEndsTheList() {
        Stand s(DevServer::vipUserId);
        const HistoryListState list = s.historyList();
        QCOMPARE(list.items.size(), 4);
        QVERIFY(!list.hasMore);
        waitForTask(s.history()->loadMore());
        QCOMPARE(s.server().requestCount(kHistory, "GET"), 1);
    }

    // Two calls in a row send one request; the last page (5 entries) ends the list.
    void pagesComeOneAtATime() {
        Stand s;
        QCOMPARE(s.historyList().items.size(), 20);
        QVERIFY(s.historyList().hasMore);
        auto first = s.history()->loadMore();
        auto second = s.history()->loadMore();
        QVERIFY(s.historyList().loadingMore);
        waitForTask(std::move(first));
        waitForTask(std::move(second));
        QCOMPARE(s.server().requestCount(kHistory, "GET"), 2);
        QCOMPARE(s.historyList().page, 2);
        waitForTask(s.history()->loadMore());
        const HistoryListState last = s.historyList();
        QCOMPARE(last.items.size(), 45);
        QVERIFY(!last.hasMore);
        QCOMPARE(Stand::keys(last.items), s.serviceHistory());
    }

    // A failed page shows as such; the retry asks for the same page and clears it.
    void aFailedPageIsAskedForAgain() {
        Stand s;
        s.historyList();
        s.refuse(kHistory, 500);
        waitForTask(s.history()->loadMore());
        QVERIFY(s.historyList().loadMoreFailed);
        QCOMPARE(s.historyList().items.size(), 20);
        waitForTask(s.history()->loadMore());
        QVERIFY(!s.historyList().loadMoreFailed);
        QCOMPARE(s.server().lastQueryItems(kHistory), QStringList({"page=2", "limit=20"}));
    }

    // Both entries of a title go and come back at their places, one of them from a page loaded while hidden.
    void hidingATitleTakesAllItsEntries() {
        Stand s;
        const HistoryListState first = s.historyList();
        const QString movieId = Stand::idOf(first.items, kTitleOfTwoEntries);
        const RemovedEntries removed = s.history()->hideMovie(movieId);
        QCOMPARE(removed.size(), 1);
        waitForTask(s.history()->loadMore());
        QCOMPARE(s.historyList().items.size(), 38);
        QVERIFY(Stand::idOf(s.historyList().items, kTitleOfTwoEntries).isEmpty());
        s.history()->unhideMovie(removed);
        QCOMPARE(Stand::keys(s.historyList().items), s.serviceHistory().mid(0, 40));
        QCOMPARE(s.deletes(kHistory + u"/*"_s), 0);
        QVERIFY(s.history()->hideMovie(u"no-such-title"_s).isEmpty());
        QVERIFY(s.history()->hideMovie(QString()).isEmpty());
    }

    void aRefusedCommitPutsTheEntriesBack_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("editingAfter");
        QTest::newRow("405 turns editing off") << 405 << false;
        QTest::newRow("404 turns editing off") << 404 << false;
        QTest::newRow("500 leaves it on") << 500 << true;
    }
    void aRefusedCommitPutsTheEntriesBack() {
        QFETCH(int, status);
        QFETCH(bool, editingAfter);
        Stand s;
        const HistoryListState before = s.historyList();
        const QString movieId = Stand::idOf(before.items, u"the-gioi-hoan-my"_s);
        const RemovedEntries removed = s.history()->hideMovie(movieId);
        s.refuse(kHistory + u"/*"_s, status);
        QVERIFY_THROWS_EXCEPTION(network::ApiException, waitForTask(s.history()->commitHiddenMovie(movieId, removed)));
        QCOMPARE(s.historyList().items, before.items);
        QCOMPARE(s.editSupported(), editingAfter);
    }

    // A refused commit whose answer comes after the list was read again puts no entry back.
    void aLateRefusedCommitPutsNoEntryBack() {
        Stand s;
        const QString movieId = Stand::idOf(s.historyList().items, u"the-gioi-hoan-my"_s);
        const RemovedEntries removed = s.history()->hideMovie(movieId);
        s.refuse(kHistory + u"/*"_s, 500, kLateAnswerMs);
        auto refused = s.history()->commitHiddenMovie(movieId, removed);
        QTRY_COMPARE(s.deletes(kHistory + u"/*"_s), 1);
        waitForTask(HistoryEditRepository(s.stand.api).removeMovie(movieId));
        s.scope.invalidate(historyControllerProvider);
        const HistoryListState fresh = s.historyList();
        QVERIFY(Stand::idOf(fresh.items, u"the-gioi-hoan-my"_s).isEmpty());
        QVERIFY(!refused.isReady());
        QVERIFY_THROWS_EXCEPTION(network::ApiException, waitForTask(std::move(refused)));
        QCOMPARE(s.historyList(), fresh);
    }

    void clearing() {
        Stand s;
        const HistoryListState before = s.historyList();
        s.refuse(kHistory, 404);
        QVERIFY_THROWS_EXCEPTION(network::ApiException, waitForTask(s.history()->clearAll()));
        QCOMPARE(s.historyList(), before);
        QVERIFY(!s.editSupported());

        waitForTask(s.history()->clearAll());
        QCOMPARE(s.historyList(), (HistoryListState{{}, false, 1, false, false}));
        QVERIFY(s.serviceHistory().isEmpty());
    }

    // After a deletion the service's pages start elsewhere: the next page skips nothing, repeats nothing.
    void pagingOnAfterADeletionSkipsNoEntry() {
        Stand s;
        const HistoryListState first = s.historyList();
        waitForTask(s.history()->removeMovie(Stand::idOf(first.items, u"the-gioi-hoan-my"_s)));
        QCOMPARE(s.historyList().items.size(), 19);
        waitForTask(s.history()->loadMore());
        QCOMPARE(Stand::keys(s.historyList().items), s.serviceHistory().mid(0, 40));
        waitForTask(s.history()->loadMore());
        QCOMPARE(Stand::keys(s.historyList().items), s.serviceHistory());
        QVERIFY(!s.historyList().hasMore);
    }

    // A title hidden while the list is read again stays out, and its undo lists no entry twice.
    void anUndoAfterTheListWasReadAgainListsNoEntryTwice() {
        Stand s;
        const HistoryListState first = s.historyList();
        waitForTask(s.history()->removeMovie(Stand::idOf(first.items, u"gia-thien"_s)));
        const RemovedEntries removed = s.history()->hideMovie(Stand::idOf(first.items, kTitleOfTwoEntries));
        waitForTask(s.history()->loadMore());
        QVERIFY(Stand::idOf(s.historyList().items, kTitleOfTwoEntries).isEmpty());
        s.history()->unhideMovie(removed);
        QCOMPARE(Stand::keys(s.historyList().items), s.serviceHistory().mid(0, 40));
    }

    // The undo window: an undo sends nothing; its end sends one deletion; a second removal ends the first at
    // once; leaving the page during the window still sends it.
    void theRemovalWindow() {
        Stand s;
        HistoryRemovals* removals = s.scope.read(historyRemovalsProvider);
        const HistoryListState before = s.historyList();
        const QString first = Stand::idOf(before.items, u"the-gioi-hoan-my"_s);
        const QString second = Stand::idOf(before.items, u"tien-nghich"_s);
        const QString third = Stand::idOf(before.items, u"gia-thien"_s);

        QVERIFY(removals->hide(first));
        s.clock.advance(4900ms);
        removals->undo();
        s.clock.advance(10s);
        s.settle();
        QCOMPARE(s.deletes(kHistory + u"/*"_s), 0);
        QCOMPARE(s.historyList().items, before.items);

        QVERIFY(removals->hide(first));
        QVERIFY(removals->hide(second));
        s.settle();
        QCOMPARE(s.deletes(kHistory + u"/*"_s), 1);
        s.clock.advance(5s);
        s.settle();
        QCOMPARE(s.deletes(kHistory + u"/*"_s), 2);
        QVERIFY(!removals->pending());

        QVERIFY(removals->hide(third));
        s.historyWatch.close();
        s.scope.flush();
        QVERIFY(!s.scope.exists(historyControllerProvider));
        s.clock.advance(5s);
        s.settle();
        QCOMPARE(s.deletes(kHistory + u"/*"_s), 3);
        QVERIFY(s.serviceHistory().filter(u"gia-thien/"_s).isEmpty());
    }

    // A refusal after the window puts the title back and says why.
    void aRefusedWindowEndIsAnnounced() {
        Stand s;
        HistoryRemovals* removals = s.scope.read(historyRemovalsProvider);
        QSignalSpy failed(removals, &HistoryRemovals::failed);
        const HistoryListState before = s.historyList();
        s.refuse(kHistory + u"/*"_s, 405);
        QVERIFY(removals->hide(Stand::idOf(before.items, u"gia-thien"_s)));
        s.clock.advance(5s);
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(failed.first().first().toString(), u"Máy chủ chưa hỗ trợ xóa lịch sử."_s);
        s.scope.flush();
        QCOMPARE(s.historyList().items, before.items);
        QVERIFY(!s.editSupported());
    }
};

QTEST_GUILESS_MAIN(TestLibraryState)
#include "tst_library_state.moc"
