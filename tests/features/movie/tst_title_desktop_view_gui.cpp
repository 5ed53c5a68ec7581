// Screenshots of the desktop title page: a VIP viewer's page with a download in progress and the first row
// focused, the split form with the player, a narrow page with its range menu open, and the skeleton.

#include "screenshot.h"
#include "title_view_stand.h"

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::DesktopViewStand;

namespace {

// The base data with most optional parts switched on, so one picture shows many of them. The
// screenshots share it and change only what their own form needs.
QVariantMap richViewData() {
    QVariantMap data = test::titleViewData();
    // Each session's list opens with one entry of its own, so the joined list has e1 to e6 at 1 to
    // 6 and e7 to e12 at 8 to 13.
    QVariantList entries = test::episodeEntries(1, 6, u"Phần 1"_s) + test::episodeEntries(7, 12, u"Phần 2"_s);
    QVariantMap progress = entries[2].toMap();
    progress.insert(u"hasProgress"_s, true);
    progress.insert(u"progressFraction"_s, 0.4);
    progress.insert(u"watchedLabel"_s, u"40%"_s);
    progress.insert(u"fpsLabel"_s, u"60 FPS"_s);
    entries[2] = progress;
    data.insert(u"visibleEntries"_s, entries);
    data.insert(u"liked"_s, true);
    data.insert(u"favorite"_s, true);
    data.insert(u"hasStory"_s, true);
    data.insert(u"commentsEnabled"_s, true);
    const auto range = [](int start, int end, const QString& label) {
        return QVariantMap{{u"start"_s, start}, {u"end"_s, end}, {u"label"_s, label}};
    };
    // Three ranges are enough to bring up the selector. They don't filter anything: the table
    // still shows the twelve entries set above.
    data.insert(u"ranges"_s, QVariantList{range(0, 50, u"Tập 1–50"_s), range(50, 100, u"Tập 51–100"_s), range(100, 112, u"Tập 101–112"_s)});
    return data;
}

// States are keyed by episode id. e1 is finished, e2 stands at 40 of 100, and the other rows have
// no entry.
movie::EpisodeDownloadStates downloads() {
    movie::EpisodeDownloadStates states;
    states.insert(u"e1"_s, {offline::OfflineStatus::completed, 100, 100});
    states.insert(u"e2"_s, {offline::OfflineStatus::downloading, 40, 100});
    return states;
}

}  // namespace

// These cases fail only if a step on the way or the saving fails. The pictures aren't compared
// with a reference, so a change in looks has to be judged by eye.
class TestTitleDesktopViewGui : public QObject {
    Q_OBJECT

private slots:
    void page() {
        DesktopViewStand t(richViewData(), {1280, 900}, downloads());
        QVERIFY(QTest::qWaitForWindowExposed(&t.window()));
        QTest::qWait(300);  // the fonts settle
        QVERIFY(!test::saveScreenshot(&t.window(), u"title_desktop_view"_s).isEmpty());
        t.scroll()->setProperty("contentY", 520.0);
        // The Tab reason makes this count as keyboard focus, which Qt Quick Controls tells apart
        // from focus by mouse when deciding on a focus ring.
        t.shown(u"episode-row-e1"_s)->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY(QQuickTest::qWaitForPolish(&t.window()));
        QVERIFY(!test::saveScreenshot(&t.window(), u"title_desktop_view_table"_s).isEmpty());
    }

    void split() {
        QVariantMap data = richViewData();
        QVariantList entries = data.value(u"visibleEntries"_s).toList();
        // Past the second session's own entry at index 7, index 9 is e8. Its id is read from the
        // entry below, so the mark and playingEpisodeId can't disagree.
        QVariantMap playing = entries[9].toMap();
        playing.insert(u"playing"_s, true);
        entries[9] = playing;
        data.insert(u"visibleEntries"_s, entries);
        data.insert(u"playerSlot"_s, u"black"_s);
        data.insert(u"playingEpisodeId"_s, playing.value(u"id"_s));
        DesktopViewStand t(data, {1280, 900}, downloads());
        QVERIFY(QTest::qWaitForWindowExposed(&t.window()));
        QTest::qWait(400);
        QVERIFY(!test::saveScreenshot(&t.window(), u"title_desktop_view_split"_s).isEmpty());
    }

    // A window of 720 leaves 656 for the content: under 668, so the hero is stacked, but over 640,
    // so the table still fits without scrolling.
    void narrow() {
        DesktopViewStand t(richViewData(), {720, 900}, downloads());
        QVERIFY(QTest::qWaitForWindowExposed(&t.window()));
        t.shown(u"detail-like"_s)->forceActiveFocus(Qt::TabFocusReason);
        t.click(u"episode-range-selector"_s);
        // The menu must be open before the wait, or the picture could be taken without it.
        QTRY_VERIFY(t.shown(u"episode-range-menu"_s));
        QTest::qWait(300);
        QVERIFY(!test::saveScreenshot(&t.window(), u"title_desktop_view_narrow"_s).isEmpty());
    }

    void skeleton() {
        test::SnippetView view("import Tavirelo\nMovieDetailDesktopSkeleton { canPop: true }\n",
                               {.size = {1280, 900}, .rootFillsWindow = true});
        // The skeleton stands here without the page around it, so the window supplies the dark
        // background.
        view.window().setColor(QColor(0x0a, 0x0f, 0x0c));
        QVERIFY(QTest::qWaitForWindowExposed(&view.window()));
        QTest::qWait(300);
        QVERIFY(!test::saveScreenshot(&view.window(), u"title_desktop_skeleton"_s).isEmpty());
    }
};

QTEST_MAIN(TestTitleDesktopViewGui)
#include "tst_title_desktop_view_gui.moc"
