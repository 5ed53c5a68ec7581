// The comment elements of the views against the local stand-in, in the routed application: the comment box
// (who may write, blanks, the longest comment, a ban with its end on the injected clock, the points a post
// earns) and the list's actions with their toasts, a busy title paged on, and a service without like counts.

#include "../home/home_screen_stand.h"

#include "features/comments/comment_composer_state.h"
#include "features/comments/comments_list_state.h"

#include <QtQml/QQmlComponent>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::comments;
using namespace Qt::StringLiterals;

namespace {

// The viewer that CommentsStand signs in. The constructor spells the id out again, and the two
// must stay equal: the ban below is put on this constant, and the comment treated as the viewer's
// own is this user's.
const QString kHa = u"65f1c2a9e4b0a1d2c3f40002"_s;  // Lê Thu Hà, 120 tu vi
const QString kDauPha = u"dc47c61a2135e692580530c9"_s;
const QString kHaComment = u"6650a1b2c3d4e5f600000001"_s;
const QString kTungComment = u"6650a1b2c3d4e5f600000004"_s;
const QString kPhamNhan = u"2c55885bfeaa61e8b09730e5"_s;  // 45 roots; the newest has 45 replies
const QString kPhamNhanNewest = u"6650a1b2c3d4e5f700000001"_s;
const QString kFrieren = u"39a44f107dab36c03c07a846"_s;   // no like counts
// Posts and page requests go to this path itself; likes and reports go to the path with
// "/<id>/like" or "/<id>/report" added.
const QString kPath = u"/api/v1/comments"_s;

// The real list and comment box states, without the page's own views, placed over a running
// application. Set the configuration and the server's behaviour first, then call `start`; the
// accessors below read from `holder`, which is null until then.
struct CommentsStand : test::HomeScreenStand {
    std::unique_ptr<QQuickItem> holder;

    explicit CommentsStand(bool signedIn = true) {
        if (signedIn) signedInAs("65f1c2a9e4b0a1d2c3f40002");
        config.features.comments = true;
    }
    ~CommentsStand() {
        // The elements go first, while the view, its engine and the scope in the base still exist,
        // and are gone by the time the database is settled.
        holder.reset();
        settleDatabase();
    }

    // A page of the app, and the comment elements of the title in it.
    void start(const QString& titleId, const QString& parentId = QString()) {
        // Any page would do as a host: the settings page supplies the window, the QML engine and
        // the router, and has no comments of its own to mix into the request counts.
        open(u"/cai-dat"_s, {1000, 700});
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QQmlComponent component(view->engine());
        // `refresh` passes through a QML function because the list's answer is a promise:
        // `refreshed` goes up when it resolves, which C++ can then read as a plain property.
        // `sentCount` does the same for the box's signal.
        component.setData(R"(
import QtQuick
import Tavirelo
Item {
    id: root
    anchors.fill: parent
    property var appRouter
    property string titleId
    property string parentId
    property int sentCount: 0
    property int refreshed: 0
    function refresh() { list.refresh().then(() => root.refreshed += 1) }
    CommentsListState { id: list; objectName: "comments-list-state"; titleId: root.titleId; view: root; router: root.appRouter }
    CommentComposerState {
        objectName: "comment-composer-state"; titleId: root.titleId; parentId: root.parentId; view: root
        router: root.appRouter
        onSent: root.sentCount += 1
    }
}
)",
                          QUrl());
        // Given as initial properties, the ids are there before the bindings of the two states are
        // first evaluated, so neither state starts on an empty title. An empty `parentId` makes
        // the box write a root comment.
        holder.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{u"appRouter"_s, QVariant::fromValue<QObject*>(appRouter)}, {u"titleId"_s, titleId}, {u"parentId"_s, parentId}})));
        QVERIFY2(holder, qPrintable(component.errorString()));
        // This sets the visual parent alone, which `anchors.fill` needs to get a size; `holder`
        // still owns the item.
        holder->setParentItem(view->contentItem());
    }
    CommentsListState* list() const { return holder->findChild<CommentsListState*>(u"comments-list-state"_s); }
    CommentComposerState* composer() const { return holder->findChild<CommentComposerState*>(u"comment-composer-state"_s); }
    int sent() const { return holder->property("sentCount").toInt(); }
    // An empty string stands for no toast on screen.
    QString snack() const {
        QQuickItem* text = find(u"kx-snack-bar"_s);
        return text ? text->property("text").toString() : QString();
    }
    int posts() { return server().requestCount(kPath, "POST"); }
    // Needs a signed-in viewer, as it reads through the signed-in value without checking for one.
    qint64 tuvi() const { return scope->read(auth::signedInProvider)->user.tuvi; }
    // The ids of the comment rows, in order.
    QStringList rowIds() const {
        // Status and reply box rows are skipped, but replies count as comments: three roots with
        // one thread of two replies open give five ids.
        QStringList ids;
        CommentRowsModel* rows = list()->rows();
        for (int row = 0; row < rows->rowCount(); ++row)
            if (rows->data(rows->index(row), CommentRowsModel::KindRole) == u"comment"_s)
                ids.append(rows->data(rows->index(row), CommentRowsModel::KeyRole).toString());
        return ids;
    }
    // Ask for an id that is in the list, because the row found for it goes straight into `index`
    // unchecked.
    QVariantMap commentRow(const QString& id) const {
        CommentRowsModel* rows = list()->rows();
        return rows->data(rows->index(rows->rowOf(id)), CommentRowsModel::CommentRole).toMap();
    }
};

}  // namespace

