// A title's comments at 5,000 root comments and 50 open threads of 100 replies, each measure beside a
// reference in the same run:
//   1. a like: the tap (the optimistic change of every copy, the state published, the rows changed) and the
//      answer applied, in microseconds, beside one row signal of a plain model of the same rows;
//   2. the frame times of a shown list over the rows with a like before each frame, beside the same list over
//      the plain model changed by one row signal before each frame.
// The service is a scripted transport answered at once, so only the client's work is timed. Without a
// display it starts itself again under Xvfb with Mesa's software OpenGL, as the gui tests run.

#include "app/app_fonts.h"
#include "core/network/api_client.h"
#include "core/network/api_providers.h"
#include "core/network/token_store.h"
#include "data/session/signed_in_provider.h"
#include "features/comments/comments_list_state.h"
#include "memory_secure_store.h"
#include "scripted_transport.h"
#include "task_wait.h"
#include "test_user.h"

#include "../support/frame_times.h"
#include "../support/snippet_window.h"
#include "../support/under_xvfb.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonArray>
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickItem>

#include <cstdio>

namespace {

using namespace tavirelo;
using namespace tavirelo::bench;
using namespace tavirelo::comments;

constexpr int kRoots = 5000;
constexpr int kThreads = 50;
constexpr int kReplies = 100;
constexpr int kLikes = 400;
constexpr int kFrames = 400;
const QString kTitle = QStringLiteral("65f0000000000000000000aa");

CommentItem comment(const QString& id, int n) {
    CommentItem item;
    item.id = id;
    item.content = QStringLiteral("Tập %1 xem cuốn thật, đoạn cuối làm mình nổi da gà. Mong tuần sau ra sớm!").arg(n % 120 + 1);
    item.createdAt = QDateTime::currentDateTimeUtc().addSecs(-60 * n);
    item.user.id = QStringLiteral("u%1").arg(n % 37);
    item.user.name = QStringLiteral("Đạo hữu %1").arg(n % 37);
    item.user.realm = QStringLiteral("Trúc Cơ");
    item.likeCount = n % 50;
    return item;
}

// Roots r0 … r4999; the first 50 have an open thread of 100 loaded replies.
CommentsState bigState() {
    CommentsState state;
    for (int i = 0; i < kRoots; ++i) {
        CommentItem root = comment(QStringLiteral("r%1").arg(i), i);
        if (i < kThreads) root.replyCount = kReplies;
        state.roots.items.append(root);
    }
    state.roots.page = kRoots / 20;
    state.roots.limit = 20;
    state.roots.total = kRoots;
    state.roots.loading = false;
    for (int t = 0; t < kThreads; ++t) {
        ReplyThread thread;
        for (int i = 0; i < kReplies; ++i) thread.items.append(comment(QStringLiteral("r%1-x%2").arg(t).arg(i), i + t));
        thread.page = kReplies / 20;
        thread.limit = 20;
        thread.total = kReplies;
        const QString rootId = QStringLiteral("r%1").arg(t);
        state.threads.put(rootId, thread);
        state.open.insert(rootId);
    }
    state.supportsLikes = true;
    return state;
}

// The same rows as plain maps, changed by one row signal.
class PlainRows : public QAbstractListModel {
public:
    explicit PlainRows(const CommentRowsModel& source) {
        roles_ = source.roleNames();
        for (int row = 0; row < source.rowCount(); ++row) {
            QHash<int, QVariant> values;
            for (auto role = roles_.cbegin(); role != roles_.cend(); ++role) values.insert(role.key(), source.data(source.index(row), role.key()));
            rows_.append(values);
        }
    }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    QVariant data(const QModelIndex& index, int role) const override { return rows_.at(index.row()).value(role); }
    QHash<int, QByteArray> roleNames() const override { return roles_; }
    // Flips the like of the comment in the row.
    void touch(int row) {
        QVariantMap comment = rows_[row].value(CommentRowsModel::CommentRole).toMap();
        const bool liked = !comment.value(QStringLiteral("liked")).toBool();
        comment.insert(QStringLiteral("liked"), liked);
        comment.insert(QStringLiteral("likeLabel"), liked ? QStringLiteral("Thích · 1") : QStringLiteral("Thích · 0"));
        rows_[row].insert(CommentRowsModel::CommentRole, comment);
        emit dataChanged(index(row), index(row));
    }

private:
    QHash<int, QByteArray> roles_;
    QList<QHash<int, QVariant>> rows_;
};

const char* const kListQml = R"(
import QtQuick
import Tavirelo
Rectangle {
    required property QtObject rows
    property alias list: list
    color: KxTheme.background
    ListView {
        id: list
        anchors.fill: parent
        anchors.margins: 24
        spacing: 14
        model: rows
        delegate: Item {
            required property string kind
            required property var comment
            required property bool isReply
            width: ListView.view.width
            height: kind === "comment" ? body.implicitHeight : 24
            Column {
                id: body
                visible: kind === "comment"
                x: isReply ? 46 : 0
                width: parent.width - x
                spacing: 4
                KxText { text: comment.displayName ?? ""; font.weight: Font.Bold; textFormat: Text.PlainText }
                KxText { width: parent.width; text: comment.content ?? ""; wrapMode: Text.Wrap; textFormat: Text.PlainText }
                KxText { text: comment.likeLabel ?? ""; color: comment.liked ? "#E9C04F" : "#7F8A82" }
            }
        }
    }
}
)";

}  // namespace

