// The comments state of a title over a scripted transport (answers in the order each test chooses), and the
// rules and texts the comment views share.

#include "comments_scripted.h"

#include "core/network/api_exception.h"
#include "features/comments/comments_list_state.h"
#include "features/comments/comments_logic.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::comments;
using namespace Qt::StringLiterals;
using test::commentJson;
using test::commentsJson;
using test::idsOf;
using test::pageJson;
using test::ScriptedComments;
using test::waitForTask;

namespace {

// Drives the comments state of one title through scripted answers and checks, step by step, what
// the state holds and which requests went out. A case starts an action on the notifier, looks at
// an open request by its position, then answers or refuses that position, so overlapping loads end
// in the order the case picks. An answered request leaves the open ones, and position 0 is then
// the oldest still waiting. Two later cases attach a CommentsListState to the same scope to check
// the rows the views draw, and the last ones call the shared rules without any transport.
QStringList numbered(const QString& prefix, int from, int count) {
    QStringList ids;
    // The third argument is a count, not a last number: "d" from 0 with count 5 gives d0 to d4.
    for (int i = from; i < from + count; ++i) ids.append(prefix + QString::number(i));
    return ids;
}

// The id must be in the list, as the result of the search is dereferenced without a check. The
// reference points into the list passed in, so read or copy it before the state changes.
const CommentItem& itemOf(const QList<CommentItem>& items, const QString& id) {
    return *std::find_if(items.cbegin(), items.cend(), [&](const CommentItem& item) { return item.id == id; });
}

// The author handed to post: the scripted answers to a post name no user.
CommentUser viewer() {
    CommentUser user;
    user.id = u"viewer-1"_s;
    user.name = u"Lê Thu Hà"_s;
    return user;
}

}  // namespace

class TestCommentsState : public QObject {
    Q_OBJECT

private slots:
    void rootsLoadPageByPageAndARepeatedRootStaysOnce() {
        ScriptedComments stand;
        CommentsNotifier* comments = stand.comments();
        QVERIFY(stand.state().roots.loading);
        const QUrlQuery first = stand.query(0);
        // Comparing the whole query also pins that the default order is sent without a "sort"
        // item.
        QCOMPARE(first.toString(), u"movieId=%1&page=1&limit=20"_s.arg(ScriptedComments::kTitle));
        stand.answer(0, pageJson(commentsJson(numbered(u"c"_s, 0, 20)), 1, 45));
        QVERIFY(!stand.state().roots.loading);
        QVERIFY(stand.state().supportsLikes);

        // A QCoro task runs at once up to its first suspension, so the flag and the request can be
        // checked right after the call, without turning the event loop.
        QCoro::Task<> more = comments->loadMore();
        QVERIFY(stand.state().roots.loadingMore);
        QCOMPARE(stand.query(0).queryItemValue(u"page"_s), u"2"_s);
        // The order shifted: the last root of page 1 comes again first on page 2.
        stand.answer(0, pageJson(commentsJson(QStringList{u"c19"_s} + numbered(u"d"_s, 0, 19)), 2, 45));
        const QStringList ids = idsOf(stand.state().roots.items);
        // 20 roots, then 20 more of which one is known: 20 + 20 - 1 = 39. The repeated root keeps
        // its place from page 1, index 19.
        QCOMPARE(ids.size(), 39);
        QCOMPARE(ids.count(u"c19"_s), 1);
        QCOMPARE(ids.indexOf(u"c19"_s), 19);
        QCOMPARE(stand.state().roots.page, qint64(2));
    }

    void loadMoreDoesNothingWithoutANextPage_data() {
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<bool>("inFlight");
        // With a limit of 0, limit × page is 0 and stays below the total of 50 on every page, so
        // that comparison alone would go on asking for ever.
        QTest::newRow("limit 0") << qint64(0) << qint64(50) << false;
        QTest::newRow("limit × page = total") << qint64(20) << qint64(20) << false;
        // Here 20 × 1 is below 50, so a next page exists and only the running request holds the
        // second call back.
        QTest::newRow("a page in flight") << qint64(20) << qint64(50) << true;
    }
    void loadMoreDoesNothingWithoutANextPage() {
        QFETCH(qint64, limit);
        QFETCH(qint64, total);
        QFETCH(bool, inFlight);
        ScriptedComments stand;
        CommentsNotifier* comments = stand.comments();
        stand.answer(0, pageJson(commentsJson(numbered(u"c"_s, 0, 20)), 1, total, limit));
        if (inFlight) runDetached(comments->loadMore());
        // Counted after the optional first loadMore, so its request for page 2 is included and
        // only the call below is judged.
        const qsizetype sent = stand.transport->requests.size();
        runDetached(comments->loadMore());
        // Gives a request that would go out late the chance to do so before the count is compared.
        ScriptedComments::settle();
        QCOMPARE(stand.transport->requests.size(), sent);
    }

