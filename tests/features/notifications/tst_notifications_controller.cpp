// The notifications list against the local stand-in over real sockets: paging, merging polled batches,
// marking read one by one and all at once, failures, and answers that arrive after a newer load; and the
// preferences panel's switches answered out of order, over a scripted transport.

#include "notifications_list_stand.h"

#include "features/notifications/notification_prefs_panel_state.h"
#include "features/notifications/notifications_logic.h"
#include "memory_secure_store.h"
#include "scripted_transport.h"

#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::notifications;
using namespace Qt::StringLiterals;
using test::DevServer;
using test::NotificationsListStand;
using test::waitForTask;

namespace {

// Items share their type, message and time, so in these tests they differ only by id and read
// flag.
QJsonObject itemJson(const QString& id, bool read = false) {
    return {{u"id"_s, id}, {u"type"_s, u"movie_updated"_s}, {u"message"_s, u"Tập mới"_s}, {u"read"_s, read},
            {u"createdAt"_s, u"2026-12-15T08:00:00.000Z"_s}};
}

// Ids are the prefix and a running number from 0: a count of 20 with "page2-" gives page2-0 to
// page2-19.
QJsonArray itemsJson(int count, const QString& prefix) {
    QJsonArray items;
    for (int i = 0; i < count; ++i) items.append(itemJson(prefix + QString::number(i)));
    return items;
}

QStringList idsOf(const QList<AppNotification>& items) {
    QStringList ids;
    for (const AppNotification& item : items) ids.append(item.id);
    return ids;
}

// The condition the tests poll for, since the first page loads at a later turn of the event loop
// and not inside open().
bool ready(NotificationsController* list) { return list->state().status == NotificationsStatus::ready; }

}  // namespace

// A preferences panel over a scripted transport, loaded with every switch on.
struct PrefsPanelStand {
    // Shared between the client and the test: the client sends its requests into it and they stay
    // pending until the test answers or fails them, in whatever order it likes.
    std::shared_ptr<test::ScriptedTransport> transport = std::make_shared<test::ScriptedTransport>();
    test::MemorySecureStore secure;
    std::shared_ptr<network::TokenStore> tokens = std::make_shared<network::TokenStore>(secure);
    network::ApiClient api{[] { return u"https://api.tavirelo.test"_s; }, u"Zq4uTn8RbWc2Hk7P"_s, tokens,
                           u"TAVIRELO/1.0.59"_s, network::ApiClientOptions{transport}};
    // The override holds a bare pointer to api, so api is declared first and outlives the scope.
    ProviderScope scope{network::apiClientProvider.overrideWithValue(&api)};
    QQmlEngine engine;
    NotificationPrefsPanelState panel;

    // A session is stored before any request goes out. The panel then gets the engine's root
    // context, which ties it to the engine that carries the scope, and starts from a loaded state
    // with no request of its own.
    PrefsPanelStand() {
        waitForTask(tokens->save(network::TokenPair{u"access"_s, u"refresh"_s, std::nullopt, std::nullopt}));
        scope.attachTo(&engine);
        QQmlEngine::setContextForObject(&panel, engine.rootContext());
        panel.setLoaded(prefs({}));
    }
    // Every switch on but those given.
    static QVariantMap prefs(const QVariantMap& off) {
        QVariantMap all{{u"newEpisode"_s, true}, {u"reply"_s, true}, {u"vip"_s, true}, {u"schedule"_s, true}};
        // Inserting a map replaces the values of keys already there: prefs({vip: false}) gives all
        // four switches with only vip off.
        all.insert(off);
        return all;
    }
    // Answers with the full set of switches the service would hold, not just the one changed. The
    // index counts the requests still pending, so once request 0 is answered the next one becomes
    // 0.
    void accept(qsizetype index, const QVariantMap& held) {
        transport->answerJson(index, 200, {{u"prefs"_s, QJsonObject::fromVariantMap(held)}});
    }
};

