// The comments page in the routed application against the local stand-in: a signed-out viewer's actions ask
// to sign in; an open empty thread, a reply to a reply, a report without reason, failed pages and their retry,
// a comment written as markup; a link to a reply; the way back; comments switched off.

#include "comments_stand.h"
#include "data/catalog/catalog_providers.h"
#include "qml_warnings.h"

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::CommentsStand;
using test::DevServer;

class TestCommentsScreens : public QObject {
    Q_OBJECT

    test::QmlWarningsPerCase warnings_;

private slots:
    void initTestCase() { registerCatalogQmlProviders(); }  // as the program's entry does
    void init() { warnings_.start(); }
    void cleanup() { QVERIFY2(warnings_.finish().isEmpty(), qPrintable(warnings_.seen())); }

    // Like, reply and report open the sign-in page and send nothing; the only box is the sign-in button.
    void signedOutTheActionsAskToSignIn_data() {
        QTest::addColumn<QString>("control");
        QTest::newRow("like") << u"comment-like"_s;
        QTest::newRow("reply") << u"comment-reply"_s;
        QTest::newRow("report") << u"comment-report"_s;
    }
    void signedOutTheActionsAskToSignIn() {
        QFETCH(QString, control);
        CommentsStand stand;
        stand.openAs(nullptr);
        QTRY_VERIFY(stand.tileSaying(u"Nhạc phim"_s));
        QVERIFY(stand.find(u"comment-composer-signin"_s));
        QVERIFY(!stand.find(u"comment-composer-field"_s));
        stand.press(stand.in(stand.tileSaying(u"Nhạc phim"_s), control));
        QTRY_COMPARE(stand.location(), u"/dang-nhap"_s);
        stand.settle();
        QCOMPARE(stand.requests(CommentsStand::kComments + u"/*"_s, "POST"), 0);
        QVERIFY(!stand.find(u"comment-report-dialog"_s));
    }

    // Replying to a comment without replies opens its (empty) thread: its link then says "Ẩn trả lời".
    void anOpenEmptyThreadOffersToHideIt() {
        CommentsStand stand;
        stand.openAs(DevServer::vipUserId);
        QTRY_VERIFY(stand.tileSaying(u"Nhạc phim"_s));
        QVERIFY(!stand.in(stand.tileSaying(u"Nhạc phim"_s), u"comment-replies"_s));
        stand.press(stand.in(stand.tileSaying(u"Nhạc phim"_s), u"comment-reply"_s));
        QTRY_VERIFY(stand.find(u"comment-reply-box"_s));
        QTRY_VERIFY(stand.in(stand.tileSaying(u"Nhạc phim"_s), u"comment-replies"_s));
        QCOMPARE(stand.in(stand.tileSaying(u"Nhạc phim"_s), u"comment-replies"_s)->property("label").toString(),
                 u"Ẩn trả lời"_s);
        QCOMPARE(stand.find(stand.find(u"comment-reply-box"_s), u"comment-composer-field"_s)->property("text").toString(), QString());
    }

    // Answering a reply starts the box with "@", its author's name and a blank; answering the root, empty.
    void answeringAReplyNamesItsAuthor() {
        CommentsStand stand;
        stand.openAs(DevServer::vipUserId);
        QTRY_VERIFY(stand.tileSaying(u"Tập này đánh nhau"_s));
        QQuickItem* link = stand.in(stand.tileSaying(u"Tập này đánh nhau"_s), u"comment-replies"_s);
        QCOMPARE(link->property("label").toString(), u"Xem 2 trả lời"_s);
        stand.press(link);
        QTRY_VERIFY(stand.tileSaying(u"Mong tuần sau"_s));
        stand.press(stand.in(stand.tileSaying(u"Mong tuần sau"_s), u"comment-reply"_s));
        QTRY_VERIFY(stand.find(u"comment-reply-box"_s));
        QQuickItem* field = stand.find(stand.find(u"comment-reply-box"_s), u"comment-composer-field"_s);
        QTRY_VERIFY(field);
        QCOMPARE(field->property("text").toString(), u"@Hoàng Yến Nhi "_s);
        QVERIFY(field->hasActiveFocus());
        stand.press(stand.in(stand.tileSaying(u"Tập này đánh nhau"_s), u"comment-reply"_s));
        QTRY_COMPARE(stand.find(stand.find(u"comment-reply-box"_s), u"comment-composer-field"_s)->property("text").toString(),
                     QString());
    }

    void reportingWithAnEmptyFieldSendsNoReason() {
        CommentsStand stand;
        stand.openAs(DevServer::vipUserId);
        QTRY_VERIFY(stand.tileSaying(u"Nhạc phim"_s));
        stand.press(stand.in(stand.tileSaying(u"Nhạc phim"_s), u"comment-report"_s));
        QTRY_VERIFY(stand.find(u"comment-report-dialog"_s));
        stand.click(u"comment-report-send"_s);
        QTRY_COMPARE(stand.snackText(), u"Đã gửi báo cáo. Cảm ơn bạn!"_s);
        const QString path = CommentsStand::kComments + u"/"_s + CommentsStand::kLinhRoot + u"/report"_s;
        QCOMPARE(stand.requests(path, "POST"), 1);
        QVERIFY(!stand.server().lastRequestBody(path, "POST").contains(u"reason"_s));
    }

