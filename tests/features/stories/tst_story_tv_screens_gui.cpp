// Screenshots of the story screens on the TV layout: the list with a favourite first and the first card
// focused, a story page on the page of the last chapter read, and the reader with its settings panel open.

#include "screenshot.h"
#include "story_screen_stand.h"

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::StoryStand;

class TestStoryTvScreensGui : public QObject {
    Q_OBJECT

private slots:
    void screens_data() {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<bool>("panel");
        QTest::addColumn<QString>("name");
        QTest::newRow("list") << u"/truyen"_s << u"tv-story-card-mua-tren-pho-hoi"_s << false << u"tv_story_list"_s;
        QTest::newRow("detail") << u"/truyen/"_s + StoryStand::kNarrated << u"story-resume"_s << false << u"tv_story_detail"_s;
        QTest::newRow("reader panel") << u"/truyen/%1/1"_s.arg(StoryStand::kNarrated) << u"tv-reader-font"_s << true
                                      << u"tv_story_reader_panel"_s;
    }
    void screens() {
        QFETCH(QString, location);
        QFETCH(QString, focused);
        QFETCH(bool, panel);
        QFETCH(QString, name);
        StoryStand stand(layout::DeviceKind::tv);
        stand.session.set(u"story.last.%1.v1"_s.arg(StoryStand::kNarrated), u"14"_s);
        stand.favour(u"mua-tren-pho-hoi"_s, u"Mưa Trên Phố Hội"_s);
        stand.open(location, {1280, 720});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        if (panel) {
            QTRY_VERIFY(stand.find(u"tv-reader-text"_s) && stand.find(u"tv-reader-text"_s)->hasActiveFocus());
            QTest::keyClick(stand.view.get(), Qt::Key_Menu);
        }
        QTRY_VERIFY(stand.view->activeFocusItem() && stand.view->activeFocusItem()->objectName() == focused);
        QTest::qWait(800);  // fonts and layout settle
        QVERIFY(!test::saveScreenshot(stand.view.get(), name).isEmpty());
    }
};

QTEST_MAIN(TestStoryTvScreensGui)
#include "tst_story_tv_screens_gui.moc"
