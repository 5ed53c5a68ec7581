// Screenshots of the audio bar (a recording playing, a sleep timer running, an error line, a voice name with
// markup shown as it stands) and of the look sheet on the paper theme.

#include "literal_text.h"
#include "screenshot.h"
#include "snippet_view.h"
#include "story_view_snippets.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace Qt::StringLiterals;

// Puts the audio bar and the look sheet into a chosen state, lets them settle and saves a picture
// of each. State is written straight to the scripted controller or the sheet before the window is
// waited for, so no clicks are needed. The pictures are not compared with anything here: a test
// fails if no screenshot comes back, and for the bar also if the voice name is not drawn
// literally.
class TestStoryViewsGui : public QObject {
    Q_OBJECT

private slots:
    void audioBar() {
        test::SnippetView view(test::kStoryAudioBar,
                               {.size = {560, 180}, .overrides = std::vector<ProviderOverride>{}, .rootFillsWindow = true});
        QObject* fake = view.root()->property("fake").value<QObject*>();
        // 754000 ms is 12:34 and the position below is 5:12, so the picture shows a timeline
        // partly played.
        fake->setProperty("total", 754'000);
        fake->setProperty("position", 312'000);
        fake->setProperty("playing", true);
        fake->setProperty("rate", 1.25);
        fake->setProperty("sleepMinutes", 30);
        fake->setProperty("currentLabel", u"<b>Bắc nữ</b>"_s);
        fake->setProperty("errorText", u"Không phát được audio. Kiểm tra mạng rồi thử lại."_s);
        QVERIFY(QTest::qWaitForWindowExposed(&view.window()));
        QTest::qWait(300);  // the fonts settle
        QVERIFY(!test::saveScreenshot(&view.window(), u"story_audio_bar"_s).isEmpty());
        const QList<QQuickItem*> label = test::shownTextsHolding(view.root(), u"<b>Bắc nữ</b>"_s);
        // The voice menu is closed, so the bar's own label is the one text holding the name.
        QCOMPARE(label.size(), 1);
        QVERIFY(test::drawsLiterally(label.first()));
    }

    void lookSheet() {
        test::SnippetView view(test::kStoryLookSheet,
                               {.size = {420, 640}, .overrides = std::vector<ProviderOverride>{}, .rootFillsWindow = true});
        QObject* sheet = view.root()->property("sheet").value<QObject*>();
        // Replaces the whole style, so all four keys are given.
        sheet->setProperty("readerStyle", QVariantMap{{u"face"_s, u"serif"_s}, {u"weight"_s, u"vua"_s},
                                                      {u"theme"_s, u"sepia"_s}, {u"textColor"_s, u"theoNen"_s}});
        sheet->setProperty("fontSize", 20);
        QVERIFY(QTest::qWaitForWindowExposed(&view.window()));
        QTest::qWait(300);
        QVERIFY(!test::saveScreenshot(&view.window(), u"story_look_sheet"_s).isEmpty());
    }
};

QTEST_MAIN(TestStoryViewsGui)
#include "tst_story_views_gui.moc"