// Each case builds its own stand, so bans, likes and deletions made on one case's server don't
// reach the next.
class TestCommentsElements : public QObject {
    Q_OBJECT

    test::QmlWarningsPerCase warnings_;

private slots:
    void init() { warnings_.start(); }
    // Runs after the case's stand has been destroyed, since that is a local of the test function.
    // A QML warning raised while the elements are torn down therefore fails the case too.
    void cleanup() { QVERIFY2(warnings_.finish().isEmpty(), qPrintable(warnings_.seen())); }

    void theBoxShowsForWhoMayWrite_data() {
        QTest::addColumn<bool>("configLoaded");
        QTest::addColumn<bool>("switchedOn");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("mode");
        // The two hidden rows are signed in on purpose: a configuration that is absent or has
        // comments off decides before the question of who is looking.
        QTest::newRow("no configuration") << false << true << true << u"hidden"_s;
        QTest::newRow("switched off") << true << false << true << u"hidden"_s;
        QTest::newRow("signed out") << true << true << false << u"signIn"_s;
        QTest::newRow("signed in") << true << true << true << u"composer"_s;
    }
    void theBoxShowsForWhoMayWrite() {
        QFETCH(bool, configLoaded);
        QFETCH(bool, switchedOn);
        QFETCH(bool, signedIn);
        QFETCH(QString, mode);
        CommentsStand stand(signedIn);
        // Both values are written after the constructor, which switches comments on, and before
        // `start`, which opens the application with them.
        stand.configLoaded = configLoaded;
        stand.config.features.comments = switchedOn;
        stand.start(kDauPha);
        QCOMPARE(stand.composer()->areaMode(), mode);
        // The signed-out row goes on to press the button: it must lead to the sign-in page without
        // sending a post.
        if (mode != u"signIn"_s) return;
        stand.composer()->signIn();
        QTRY_COMPARE(stand.appRouter->location(), u"/dang-nhap"_s);
        QCOMPARE(stand.posts(), 0);
    }

    void blanksAreNotSentAndTheLongestCommentIs() {
        CommentsStand stand;
        stand.start(kDauPha);
        // Waiting for the three existing roots makes the count of 4 further down mean one thing:
        // the new comment was added to a loaded list.
        QTRY_VERIFY(stand.list()->hasItems());
        // Blank text is dropped quietly: the box does not turn busy and shows no error.
        stand.composer()->submit(u"  \n\t "_s);
        QVERIFY(!stand.composer()->busy());
        QCOMPARE(stand.composer()->error(), QString());
        QVERIFY(!stand.composer()->canSend(QString(1001, u'a')));

        // This letter is one UTF-16 unit but three bytes in UTF-8, so the text is 1000 characters
        // long and 3000 bytes. It passes if the limit counts characters and would not if it
        // counted bytes.
        const QString longest(1000, u'ạ');
        // With its blanks the text is 1004 characters, over the limit. That it is sent, and
        // arrives as exactly `longest`, shows that the ends are trimmed before the length is
        // judged.
        stand.composer()->submit(u"\n "_s + longest + u"  "_s);
        QVERIFY(stand.composer()->busy());
        QTRY_COMPARE(stand.sent(), 1);
        QVERIFY(!stand.composer()->busy());
        QCOMPARE(stand.posts(), 1);
        QCOMPARE(stand.server().lastRequestBody(kPath, "POST").value(u"content"_s).toString(), longest);
        QCOMPARE(stand.rowIds().size(), 4);
        // The new comment stands first in the list, under "Bạn" in place of the viewer's name.
        QCOMPARE(stand.commentRow(stand.rowIds().first()).value(u"displayName"_s).toString(), u"Bạn"_s);
        QCOMPARE(stand.list()->headerLabel(), u"Bình luận · 4"_s);
    }