    // A first page that fails shows the error with "Thử lại", which loads it.
    void aFailedPageOffersItsRetry() {
        CommentsStand stand;
        stand.server().addFault({{"path", CommentsStand::kComments}, {"method", "GET"}, {"kind", "status"}, {"status", 500},
                                 {"times", 1}});
        stand.openAs(DevServer::vipUserId);
        QTRY_VERIFY(stand.find(u"comments-error"_s));
        QCOMPARE(stand.find(stand.find(u"comments-error"_s), u"kx-state-title"_s)->property("text").toString(),
                 u"Không tải được bình luận"_s);
        stand.click(u"kx-retry"_s);
        QTRY_COMPARE(stand.allNamed(u"comment-tile"_s).size(), 3);
        QVERIFY(!stand.find(u"comments-error"_s));
    }

    // A further page that fails leaves the comments and offers the link that asks for that page again.
    void aFailedFurtherPageOffersItsRetry() {
        CommentsStand stand;
        stand.openAs(DevServer::vipUserId, CommentsStand::kCrowdPage);
        QTRY_COMPARE(stand.allNamed(u"comment-tile"_s).size(), 20);
        stand.server().addFault({{"path", CommentsStand::kComments}, {"method", "GET"}, {"kind", "status"}, {"status", 500},
                                 {"times", 1}});
        stand.press(stand.find(u"comments-more"_s));
        QTRY_VERIFY(stand.find(u"comments-retry"_s));
        QCOMPARE(stand.find(u"comments-retry"_s)->property("label").toString(), u"Không tải thêm được. Thử lại"_s);
        QVERIFY(!stand.find(u"comments-more"_s));
        QCOMPARE(stand.allNamed(u"comment-tile"_s).size(), 20);
        stand.press(stand.find(u"comments-retry"_s));
        QTRY_COMPARE(stand.allNamed(u"comment-tile"_s).size(), 40);
        QVERIFY(stand.server().lastQueryItems(CommentsStand::kComments).contains(u"page=2"_s));
        QVERIFY(!stand.find(u"comments-retry"_s));
    }

    // A comment written as markup is sent and shown as the characters typed.
    void markupIsShownAsText() {
        CommentsStand stand;
        stand.openAs(DevServer::vipUserId);
        QTRY_VERIFY(stand.tileSaying(u"Nhạc phim"_s));
        stand.typeInto(stand.find(u"comment-composer-field"_s), u"  <img src=x>  "_s);
        stand.click(u"comment-composer-send"_s);
        QTRY_VERIFY(stand.tileSaying(u"<img src=x>"_s));
        QQuickItem* content = stand.in(stand.tileSaying(u"<img src=x>"_s), u"comment-content"_s);
        QCOMPARE(content->property("text").toString(), u"<img src=x>"_s);
        QCOMPARE(content->property("textFormat").toInt(), int(Qt::PlainText));
        QCOMPARE(stand.in(stand.tileSaying(u"<img src=x>"_s), u"comment-name"_s)->property("text").toString(), u"Bạn"_s);
        QCOMPARE(stand.server().lastRequestBody(CommentsStand::kComments, "POST").value(u"content"_s).toString(),
                 u"<img src=x>"_s);
        QTRY_COMPARE(stand.find(u"comment-composer-field"_s)->property("text").toString(), QString());
        QCOMPARE(stand.find(u"comments-header"_s)->property("text").toString(), u"Bình luận · 4"_s);
    }

    // "?luong=" opens the thread once the first page is there and "?bl=" highlights the reply once its page
    // is, scrolled into view, on both layouts.
    void aLinkOpensTheThreadAndHighlightsTheReply_data() {
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QSize>("size");
        QTest::newRow("desktop") << false << QSize(1300, 560);
        QTest::newRow("phone") << true << QSize(420, 560);
    }
    void aLinkOpensTheThreadAndHighlightsTheReply() {
        QFETCH(bool, phone);
        QFETCH(QSize, size);
        CommentsStand stand(phone ? layout::DeviceKind::handheld : layout::DeviceKind::desktop);
        stand.openAs(DevServer::vipUserId,
                     CommentsStand::kPage + u"?luong="_s + CommentsStand::kThreadRoot + u"&bl="_s + CommentsStand::kNhiReply,
                     size);
        QTRY_VERIFY(stand.find(u"comment-highlight"_s));
        QQuickItem* highlighted = stand.allNamed(u"comment-highlight"_s).first()->parentItem();
        QCOMPARE(stand.in(highlighted, u"comment-content"_s)->property("text").toString(), u"Mong tuần sau ra hai tập liền."_s);
        QCOMPARE(stand.in(stand.tileSaying(u"Tập này đánh nhau"_s), u"comment-replies"_s)->property("label").toString(),
                 u"Ẩn trả lời"_s);
        // Its top at 30 % of the scroll's height, as far as the content lets the scroll go.
        QQuickItem* scroll = stand.find(u"comments-scroll"_s);
        const auto content = scroll->property("contentItem").value<QQuickItem*>();
        const auto wanted = [&] {
            return qRound(std::clamp(highlighted->mapToItem(content, {0, 0}).y() - 0.3 * scroll->height(), 0.0,
                                     scroll->property("contentHeight").toReal() - scroll->height()));
        };
        QTRY_VERIFY(scroll->property("contentY").toReal() > 0);
        QTRY_COMPARE(qRound(scroll->property("contentY").toReal()), wanted());
        QCOMPARE(stand.countNamed(u"comment-highlight"_s), 1);
    }