    // Only the newest root load applies its answer, also when an older one fails.
    void anOlderRootAnswerIsDropped_data() {
        QTest::addColumn<bool>("olderFails");
        QTest::newRow("older page after the newer") << false;
        QTest::newRow("older failure before the newer") << true;
    }
    void anOlderRootAnswerIsDropped() {
        QFETCH(bool, olderFails);
        ScriptedComments stand;
        CommentsNotifier* comments = stand.opened(commentsJson(numbered(u"c"_s, 0, 20)), 45);
        runDetached(comments->loadMore());
        // The refresh overtakes the further page: position 0 is now the older request for page 2,
        // position 1 the newer one for page 1.
        runDetached(comments->refresh());
        QCOMPARE(stand.query(0).queryItemValue(u"page"_s), u"2"_s);
        QCOMPARE(stand.query(1).queryItemValue(u"page"_s), u"1"_s);
        if (olderFails) {
            stand.refuse(0);
            // The failure belongs to a load already replaced, so it must neither show an error nor
            // end the loading state of the refresh still running.
            QVERIFY(!stand.state().roots.error);
            QVERIFY(stand.state().roots.loading);
            // The refused request has left the list, so the refresh has moved from position 1 to
            // 0.
            stand.answer(0, pageJson(commentsJson({u"n0"_s}), 1, 46));
        } else {
            // Position 1 first: the newer load ends before the older one, whose twenty roots must
            // then change nothing.
            stand.answer(1, pageJson(commentsJson({u"n0"_s}), 1, 46));
            stand.answer(0, pageJson(commentsJson(numbered(u"d"_s, 0, 20)), 2, 45));
        }
        QCOMPARE(idsOf(stand.state().roots.items), QStringList{u"n0"_s});
        QCOMPARE(stand.state().roots.total, qint64(46));
        // loadingMore was set by the overtaken load, whose own answer is ignored; it must be
        // cleared all the same, or the list would seem to load for ever.
        QVERIFY(!stand.state().roots.loading && !stand.state().roots.loadingMore);
    }

    void aFailedPageKeepsTheItemsAndRetryAsksForItAgain() {
        ScriptedComments stand;
        CommentsNotifier* comments = stand.opened(commentsJson(numbered(u"c"_s, 0, 20)), 45);
        runDetached(comments->loadMore());
        stand.refuse(0);
        QVERIFY(stand.state().roots.error);
        QCOMPARE(stand.state().roots.items.size(), 20);
        runDetached(comments->retry());
        // A failure does not advance the page, so retry asks for page 2 and not for page 1 or 3.
        QCOMPARE(stand.query(0).queryItemValue(u"page"_s), u"2"_s);
        // The error goes as soon as the retry starts, before its answer is there.
        QVERIFY(!stand.state().roots.error);
    }

