// The paged-list notifier: first load, appending, page jumps, retries, stale answers and disposal; and the
// list model that views see, which inserts rows when a page is appended.

#include "data/paging/paged_list_model.h"
#include "data/paging/paged_list_notifier.h"
#include "toolkit/scope/scope.h"

#include <QCoro/QCoroSignal>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <stdexcept>

using namespace tavirelo;

namespace {

// One fetch that the test answers when it wants to.
class PendingFetch : public QObject {
    Q_OBJECT
public:
    explicit PendingFetch(qint64 page) : page(page) {}
    const qint64 page;
    // One of these two is set before settle(); fetchPage() looks at `failure` first and
    // dereferences `answer` only without one.
    std::optional<Paged<QString>> answer;
    std::exception_ptr failure;
    // Lets cleanup() end just the fetches that no test has answered.
    bool settled = false;

    // Answers with items "<page>.1" ... "<page>.<count>" and the given position.
    void succeed(int count, qint64 total, qint64 limit = 20) {
        Paged<QString> paged{{}, page, limit, total};
        for (int i = 1; i <= count; ++i) paged.items.append(QStringLiteral("%1.%2").arg(page).arg(i));
        answer = paged;
        settle();
    }
    void fail(const QString& message) {
        failure = std::make_exception_ptr(Exception(message));
        settle();
    }

signals:
    void answered();

private:
    // The awaiting fetch resumes from a queued call: let it run now.
    void settle() {
        settled = true;
        emit answered();
        // By the time succeed() or fail() returns, the list has taken the outcome, so tests
        // compare its state right away. Other queued calls run here as well.
        QCoreApplication::processEvents();
    }
};

// The fetches of every list of a test, in the order they were asked for; outlives the lists.
struct Backend {
    // Shared ownership keeps a fetch at the same address when the vector grows, so references
    // taken from last() stay valid after later fetches. It also keeps the object alive for a test
    // whose list is already gone.
    std::vector<std::shared_ptr<PendingFetch>> fetches;
    // Needs at least one fetch; before the first turn of the loop there is none.
    PendingFetch& last() { return *fetches.back(); }
    QList<qint64> pagesAsked() const {
        QList<qint64> pages;
        for (const auto& fetch : fetches) pages.append(fetch->page);
        return pages;
    }
};

// The base class decides which page to ask for and when. This one only records the request and
// suspends until the test answers, so a test can settle fetches in any order.
class TestList : public PagedListNotifier<QString> {
public:
    explicit TestList(Backend& backend) : backend_(backend) {}

protected:
    QCoro::Task<Paged<QString>> fetchPage(qint64 page) override {
        auto fetch = std::make_shared<PendingFetch>(page);
        // Recorded before the suspension, because the test finds the fetch through the backend
        // while this coroutine waits.
        backend_.fetches.push_back(fetch);
        co_await qCoro(fetch.get(), &PendingFetch::answered);
        // From here on only `fetch` is used, which the coroutine's own frame keeps alive. The list
        // may have been destroyed during the wait, so `this` and backend_ must not be touched.
        if (fetch->failure) std::rethrow_exception(fetch->failure);
        co_return *fetch->answer;
    }

private:
    Backend& backend_;
};

// Lets the queued first load start.
void nextTurn() {
    QCoreApplication::processEvents();
}

}  // namespace

// Drives a list from outside through a provider scope: init() subscribes, which builds the list,
// nextTurn() lets its queued first load ask for page 1, and the test answers through the backend.
// Each answer changes the state before control returns to the test. Most rules checked here
// concern overlap, that is, which load may start during another and whose answer still counts.
class TestPagedListNotifier : public QObject {
    Q_OBJECT

    Backend backend;
    // Declared after the backend and held by pointer: the backend outlives the lists that refer to
    // it, and each test can have a new scope.
    std::unique_ptr<ProviderScope> scope;
    NotifierProvider<TestList> listProvider{QStringLiteral("testListProvider"), [this] { return new TestList(backend); }};
    ProviderSubscription subscription;