    // The service bans the viewer until a time: each press before it shows the message without a request;
    // one minute after it the comment goes.
    void aBanHoldsTheBoxUntilItsEnd() {
        CommentsStand stand;
        // Two clocks are in play. The server runs on real time, so the ban ends 600 seconds from
        // now for it; the application's clock is injected and is put 300 seconds before the same
        // end. Both therefore see the ban as running.
        const QDateTime end = QDateTime::currentDateTimeUtc().addSecs(600);
        stand.server().admin("POST", u"/__admin/comments"_s,
                             {{"bannedUserId", kHa}, {"bannedUntil", end.toString(Qt::ISODateWithMs)}});
        stand.session.s.clock.setNowUtc(end.addSecs(-300));
        stand.start(kDauPha);
        stand.composer()->submit(u"Hay quá"_s);
        QTRY_VERIFY(!stand.composer()->busy());
        // This message follows the service's refusal, the one POST counted below. The second press
        // must give the same text from what the state remembers, with the count still at 1.
        const QString banned = stand.composer()->error();
        QVERIFY2(banned.startsWith(u"Bạn đang bị cấm bình luận đến "_s), qPrintable(banned));
        QCOMPARE(stand.posts(), 1);

        stand.composer()->submit(u"Hay quá"_s);
        QCOMPARE(stand.composer()->error(), banned);
        QVERIFY(!stand.composer()->busy());
        QCOMPARE(stand.posts(), 1);

        // Both clocks must pass the end. With the application's alone the post would go out and be
        // refused again; with the server's alone the box would still hold it back.
        stand.session.s.clock.setNowUtc(end.addSecs(60));
        stand.server().admin("POST", u"/__admin/clock"_s,
                             {{"advanceSec", double(QDateTime::currentDateTimeUtc().secsTo(end) + 60)}});
        stand.composer()->submit(u"Hay quá"_s);
        // The old message is cleared as soon as the press is accepted, before the answer comes.
        QCOMPARE(stand.composer()->error(), QString());
        QTRY_COMPARE(stand.sent(), 1);
        QCOMPARE(stand.posts(), 2);
    }

    void pointsGainedShowAToast_data() {
        QTest::addColumn<int>("points");
        QTest::newRow("10 points") << 10;
        QTest::newRow("none") << 0;
    }
    void pointsGainedShowAToast() {
        QFETCH(int, points);
        CommentsStand stand;
        stand.server().admin("POST", u"/__admin/comments"_s, {{"tuviGained", points}});
        // With a parent given the box writes a reply, and the request body is checked for that
        // parent below.
        stand.start(kDauPha, kHaComment);
        // Read before the post, so that the gain is compared with the viewer's own starting points
        // and not with a fixed number.
        const qint64 before = stand.tuvi();
        stand.composer()->submit(u"Cảm ơn mọi người"_s);
        QTRY_COMPARE(stand.sent(), 1);
        QCOMPARE(stand.server().lastRequestBody(kPath, "POST").value(u"parentId"_s).toString(), kHaComment);
        if (points > 0) {
            // The text and the sum are written for the row of 10 points; a row with another
            // positive number would need them taken from `points`.
            QTRY_COMPARE(stand.snack(), u"+10 tu vi"_s);
            QTRY_COMPARE(stand.tuvi(), before + 10);
        } else {
            QCOMPARE(stand.snack(), QString());
            QCOMPARE(stand.tuvi(), before);
        }
    }

