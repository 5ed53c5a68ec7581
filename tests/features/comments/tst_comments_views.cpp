// The comments views over a recording list state: the comment box by mode, its limit, sending and the ban's
// error line; the block's states, further pages and order; each action of a comment and the questions
// before deleting and reporting; the thread's status rows and the reply box; service texts as plain text;
// the highlighted comment scrolled into view once; the phone page's endless list; the link target handed
// over once.

#include "comments_view_stand.h"
#include "qml_warnings.h"

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::commentData;
using test::CommentsViewStand;
using test::FakeComposerState;

namespace {

// The bare comment box, with a fake state made through stateComponent and reached by lastBox().
// The posted counter shows how often postedAction ran. The phone case swaps the text "showNote:
// true" in this string for another setting, so that text has to stay exactly as written:
// QByteArray::replace does nothing when it finds no match.
const QByteArray kBox = R"qml(
CommentComposerArea {
    property var list: null
    property int posted: 0
    titleId: "m1"
    hint: "Viết bình luận (+10 tu vi)"
    showNote: true
    postedAction: () => posted++
    stateComponent: Component { FakeComposerState {} }
}
)qml";

// The whole block with its list and its composer state both faked, so a case drives it by setting
// properties on the list and reads back what the list was asked to do.
const QByteArray kPanel = R"qml(
CommentsPanelBody {
    list: FakeCommentsList {}
    composerState: Component { FakeComposerState {} }
}
)qml";

// The rows in a scrolling view 500 high.
const QByteArray kRows = R"qml(
Flickable {
    id: scroll
    property alias list: rows.list
    contentWidth: width
    contentHeight: rows.implicitHeight
    CommentsRows {
        id: rows
        width: scroll.width
        list: FakeCommentsList {}
        composerState: Component { FakeComposerState {} }
    }
}
)qml";

// The phone page takes the title's name besides the list, and shows it as the subtitle.
const QByteArray kPhone = R"qml(
CommentsPhoneBody {
    titleName: "Tiên Nghịch"
    list: FakeCommentsList {}
    composerState: Component { FakeComposerState {} }
}
)qml";

// Root c1 by Minh with its open thread: reply r1 by Lan and the viewer's own reply r2; the viewer's own root
// c2; Huy's root c3 on a title without like counts.
QList<QVariantMap> threadRows() {
    // Cases address these rows by index: 0 is c1, 1 is r1, 2 is r2, 3 is c2 and 4 is c3. Index 3
    // is also where the status row and the reply box are inserted, directly after the last reply
    // of c1. Reordering or adding rows here shifts the tile numbers in the data tables.
    return {test::rootRow(commentData(u"c1"_s, u"Minh"_s, u"Tập 5 hay quá"_s), u"Ẩn trả lời"_s),
            test::replyRow(u"c1"_s, commentData(u"r1"_s, u"Lan"_s, u"Đồng ý"_s)),
            test::replyRow(u"c1"_s, commentData(u"r2"_s, u"Bạn"_s, u"Mình cũng thấy vậy"_s, {{u"own"_s, true}})),
            test::rootRow(commentData(u"c2"_s, u"Bạn"_s, u"Chờ tập mới"_s, {{u"own"_s, true}, {u"liked"_s, true},
                                                                            {u"likeLabel"_s, u"Thích · 3"_s}}),
                          u"Xem 2 trả lời"_s),
            test::rootRow(commentData(u"c3"_s, u"Huy"_s, u"Không có lượt thích"_s, {{u"hasLikeCount"_s, false}}))};
}

// Ids count from 1 while indexes count from 0, so the row at index 20 is c21. With a count of 0
// the list is empty.
QList<QVariantMap> manyRoots(int count) {
    QList<QVariantMap> rows;
    for (int n = 1; n <= count; ++n)
        rows << test::rootRow(commentData(u"c%1"_s.arg(n), u"Người %1"_s.arg(n), u"Bình luận số %1"_s.arg(n)));
    return rows;
}

// Gives the composer state made most recently, or null when none has been made. The cases use the
// result without a check, so a stand whose QML makes a box has to exist first.
FakeComposerState* lastBox() { return FakeComposerState::made().isEmpty() ? nullptr : FakeComposerState::made().last(); }

}  // namespace

// Each case builds its own stand, so no view state passes from one case to the next. What the
// cases share is the warnings recorder, started before and checked after each data row.
class TestCommentsViews : public QObject {
    Q_OBJECT

