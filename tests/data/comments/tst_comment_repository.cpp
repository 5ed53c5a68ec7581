// Comments against the local stand-in over real sockets: reading signed out, writing signed in, ownership.

#include "data/comments/comment_repository.h"
#include "stand_in_api.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using network::ApiException;
using test::DevServer;
using test::failureOf;
using test::waitForTask;

namespace {

const QString kDauPha = QStringLiteral("dc47c61a2135e692580530c9");
const QString kPath = QStringLiteral("/api/v1/comments");
const QString kHaComment = QStringLiteral("6650a1b2c3d4e5f600000001");     // by the free viewer, 3 likes, 2 replies
const QString kKhangReply = QStringLiteral("6650a1b2c3d4e5f600000002");    // the VIP viewer's reply to it
const QString kTungComment = QStringLiteral("6650a1b2c3d4e5f600000004");   // 4 likes, the VIP viewer's among them

// Keeps the order of the page, so comparing the result checks the sorting as well as the content.
QStringList idsOf(const CommentPage& page) {
    QStringList ids;
    for (const CommentItem& item : page.items) ids.append(item.id);
    return ids;
}

}  // namespace

// Every test talks to its own freshly started server through a CommentRepository. It then checks
// both what the repository returned and what the server recorded: query, headers and body.
class TestCommentRepository : public QObject {
    Q_OBJECT

    std::unique_ptr<test::StandInApi> stand_;

private slots:
    // Qt Test calls this before each test function, so posts, likes and removals in one test
    // cannot reach the next. If the server does not start, the check fails here and the test
    // function is skipped.
    void init() {
        stand_ = std::make_unique<test::StandInApi>();
        QVERIFY2(stand_->server.isRunning(), qPrintable(stand_->server.errorString()));
    }
    void cleanup() { stand_.reset(); }

    void readingWorksSignedOutAndSortsOnlyWhenAsked() {
        CommentRepository comments(stand_->api);
        const CommentPage newest = waitForTask(comments.list(kDauPha, 1, CommentSort::newest));
        const QJsonObject sent = stand_->server.lastRequest(kPath, "GET");
        // The whole query is compared, so a sort parameter sent for the newest order would fail
        // here: that order is requested by leaving the parameter out.
        QCOMPARE(sent.value("query").toString(), QStringLiteral("movieId=%1&page=1&limit=20").arg(kDauPha));
        QVERIFY(!sent.value("headers").toObject().contains(QStringLiteral("authorization")));
        // Replies are not listed among the top-level comments, and the total of 3 below leaves
        // them out too.
        QCOMPARE(idsOf(newest), (QStringList{QStringLiteral("6650a1b2c3d4e5f600000005"), kHaComment, kTungComment}));
        QCOMPARE(newest.total, qint64(3));
        const CommentItem& ha = newest.items.at(1);
        QCOMPARE(ha.replyCount, qint64(2));
        QCOMPARE(ha.user.name, QStringLiteral("Lê Thu Hà"));
        QCOMPARE(ha.user.realm, std::optional<QString>(QStringLiteral("Trúc Cơ")));
        QVERIFY(!ha.likedByMe);

        const CommentPage byLikes = waitForTask(comments.list(kDauPha, 1, CommentSort::likes));
        QVERIFY(stand_->server.lastRequest(kPath, "GET").value("query").toString().endsWith(QStringLiteral("&sort=likes")));
        // With 4 likes against 3 this comment moves from last place in the newest order to first.
        QCOMPARE(idsOf(byLikes).first(), kTungComment);
        QCOMPARE(byLikes.items.first().user.pet, std::optional(CommentPet{QStringLiteral("Hỏa Kỳ Lân")}));

        // The repository was made before the sign-in and still sends the authorization header
        // afterwards, so it need not be rebuilt when the session changes.
        stand_->signIn(DevServer::vipUserId);
        const CommentPage replies = waitForTask(comments.replies(kDauPha, kHaComment, 1));
        QCOMPARE(stand_->server.lastRequest(kPath, "GET").value("query").toString(),
                 QStringLiteral("movieId=%1&parentId=%2&page=1&limit=20").arg(kDauPha, kHaComment));
        QCOMPARE(idsOf(replies), (QStringList{kKhangReply, QStringLiteral("6650a1b2c3d4e5f600000003")}));
        QVERIFY(stand_->server.lastRequest(kPath, "GET").value("headers").toObject().contains(QStringLiteral("authorization")));
        // The same list now has likedByMe set, because the server knows who is asking; signed out,
        // the flag was false.
        QVERIFY(waitForTask(comments.list(kDauPha, 1, CommentSort::likes)).items.first().likedByMe);
    }

