// Screenshots of the comments: the desktop page's block with an open thread, a link's highlighted reply, the
// phone page of a busy title, the box of a viewer banned from commenting, and the report question.

#include "comments_stand.h"
#include "data/catalog/catalog_providers.h"
#include "screenshot.h"

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::CommentsStand;
using test::DevServer;

class TestCommentsScreensGui : public QObject {
    Q_OBJECT

    static void shoot(CommentsStand& stand, const QString& name) {
        QTest::qWait(1200);  // fonts, the scroll to the highlight and the dialog's entrance settle
        // QVERIFY leaves only shoot when it fails, not the calling case, so shoot comes last in
        // each case.
        QVERIFY(!test::saveScreenshot(stand.view.get(), name).isEmpty());
    }

private slots:
    void initTestCase() { registerCatalogQmlProviders(); }  // as the program's entry does

    void desktopPanel() {
        CommentsStand stand;
        stand.openAs(DevServer::vipUserId, CommentsStand::kPage, {1300, 900});
        QTRY_VERIFY(stand.tileSaying(u"Tập này đánh nhau"_s));
        stand.press(stand.in(stand.tileSaying(u"Tập này đánh nhau"_s), u"comment-replies"_s));
        // The replies arrive by a request of their own; without this wait the picture could show a
        // thread still loading.
        QTRY_VERIFY(stand.tileSaying(u"Mong tuần sau"_s));
        shoot(stand, u"comments-desktop-panel"_s);
    }

    void threadHighlight() {
        CommentsStand stand;
        stand.openAs(DevServer::vipUserId,
                     CommentsStand::kPage + u"?luong="_s + CommentsStand::kThreadRoot + u"&bl="_s + CommentsStand::kNhiReply,
                     {1300, 640});
        QTRY_VERIFY(stand.find(u"comment-highlight"_s));
        shoot(stand, u"comments-thread-highlight"_s);
    }

    void phonePage() {
        CommentsStand stand(layout::DeviceKind::handheld);
        stand.openAs(DevServer::vipUserId, CommentsStand::kCrowdPage, {420, 860});
        QTRY_VERIFY(stand.allNamed(u"comment-tile"_s).size() >= 20);
        shoot(stand, u"comments-phone-page"_s);
    }

    void banned() {
        CommentsStand stand;
        // The end is counted from now, three hours ahead, so the ban is still running whenever the
        // case is run.
        const QString until = QDateTime::currentDateTimeUtc().addSecs(3 * 3600).toString(Qt::ISODate);
        QCOMPARE(stand.server()
                     .admin("POST", u"/__admin/comments"_s,
                            {{u"bannedUserId"_s, QString::fromLatin1(DevServer::vipUserId)}, {u"bannedUntil"_s, until}})
                     .status,
                 200);
        stand.openAs(DevServer::vipUserId, CommentsStand::kPage, {1300, 760});
        QTRY_VERIFY(stand.tileSaying(u"Nhạc phim"_s));
        // The ban does not close the box: the text goes in as usual and the refusal shows only
        // after sending.
        stand.typeInto(stand.find(u"comment-composer-field"_s), u"Tập sau chiếu ngày nào vậy mọi người?"_s);
        stand.click(u"comment-composer-send"_s);
        QTRY_VERIFY(stand.find(u"comment-composer-error"_s));
        shoot(stand, u"comments-banned"_s);
    }

    void reportDialog() {
        CommentsStand stand;
        stand.openAs(DevServer::vipUserId, CommentsStand::kPage, {1300, 900});
        QTRY_VERIFY(stand.tileSaying(u"Nhạc phim"_s));
        stand.press(stand.in(stand.tileSaying(u"Nhạc phim"_s), u"comment-report"_s));
        QTRY_VERIFY(stand.find(u"comment-report-dialog"_s));
        stand.click(u"comment-report-reason-1"_s);
        shoot(stand, u"comments-report-dialog"_s);
    }
};

QTEST_MAIN(TestCommentsScreensGui)
#include "tst_comments_screens_gui.moc"