    void setSortToTheSameSendsNothingAndToTheOtherStartsOver() {
        ScriptedComments stand;
        CommentsNotifier* comments = stand.opened({commentJson(u"r0"_s, 2, false, 3), commentJson(u"r1"_s)}, 2);
        // An open, loaded thread, so that the change of order below has something to clear.
        runDetached(comments->openReplies(u"r0"_s));
        stand.answer(0, pageJson(commentsJson(numbered(u"x"_s, 0, 3)), 1, 3));
        QVERIFY(stand.state().open.contains(u"r0"_s));
        const qsizetype sent = stand.transport->requests.size();

        // The state starts in the order "newest", so this is the order already shown.
        runDetached(comments->setSort(CommentSort::newest));
        ScriptedComments::settle();
        QCOMPARE(stand.transport->requests.size(), sent);

        runDetached(comments->setSort(CommentSort::likes));
        QCOMPARE(stand.state().sort, CommentSort::likes);
        QVERIFY(stand.state().roots.items.isEmpty());
        // The total outlives the emptied list: another order does not change how many comments
        // there are.
        QCOMPARE(stand.state().roots.total, qint64(2));
        QVERIFY(stand.state().roots.loading);
        QVERIFY(stand.state().open.isEmpty());
        // The loaded replies go too, not only the open marks; a thread opened later has to be
        // asked for again.
        QVERIFY(stand.state().threads.isEmpty());
        QCOMPARE(stand.query(0).queryItemValue(u"sort"_s), u"likes"_s);
        QCOMPARE(stand.query(0).queryItemValue(u"page"_s), u"1"_s);
        // Ends this load so that the next request is the one at position 0.
        stand.answer(0, pageJson(commentsJson({u"r1"_s, u"r0"_s}), 1, 2));

        runDetached(comments->setSort(CommentSort::newest));
        // "newest" is the service's order when none is named, so going back to it drops the item
        // instead of sending a value.
        QVERIFY(!stand.query(0).hasQueryItem(u"sort"_s));
    }

    // The same comment among the roots and in a thread: every copy follows the tap, the answer and a failure.
    void aLikeChangesEveryCopyAndAFailureRestoresThem() {
        ScriptedComments stand;
        CommentsNotifier* comments = stand.opened({commentJson(u"r0"_s, 2, false, 1), commentJson(u"r1"_s, 2)}, 2);
        runDetached(comments->openReplies(u"r0"_s));
        // r1 is now both a root and a reply under r0, each copy with 2 likes.
        stand.answer(0, pageJson({commentJson(u"r1"_s, 2)}, 1, 1));
        // Reads the state anew on each call and copies the items, so a check does not look at
        // values from before the last step.
        const auto copies = [&] {
            return QList<CommentItem>{itemOf(stand.state().roots.items, u"r1"_s), stand.state().threads.at(u"r0"_s).items.first()};
        };

        runDetached(comments->toggleLike(u"r1"_s));
        // The guess shows before any answer: 2 likes become 3 and the comment counts as liked.
        for (const CommentItem& copy : copies()) QCOMPARE(std::pair(copy.likedByMe, copy.likeCount), std::pair(true, std::optional<qint64>(3)));
        QVERIFY(stand.state().likePending.contains(u"r1"_s));
        runDetached(comments->toggleLike(u"r1"_s));  // a second tap while the first runs
        ScriptedComments::settle();
        // The second tap is ignored while the id is in likePending; otherwise a DELETE would be
        // waiting beside the POST.
        QCOMPARE(stand.transport->pending.size(), 1);
        QCOMPARE(stand.transport->pending.first().request.url().path(), u"/api/v1/comments/r1/like"_s);
        QCOMPARE(stand.transport->pending.first().request.method, QByteArray("POST"));
        // Someone else liked meanwhile: the service's numbers stand.
        stand.answer(0, {{u"liked"_s, true}, {u"likeCount"_s, 7}});
        for (const CommentItem& copy : copies()) QCOMPARE(std::pair(copy.likedByMe, copy.likeCount), std::pair(true, std::optional<qint64>(7)));
        QVERIFY(stand.state().likePending.isEmpty());

        // Kept instead of detached, because the failure has to be taken from the task below.
        QCoro::Task<> unlike = comments->toggleLike(u"r1"_s);
        QCOMPARE(copies().first().likeCount, std::optional<qint64>(6));
        QCOMPARE(stand.transport->pending.first().request.method, QByteArray("DELETE"));
        stand.refuse(0);
        QCOMPARE(test::failureOf<network::ApiException>(std::move(unlike)).code(), u"SERVER_ERROR"_s);
        // Back to the 7 from before this tap, not to the 2 the page first brought: what is
        // restored is the state just before the guess of 6.
        for (const CommentItem& copy : copies()) QCOMPARE(std::pair(copy.likedByMe, copy.likeCount), std::pair(true, std::optional<qint64>(7)));
        QVERIFY(stand.state().likePending.isEmpty());
    }