    TestList* list() { return scope->notifier(listProvider); }
    const PagedState<QString>& state() { return list()->state(); }

    // A list whose first page (1 of 20 items, `total` in all) has arrived.
    void loadFirstPage(qint64 total) {
        list();
        nextTurn();
        // A failed check returns from this helper only, so the calling test would still go on.
        QCOMPARE(backend.pagesAsked(), QList<qint64>{1});
        backend.last().succeed(20, total);
    }

private slots:
    void init() {
        backend = {};
        scope = std::make_unique<ProviderScope>();
        // The open subscription builds the list and keeps it in use, so tests that never call
        // list() before nextTurn() still see the first load.
        subscription = scope->listen(listProvider, [](const PagedState<QString>&) {});
    }
    void cleanup() {
        // The lists go before the leftover fetches are ended, so that those endings cannot change
        // any state.
        subscription.close();
        scope.reset();
        // Fetches left waiting end now, so that their coroutines finish (and find their lists gone).
        for (const auto& fetch : backend.fetches) {
            if (!fetch->settled) fetch->fail(QStringLiteral("hết giờ"));
        }
    }

    // The state says loading from the start, though nothing is asked for until the event loop
    // turns.
    void firstLoadStartsOnTheNextTurn() {
        QVERIFY(state().loading);
        QVERIFY(!state().isEmpty());
        QVERIFY(backend.fetches.empty());
        nextTurn();
        QCOMPARE(backend.pagesAsked(), QList<qint64>{1});
        backend.last().succeed(7, 7);
        QCOMPARE(state().items.size(), 7);
        QVERIFY(!state().loading);
        QCOMPARE(state().page, qint64(1));
    }

    void emptyAnswerIsEmpty() {
        nextTurn();
        backend.last().succeed(0, 0);
        QVERIFY(state().isEmpty());
    }

    void loadMoreOnlyWhileMoreRemains() {
        loadFirstPage(40);
        list()->loadMore();
        QVERIFY(state().loadingMore);
        backend.last().succeed(20, 40);
        QCOMPARE(state().page, qint64(2));
        QCOMPARE(state().items.size(), 40);
        // Page 2 is appended after the 20 rows of page 1, so its first item sits at index 20.
        QCOMPARE(state().items.at(20), QStringLiteral("2.1"));

        list()->loadMore();  // 2 × 20 of 40: nothing left
        QCOMPARE(backend.pagesAsked(), (QList<qint64>{1, 2}));
    }

    // After two pages 2 × 20 = 40 is still below 41, so a third page is due for a single item.
    void loadMoreWithOneMore() {
        loadFirstPage(41);
        list()->loadMore();
        backend.last().succeed(20, 41);
        list()->loadMore();
        QCOMPARE(backend.pagesAsked(), (QList<qint64>{1, 2, 3}));
        list()->loadMore();  // one load at a time
        QCOMPARE(backend.fetches.size(), size_t(3));
    }

    // 45 items at 20 a page make 3 pages, the last with 5. Requests beyond either end go to the
    // nearest page.
    void goToPageClamps_data() {
        QTest::addColumn<qint64>("asked");
        QTest::addColumn<qint64>("loaded");
        QTest::newRow("9 of 3 pages") << qint64(9) << qint64(3);
        QTest::newRow("0") << qint64(0) << qint64(1);
        QTest::newRow("-4") << qint64(-4) << qint64(1);
        QTest::newRow("2") << qint64(2) << qint64(2);
    }
    void goToPageClamps() {
        QFETCH(qint64, asked);
        QFETCH(qint64, loaded);
        loadFirstPage(45);
        list()->goToPage(asked);
        QCOMPARE(backend.last().page, loaded);
        QVERIFY(state().loading);
        QCOMPARE(state().items.size(), 20);  // the previous page stays while the next one loads
        backend.last().succeed(5, 45);
        QCOMPARE(state().items.first(), QStringLiteral("%1.1").arg(loaded));
    }