// Each test builds its own stand, so no list, server or panel state passes from one test to
// another. Counts such as 45 items and 3 unread come from the fixture data of the user signed in
// by default.
class TestNotificationsController : public QObject {
    Q_OBJECT

private slots:
    void pagesUntilAShortPage() {
        NotificationsListStand stand;
        NotificationsController* list = stand.open();
        QCOMPARE(list->state().status, NotificationsStatus::loading);
        QTRY_VERIFY(ready(list));
        QCOMPARE(list->state().items.size(), 20);
        QCOMPARE(list->state().unread, qint64(3));
        // A full page of 20 cannot tell whether it was the last, so the list assumes there is
        // more.
        QVERIFY(list->state().hasMore);  // exactly 20
        QVERIFY(isAccountNotification(list->state().items.first().type));

        waitForTask(list->loadMore());
        QCOMPARE(list->state().page, qint64(2));
        QCOMPARE(list->state().items.size(), 40);
        QVERIFY(list->state().hasMore);
        waitForTask(list->loadMore());
        // The third page brings 5 items, fewer than 20, and that ends the list: 20 + 20 + 5 = 45.
        QCOMPARE(list->state().items.size(), 45);
        QVERIFY(!list->state().hasMore);
        const QStringList ids = idsOf(list->state().items);
        // As many distinct ids as items, so no item was taken in twice across the three pages.
        QCOMPARE(QSet<QString>(ids.cbegin(), ids.cend()).size(), 45);
        // Every account notice of the three pages stands above the content ones.
        const QList<AppNotification>& items = list->state().items;
        // Each later page must be merged into both groups. Simply appending it would put its
        // account notices below the content of earlier pages.
        QVERIFY(std::is_partitioned(items.cbegin(), items.cend(),
                                    [](const AppNotification& item) { return isAccountNotification(item.type); }));

        stand.server().resetRequests();
        // With hasMore false, loadMore returns without asking the server.
        waitForTask(list->loadMore());
        QCOMPARE(stand.server().requestCount(NotificationsListStand::kPath, "GET"), 0);
    }

    void anEmptyNextPageEndsTheList() {
        NotificationsListStand stand;
        NotificationsController* list = stand.open();
        QTRY_VERIFY(ready(list));
        // This is how a total that is an exact multiple of 20 ends: the page before it was full,
        // so one more is asked for and comes back empty. The page number still advances to 2.
        stand.servePage({}, 3);
        waitForTask(list->loadMore());
        QVERIFY(!list->state().hasMore);
        QCOMPARE(list->state().items.size(), 20);
        QCOMPARE(list->state().page, qint64(2));
    }

    void loadMoreWaitsForAReadyListWithMore() {
        NotificationsListStand stand;
        // The refusal is held back for 300 ms, which leaves time to call loadMore while the first
        // load is still under way.
        stand.refuse("GET", 1, 300);
        NotificationsController* list = stand.open();
        // Waits until the first request has arrived, so that the count of 1 at the end proves
        // neither loadMore call sent another.
        QTRY_COMPARE(stand.server().requestCount(NotificationsListStand::kPath, "GET"), 1);
        waitForTask(list->loadMore());  // loading
        QTRY_COMPARE(list->state().status, NotificationsStatus::error);
        waitForTask(list->loadMore());  // error
        QCOMPARE(stand.server().requestCount(NotificationsListStand::kPath, "GET"), 1);
    }

    void aFailedFirstLoadShowsTheErrorAndRetriesThroughLoading() {
        NotificationsListStand stand;
        stand.refuse("GET");
        NotificationsController* list = stand.open();
        QTRY_COMPARE(list->state().status, NotificationsStatus::error);
        QCOMPARE(list->state().error->statusCode(), std::optional<int>(503));
        QVERIFY(list->state().items.isEmpty());

        // The coroutine runs at once up to its first suspension, so the switch to loading and the
        // cleared error can be seen before the answer is awaited.
        QCoro::Task<> retry = list->refresh();
        QCOMPARE(list->state().status, NotificationsStatus::loading);
        QVERIFY(!list->state().error);
        waitForTask(std::move(retry));
        QVERIFY(ready(list));
    }

    void aFailedRefreshKeepsTheItems() {
        NotificationsListStand stand;
        NotificationsController* list = stand.open();
        QTRY_VERIFY(ready(list));
        const NotificationsState before = list->state();
        stand.refuse("GET");
        waitForTask(list->refresh());
        // With items on screen, a failed refresh leaves the whole state as it was: the status
        // stays ready and no error is set.
        QVERIFY(list->state() == before);
    }