    test::QmlWarningsPerCase warnings_;

private slots:
    // The QML strings above name FakeComposerState and FakeCommentsList, so these types have to be
    // registered before the first stand loads any of them.
    void initTestCase() { test::registerCommentFakes(); }
    void init() { warnings_.start(); }
    // Qt Test runs init and cleanup around every data row, so a QML warning, such as a failed
    // binding, fails the very row that caused it even when that row's own checks passed.
    void cleanup() { QVERIFY2(warnings_.finish().isEmpty(), qPrintable(warnings_.seen())); }

    // The expected names stand in the same order as the names in the loop of the case, because
    // comparing two string lists is sensitive to order.
    void theBoxShowsByMode_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("switched off") << u"hidden"_s << QStringList();
        QTest::newRow("signed out") << u"signIn"_s << QStringList{u"comment-composer-signin"_s};
        QTest::newRow("signed in") << u"composer"_s
                                   << QStringList{u"comment-composer-field"_s, u"comment-composer-send"_s,
                                                  u"comment-composer-counter"_s, u"comment-composer-note"_s};
    }
    void theBoxShowsByMode() {
        QFETCH(QString, mode);
        QFETCH(QStringList, shown);
        CommentsViewStand t(kBox, {600, 300});
        // The mode is set after the view has been made, so the box has to follow a change and not
        // just read the mode at the start.
        lastBox()->set("areaMode", mode);
        QVERIFY(t.layout());
        QStringList seen;
        // All visible controls are collected and then compared as one list, so a control too many
        // fails the row just as a missing one does. For "hidden" the list must come out empty.
        for (const QString& name : {u"comment-composer-signin"_s, u"comment-composer-field"_s, u"comment-composer-send"_s,
                                    u"comment-composer-counter"_s, u"comment-composer-note"_s}) {
            if (t.shown(name)) seen << name;
        }
        QCOMPARE(seen, shown);
        // The title id given to the box must reach its state, and an empty parent id marks a
        // comment that is no reply.
        QCOMPARE(lastBox()->titleId, u"m1"_s);
        QCOMPARE(lastBox()->parentId, QString());
        if (mode == u"signIn"_s) {
            QCOMPARE(t.textOf(u"kx-button-label"_s), u"Đăng nhập để bình luận"_s);
            t.click(u"comment-composer-signin"_s);
            QCOMPARE(lastBox()->calls, QStringList{u"signIn"_s});
        }
    }

    // The field holds what was typed, blanks included (the state trims and checks); a sent comment clears it
    // and runs the after-post action.
    void sendingHandsTheTextOverAndSentClearsIt() {
        CommentsViewStand t(kBox, {600, 300});
        // Key events sent to a Quick window go to the item with active focus, so the window is
        // waited for here and the field is clicked before anything is typed.
        QVERIFY(QTest::qWaitForWindowExposed(&t.view.window()));
        QQuickItem* field = t.shown(u"comment-composer-field"_s);
        QCOMPARE(field->property("placeholderText").toString(), u"Viết bình luận (+10 tu vi)"_s);
        t.click(field);
        t.type(u" Hay "_s);
        QTest::keyClick(&t.view.window(), Qt::Key_Return);
        t.type(u"quá"_s);
        QCOMPARE(field->property("text").toString(), u" Hay \nquá"_s);
        // The count takes in blanks and the line break: " Hay " is 5 characters, the break is 1
        // and "quá" is 3, which makes 9.
        QCOMPARE(t.textOf(u"comment-composer-counter"_s), u"9/1000"_s);
        QVERIFY(lastBox()->calls.isEmpty());  // Enter is a new line, not a send
        t.click(u"comment-composer-send"_s);
        // The two blanks after "submit" are one separator and the leading blank that was typed, so
        // this also proves that the view did not trim the text.
        QCOMPARE(lastBox()->calls, QStringList{u"submit  Hay \nquá"_s});
        // The signal is emitted by hand in place of a send that succeeded. One signal must empty
        // the field and raise posted from 0 to exactly 1.
        emit lastBox()->sent();
        QCOMPARE(field->property("text").toString(), QString());
        QCOMPARE(t.view.root()->property("posted").toInt(), 1);
    }

    void theFieldTakesNoMoreThanAThousand() {
        CommentsViewStand t(kBox, {600, 300});
        QQuickItem* field = t.shown(u"comment-composer-field"_s);
        // The limit is tried in two ways. Text set from code is cut, 1001 characters becoming
        // 1000, and further down a key pressed in the full field adds nothing: the text must still
        // be 1000 times "a", with no "b" in it.
        field->setProperty("text", QString(1001, u'a'));
        QCOMPARE(field->property("length").toInt(), 1000);
        QCOMPARE(t.textOf(u"comment-composer-counter"_s), u"1000/1000"_s);
        t.click(field);
        QTest::keyClick(&t.view.window(), Qt::Key_B);
        QCOMPARE(field->property("text").toString(), QString(1000, u'a'));
    }

    // While a send runs the field and the button are inert; a failure's message replaces the note.
    void busyAndErrorLines() {
        CommentsViewStand t(kBox, {600, 300});
        lastBox()->set("busy", true);
        QVERIFY(!t.shown(u"comment-composer-field"_s)->isEnabled());
        QVERIFY(t.shown(u"comment-composer-send"_s)->property("loading").toBool());
        // The button is still visible while loading, so the click does land on it, and the empty
        // call list shows that no second submit goes out during a send.
        t.click(u"comment-composer-send"_s);
        QVERIFY(lastBox()->calls.isEmpty());
        // The send is ended before the error is set, so the error line is checked in the state
        // that follows a failed send.
        lastBox()->set("busy", false);
        lastBox()->set("error", u"Bạn bị cấm bình luận đến 20:00 18/12/2026."_s);
        QCOMPARE(t.textOf(u"comment-composer-error"_s), u"Bạn bị cấm bình luận đến 20:00 18/12/2026."_s);
        QVERIFY(!t.shown(u"comment-composer-note"_s));
        // Clearing the error must bring the note back, which shows that the two lines share one
        // place and that the error does not remove the note for good.
        lastBox()->set("error", QString());
        QCOMPARE(t.textOf(u"comment-composer-note"_s),
                 u"Bình luận gắn với phim. Có thể ghi \"Tập N\" để mọi người biết bạn nói tập nào."_s);
    }

    void onPhoneTheSendIsAGoldCircle() {
        QByteArray qml = kBox;
        // The swap sets the phone layout and drops showNote in one go, so the check for a missing
        // note below covers a phone box that did not ask for one.
        qml.replace("showNote: true", "layout: \"phone\"");
        CommentsViewStand t(qml, {400, 300});
        QVERIFY(t.layout());
        QQuickItem* send = t.shown(u"comment-composer-send"_s);
        QCOMPARE(send->width(), 46.0);
        // The accessible name is checked as well, since the phone button is recognised by its
        // round shape and not by a written label.
        QCOMPARE(send->property("semanticLabel").toString(), u"Gửi bình luận"_s);
        QVERIFY(!t.shown(u"comment-composer-note"_s));
        t.shown(u"comment-composer-field"_s)->setProperty("text", u"Hay"_s);
        t.click(send);
        QCOMPARE(lastBox()->calls, QStringList{u"submit Hay"_s});
    }

    // Each key in the state map is a property set on the fake list, and an empty map leaves the
    // list at its defaults, which is the "none" row. An empty title skips the title check, as for
    // the skeleton.
    void theBlockShowsTheListByState_data() {
        QTest::addColumn<QVariantMap>("state");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("title");
        QTest::newRow("first load") << QVariantMap{{u"initialLoading"_s, true}} << u"comments-skeleton"_s << QString();
        QTest::newRow("none") << QVariantMap() << u"comments-empty"_s << u"Chưa có bình luận"_s;
        // Both failures use the same error item and differ in its title alone, chosen by
        // errorIsNetwork.
        QTest::newRow("offline") << QVariantMap{{u"hasError"_s, true}, {u"errorIsNetwork"_s, true}} << u"comments-error"_s
                                 << u"Bạn đang ngoại tuyến"_s;
        QTest::newRow("failed") << QVariantMap{{u"hasError"_s, true}} << u"comments-error"_s << u"Không tải được bình luận"_s;
    }
    void theBlockShowsTheListByState() {
        QFETCH(QVariantMap, state);
        QFETCH(QString, shown);
        QFETCH(QString, title);
        CommentsViewStand t(kPanel);
        for (auto it = state.cbegin(); it != state.cend(); ++it) t.list->set(it.key().toLatin1(), it.value());
        QVERIFY(t.layout());
        const QStringList states{u"comments-skeleton"_s, u"comments-empty"_s, u"comments-error"_s, u"comments-rows"_s};
        // The equality works both ways: the expected item must be visible and the other three must
        // not, so two states can't show at once.
        for (const QString& name : states) QCOMPARE(t.shown(name) != nullptr, name == shown);
        // The skeleton is made of three items with the same name, hence a count of all matches and
        // not of the first one found.
        if (shown == u"comments-skeleton"_s) QCOMPARE(t.all(shown).size(), 3);
        if (!title.isEmpty())
            QCOMPARE(test::findVisibleItem(t.shown(shown), u"kx-state-title"_s)->property("text").toString(), title);
        if (shown == u"comments-error"_s) {
            t.click(u"kx-retry"_s);
            QCOMPARE(t.list->calls, QStringList{u"retry"_s});
        }
        // Two of the rows set hasError with no comments loaded. The error then takes the place of
        // the whole list, and the links that belong under loaded comments must stay away.
        QVERIFY(!t.shown(u"comments-more"_s) && !t.shown(u"comments-retry"_s));
    }

    // Under the comments: the spinner while more load, else the link to more, else after a failed further
    // page the link that retries it.
    void underTheListMoreOrItsRetry_data() {
        QTest::addColumn<QVariantMap>("state");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("call");
        // An empty name in the second column matches none of the three controls, so this row
        // demands that nothing shows under the list.
        QTest::newRow("all loaded") << QVariantMap() << QString() << QString();
        QTest::newRow("more") << QVariantMap{{u"canLoadMore"_s, true}} << u"comments-more"_s << u"loadMore"_s;
        // canLoadMore stays true while a page is loading, so the spinner has to win over the link.
        // Otherwise the same page could be asked for twice.
        QTest::newRow("loading more") << QVariantMap{{u"canLoadMore"_s, true}, {u"loadingMore"_s, true}}
                                      << u"comments-loading-more"_s << QString();
        // The same hasError that fills the whole block when the list is empty leads here to a
        // small link, because comments are already there to keep.
        QTest::newRow("further page failed") << QVariantMap{{u"canLoadMore"_s, true}, {u"hasError"_s, true}}
                                             << u"comments-retry"_s << u"retry"_s;
    }
    void underTheListMoreOrItsRetry() {
        QFETCH(QVariantMap, state);
        QFETCH(QString, shown);
        QFETCH(QString, call);
        CommentsViewStand t(kPanel);
        // Two comments are shown before the state is set, so the list isn't empty and a failure
        // counts as one of a further page.
        t.list->show(manyRoots(2));
        for (auto it = state.cbegin(); it != state.cend(); ++it) t.list->set(it.key().toLatin1(), it.value());
        QVERIFY(t.layout());
        QVERIFY(t.shown(u"comments-rows"_s));
        for (const QString& name : {u"comments-more"_s, u"comments-loading-more"_s, u"comments-retry"_s})
            QCOMPARE(t.shown(name) != nullptr, name == shown);
        if (shown == u"comments-more"_s) QCOMPARE(t.shown(shown)->property("label").toString(), u"Xem thêm bình luận"_s);
        if (shown == u"comments-retry"_s)
            QCOMPARE(t.shown(shown)->property("label").toString(), u"Không tải thêm được. Thử lại"_s);
        if (!call.isEmpty()) {
            t.click(shown);
            QCOMPARE(t.list->calls, QStringList{call});
        }
    }

    void theOrderShowsOnlyWithLikes() {
        CommentsViewStand t(kPanel);
        t.list->set("headerLabel", u"Bình luận · 12"_s);
        // The order is checked first without likes and then with them on the same view, so the
        // control has to appear when the property changes.
        t.list->set("supportsLikes", false);
        QVERIFY(t.layout());
        QCOMPARE(t.textOf(u"comments-header"_s), u"Bình luận · 12"_s);
        QVERIFY(!t.shown(u"comments-sort"_s));
        t.list->set("supportsLikes", true);
        QCOMPARE(t.textOf(u"comments-sort-value"_s), u"Mới nhất"_s);
        t.click(u"comments-sort"_s);
        // The choices open after the click and may need a few event loop turns, so the case waits
        // for the entry before clicking it.
        QTRY_VERIFY(t.shown(u"comments-sort-likes"_s));
        t.click(u"comments-sort-likes"_s);
        QCOMPARE(t.list->calls, QStringList{u"setSort likes"_s});
    }

    // The tile column is an index into threadRows(): 0 is c1, 1 is r1 and 3 is c2. In the recorded
    // calls the brackets hold the text argument, so "[]" means an empty one.
    void eachActionReachesTheList_data() {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<int>("tile");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("call");
        QTest::newRow("like") << true << 0 << u"comment-like"_s << u"like c1"_s;
        QTest::newRow("like a reply") << true << 1 << u"comment-like"_s << u"like r1"_s;
        QTest::newRow("reply to a root") << true << 0 << u"comment-reply"_s << u"openReply c1 []"_s;
        // A reply to r1 goes to the thread's root c1, not to r1 itself. The person answered is
        // kept in the starting text "@Lan " instead, so threads stay one level deep.
        QTest::newRow("reply to a reply") << true << 1 << u"comment-reply"_s << u"openReply c1 [@Lan ]"_s;
        QTest::newRow("replies link") << true << 3 << u"comment-replies"_s << u"toggleReplies c2"_s;
        // Signed out, the action is replaced: the list must get signIn alone, with no like, reply
        // or report beside it.
        QTest::newRow("signed out: like") << false << 0 << u"comment-like"_s << u"signIn"_s;
        QTest::newRow("signed out: reply") << false << 1 << u"comment-reply"_s << u"signIn"_s;
        QTest::newRow("signed out: report") << false << 0 << u"comment-report"_s << u"signIn"_s;
    }
    void eachActionReachesTheList() {
        QFETCH(bool, signedIn);
        QFETCH(int, tile);
        QFETCH(QString, control);
        QFETCH(QString, call);
        CommentsViewStand t(kRows);
        // The list is given Lan's name under r1, which the row for a reply to a reply expects back
        // as "@Lan ".
        t.list->names.insert(u"r1"_s, u"Lan"_s);
        t.list->signedIn = signedIn;
        t.list->show(threadRows());
        QVERIFY(t.layout());
        t.click(t.inTile(tile, control));
        QCOMPARE(t.list->calls, QStringList{call});
        // For the signed out report this proves that the request to sign in comes instead of the
        // dialog, not on top of it.
        QVERIFY(!t.shown(u"comment-report-dialog"_s));
    }

    // Own comments offer "Xóa" in place of "Báo cáo"; a comment without a like count has no like action; the
    // liked one says so.
    void theActionsFollowTheComment() {
        CommentsViewStand t(kRows);
        t.list->show(threadRows());
        QVERIFY(t.layout());
        QStringList actions;
        for (int n = 0; n < 5; ++n) {
            QStringList names;
            for (const QString& name : {u"comment-like"_s, u"comment-reply"_s, u"comment-report"_s, u"comment-delete"_s,
                                        u"comment-replies"_s}) {
                // A missing control is skipped, so each row's string lists exactly the actions it
                // offers, in the order of the names above.
                if (t.inTile(n, name)) names << t.inTile(n, name)->property("label").toString();
            }
            actions << names.join(u", "_s);
        }
        // Rows 2 and 3 are the viewer's own and end in "Xóa" where the others have "Báo cáo". The
        // replies link appears on c1 and c2 alone, with the text given to rootRow. The last row,
        // c3, has neither a like action nor a replies link.
        QCOMPARE(actions, (QStringList{u"Thích · 2, Trả lời, Báo cáo, Ẩn trả lời"_s, u"Thích · 2, Trả lời, Báo cáo"_s,
                                       u"Thích · 2, Trả lời, Xóa"_s, u"Thích · 3, Trả lời, Xóa, Xem 2 trả lời"_s,
                                       u"Trả lời, Báo cáo"_s}));
        // The visible label of a liked comment is still "Thích · 3", so its accessible name is
        // what tells that a click takes the like back.
        QCOMPARE(t.inTile(3, u"comment-like"_s)->property("semanticLabel").toString(), u"Bỏ thích bình luận"_s);
        QCOMPARE(t.inTile(0, u"comment-like"_s)->property("semanticLabel").toString(), u"Thích bình luận"_s);
        // Replies stand 46 further in than their root.
        const auto left = [&](int n) { return t.inTile(n, u"comment-content"_s)->mapToScene({0, 0}).x(); };
        QCOMPARE(left(1) - left(0), 46.0);
    }

    // The brackets hold the root of the thread: it is empty when a root is removed, and c1 for the
    // reply r2, so the list can find the thread that loses a reply.
    void deletingAsksFirst_data() {
        QTest::addColumn<int>("tile");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("own root") << 3 << true << QStringList{u"remove c2 []"_s};
        QTest::newRow("own reply") << 2 << true << QStringList{u"remove r2 [c1]"_s};
        QTest::newRow("cancelled") << 3 << false << QStringList();
    }
    void deletingAsksFirst() {
        QFETCH(int, tile);
        QFETCH(bool, confirm);
        QFETCH(QStringList, calls);
        CommentsViewStand t(kRows);
        t.list->show(threadRows());
        QVERIFY(t.layout());
        t.click(t.inTile(tile, u"comment-delete"_s));
        QTRY_VERIFY(t.shown(u"kx-confirm"_s));
        // Opening the question must not remove anything yet. The call may come after the answer
        // and not before.
        QVERIFY(t.list->calls.isEmpty());
        t.click(confirm ? u"kx-confirm"_s : u"kx-cancel"_s);
        QTRY_VERIFY(!t.shown(u"kx-confirm"_s));
        QTRY_COMPARE(t.list->calls, calls);
    }

    // A chip puts its reason in the field; the field takes at most 300; "Gửi báo cáo" sends the field trimmed,
    // an empty one too; "Hủy" sends nothing.
    void reportingAsksForAReason() {
        CommentsViewStand t(kRows);
        t.list->show(threadRows());
        QVERIFY(t.layout());
        t.click(t.inTile(0, u"comment-report"_s));
        QTRY_VERIFY(t.shown(u"comment-report-dialog"_s));
        QQuickItem* field = t.shown(u"comment-report-field"_s);
        // One character over the limit, 301, must be cut to 300. The full field is then the
        // starting point for the chip, which has to replace that text and not add to it.
        field->setProperty("text", QString(301, u'x'));
        QCOMPARE(t.textOf(u"comment-report-counter"_s), u"300/300"_s);
        t.click(u"comment-report-reason-1"_s);
        QCOMPARE(field->property("text").toString(), u"Tiết lộ nội dung (spoiler)"_s);
        // The chosen chip is marked and its neighbour is not, so the selection follows the text
        // now in the field.
        QVERIFY(t.shown(u"comment-report-reason-1"_s)->property("selected").toBool());
        QVERIFY(!t.shown(u"comment-report-reason-0"_s)->property("selected").toBool());
        t.click(u"comment-report-cancel"_s);
        QTRY_VERIFY(!t.shown(u"comment-report-dialog"_s));
        QVERIFY(t.list->calls.isEmpty());

        // The second report goes to another comment, r1, so a reason or a target left over from
        // the cancelled dialog would show up here.
        t.click(t.inTile(1, u"comment-report"_s));
        QTRY_VERIFY(t.shown(u"comment-report-dialog"_s));
        QCOMPARE(t.shown(u"comment-report-field"_s)->property("text").toString(), QString());  // a fresh dialog
        // Three blanks trim to an empty reason. The report is still sent, recorded as "report r1
        // []", since a reason is optional.
        t.shown(u"comment-report-field"_s)->setProperty("text", u"   "_s);
        t.click(u"comment-report-send"_s);
        QTRY_VERIFY(!t.shown(u"comment-report-dialog"_s));
        QCOMPARE(t.list->calls, QStringList{u"report r1 []"_s});
    }

    void theThreadStatusRow_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("control");
        // The last column names the item to click. The loading row has none, the "more" row is
        // itself the control, and the failed row holds a separate retry link beside its message.
        QTest::newRow("loading") << u"loading"_s << u"comment-thread-loading"_s << QString();
        QTest::newRow("more") << u"more"_s << u"comment-thread-more"_s << u"comment-thread-more"_s;
        QTest::newRow("failed") << u"error"_s << u"comment-thread-error"_s << u"comment-thread-retry"_s;
    }
    void theThreadStatusRow() {
        QFETCH(QString, status);
        QFETCH(QString, shown);
        QFETCH(QString, control);
        CommentsViewStand t(kRows);
        QList<QVariantMap> rows = threadRows();
        // Index 3 lies after c1, r1 and r2, so the status row closes the thread of c1 and stands
        // before the next root, c2.
        rows.insert(3, test::statusRow(u"c1"_s, status));
        t.list->show(rows);
        QVERIFY(t.layout());
        for (const QString& name : {u"comment-thread-loading"_s, u"comment-thread-more"_s, u"comment-thread-error"_s})
            QCOMPARE(t.shown(name) != nullptr, name == shown);
        if (status == u"error"_s) QCOMPARE(t.textOf(shown), u"Không tải được trả lời."_s);
        if (!control.isEmpty()) {
            t.click(control);
            // Loading more and retrying make the same call with the root's id, so a retry needs no
            // path of its own in the list.
            QCOMPARE(t.list->calls, QStringList{u"loadMoreReplies c1"_s});
        }
    }

    // The reply box under a thread: a box for a reply to its root, starting with its text (the cursor after
    // it), focused, without the note; "Hủy" and a sent reply close it.
    void theReplyBox() {
        CommentsViewStand t(kRows);
        QList<QVariantMap> rows = threadRows();
        // The box goes in at the end of the thread of c1. Showing this row makes a new composer
        // state, which is the one lastBox() returns from here on.
        rows.insert(3, test::replyBoxRow(u"c1"_s, u"Trả lời Minh"_s, u"@Lan "_s));
        t.list->show(rows);
        QVERIFY(t.layout());
        QCOMPARE(lastBox()->parentId, u"c1"_s);
        QCOMPARE(lastBox()->titleId, u"m1"_s);
        QQuickItem* field = t.shown(u"comment-composer-field"_s);
        QCOMPARE(field->property("text").toString(), u"@Lan "_s);
        // "@Lan " has 5 characters, so position 5 is the end of the text and typing goes on after
        // the name.
        QCOMPARE(field->property("cursorPosition").toInt(), 5);
        QCOMPARE(field->property("placeholderText").toString(), u"Trả lời Minh"_s);
        // No click comes before this check, so the box must take the focus by itself when it
        // appears.
        QVERIFY(field->hasActiveFocus());
        QVERIFY(!t.shown(u"comment-composer-note"_s));
        // The box stands as far in as the replies do, 46 from the left edge.
        QCOMPARE(t.shown(u"comment-reply-box"_s)->mapToScene({0, 0}).x(), 46.0);
        // Both ways of closing are tried on the same box: the cancel link records the first
        // closeReply and the sent signal the second.
        t.click(u"comment-composer-cancel"_s);
        emit lastBox()->sent();
        QCOMPARE(t.list->calls, (QStringList{u"closeReply"_s, u"closeReply"_s}));
    }

    // Names, realms, pets and contents come from other viewers: never markup.
    void serviceTextsShowAsTheyAre() {
        CommentsViewStand t(kRows);
        t.list->show({test::rootRow(commentData(u"c1"_s, u"<b>Minh</b>"_s, u"<img src=x>"_s,
                                                {{u"realm"_s, u"<i>Kim Đan</i>"_s}, {u"petTitle"_s, u"<u>Hồ Ly</u>"_s}}))});
        QVERIFY(t.layout());
        for (const auto& [name, text] : {std::pair{u"comment-name"_s, u"<b>Minh</b>"_s}, {u"comment-content"_s, u"<img src=x>"_s}}) {
            QQuickItem* item = t.shown(name);
            QCOMPARE(item->property("text").toString(), text);
            // Comparing the text is not enough, because the text property returns the raw string
            // even when it is drawn as markup. The format has to be plain as well for the tags to
            // show as written.
            QCOMPARE(item->property("textFormat").toInt(), int(Qt::PlainText));
        }
        for (const QString& tag : {u"comment-realm"_s, u"comment-pet"_s}) {
            // The realm and the pet are small containers, and the text to check is the first child
            // of each.
            const QList<QQuickItem*> texts = t.shown(tag)->childItems();
            QCOMPARE(texts.first()->property("textFormat").toInt(), int(Qt::PlainText));
        }
        QCOMPARE(t.shown(u"comment-realm"_s)->childItems().first()->property("text").toString(), u"<i>Kim Đan</i>"_s);
    }

    // The highlighted comment comes to 30 % of the scrolling view's height once it shows, and only once.
    void theHighlightIsScrolledToOnce() {
        CommentsViewStand t(kRows, {600, 500});
        QList<QVariantMap> rows = manyRoots(30);
        // The last argument marks this row as the highlighted one. At index 20 of 30 it starts
        // well below the view, so reaching it takes a real scroll.
        rows[20] = test::rootRow(commentData(u"c21"_s, u"Người 21"_s, u"Bình luận số 21"_s), QString(), true);
        t.list->show(rows);
        QQuickItem* scroll = t.view.root();
        QTRY_VERIFY(t.shown(u"comment-highlight"_s));
        const auto topInView = [&] {
            return t.shown(u"comment-highlight"_s)->mapToItem(scroll, {0, 0}).y();
        };
        // 30 % of the 500 high view is 150 from its top. The check waits because the scroll comes
        // some time after the row first shows.
        QTRY_COMPARE(topInView(), 0.3 * 500);
        // The view is put back to the top as a reader might do. A second scroll to the highlight
        // would then move it away from 0.
        scroll->setProperty("contentY", 0);
        t.list->set("total", 31);  // any later change shows the row again
        QVERIFY(t.layout());
        // The short wait gives a late scroll time to happen, so that the comparison with 0 means
        // something.
        QTest::qWait(50);
        QCOMPARE(scroll->property("contentY").toReal(), 0.0);
    }

    void thePhoneListLoadsOnNearItsEnd() {
        CommentsViewStand t(kPhone, {400, 800});
        t.list->set("headerLabel", u"Bình luận · 60"_s);
        t.list->set("canLoadMore", true);
        t.list->show(manyRoots(20));
        QVERIFY(t.layout());
        QCOMPARE(t.textOf(u"comments-page-title"_s), u"Bình luận · 60"_s);
        QCOMPARE(t.textOf(u"comments-page-subtitle"_s), u"Tiên Nghịch"_s);
        QVERIFY(t.shown(u"comments-sort"_s));
        QVERIFY(t.shown(u"comments-composer-bar"_s));
        QVERIFY(!t.shown(u"comments-more"_s));  // no link: the list asks by itself
        QQuickItem* scroll = t.shown(u"comments-scroll"_s);
        // The furthest contentY: the height of the content less the height of the view.
        const qreal end = scroll->property("contentHeight").toReal() - scroll->height();
        // This guards the steps below. With a shorter list the start position could already be
        // near the end, and the first check for no calls would prove nothing.
        QVERIFY(end > 1000);
        // 420 before the end nothing may be asked for, while 380 before it one loadMore must have
        // gone out. The threshold therefore lies between these two distances.
        scroll->setProperty("contentY", end - 420);
        QVERIFY(t.list->calls.isEmpty());
        scroll->setProperty("contentY", end - 380);
        QCOMPARE(t.list->calls, QStringList{u"loadMore"_s});
        // The bar stays at the bottom, under the list.
        QCOMPARE(t.shown(u"comments-composer-bar"_s)->mapToScene({0, 0}).y() + t.shown(u"comments-composer-bar"_s)->height(),
                 800.0);
    }

    void theLinkTargetIsHandedOverOnce_data() {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("thread and reply") << QByteArray("thread: \"c1\"; highlight: \"r1\"")
                                          << QStringList{u"openThreadWhenLoaded c1 r1"_s};
        // The thread is not set here, so it is handed over as an empty text. That is why the
        // expected call has two blanks in a row.
        QTest::newRow("highlight only") << QByteArray("highlight: \"c7\"") << QStringList{u"openThreadWhenLoaded  c7"_s};
        // With both values null there is no target, and the list must not be called at all.
        QTest::newRow("none") << QByteArray("thread: null; highlight: null") << QStringList();
    }
    void theLinkTargetIsHandedOverOnce() {
        QFETCH(QByteArray, target);
        QFETCH(QStringList, calls);
        // The target's properties are pasted into the QML source, so they are in place from the
        // start. The alias makes the list reachable as a property of the root item.
        CommentsViewStand t("Item { property alias list: comments\n FakeCommentsList { id: comments }\n"
                            "CommentsDeepLink { list: comments; " + target + " } }");
        QVERIFY(t.list->calls.isEmpty());  // a moment later, not while the page is being made
        QTRY_COMPARE(t.list->calls, calls);
        // The extra wait leaves room for an unwanted second call. Comparing again then proves that
        // the target was handed over once.
        QTest::qWait(20);
        QCOMPARE(t.list->calls, calls);
    }
};

// The macro supplies main() for this test. The moc output is included after it because a class
// with Q_OBJECT that is declared in a .cpp file needs its generated code in the same unit.
QTEST_MAIN(TestCommentsViews)
#include "tst_comments_views.moc"