    // A jump during a replacing load is dropped and not queued: pages 5 and 3 are never asked for,
    // even after the running load has ended.
    void goToPageWaitsForAReplacingLoad() {
        list();
        nextTurn();
        list()->goToPage(5);  // the first load runs
        QCOMPARE(backend.fetches.size(), size_t(1));
        backend.last().succeed(20, 100);
        list()->goToPage(2);
        list()->goToPage(3);  // a page change runs
        QCOMPARE(backend.pagesAsked(), (QList<qint64>{1, 2}));
    }

    void failedFirstLoadThenPageJumpAndRetry() {
        list();
        nextTurn();
        backend.last().fail(QStringLiteral("Không kết nối được máy chủ."));
        QVERIFY(state().error);
        QVERIFY(!state().isEmpty());
        QCOMPARE(list()->errorText(), QStringLiteral("Không kết nối được máy chủ."));
        list()->loadMore();  // limit still 0
        QCOMPARE(backend.fetches.size(), size_t(1));
        // No answer has given a total yet, so there is no upper end to clamp to and page 5 goes
        // out as it is.
        list()->goToPage(5);
        QCOMPARE(backend.last().page, qint64(5));
        QVERIFY(!state().error);  // cleared while loading
        backend.last().fail(QStringLiteral("x"));
        // retryPage() repeats the page last asked for, here 5. retry() further down goes by what
        // has been loaded, which is nothing, and so starts over at page 1.
        list()->retryPage();
        QCOMPARE(backend.last().page, qint64(5));
        backend.last().fail(QStringLiteral("x"));
        list()->retry();  // nothing loaded yet: page 1, replacing
        QCOMPARE(backend.last().page, qint64(1));
        QVERIFY(state().loading);
    }

    // A failed load-more keeps the 20 rows and only adds the error. Since page 1 is loaded,
    // retry() asks for page 2 and appends, where after a failed first load it would replace.
    void retryAfterFailedLoadMoreAppends() {
        loadFirstPage(60);
        list()->loadMore();
        backend.last().fail(QStringLiteral("Máy chủ phản hồi quá lâu."));
        QCOMPARE(state().items.size(), 20);
        QVERIFY(state().error);
        list()->retry();
        QCOMPARE(backend.last().page, qint64(2));
        QVERIFY(state().loadingMore);
        backend.last().succeed(20, 60);
        QCOMPARE(state().items.size(), 40);
        QVERIFY(!state().error);
    }

    void staleLoadMoreIsDroppedAfterGoToPage() {
        loadFirstPage(100);
        list()->loadMore();
        // Taken now, because goToPage() adds a fetch and last() will then mean that one.
        PendingFetch& more = backend.last();
        list()->goToPage(4);  // allowed during a load-more; makes it stale
        PendingFetch& jump = backend.last();
        jump.succeed(20, 100);
        // The older answer arrives last. Were it not dropped, its 20 rows would join page 4 or
        // replace it.
        more.succeed(20, 100);
        QCOMPARE(state().page, qint64(4));
        QCOMPARE(state().items.size(), 20);
        QCOMPARE(state().items.first(), QStringLiteral("4.1"));
        // The dropped load had set this flag and can no longer clear it, so the jump has to.
        QVERIFY(!state().loadingMore);
    }

    // Unlike a page jump, a retry may start during another replacing load. The newer one wins
    // whatever the order of the answers: the late failure of the first must not put an error over
    // the three items.
    void twoQuickRetriesKeepTheSecond() {
        list();
        nextTurn();
        backend.last().fail(QStringLiteral("x"));
        list()->retry();
        list()->retry();
        QCOMPARE(backend.fetches.size(), size_t(3));
        backend.fetches.at(2)->succeed(3, 3);
        backend.fetches.at(1)->fail(QStringLiteral("late"));
        QCOMPARE(state().items.size(), 3);
        QVERIFY(!state().error);
    }