    void deletingSomeoneElsesCommentShowsTheRefusal() {
        CommentsStand stand;
        stand.start(kDauPha);
        QTRY_VERIFY(stand.list()->hasItems());
        QVERIFY(!stand.commentRow(kTungComment).value(u"own"_s).toBool());
        // Called straight on the state, past the `own` flag, so that the request reaches the
        // service and its refusal comes back as the toast.
        stand.list()->remove(kTungComment, QString());
        QTRY_COMPARE(stand.snack(), u"Bạn chỉ có thể xoá bình luận của chính mình."_s);
        // After the refusal the list must read as before: the row present and the total still 3.
        QVERIFY(stand.rowIds().contains(kTungComment));
        QCOMPARE(stand.list()->total(), 3);
    }

    void ownDeleteAndReportSayTheyAreDone() {
        CommentsStand stand;
        stand.start(kDauPha);
        QTRY_VERIFY(stand.list()->hasItems());
        QVERIFY(stand.commentRow(kHaComment).value(u"own"_s).toBool());
        stand.list()->remove(kHaComment, QString());
        QTRY_COMPARE(stand.snack(), u"Đã xóa bình luận"_s);
        QVERIFY(!stand.rowIds().contains(kHaComment));
        QCOMPARE(stand.list()->headerLabel(), u"Bình luận · 2"_s);

        stand.list()->report(kTungComment, u"  "_s);
        // The toast of the deletion may still be on screen, so this waits for the text to change
        // rather than for a toast to appear.
        QTRY_COMPARE(stand.snack(), u"Đã gửi báo cáo. Cảm ơn bạn!"_s);
        // A reason of blanks is left out of the body entirely, not sent as an empty string.
        QCOMPARE(stand.server().lastRequest(kPath + u"/"_s + kTungComment + u"/report"_s, "POST").value("body").toString(), u"{}"_s);
    }

    void signedOutLikeAndReplyGoToSignIn() {
        CommentsStand stand(false);
        stand.start(kDauPha);
        QTRY_VERIFY(stand.list()->hasItems());
        // Kept to show afterwards that neither refused action changed the rows, for instance by
        // opening a reply box.
        const QStringList rows = stand.rowIds();
        stand.list()->like(kTungComment);
        QTRY_COMPARE(stand.appRouter->location(), u"/dang-nhap"_s);
        // Leaves the sign-in page again. Without this the location would already be right, and the
        // check after `openReply` would pass even if that call did nothing.
        stand.appRouter->go(u"/cai-dat"_s);
        stand.list()->openReply(kTungComment, QString());
        QTRY_COMPARE(stand.appRouter->location(), u"/dang-nhap"_s);
        QVERIFY(!stand.list()->requireLogin());
        QCOMPARE(stand.list()->replyTargetId(), QString());
        QCOMPARE(stand.rowIds(), rows);
        QCOMPARE(stand.commentRow(kTungComment).value(u"likeLabel"_s).toString(), u"Thích · 4"_s);
        QCOMPARE(stand.server().requestCount(kPath + u"/"_s + kTungComment + u"/like"_s, "POST"), 0);
    }

    void aLikeGoesToTheServiceAndBack() {
        CommentsStand stand;
        stand.start(kDauPha);
        QTRY_VERIFY(stand.list()->hasItems());
        const QString unliked = u"6650a1b2c3d4e5f600000005"_s;
        QCOMPARE(stand.commentRow(unliked).value(u"likeLabel"_s).toString(), u"Thích · 0"_s);
        stand.list()->like(unliked);
        // Checked without waiting: the count goes from 0 to 1 in the same call, before the service
        // has answered, and `likePending` marks the time between.
        QCOMPARE(stand.commentRow(unliked).value(u"likeLabel"_s).toString(), u"Thích · 1"_s);
        QVERIFY(stand.commentRow(unliked).value(u"likePending"_s).toBool());
        QTRY_VERIFY(!stand.commentRow(unliked).value(u"likePending"_s).toBool());
        // Once the answer is in, the like must have stayed, with one request made and no toast for
        // a success.
        QVERIFY(stand.commentRow(unliked).value(u"liked"_s).toBool());
        QCOMPARE(stand.server().requestCount(kPath + u"/"_s + unliked + u"/like"_s, "POST"), 1);
        QCOMPARE(stand.snack(), QString());
    }