    // Two refreshes answered out of order, and a page that arrives after a refresh: the newest load decides.
    void aStaleAnswerNeverReplacesANewerOne() {
        NotificationsListStand stand;
        NotificationsController* list = stand.open();
        QTRY_VERIFY(ready(list));

        // Held back for 400 ms, this answer with one item and 9 unread arrives after that of the
        // newer refresh.
        stand.servePage(itemsJson(1, u"old-"_s), 9, 400);
        QCoro::Task<> older = list->refresh();
        // The first load was request 1. Waiting for request 2 makes sure the older refresh has
        // reached the server and used up the one-time answer before the newer one is sent.
        QTRY_COMPARE(stand.server().requestCount(NotificationsListStand::kPath, "GET"), 2);
        waitForTask(list->refresh());
        waitForTask(std::move(older));
        // The service's own 20 items and 3 unread stand; the late answer would have left one item
        // and 9.
        QCOMPARE(list->state().items.size(), 20);
        QCOMPARE(list->state().unread, qint64(3));

        stand.servePage(itemsJson(20, u"page2-"_s), 9, 400);
        QCoro::Task<> page = list->loadMore();
        QVERIFY(list->state().loadingMore);
        waitForTask(list->refresh());
        waitForTask(std::move(page));
        // The refresh started the list over at page 1, so the page asked for before it no longer
        // fits. Its items are dropped, and loadingMore must not stay set because of it.
        QCOMPARE(list->state().page, qint64(1));
        QVERIFY(!list->state().loadingMore);
        QCOMPARE(list->state().items.size(), 20);
        QVERIFY(!idsOf(list->state().items).contains(u"page2-0"_s));
    }

    void markReadTurnsTheRowAtOnceAndNeverBack() {
        NotificationsListStand stand;
        NotificationsController* list = stand.open();
        QTRY_VERIFY(ready(list));
        const auto firstUnread = [list] {
            for (const AppNotification& item : list->state().items)
                if (!item.read) return item.id;
            return QString();
        };
        const auto readOf = [list](const QString& id) {
            for (const AppNotification& item : list->state().items)
                if (item.id == id) return item.read;
            return false;
        };

        const QString refused = firstUnread();
        stand.refuse("POST");
        // Not awaited yet, so the next two checks see the state between sending the request and
        // its answer: the row is already read and the count has gone from 3 to 2.
        QCoro::Task<> marking = list->markRead(refused);
        QVERIFY(readOf(refused));  // before the answer
        QCOMPARE(list->state().unread, qint64(2));
        waitForTask(std::move(marking));
        // The 503 does not turn the row back, and the count stays at 2 as well.
        QVERIFY(readOf(refused));
        QCOMPARE(list->state().unread, qint64(2));

        const QString accepted = firstUnread();
        waitForTask(list->markRead(accepted));
        // One id in the body, the one just marked; the row refused earlier is not sent again.
        QCOMPARE(stand.server().lastRequestBody(NotificationsListStand::kPath, "POST").value("ids").toArray(),
                 QJsonArray{accepted});
        QCOMPARE(list->state().unread, qint64(1));
    }

    void markReadOfUnknownOrReadIdsSendsNothing() {
        NotificationsListStand stand;
        NotificationsController* list = stand.open();
        QTRY_VERIFY(ready(list));
        QString readId;
        QString unreadId;
        // Keeps the last read and the last unread id of the list; the conditional picks which of
        // the two strings is assigned to.
        for (const AppNotification& item : list->state().items) (item.read ? readId : unreadId) = item.id;
        stand.server().resetRequests();
        const NotificationsState before = list->state();
        // Neither an id the list does not hold nor one already read may send a request or change
        // the state.
        waitForTask(list->markRead(u"khong-co"_s));
        waitForTask(list->markRead(readId));
        QVERIFY(list->state() == before);
        QCOMPARE(stand.server().requestCount(NotificationsListStand::kPath, "POST"), 0);

        stand.unread.add(0);  // the poller says nothing is unread while a row still shows unread
        QTRY_COMPARE(list->state().unread, 0);
        // The row is still unread while the count is already 0, so taking one off must stop at 0
        // and not give -1.
        waitForTask(list->markRead(unreadId));
        QCOMPARE(list->state().unread, qint64(0));
    }