    // A rebuild starts the list afresh, loading and without rows. The answer to a load from before
    // must not fill it, although the list is in use again.
    void rebuildMakesLoadsStale() {
        loadFirstPage(100);
        list()->loadMore();
        PendingFetch& more = backend.last();
        scope->invalidate(listProvider);
        scope->flush();
        QVERIFY(state().loading);
        QVERIFY(state().items.isEmpty());
        more.succeed(20, 100);
        QVERIFY(state().items.isEmpty());
        nextTurn();
        QCOMPARE(backend.last().page, qint64(1));
    }

    void disposedListIsNeverTouched() {
        // With AutoDispose the list lives only as long as someone listens; closing `watching` at
        // the end of the block releases it, and flush() carries that out.
        const auto autoProvider = NotifierProvider<TestList>(
            QStringLiteral("disposableListProvider"), [this] { return new TestList(backend); }, AutoDispose);
        QPointer<TestList> disposable;
        {
            ProviderSubscription watching = scope->listen(autoProvider, [](const PagedState<QString>&) {});
            disposable = scope->notifier(autoProvider);
            nextTurn();
            QCOMPARE(backend.fetches.size(), size_t(2));  // this list's and the fixture's first pages
        }
        scope->flush();
        // The list may be gone already or merely marked as disposed with its deletion still
        // queued; either is fine at this point.
        QVERIFY(disposable.isNull() || disposable->isDisposed());
        backend.fetches.back()->succeed(20, 100);  // arrives after disposal: ignored, no crash
        // Delivers the deletions queued by deleteLater(), so that the pointer can be checked for
        // null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(disposable.isNull());
    }

    void modelInsertsAppendedRows() {
        PagedListModel model;
        model.setNotifier(list());
        // The spies start after setNotifier(), so whatever attaching the list signals is not in
        // their counts.
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        nextTurn();
        backend.last().succeed(20, 45);
        QCOMPARE(model.rowCount(), 20);
        QCOMPARE(reset.size(), 1);  // the first page replaces the (empty) items

        model.loadMore();
        QVERIFY(model.loadingMore());
        backend.last().succeed(20, 45);
        QCOMPARE(model.rowCount(), 40);
        QCOMPARE(inserted.size(), 1);
        // The arguments of rowsInserted are parent, first and last, with last included: 20 to 39
        // are the 20 new rows. A reset here would make a view lose its scroll position.
        QCOMPARE(inserted.at(0).at(1).toInt(), 20);
        QCOMPARE(inserted.at(0).at(2).toInt(), 39);
        QCOMPARE(reset.size(), 1);
        QCOMPARE(model.data(model.index(39), PagedListModel::ItemRole).toString(), QStringLiteral("2.20"));
        QCOMPARE(model.roleNames().value(PagedListModel::ItemRole), QByteArray("item"));

        // A page jump replaces the rows, so it shows up as a second reset with 5 rows and no
        // insertion.
        model.goToPage(3);
        backend.last().succeed(5, 45);
        QCOMPARE(reset.size(), 2);
        QCOMPARE(model.rowCount(), 5);
        QCOMPARE(model.page(), qint64(3));
        QCOMPARE(model.total(), qint64(45));
    }

    // setNotifier() takes any QObject but keeps only a paged list. With another object the model
    // stays without one, has no rows, and its calls do nothing.
    void modelIgnoresOtherObjects() {
        PagedListModel model;
        QObject other;
        model.setNotifier(&other);
        QVERIFY(!model.notifier());
        QCOMPARE(model.rowCount(), 0);
        model.loadMore();  // no list: nothing happens
    }
};

// A core application without a GUI is enough, and it provides the event queue that the first loads
// and the resumed fetches depend on.
QTEST_GUILESS_MAIN(TestPagedListNotifier)
#include "tst_paged_list_notifier.moc"