    void withoutLikeCountsThereIsNothingToLikeUntilAPageCarriesOne() {
        ScriptedComments stand;
        CommentsNotifier* comments = stand.opened({commentJson(u"r0"_s, std::nullopt, false, 1)}, 1);
        QVERIFY(!stand.state().supportsLikes);
        runDetached(comments->toggleLike(u"r0"_s));
        ScriptedComments::settle();
        // The one request is the opening page; the tap sent nothing.
        QCOMPARE(stand.transport->requests.size(), 1);
        QVERIFY(stand.state().likePending.isEmpty());

        QCoro::Task<CommentPostResult> posting = comments->post(u"Hay"_s, viewer(), std::nullopt);
        stand.answer(0, {{u"id"_s, u"n0"_s}, {u"tuviGained"_s, 0}});
        waitForTask(std::move(posting));
        // A comment of one's own gets no count here, while it starts with 0 where likes are
        // supported. A 0 would look like support the service has not shown.
        QVERIFY(!itemOf(stand.state().roots.items, u"n0"_s).likeCount);

        runDetached(comments->openReplies(u"r0"_s));
        stand.answer(0, pageJson({commentJson(u"x0"_s, 0)}, 1, 1));
        // One comment with a count is enough, even a count of 0 and even in a thread instead of
        // among the roots.
        QVERIFY(stand.state().supportsLikes);
    }

    void aReplyToAThreadNeverLoadedOpensItAndDeletingNeverGoesBelowZero() {
        ScriptedComments stand;
        CommentsNotifier* comments = stand.opened({commentJson(u"r0"_s, 2, false, 0), commentJson(u"r1"_s)}, 2);

        QCoro::Task<CommentPostResult> reply = comments->post(u"  Đoạn cuối hay quá  "_s, viewer(), u"r0"_s);
        // The reply goes out with the root's id as "parentId"; that id also tells the state which
        // thread to put it in.
        QCOMPARE(std::get<QJsonDocument>(stand.transport->pending.first().request.body).object().value(u"parentId"_s).toString(), u"r0"_s);
        stand.answer(0, {{u"id"_s, u"n1"_s}, {u"tuviGained"_s, 10}});
        QCOMPARE(waitForTask(std::move(reply)).tuviGained, qint64(10));
        const ReplyThread& thread = stand.state().threads.at(u"r0"_s);
        QCOMPARE(idsOf(thread.items), QStringList{u"n1"_s});
        QCOMPARE(thread.total, qint64(1));
        // Page 0 means that no page of this thread has been loaded, although it already holds the
        // reply just posted.
        QCOMPARE(thread.page, qint64(0));
        // The blanks typed around the text are trimmed from the item shown.
        QCOMPARE(thread.items.first().content, u"Đoạn cuối hay quá"_s);
        QCOMPARE(thread.items.first().createdAt, stand.clock.nowUtc());  // the answer named no time
        QCOMPARE(thread.items.first().likeCount, std::optional<qint64>(0));
        QVERIFY(stand.state().open.contains(u"r0"_s));
        QCOMPARE(itemOf(stand.state().roots.items, u"r0"_s).replyCount, qint64(1));

        // A reply is removed with its root's id, which leads to the thread and to the root whose
        // replyCount falls from 1 to 0.
        QCoro::Task<> removing = comments->remove(u"n1"_s, u"r0"_s);
        stand.answer(0, {{u"ok"_s, true}});
        waitForTask(std::move(removing));
        QVERIFY(stand.state().threads.at(u"r0"_s).items.isEmpty());
        QCOMPARE(stand.state().threads.at(u"r0"_s).total, qint64(0));
        QCOMPARE(itemOf(stand.state().roots.items, u"r0"_s).replyCount, qint64(0));
        // A reply deleted elsewhere meanwhile: the counts stay at 0.
        removing = comments->remove(u"n2"_s, u"r0"_s);
        stand.answer(0, {{u"ok"_s, true}});
        waitForTask(std::move(removing));
        // Without the lower bound both counts would be -1 here, as n2 was never in this thread.
        QCOMPARE(stand.state().threads.at(u"r0"_s).total, qint64(0));
        QCOMPARE(itemOf(stand.state().roots.items, u"r0"_s).replyCount, qint64(0));

        QCoro::Task<CommentPostResult> root = comments->post(u"Mới"_s, viewer(), std::nullopt);
        stand.answer(0, {{u"id"_s, u"n3"_s}, {u"createdAt"_s, u"2026-12-16T08:59:00.000Z"_s}});
        waitForTask(std::move(root));
        // A new root goes to the front, whatever the service's order would be, and the total rises
        // from 2 to 3.
        QCOMPARE(idsOf(stand.state().roots.items), (QStringList{u"n3"_s, u"r0"_s, u"r1"_s}));
        QCOMPARE(stand.state().roots.total, qint64(3));
        // Without a parent the id means a root. Its thread and its open mark must go with it, or
        // they would stay behind for a comment no longer listed.
        removing = comments->remove(u"r0"_s, std::nullopt);
        stand.answer(0, {{u"ok"_s, true}});
        waitForTask(std::move(removing));
        QCOMPARE(idsOf(stand.state().roots.items), (QStringList{u"n3"_s, u"r1"_s}));
        QCOMPARE(stand.state().roots.total, qint64(2));
        QVERIFY(!stand.state().open.contains(u"r0"_s));
        QVERIFY(!stand.state().threads.find(u"r0"_s));
    }