int main(int argc, char** argv) {
    restartUnderXvfbWithoutDisplay(argc, argv);
    qputenv("QSG_RENDER_LOOP", "basic");  // frames on this thread, so that swaps can be timed one by one
    QGuiApplication app(argc, argv);
    loadAppFonts();

    auto transport = std::make_shared<test::ScriptedTransport>();
    test::MemorySecureStore secure;
    auto tokens = std::make_shared<network::TokenStore>(secure);
    test::waitForTask(tokens->save(network::TokenPair{QStringLiteral("access"), QStringLiteral("refresh"), std::nullopt, std::nullopt}));
    network::ApiClient api{[] { return QStringLiteral("https://api.tavirelo.test"); }, QStringLiteral("Zq4uTn8RbWc2Hk7P"), tokens,
                           QStringLiteral("TAVIRELO/1.0.59"), network::ApiClientOptions{transport}};
    ProviderScope scope{network::apiClientProvider.overrideWithValue(&api),
                        auth::signedInProvider.overrideWith([](Ref& ref) { return ref.watch(test::testUserProvider); })};
    scope.notifier(test::testUserProvider)->signIn(QStringLiteral("viewer"));

    CommentsNotifier* comments = scope.notifier(commentsProvider(kTitle));
    CommentsListState list;
    list.setTitleId(kTitle);
    list.attach(scope);
    transport->waitForPending(1);
    transport->answerJson(0, 200, {{QStringLiteral("items"), QJsonArray()}, {QStringLiteral("total"), 0}});
    for (int turn = 0; turn < 20; ++turn) QCoreApplication::processEvents();
    comments->setState(bigState());
    std::printf("Comments of a title: %d roots, %d open threads of %d replies, %d rows\n\n", kRoots, kThreads, kReplies,
                list.rows()->rowCount());

    // One like of a reply in the middle of the threads and of a root near the end, in turn.
    const auto target = [](int n) { return n % 2 ? QStringLiteral("r25-x%1").arg(n % kReplies) : QStringLiteral("r%1").arg(kRoots - 1 - n % 100); };
    const auto likeOnce = [&](int n, std::vector<double>* tap, std::vector<double>* answer) {
        QElapsedTimer timer;
        timer.start();
        QCoro::Task<> like = comments->toggleLike(target(n));
        if (tap) tap->push_back(double(timer.nsecsElapsed()) / 1000.0);
        timer.start();
        const bool liked = transport->pending.first().request.method == "POST";
        transport->answerJson(0, 200, {{QStringLiteral("liked"), liked}, {QStringLiteral("likeCount"), liked ? 1 : 0}});
        test::waitForTask(std::move(like));
        if (answer) answer->push_back(double(timer.nsecsElapsed()) / 1000.0);
    };
    PlainRows plain(*list.rows());
    std::vector<double> taps, answers, rowSignals;
    for (int n = 0; n < kLikes + 20; ++n) likeOnce(n, n >= 20 ? &taps : nullptr, n >= 20 ? &answers : nullptr);
    for (int n = 0; n < kLikes; ++n) {
        QElapsedTimer timer;
        timer.start();
        plain.touch(n % 100);
        rowSignals.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    std::printf("A like, %d each, time (µs):\n", kLikes);
    print("plain model: one row signal (reference)", statsOf(rowSignals), "µs");
    print("toggleLike: the tap, rows changed", statsOf(taps), "µs");
    print("toggleLike: the answer applied, rows changed", statsOf(answers), "µs");

    std::printf("\nShown list, 1280 x 800, a like before each frame, frame time (ms), %d frames each:\n", kFrames);
    auto reference = makeView(kListQml, {{QStringLiteral("rows"), QVariant::fromValue<QObject*>(&plain)}});
    const Stats referenceStats = statsOf(frameTimes(*reference, kFrames, [&](int frame) { plain.touch((frame + 30) % 6); }));
    reference.reset();
    auto shown = makeView(kListQml, {{QStringLiteral("rows"), QVariant::fromValue<QObject*>(list.rows())}});
    // Likes of the roots and replies on screen: r0 and its first replies (frames count from -30, the warm-up).
    const auto onScreen = [](int frame) { return (frame + 30) % 3 ? QStringLiteral("r0-x%1").arg((frame + 30) % 5) : QStringLiteral("r0"); };
    const Stats shownStats = statsOf(frameTimes(*shown, kFrames, [&](int frame) {
        QCoro::Task<> like = comments->toggleLike(onScreen(frame));
        const bool liked = transport->pending.first().request.method == "POST";
        transport->answerJson(0, 200, {{QStringLiteral("liked"), liked}, {QStringLiteral("likeCount"), liked ? 1 : 0}});
        test::waitForTask(std::move(like));
    }));
    print("plain model, one row signal (reference)", referenceStats, "ms");
    print("comment rows after toggleLike", shownStats, "ms");
    return 0;
}