    void markAllWhileOneRunsGivesTrueWithoutASecondRequest() {
        NotificationsListStand stand;
        NotificationsController* list = stand.open();
        QTRY_VERIFY(ready(list));
        // Holds the first request for 300 ms, so the second call is made while it is still
        // running.
        test::delayNext(stand.server(), NotificationsListStand::kPath, "POST", 300);
        QCoro::Task<bool> first = list->markAllRead();
        QVERIFY(list->state().markingAll);
        // Unlike markRead, marking all waits for the service: rows and count keep their values
        // until the answer comes.
        QVERIFY(std::any_of(list->state().items.cbegin(), list->state().items.cend(),
                            [](const AppNotification& item) { return !item.read; }));  // not optimistic
        QCOMPARE(list->state().unread, qint64(3));
        // The second call gives true straight away, on the strength of the request already
        // running, and sends none of its own.
        QVERIFY(waitForTask(list->markAllRead()));
        QVERIFY(waitForTask(std::move(first)));
        QCOMPARE(stand.server().requestCount(NotificationsListStand::kPath, "POST"), 1);
        QCOMPARE(list->state().unread, qint64(0));
        QVERIFY(!list->state().markingAll);
        QVERIFY(std::all_of(list->state().items.cbegin(), list->state().items.cend(),
                            [](const AppNotification& item) { return item.read; }));
    }

    void aRefusedMarkAllChangesNothing() {
        NotificationsListStand stand;
        NotificationsController* list = stand.open();
        QTRY_VERIFY(ready(list));
        QCOMPARE(stand.server().admin("POST", u"/__admin/notifications"_s, {{"refuseMarkAll", true}}).status, 200);
        const NotificationsState before = list->state();
        QVERIFY(!waitForTask(list->markAllRead()));
        // Equality of the whole state also covers markingAll, which has to be cleared after a
        // refusal.
        QVERIFY(list->state() == before);
    }

    void polledBatchesMergeOnlyIntoAReadyList() {
        NotificationsListStand stand;
        stand.refuse("GET", 1, 300);
        NotificationsController* list = stand.open();
        const AppNotification fresh = AppNotification::fromJson(itemJson(u"fresh"_s));
        // The list is still loading, so the batch is dropped and not kept for later: the
        // successful refresh below does not show it.
        stand.incoming.add({fresh});  // during the first load: dropped
        QTRY_COMPARE(list->state().status, NotificationsStatus::error);
        waitForTask(list->refresh());
        QVERIFY(!idsOf(list->state().items).contains(u"fresh"_s));

        QSignalSpy changes(list, &NotifierBase::stateChanged);
        // An item the list already holds must not even produce a new state, so that a page
        // watching it is not redrawn for nothing.
        stand.incoming.add({list->state().items.at(3)});  // already listed: no new state
        QCoreApplication::processEvents();
        QCOMPARE(changes.count(), 0);

        // The same item twice in one batch is added once: 20 + 1 = 21.
        stand.incoming.add({fresh, fresh});
        QTRY_COMPARE(list->state().items.size(), 21);
        QCOMPARE(idsOf(list->state().items).count(u"fresh"_s), 1);
    }

    void leavingThePageStartsOverAtPageOne() {
        NotificationsListStand stand;
        NotificationsController* list = stand.open();
        QTRY_VERIFY(ready(list));
        waitForTask(list->loadMore());
        QCOMPARE(list->state().page, qint64(2));
        // Ending the only subscription and flushing the scope discards the controller, so the old
        // pointer must not be used again; open() hands out the new one.
        stand.leave();
        list = stand.open();
        // Page 2 and its items are gone: the new list starts out loading and asks for page 1 only.
        QCOMPARE(list->state().status, NotificationsStatus::loading);
        QTRY_VERIFY(ready(list));
        QCOMPARE(list->state().page, qint64(1));
        QCOMPARE(stand.server().lastRequest(NotificationsListStand::kPath, "GET").value("query").toString(), u"page=1&limit=20"_s);
    }