    void aFailedPostOrDeleteChangesNothing() {
        ScriptedComments stand;
        CommentsNotifier* comments = stand.opened({commentJson(u"r0"_s)}, 1);
        // A copy of the whole state: the comparison at the end also covers fields that this case
        // does not name.
        const CommentsState before = stand.state();
        QCoro::Task<CommentPostResult> posting = comments->post(u"Hay"_s, viewer(), std::nullopt);
        stand.refuse(0, 403);
        // The refusal must reach the caller as an exception, since the unchanged state gives no
        // sign of it.
        QVERIFY_THROWS_EXCEPTION(network::ApiException, waitForTask(std::move(posting)));
        QCoro::Task<> removing = comments->remove(u"r0"_s, std::nullopt);
        stand.refuse(0, 403);
        QVERIFY_THROWS_EXCEPTION(network::ApiException, waitForTask(std::move(removing)));
        QCOMPARE(stand.state(), before);
    }

    // "?luong=" for a root on page 2 and "?bl=" for one of its replies: nothing happens before page 2 loads.
    void aDeepLinkWaitsForItsPage() {
        ScriptedComments stand;
        CommentsNotifier* comments = stand.comments();
        // Given while page 1 is still on its way, so the wish has to be kept until a page brings
        // d3.
        comments->openThreadWhenLoaded(u"d3"_s, u"x1"_s);
        stand.answer(0, pageJson(commentsJson(numbered(u"c"_s, 0, 20)), 1, 25));
        QVERIFY(stand.state().open.isEmpty());
        QVERIFY(!stand.state().highlightId);
        // The link does not fetch page 2 by itself; it waits until something else asks for it.
        QCOMPARE(stand.transport->requests.size(), 1);

        runDetached(comments->loadMore());
        stand.answer(0, pageJson(commentsJson(numbered(u"d"_s, 0, 5)), 2, 25));
        QVERIFY(stand.state().open.contains(u"d3"_s));
        QCOMPARE(stand.query(0).queryItemValue(u"parentId"_s), u"d3"_s);
        // The second stage of the wait: d3 is open, but x1 is not there before the thread's own
        // page has loaded.
        QVERIFY(!stand.state().highlightId);
        stand.answer(0, pageJson(commentsJson(numbered(u"x"_s, 0, 3)), 1, 3));
        QCOMPARE(stand.state().highlightId, std::optional(u"x1"_s));

        // A later link with another comment moves the highlight; an empty thread keeps what was there.
        comments->openThreadWhenLoaded(QString(), u"c4"_s);
        // c4 is a root already loaded, so the highlight moves at once, without a request.
        QCOMPARE(stand.state().highlightId, std::optional(u"c4"_s));
    }