    // The phone list's pull: threads close and the promise resolves once page 1 has answered.
    void refreshResolvesOnceThePageAnswered() {
        CommentsStand stand;
        stand.start(kDauPha);
        QTRY_VERIFY(stand.list()->hasItems());
        stand.list()->toggleReplies(kHaComment);
        // Three roots and the two replies of the opened thread.
        QTRY_COMPARE(stand.rowIds().size(), 5);
        // The object lives in this thread, so the call runs to its end before the next line. The
        // closed thread can thus be seen at once, 5 rows back to 3, while the promise is still
        // open and `refreshed` is 0.
        QMetaObject::invokeMethod(stand.holder.get(), "refresh");
        QCOMPARE(stand.rowIds().size(), 3);
        QCOMPARE(stand.holder->property("refreshed").toInt(), 0);
        QTRY_COMPARE(stand.holder->property("refreshed").toInt(), 1);
        QVERIFY(!stand.list()->initialLoading());
        QCOMPARE(stand.server().requestCount(kPath, "GET"), 3);  // page 1, the thread, page 1 again
    }

    // A busy title: pages of roots by "load more", a deep link into the newest root's thread of 45 replies.
    void aBusyTitlePagesOnAndADeepLinkFindsItsReply() {
        CommentsStand stand;
        stand.start(kPhamNhan);
        const QString reply = u"6650a1b2c3d4e5f700000030"_s;  // the third reply, on the thread's first page
        // Asked for before the first page has arrived, as a deep link does: the state has to
        // remember the thread and open it once its root is loaded.
        stand.list()->openThreadWhenLoaded(kPhamNhanNewest, reply);
        QTRY_VERIFY(stand.list()->hasItems());
        QCOMPARE(stand.list()->total(), 45);
        QVERIFY(stand.list()->canLoadMore());
        QTRY_COMPARE(stand.list()->highlightId(), reply);
        // Row 0 is the root and its replies follow from row 1, so the third reply is at row 3. Row
        // 2 is checked as well, to show that the highlight falls on the reply alone.
        QCOMPARE(stand.list()->highlightRow(), 3);
        CommentRowsModel* rows = stand.list()->rows();
        QVERIFY(rows->data(rows->index(3), CommentRowsModel::HighlightedRole).toBool());
        QVERIFY(!rows->data(rows->index(2), CommentRowsModel::HighlightedRole).toBool());
        QCOMPARE(stand.rowIds().size(), 40);  // 20 roots, 20 replies

        stand.list()->loadMore();
        QVERIFY(stand.list()->loadingMore());
        // The second page adds 20 roots to the 40 rows; the third has the last 5 of the 45, which
        // makes 65 and leaves nothing more to load.
        QTRY_COMPARE(stand.rowIds().size(), 60);
        stand.list()->loadMore();
        QTRY_COMPARE(stand.rowIds().size(), 65);
        QVERIFY(!stand.list()->canLoadMore());

        stand.list()->loadMoreReplies(kPhamNhanNewest);
        // The thread's second page adds 20 replies, 65 to 85 rows: 45 roots and 40 of the 45
        // replies.
        QTRY_COMPARE(stand.rowIds().size(), 85);
        QCOMPARE(stand.list()->replyStartFor(reply), u"@Vũ Đức Anh "_s);
    }

    void aServiceWithoutLikeCountsOffersNoLike() {
        CommentsStand stand;
        stand.start(kFrieren);
        QTRY_VERIFY(stand.list()->hasItems());
        QVERIFY(!stand.list()->supportsLikes());
        // The lack shows in two places: `supportsLikes` for the list as a whole and `hasLikeCount`
        // in the row. The order stays at newest.
        QVERIFY(!stand.commentRow(stand.rowIds().first()).value(u"hasLikeCount"_s).toBool());
        QCOMPARE(stand.list()->sortLabel(), u"Mới nhất"_s);
    }
};

// The test class is defined in this source file, so its moc output has to be included below it.
QTEST_MAIN(TestCommentsElements)
#include "tst_comments_elements.moc"
