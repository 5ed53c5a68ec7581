// A title's comments over a scripted transport: every request waits until the test answers it, so the order
// of answers is the test's to choose. Answers are built from comment ids.
#pragma once

#include "core/network/api_client.h"
#include "core/network/api_providers.h"
#include "core/network/token_store.h"
#include "features/comments/comments_state.h"
#include "memory_secure_store.h"
#include "scripted_transport.h"
#include "task_wait.h"
#include "test_user.h"
#include "toolkit/async/clock_providers.h"
#include "toolkit/async/virtual_clock.h"

#include <QtCore/QJsonArray>
#include <QtCore/QUrlQuery>

namespace tavirelo::test {

// An empty `likes` leaves `likeCount` out of the object altogether, which differs from 0: it is
// the answer of a service that gives no like counts. `replies` sets the number alone; the replies
// themselves come in an answer of their own.
inline QJsonObject commentJson(const QString& id, std::optional<qint64> likes = 2, bool liked = false, qint64 replies = 0) {
    // The author is derived from the comment's id, "c1" being written by "u-c1", so no comment
    // belongs to the signed-in "viewer-1". The fixed time lies 25 hours before the start of the
    // clock in ScriptedComments.
    QJsonObject json{{QStringLiteral("id"), id},
                     {QStringLiteral("content"), QStringLiteral("Bình luận ") + id},
                     {QStringLiteral("createdAt"), QStringLiteral("2026-12-15T08:00:00.000Z")},
                     {QStringLiteral("user"), QJsonObject{{QStringLiteral("id"), QStringLiteral("u-") + id},
                                                          {QStringLiteral("name"), QStringLiteral("Người ") + id}}},
                     {QStringLiteral("replyCount"), replies},
                     {QStringLiteral("likedByMe"), liked}};
    if (likes) json.insert(QStringLiteral("likeCount"), *likes);
    return json;
}

// `total` is not taken from the items, so a test can claim more than it sends: 20 items with a
// total of 45 describe the first of three pages.
inline QJsonObject pageJson(const QList<QJsonObject>& items, qint64 page, qint64 total, qint64 limit = 20) {
    QJsonArray array;
    for (const QJsonObject& item : items) array.append(item);
    return {{QStringLiteral("items"), array}, {QStringLiteral("page"), page}, {QStringLiteral("limit"), limit},
            {QStringLiteral("total"), total}};
}

inline QList<QJsonObject> commentsJson(const QStringList& ids, std::optional<qint64> likes = 2) {
    QList<QJsonObject> items;
    for (const QString& id : ids) items.append(commentJson(id, likes));
    return items;
}

inline QStringList idsOf(const QList<CommentItem>& items) {
    QStringList ids;
    for (const CommentItem& item : items) ids.append(item.id);
    return ids;
}

struct ScriptedComments {
    static inline const QString kTitle = QStringLiteral("65f0000000000000000000aa");

    // The order of the members matters. Each is built from those above it: the tokens from the
    // store, the API client from the transport and the tokens, the scope from pointers to the
    // client and the clock. Destruction runs the other way, so the scope goes while what it points
    // to still exists.
    std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>();
    MemorySecureStore secure;
    std::shared_ptr<network::TokenStore> tokens = std::make_shared<network::TokenStore>(secure);
    VirtualClock clock{QDateTime(QDate(2026, 12, 16), QTime(9, 0), Qt::UTC)};
    network::ApiClient api{[] { return QStringLiteral("https://api.tavirelo.test"); }, QStringLiteral("Zq4uTn8RbWc2Hk7P"),
                           tokens, QStringLiteral("TAVIRELO/1.0.59"), network::ApiClientOptions{transport}};
    // The signed-in state watches the test user, so signing in or out through that provider's
    // notifier reaches whatever reads `signedInProvider`.
    ProviderScope scope{network::apiClientProvider.overrideWithValue(&api),
                        auth::signedInProvider.overrideWith([](Ref& ref) { return ref.watch(testUserProvider); }),
                        clockProvider.overrideWithValue(&clock)};

    ScriptedComments() {
        // Tokens and viewer are in place before a test can ask for the comments notifier, so its
        // first request is already made as a signed-in viewer.
        waitForTask(tokens->save(network::TokenPair{QStringLiteral("access"), QStringLiteral("refresh"), std::nullopt, std::nullopt}));
        scope.notifier(testUserProvider)->signIn(QStringLiteral("viewer-1"));
    }
    // A request left waiting is failed while the scope lives: its coroutine would otherwise wait for good,
    // holding the transport that holds its answer.
    ~ScriptedComments() {
        while (!transport->pending.isEmpty()) transport->failNext();
        // Turns the event loop so that the coroutines woken by these failures can run on before
        // the members are destroyed.
        settle();
    }

    comments::CommentsNotifier* comments() { return scope.notifier(comments::commentsProvider(kTitle)); }
    const comments::CommentsState& state() { return comments()->state(); }

    // Waits for the request at `index` and gives its query.
    QUrlQuery query(qsizetype index) {
        // The index counts from 0, so reading request 0 needs one request waiting.
        transport->waitForPending(index + 1);
        return QUrlQuery(transport->pending.at(index).request.url());
    }
    // Settles before returning, so a test can check the state on the next line.
    void answer(qsizetype index, const QJsonObject& json) {
        transport->waitForPending(index + 1);
        transport->answerJson(index, 200, json);
        settle();
    }
    // The body is the same for every status: refuse(0, 404) still carries the code SERVER_ERROR.
    void refuse(qsizetype index, int status = 503) {
        transport->waitForPending(index + 1);
        transport->answerJson(index, status, {{QStringLiteral("error"), QJsonObject{{QStringLiteral("code"), QStringLiteral("SERVER_ERROR")},
                                                                                    {QStringLiteral("message"), QStringLiteral("Máy chủ lỗi.")}}}});
        settle();
    }
    // A first page of roots, answered.
    comments::CommentsNotifier* opened(const QList<QJsonObject>& items, qint64 total) {
        // Asking for the notifier comes first because that is what sets off the request answered
        // below as number 0. Call this before anything else has a request waiting.
        comments::CommentsNotifier* notifier = comments();
        answer(0, pageJson(items, 1, total));
        return notifier;
    }
    static void settle() {
        // One turn handles the events that are ready, and a coroutine resumed by them may post
        // more, hence several turns. processEvents does not wait, so work that needs real time to
        // pass is not covered.
        for (int turn = 0; turn < 20; ++turn) QCoreApplication::processEvents();
    }
};

}  // namespace tavirelo::test