    void threadsPageOnAndRepeatAFailedPage() {
        ScriptedComments stand;
        CommentsNotifier* comments = stand.opened({commentJson(u"r0"_s, 2, false, 45)}, 1);
        runDetached(comments->toggleReplies(u"r0"_s));
        QVERIFY(stand.state().threads.at(u"r0"_s).loading);
        stand.answer(0, pageJson(commentsJson(numbered(u"x"_s, 0, 20)), 1, 45));
        runDetached(comments->loadMoreReplies(u"r0"_s));
        QCOMPARE(stand.query(0).queryItemValue(u"page"_s), u"2"_s);
        stand.refuse(0);
        QVERIFY(stand.state().threads.at(u"r0"_s).error);
        QCOMPARE(stand.state().threads.at(u"r0"_s).items.size(), 20);
        // After a failure the same call serves as the retry: the page is still 1, so page 2 is
        // asked for again.
        runDetached(comments->loadMoreReplies(u"r0"_s));
        QCOMPARE(stand.query(0).queryItemValue(u"page"_s), u"2"_s);
        stand.answer(0, pageJson(commentsJson(QStringList{u"x19"_s} + numbered(u"y"_s, 0, 20)), 2, 45));
        // 20 held plus 21 answered, less the repeated x19, makes 40.
        QCOMPARE(stand.state().threads.at(u"r0"_s).items.size(), 40);

        // Closing keeps the replies; opening again asks for nothing.
        runDetached(comments->toggleReplies(u"r0"_s));
        QVERIFY(!stand.state().open.contains(u"r0"_s));
        runDetached(comments->toggleReplies(u"r0"_s));
        ScriptedComments::settle();
        QVERIFY(stand.transport->pending.isEmpty());
        QCOMPARE(stand.state().threads.at(u"r0"_s).items.size(), 40);
    }

    // The previous account's likes never show for the next one.
    void anotherViewerStartsTheCommentsOver() {
        ScriptedComments stand;
        stand.opened({commentJson(u"r0"_s, 3, true)}, 1);
        // The comments depend on the account, so signing in as another viewer has to discard them
        // and load afresh.
        stand.scope.notifier(test::testUserProvider)->signIn(u"viewer-2"_s);
        stand.scope.flush();
        // The old list goes before the new answer arrives; keeping it until then would show the
        // former viewer's likes for a while.
        QVERIFY(stand.state().roots.items.isEmpty());
        QVERIFY(stand.state().roots.loading);
        stand.answer(0, pageJson({commentJson(u"r0"_s, 3, false)}, 1, 1));
        QVERIFY(!stand.state().roots.items.first().likedByMe);
    }

    // The rows of a list: filled once, then changed row by row (never reset), in the order the views draw.
    void rowsChangeOneByOne() {
        ScriptedComments stand;
        CommentsListState list;
        list.setTitleId(ScriptedComments::kTitle);
        list.attach(stand.scope);
        CommentRowsModel* rows = list.rows();
        // Watches from before the first answer, so filling the empty list must not count as a
        // reset either. A reset would make a view build all its rows anew.
        QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);
        QSignalSpy changedRows(rows, &QAbstractItemModel::dataChanged);
        QVERIFY(list.initialLoading());
        // No number while the total is unknown; a 0 would claim that there are no comments.
        QCOMPARE(list.headerLabel(), u"Bình luận"_s);
        stand.answer(0, pageJson({commentJson(u"r0"_s, 2, false, 2), commentJson(u"r1"_s)}, 1, 2));
        QCOMPARE(list.headerLabel(), u"Bình luận · 2"_s);
        QCOMPARE(rows->rowCount(), 2);
        const auto roleOf = [&](int row, int role) { return rows->data(rows->index(row), role); };
        QCOMPARE(roleOf(0, CommentRowsModel::RepliesLabelRole).toString(), u"Xem 2 trả lời"_s);
        // A comment without replies gets an empty label, so there is no thread to offer.
        QCOMPARE(roleOf(1, CommentRowsModel::RepliesLabelRole).toString(), QString());
        inserted.clear();

