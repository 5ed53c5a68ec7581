// Screenshots of the story screens: the list with a favourite first, a story page with its voices, parts and
// the last chapter read, the reader in the dark and sepia looks with its audio bar, and the library.

#include "screenshot.h"
#include "story_screen_stand.h"

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::StoryStand;
using test::waitForTask;

// A fresh stand is built for each row of screens_data(), filled with session values, favourites
// and history, and opened at the row's location. screens() then waits for the item the row names,
// saves a picture and, where the reader is showing, measures the margin of its text. A picture
// passes once it is saved; what it looks like is not compared.
class TestStoryScreensGui : public QObject {
    Q_OBJECT

private slots:
    void screens_data() {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("ready");
        QTest::addColumn<QString>("name");
        QTest::newRow("list") << u"/truyen"_s << QString() << u"story-card-tien-nghich"_s << u"story_list"_s;
        // Chapter 14 is the one stored below as last read, so the picture waits for that chapter's
        // item.
        QTest::newRow("detail") << u"/truyen/"_s + StoryStand::kNarrated << QString() << u"chapter-14"_s << u"story_detail"_s;
        QTest::newRow("reader dark") << u"/truyen/%1/1"_s.arg(StoryStand::kNarrated) << u"toi"_s << u"story-audio-bar"_s
                                     << u"story_reader_toi"_s;
        QTest::newRow("reader sepia") << u"/truyen/%1/2"_s.arg(StoryStand::kNarrated) << u"sepia"_s
                                      << u"story-audio-bar"_s << u"story_reader_sepia"_s;
        QTest::newRow("library") << u"/truyen/cua-toi"_s << QString() << u"story-mark-tien-nghich"_s << u"story_library"_s;
    }
    void screens() {
        QFETCH(QString, location);
        QFETCH(QString, theme);
        QFETCH(QString, ready);
        QFETCH(QString, name);
        StoryStand stand;
        if (!theme.isEmpty()) stand.session.set(u"story.reader.theme.v1"_s, theme);
        // Kept apart from the history, which records chapter 3 for the same story below; both are
        // stored before open().
        stand.session.set(u"story.last.%1.v1"_s.arg(StoryStand::kNarrated), u"14"_s);
        stand.session.set(u"story.voice.preferred.v1"_s, u"bac-nu"_s);
        stand.favour(u"mua-tren-pho-hoi"_s, u"Mưa Trên Phố Hội"_s);
        stand.favour(StoryStand::kNarrated, u"Tiếng Sáo Bên Sông Hương"_s);
        // The library object is a temporary, but it lives until the whole statement ends, so it
        // outlasts the wait for its task.
        waitForTask(StoryLibraryX(stand.prefs).recordHistory(
            StoryMark{.slug = u"tien-nghich"_s, .title = u"Tiên Nghịch"_s, .author = u"Nhĩ Căn"_s, .chapterCount = 120,
                      .n = 42, .chapterTitle = u"Chương 42: Viên đá bí ẩn"_s, .at = QDateTime::currentDateTime()}));
        waitForTask(StoryLibraryX(stand.prefs).recordHistory(
            StoryMark{.slug = StoryStand::kNarrated, .title = u"Tiếng Sáo Bên Sông Hương"_s, .author = u"Lam Phong"_s,
                      .chapterCount = 24, .hasAudio = true, .n = 3, .chapterTitle = u"Chương 3: Cây sáo trúc"_s,
                      .at = QDateTime::currentDateTime()}));
        stand.open(location, {1100, 820});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(ready));
        QTest::qWait(800);  // fonts and layout settle
        // An empty result from saveScreenshot() counts as a failure.
        QVERIFY(!test::saveScreenshot(stand.view.get(), name).isEmpty());
        // The reader's text keeps its margin from the page's left edge, where the sidebar ends.
        if (QQuickItem* reader = test::findVisibleItem(stand.view->rootObject(), u"story-reader-screen"_s)) {
            for (const QString& text : {u"story-heading"_s, u"story-paragraph"_s}) {
                // The item's origin is mapped into the reader's coordinates, so x is the distance
                // from the reader's own left edge, whatever the sidebar's width; a failure prints
                // the text concerned.
                for (QQuickItem* shown : test::visibleNamedItems(reader, text))
                    QVERIFY2(reader->mapFromItem(shown, QPointF()).x() >= 32, qPrintable(shown->property("text").toString()));
            }
        }
    }
};

QTEST_MAIN(TestStoryScreensGui)
#include "tst_story_screens_gui.moc"