    void postingTrimsTheContent() {
        stand_->signIn(DevServer::vipUserId);
        CommentRepository comments(stand_->api);
        const CommentPostResult posted = waitForTask(comments.post(kDauPha, QStringLiteral("  Tập 140 quá đỉnh!\n")));
        // The body is compared as a whole, so a top-level comment must carry no parentId key at
        // all, not even an empty one.
        QCOMPARE(stand_->server.lastRequestBody(kPath, "POST"),
                 (QJsonObject{{QStringLiteral("movieId"), kDauPha}, {QStringLiteral("content"), QStringLiteral("Tập 140 quá đỉnh!")}}));
        QCOMPARE(posted.tuviGained, qint64(1));
        QVERIFY(posted.createdAt.isValid());
        // The id returned by the post is the one the list then shows, and a new comment comes
        // first in the newest order.
        QCOMPARE(waitForTask(comments.list(kDauPha, 1, CommentSort::newest)).items.first().id, posted.id);

        waitForTask(comments.post(kDauPha, QStringLiteral("Đồng ý!"), kTungComment));
        QCOMPARE(stand_->server.lastRequestBody(kPath, "POST").value("parentId").toString(), kTungComment);

        // Blank content is trimmed to nothing but still sent, and the server's error code is
        // passed on.
        const ApiException empty = failureOf<ApiException>(comments.post(kDauPha, QStringLiteral(" \t ")));
        QCOMPARE(empty.code(), QStringLiteral("EMPTY_CONTENT"));
        // Had the repository held the request back, the last recorded body would still be the
        // reply above with its own content.
        QCOMPARE(stand_->server.lastRequestBody(kPath, "POST").value("content").toString(), QString());
    }

    void likesAndOwnership() {
        stand_->signIn(DevServer::freeUserId);
        CommentRepository comments(stand_->api);
        // Liking is idempotent: the result carries the state after the call, so a second like
        // neither fails nor adds to the count.
        QCOMPARE(waitForTask(comments.like(kKhangReply)), (CommentLikeResult{true, 1}));  // liked already: unchanged
        QCOMPARE(waitForTask(comments.unlike(kKhangReply)), (CommentLikeResult{false, 0}));
        QCOMPARE(waitForTask(comments.like(QStringLiteral("6650a1b2c3d4e5f600000005"))), (CommentLikeResult{true, 1}));

        // The reply belongs to the VIP viewer and the free viewer is signed in, so the removal is
        // refused; the next one succeeds because the comment is her own.
        const ApiException notHers = failureOf<ApiException>(comments.remove(kKhangReply));
        QCOMPARE(notHers.code(), QStringLiteral("FORBIDDEN"));
        QCOMPARE(notHers.statusCode(), std::optional<int>(403));
        waitForTask(comments.remove(kHaComment));
        const CommentPage left = waitForTask(comments.list(kDauPha, 1, CommentSort::newest));
        QVERIFY(!idsOf(left).contains(kHaComment));
        // Removing a comment also ends access to its replies: asking for them fails instead of
        // giving an empty page.
        QCOMPARE(failureOf<ApiException>(comments.replies(kDauPha, kHaComment, 1)).code(), QStringLiteral("NOT_FOUND"));
    }

    void reportsAreTrimmedAndCut() {
        stand_->signIn(DevServer::vipUserId);
        CommentRepository comments(stand_->api);
        const QString path = kPath + QLatin1Char('/') + kHaComment + QStringLiteral("/report");
        // Trimming has to come before the cut to 300. Cutting first would keep the two leading
        // spaces among the 300 characters and leave only 298 after the trim.
        waitForTask(comments.report(kHaComment, QStringLiteral("  ") + QString(500, QChar(u'ạ')) + QStringLiteral("  ")));
        QCOMPARE(stand_->server.lastRequestBody(path, "POST").value("reason").toString(), QString(300, QChar(u'ạ')));
        waitForTask(comments.report(kHaComment, QStringLiteral(" \n ")));
        // The raw body is read here because a missing reason and an empty one would both give an
        // empty string through value(). A blank reason must leave the key out.
        QCOMPARE(stand_->server.lastRequest(path, "POST").value("body").toString(), QStringLiteral("{}"));
        waitForTask(comments.report(kHaComment, QStringLiteral(" Nội dung spoil ")));
        QCOMPARE(stand_->server.lastRequestBody(path, "POST").value("reason").toString(), QStringLiteral("Nội dung spoil"));
    }

    void commentIdsAreOnePathSegment() {
        stand_->signIn(DevServer::vipUserId);
        CommentRepository comments(stand_->api);
        // The slash must become %2F and the space %20; a bare slash would split the id into two
        // path segments and address something else. The server files the request under the decoded
        // path and keeps the encoded one as rawPath.
        const ApiException missing = failureOf<ApiException>(comments.like(QStringLiteral("a/b c")));
        QCOMPARE(missing.code(), QStringLiteral("NOT_FOUND"));
        QCOMPARE(stand_->server.lastRequest(kPath + QStringLiteral("/a/b c/like"), "POST").value("rawPath").toString(),
                 QStringLiteral("/api/v1/comments/a%2Fb%20c/like"));

        // Clears the record so that the counts below cover the removal alone.
        stand_->server.resetRequests();
        // An empty id would leave the address of the whole comment collection, so the repository
        // answers NOT_FOUND itself. Both spellings of that path, with and without the final slash,
        // must have seen no DELETE.
        QCOMPARE(failureOf<ApiException>(comments.remove(QString())).code(), QStringLiteral("NOT_FOUND"));
        QCOMPARE(stand_->server.requestCount(kPath + QLatin1Char('/'), "DELETE") + stand_->server.requestCount(kPath, "DELETE"), 0);
    }
};

// Runs on a QCoreApplication, which gives the sockets an event loop without needing a display.
QTEST_GUILESS_MAIN(TestCommentRepository)
#include "tst_comment_repository.moc"