        list.toggleReplies(u"r0"_s);
        // The status row sits directly below its root and its replies will come above it; r1 moves
        // down.
        QCOMPARE(roleOf(1, CommentRowsModel::KindRole).toString(), u"threadStatus"_s);
        QCOMPARE(roleOf(1, CommentRowsModel::ThreadStatusRole).toString(), u"loading"_s);
        QCOMPARE(roleOf(0, CommentRowsModel::RepliesLabelRole).toString(), u"Ẩn trả lời"_s);
        // Page 1 with a limit of 2 and a total of 3: 1 × 2 is below 3, so the status row stays and
        // offers more.
        stand.answer(0, pageJson({commentJson(u"x0"_s), commentJson(u"x1"_s)}, 1, 3, 2));
        QStringList keys;
        for (int row = 0; row < rows->rowCount(); ++row) keys.append(roleOf(row, CommentRowsModel::KeyRole).toString());
        QCOMPARE(keys, (QStringList{u"r0"_s, u"x0"_s, u"x1"_s, u"status-r0"_s, u"r1"_s}));
        QCOMPARE(roleOf(3, CommentRowsModel::ThreadStatusRole).toString(), u"more"_s);
        // The start names the author only for a reply. For a root it is empty, as the thread
        // already belongs to that author.
        QCOMPARE(list.replyStartFor(u"x1"_s), u"@Người x1 "_s);
        QCOMPARE(list.replyStartFor(u"r0"_s), QString());

        changedRows.clear();
        list.like(u"x1"_s);
        // One signal for one row: x1 is at row 2, after r0 and x0. The other rows must not be
        // announced as changed.
        QCOMPARE(changedRows.count(), 1);
        QCOMPARE(changedRows.first().first().toModelIndex().row(), 2);
        const QVariantMap liked = roleOf(2, CommentRowsModel::CommentRole).toMap();
        QCOMPARE(liked.value(u"likeLabel"_s).toString(), u"Thích · 3"_s);
        QVERIFY(liked.value(u"liked"_s).toBool() && liked.value(u"likePending"_s).toBool());