    // A title's 45 comments come 20 a page: the phone list asks for the next once scrolled within 400 of its end,
    // the desktop page by its link.
    void furtherPagesByLayout_data() {
        QTest::addColumn<bool>("phone");
        QTest::newRow("desktop") << false;
        QTest::newRow("phone") << true;
    }
    void furtherPagesByLayout() {
        QFETCH(bool, phone);
        CommentsStand stand(phone ? layout::DeviceKind::handheld : layout::DeviceKind::desktop);
        stand.openAs(DevServer::vipUserId, CommentsStand::kCrowdPage, phone ? QSize(420, 860) : QSize(1300, 900));
        QTRY_COMPARE(stand.allNamed(u"comment-tile"_s).size(), 20);
        QCOMPARE(stand.requests(CommentsStand::kComments, "GET"), 1);
        QQuickItem* scroll = stand.find(u"comments-scroll"_s);
        if (phone) {
            QVERIFY(!stand.find(u"comments-more"_s));
            const qreal end = std::floor(scroll->property("contentHeight").toReal() - scroll->height());
            scroll->setProperty("contentY", end - 420);
            stand.settle();
            QCOMPARE(stand.requests(CommentsStand::kComments, "GET"), 1);
            scroll->setProperty("contentY", end - 390);
        } else {
            stand.press(stand.find(u"comments-more"_s));
        }
        QTRY_COMPARE(stand.allNamed(u"comment-tile"_s).size(), 40);
        QCOMPARE(stand.requests(CommentsStand::kComments, "GET"), 2);
        QVERIFY(stand.server().lastQueryItems(CommentsStand::kComments).contains(u"page=2"_s));
    }

    // Back pops to the title page beneath; opened alone (nothing to go back to), it goes to the title's page.
    void backLeadsToTheTitle_data() {
        QTest::addColumn<bool>("alone");
        QTest::newRow("over the title page") << false;
        QTest::newRow("alone") << true;
    }
    void backLeadsToTheTitle() {
        QFETCH(bool, alone);
        CommentsStand stand;
        stand.openAs(DevServer::vipUserId, alone ? u"/"_s : CommentsStand::kPage);
        if (alone) stand.appRouter->replace(CommentsStand::kPage);
        QCOMPARE(stand.appRouter->canPop(), !alone);
        QTRY_VERIFY(stand.tileSaying(u"Nhạc phim"_s));
        stand.click(u"comments-back"_s);
        QTRY_VERIFY(stand.find(u"movie-detail-screen"_s));
        QTRY_VERIFY(!stand.find(u"comments-screen"_s));
        QCOMPARE(stand.appRouter->pages().size(), 1);
        if (alone) QCOMPARE(stand.location(), u"/phim/dau-pha-thuong-khung"_s);
    }

    void switchedOffTheyAreClosed_data() {
        QTest::addColumn<bool>("phone");
        QTest::newRow("desktop") << false;
        QTest::newRow("phone") << true;
    }
    void switchedOffTheyAreClosed() {
        QFETCH(bool, phone);
        CommentsStand stand(phone ? layout::DeviceKind::handheld : layout::DeviceKind::desktop);
        stand.config.features.comments = false;
        stand.openAs(DevServer::vipUserId, CommentsStand::kPage, phone ? QSize(420, 860) : QSize(1300, 900));
        QTRY_VERIFY(stand.find(u"comments-off"_s));
        QCOMPARE(stand.find(stand.find(u"comments-off"_s), u"kx-state-title"_s)->property("text").toString(),
                 u"Bình luận đang tạm tắt"_s);
        stand.settle();
        QVERIFY(!stand.find(u"comments-composer-bar"_s));
        QVERIFY(!stand.find(u"comment-composer-area"_s));
        QCOMPARE(stand.requests(CommentsStand::kComments, "GET"), 0);
    }
};

QTEST_MAIN(TestCommentsScreens)
#include "tst_comments_screens.moc"