    // A switch turned off and on again, the second answer first: the later switch stands.
    void theLatestSwitchStandsWhenAnswersCrossOver() {
        PrefsPanelStand stand;
        NotificationPrefsPanelState& panel = stand.panel;
        panel.set(u"vip"_s, false);
        panel.set(u"vip"_s, true);
        // Requests pend in the order sent: 0 turns vip off, 1 turns it on again.
        QVERIFY(stand.transport->waitForPending(2));
        // Created after both switches were set, so it counts only the changes the answers cause.
        QSignalSpy changes(&panel, &NotificationPrefsPanelState::changed);
        stand.accept(1, PrefsPanelStand::prefs({}));
        QTRY_COMPARE(changes.count(), 1);
        stand.accept(0, PrefsPanelStand::prefs({{u"vip"_s, false}}));
        // Nothing is expected to happen, so there is no condition to wait for. Fifty turns of the
        // event loop give the late answer time to do harm if it could.
        for (int turn = 0; turn < 50; ++turn) QCoreApplication::processEvents();
        // The answer to the earlier request says vip is off, but a later change of the same switch
        // has been settled, so it is ignored and no change is signalled.
        QCOMPARE(panel.prefs().toMap(), PrefsPanelStand::prefs({}));
        QVERIFY(!panel.saveFailed());
        QCOMPARE(changes.count(), 1);
    }

    // "VIP sắp hết hạn" off, then "Trả lời bình luận" off, each answered in turn: every answer counts for
    // its own switch, so a refusal never keeps an earlier change the service refused too, nor undoes one
    // it accepted.
    void everyChangesAnswerCounts_data() {
        QTest::addColumn<bool>("vipAccepted");
        QTest::addColumn<bool>("replyAccepted");
        QTest::addColumn<QVariantMap>("shown");
        QTest::newRow("refused, refused") << false << false << PrefsPanelStand::prefs({});
        // The later refusal brings only reply back on; vip, accepted before, stays off.
        QTest::newRow("accepted, refused") << true << false << PrefsPanelStand::prefs({{u"vip"_s, false}});
        // The refused vip goes back on although reply is accepted afterwards.
        QTest::newRow("refused, accepted") << false << true << PrefsPanelStand::prefs({{u"reply"_s, false}});
        QTest::newRow("accepted, accepted") << true << true
                                            << PrefsPanelStand::prefs({{u"vip"_s, false}, {u"reply"_s, false}});
    }
    void everyChangesAnswerCounts() {
        QFETCH(bool, vipAccepted);
        QFETCH(bool, replyAccepted);
        QFETCH(QVariantMap, shown);
        PrefsPanelStand stand;
        NotificationPrefsPanelState& panel = stand.panel;
        panel.set(u"vip"_s, false);
        panel.set(u"reply"_s, false);
        QVERIFY(stand.transport->waitForPending(2));
        // Both switches show off before either request is answered.
        QCOMPARE(panel.prefs().toMap(), PrefsPanelStand::prefs({{u"vip"_s, false}, {u"reply"_s, false}}));
        // The service holds what it accepted so far.
        QVariantMap held = PrefsPanelStand::prefs({});
        if (vipAccepted) {
            held.insert(u"vip"_s, false);
            // This answer still has reply on, since the service has not dealt with that request
            // yet. Taking over the whole set would turn the pending switch back on, which the
            // check on reply below rules out.
            stand.accept(0, held);
        } else {
            stand.transport->fail(0);
        }
        QTRY_COMPARE(panel.prefs().toMap().value(u"vip"_s).toBool(), !vipAccepted);
        QCOMPARE(panel.prefs().toMap().value(u"reply"_s).toBool(), false);  // still pending
        QCOMPARE(panel.saveFailed(), !vipAccepted);
        if (replyAccepted) {
            held.insert(u"reply"_s, false);
            // Index 0 again, because the answered request has left the pending list.
            stand.accept(0, held);
        } else {
            stand.transport->fail(0);
        }
        QTRY_COMPARE(panel.prefs().toMap(), shown);
        // One refusal is enough and a later success does not clear it: refused then accepted still
        // ends with saveFailed set.
        QCOMPARE(panel.saveFailed(), !vipAccepted || !replyAccepted);
    }
};

QTEST_MAIN(TestNotificationsController)
#include "tst_notifications_controller.moc"