        list.openReply(u"r0"_s, list.replyStartFor(u"x1"_s));
        // The box comes after the thread's status row and before the next root. Its key contains
        // the starting text, so answering someone else in the same thread makes a different row
        // instead of reusing the box.
        QCOMPARE(roleOf(4, CommentRowsModel::KeyRole).toString(), u"reply-@Người x1 -r0"_s);
        // The hint names the root's author even when the starting text names the author of a
        // reply.
        QCOMPARE(roleOf(4, CommentRowsModel::ReplyHintRole).toString(), u"Trả lời Người r0"_s);
        list.closeReply();
        QCOMPARE(rows->rowCount(), 5);
        QCOMPARE(resets.count(), 0);
        // A lower bound, which leaves open how the new rows are grouped into signals.
        QVERIFY(inserted.count() >= 2);
    }

    // A comment shown twice (a root and a reply in another thread): both rows follow its like to the end,
    // also when the answer equals the guess.
    void bothRowsOfACommentShownTwiceFollowItsLike() {
        ScriptedComments stand;
        CommentsListState list;
        list.setTitleId(ScriptedComments::kTitle);
        list.attach(stand.scope);
        stand.answer(0, pageJson({commentJson(u"r0"_s, 2, false, 1), commentJson(u"r1"_s, 2)}, 1, 2));
        list.toggleReplies(u"r0"_s);
        stand.answer(0, pageJson({commentJson(u"r1"_s, 2)}, 1, 1));
        CommentRowsModel* rows = list.rows();
        const auto copies = [&] {
            QList<QVariantMap> maps;
            for (int row = 0; row < rows->rowCount(); ++row) {
                // Rows that are not comments are passed over, as their map does not carry this id.
                const QVariantMap comment = rows->data(rows->index(row), CommentRowsModel::CommentRole).toMap();
                if (comment.value(u"id"_s) == u"r1"_s) maps.append(comment);
            }
            return maps;
        };
        QCOMPARE(copies().size(), 2);
        list.like(u"r1"_s);
        for (const QVariantMap& copy : copies()) QVERIFY(copy.value(u"likePending"_s).toBool());
        // The guess was already 2 + 1 = 3, so the numbers stay and only likePending changes. Both
        // rows must be told of that too, or one would stay marked as pending.
        stand.answer(0, {{u"liked"_s, true}, {u"likeCount"_s, 3}});
        for (const QVariantMap& copy : copies()) {
            QVERIFY(!copy.value(u"likePending"_s).toBool());
            QCOMPARE(copy.value(u"likeLabel"_s).toString(), u"Thích · 3"_s);
        }
    }

    void rulesAndTexts() {
        QVERIFY(canSendComment(QString(1000, u'a')));
        // The limit of 1000 applies after trimming, and to characters, not bytes: "ạ" takes three
        // bytes in UTF-8 but counts once.
        QVERIFY(canSendComment(u"  "_s + QString(1000, u'ạ') + u"\n"_s));
        QVERIFY(!canSendComment(QString(1001, u'a')));
        // Blanks alone are trimmed to nothing, and an empty text cannot be sent.
        QVERIFY(!canSendComment(u" \n\t "_s));
        QCOMPARE(likeLabel(-3), u"Thích · 0"_s);
        QCOMPARE(likeLabel(12), u"Thích · 12"_s);
        QCOMPARE(commentInitials(u""_s), u"?"_s);
        // The first letters of the first and the last word, in capitals; the middle word and the
        // extra blanks do not count. A single word gives one letter, as below.
        QCOMPARE(commentInitials(u"  nguyễn   văn  ánh "_s), u"NÁ"_s);
        QCOMPARE(commentInitials(u"ếch"_s), u"Ế"_s);

        CommentItem comment;
        comment.user.name = u"  "_s;
        // A name of blanks counts as no name. For the viewer's own comment the name is not looked
        // at.
        QCOMPARE(commentDisplayName(comment, false), u"Người dùng"_s);
        QCOMPARE(commentDisplayName(comment, true), u"Bạn"_s);

        comment.likeCount = 0;
        comment.likedByMe = true;  // the service's count lags behind
        // Taking the like back would give 0 - 1; the count stops at 0 while the mark is still
        // removed.
        QCOMPARE(toggledLike(comment).likeCount, std::optional<qint64>(0));
        QVERIFY(!toggledLike(comment).likedByMe);
        comment.likeCount.reset();
        // Without a count the toggle changes nothing at all, so likedByMe stays true too.
        QCOMPARE(toggledLike(comment), comment);
    }

    void errorTextsAndTheBan_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QJsonObject>("fields");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QDateTime>("bannedUntil");
        const QString fallback = u"Không gửi được bình luận. Vui lòng thử lại."_s;
        // For this code the text is chosen here and the exception's own message is not shown.
        QTest::newRow("network") << u"NETWORK"_s << u"x"_s << QJsonObject() << u"Không có kết nối mạng. Vui lòng thử lại."_s << QDateTime();
        QTest::newRow("service message") << u"FORBIDDEN"_s << u"Bạn chỉ có thể xoá bình luận của chính mình."_s << QJsonObject()
                                         << u"Bạn chỉ có thể xoá bình luận của chính mình."_s << QDateTime();
        QTest::newRow("no message") << u"BAD_REQUEST"_s << QString() << QJsonObject() << fallback << QDateTime();
        QTest::newRow("banned") << u"COMMENT_BANNED"_s << u"Bạn bị cấm bình luận."_s
                                << QJsonObject{{u"bannedUntil"_s, u"2026-12-16T10:30:00.000Z"_s}} << u"Bạn bị cấm bình luận."_s
                                << QDateTime(QDate(2026, 12, 16), QTime(10, 30), Qt::UTC);
        // An end that cannot be read as a time costs only the time: the service's message is still
        // shown.
        QTest::newRow("banned, unreadable end") << u"COMMENT_BANNED"_s << u"Bạn bị cấm bình luận."_s
                                                << QJsonObject{{u"bannedUntil"_s, u"mai"_s}} << u"Bạn bị cấm bình luận."_s << QDateTime();
    }
    void errorTextsAndTheBan() {
        QFETCH(QString, code);
        QFETCH(QString, message);
        QFETCH(QJsonObject, fields);
        QFETCH(QString, shown);
        QFETCH(QDateTime, bannedUntil);
        const std::exception_ptr error = std::make_exception_ptr(network::ApiException(code, message, 400, fields));
        QCOMPARE(commentErrorMessage(error), shown);
        // Both "no ban" and "no readable end" come back empty; value_or turns them into the
        // invalid QDateTime of the rows, and two invalid ones compare equal.
        QCOMPARE(bannedUntilOf(error).value_or(QDateTime()), bannedUntil);
        // An error that is not an ApiException shows the text the caller passes, not the
        // exception's own "x".
        QCOMPARE(commentErrorMessage(std::make_exception_ptr(std::runtime_error("x")), u"Khác"_s), u"Khác"_s);
    }
};

// A core application is enough, as no case here opens a window.
QTEST_GUILESS_MAIN(TestCommentsState)
#include "tst_comments_state.moc"
