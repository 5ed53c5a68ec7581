// The metered warning views: nothing shown when no warning is due, the phone sheet's figures following the
// resume-or-restart choice, the ways of closing it, the tick that silences the warning for the run, and the
// TV dialog's button rows, focus and back key.

#include "core/netquality/data_meter_providers.h"
#include "metered_warning_stand.h"

using namespace tavirelo;
using namespace tavirelo::netquality;
using namespace Qt::StringLiterals;
using test::MeteredWarningStand;

// Drives the warning through MeteredWarningStand: each test sets up a device kind, window size and
// network, asks with a map of parameters, then waits for an entry in answers(). An answer is
// either a map holding the choice and the restart flag, or a null value when the viewer backed
// out. Tests that click or press keys first wait for the view to appear, as it arrives
// asynchronously. The chip test takes another path, where a fake engine emits byte counts and the
// page's slot is watched.
Q_DECLARE_METATYPE(tavirelo::layout::DeviceKind)


namespace {

// Both constants set the second field to true; the case where nothing is due uses Wi-Fi with false
// there.
const NetworkInfo kCellular{NetKind::cellular, true};
const NetworkInfo kMeteredWifi{NetKind::wifi, true};

// The size is null, so the expected figures come from bitrate times duration: 8000 kbps is
// 1,000,000 bytes a second, and 1440 seconds make 1.44 GB, shown as 1,4 GB. There is no resumeSec
// key, so tests about resuming insert one into their own copy.
QVariantMap episode() {
    return {{u"durationSec"_s, 1440}, {u"bitrateAvgKbps"_s, 8000}, {u"episodeLabel"_s, u"Tập 5"_s},
            {u"sizeBytes"_s, QVariant::fromValue(nullptr)}};
}
// Whole maps are compared, so an answer with a missing or additional key fails just as a wrong
// value does.
QVariantMap decision(const QString& choice, bool restart = false) {
    return {{u"choice"_s, choice}, {u"restart"_s, restart}};
}

// The playback calls finish at once without doing anything; the only thing a test can make this
// engine do is emit statistics through reportBytes.
class FakeEngine final : public player::PlayerEngine {
public:
    QCoro::Task<> open(player::PlaybackRequest) override { co_return; }
    QCoro::Task<> replaceUrl(QString, double) override { co_return; }
    QCoro::Task<> pause() override { co_return; }
    QCoro::Task<> stop(std::optional<QString>) override { co_return; }
    QCoro::Task<> dispose() override { co_return; }
    // Emits the signal directly, with the other statistics left at their defaults, so a test
    // decides exactly when the first bytes are seen.
    void reportBytes(qint64 bytes) {
        player::PlayerStats stats;
        stats.networkBytes = bytes;
        emit event(stats);
    }
};

}  // namespace

class TestMeteredWarningDialog : public QObject {
    Q_OBJECT

private slots:
    void nothingDueGivesWatchWithoutShowing() {
        MeteredWarningStand stand(layout::DeviceKind::desktop, {1000, 700}, {NetKind::wifi, false});
        stand.ask(episode());
        // The answer is awaited first, so the two lookups below check a question that is already
        // settled and not a view that has yet to open.
        QTRY_COMPARE(stand.answers().size(), 1);
        QCOMPARE(stand.answers().first().toMap(), decision(u"watch"_s));
        QCOMPARE(stand.find(u"metered-box"_s), nullptr);
        QCOMPARE(stand.find(u"metered-sheet"_s), nullptr);
    }

    void phoneRestartTurnsTheFirstFigureIntoTheWholeEpisode() {
        // The window is 1400 high to match the sheet check below, which compares the sheet's
        // bottom edge in scene coordinates with that height.
        MeteredWarningStand stand(layout::DeviceKind::handheld, {400, 1400}, kCellular);
        QVariantMap params = episode();
        // Resuming at 600 of 1440 seconds leaves 840 seconds: 14 minutes, and 840 MB at 1,000,000
        // bytes a second.
        params.insert(u"resumeSec"_s, 600);
        stand.ask(params);
        QTRY_VERIFY(stand.find(u"metered-sheet"_s));
        QTRY_VERIFY(stand.sceneRect(u"metered-sheet"_s).bottom() <= 1400);  // the sheet has slid in
        QCOMPARE(stand.texts(u"metered-stat-first"_s, u"metered-stat-label"_s), QStringList{u"Còn lại 14 phút"_s});
        QCOMPARE(stand.texts(u"metered-stat-first"_s, u"metered-stat-value"_s), QStringList{u"840 MB"_s});
        stand.click(u"metered-mode-restart"_s);
        // Only the label needs a retry; once it has changed, the value is expected to have
        // followed. The first figure goes from the remaining 840 MB to the full 1.44 GB.
        QTRY_COMPARE(stand.texts(u"metered-stat-first"_s, u"metered-stat-label"_s), QStringList{u"Cả tập"_s});
        QCOMPARE(stand.texts(u"metered-stat-first"_s, u"metered-stat-value"_s), QStringList{u"1,4 GB"_s});
        QCOMPARE(stand.find(u"metered-watch"_s)->property("label").toString(), u"Vẫn xem bằng dữ liệu di động"_s);
        // The three episodes in the note follow from the same size: 5 GB divided by 1.44 GB is
        // about 3.47, rounded down.
        QCOMPARE(stand.text(u"metered-note"_s), u"Chỉ có bản 4K gốc, không có bản nhẹ hơn. Gói 4G 5 GB/ngày chỉ đủ khoảng 3 tập."_s);
        stand.click(u"metered-watch"_s);
        QTRY_COMPARE(stand.answers().size(), 1);
        // The restart flag must travel with the watch choice; without it the caller could not tell
        // that the viewer gave up the resume position.
        QCOMPARE(stand.answers().first().toMap(), decision(u"watch"_s, true));
        // The answer can arrive while the sheet is still on screen, so its removal is awaited
        // separately.
        QTRY_COMPARE(stand.find(u"metered-sheet"_s), nullptr);
    }

    void desktopShowsThreeFiguresWhenResuming() {
        MeteredWarningStand stand(layout::DeviceKind::desktop, {1000, 700}, kMeteredWifi);
        QVariantMap params = episode();
        params.insert(u"resumeSec"_s, 600);
        // The lighter size is given in bytes; 600,000,000 becomes the 600 MB in the button's
        // label.
        params.insert(u"lighterBytes"_s, 600000000);
        stand.ask(params);
        // The lookup is repeated on each retry and tested before use, because the button does not
        // exist until the view has loaded. Focus is the sign that the view is ready for input.
        QTRY_VERIFY(stand.find(u"metered-watch"_s) && stand.find(u"metered-watch"_s)->hasActiveFocus());
        QCOMPARE(stand.texts(u"metered-box"_s, u"metered-stat-label"_s),
                 (QStringList{u"Tập 5 · còn lại 14 phút"_s, u"Cả tập 24 phút"_s, u"Mỗi phút"_s}));
        // The remaining 840 seconds give 840 MB, the whole episode 1.44 GB, and 60 seconds at
        // 1,000,000 bytes each give 60 MB.
        QCOMPARE(stand.texts(u"metered-box"_s, u"metered-stat-value"_s), (QStringList{u"840 MB"_s, u"1,4 GB"_s, u"60 MB"_s}));
        QCOMPARE(stand.find(u"metered-lighter"_s)->property("label").toString(), u"Xem bản nhẹ hơn (600 MB)"_s);
        // The rows are laid out once the box has its width.
        QTRY_VERIFY(stand.sceneRect(u"metered-mode-restart"_s).left() > stand.sceneRect(u"metered-mode-resume"_s).right());
        stand.click(u"metered-mode-restart"_s);
        QTRY_VERIFY(stand.find(u"metered-mode-restart"_s)->property("selected").toBool());
        // Unlike the phone sheet, this box already shows both the remaining and the whole amount,
        // so choosing restart must leave all three figures as they were.
        QCOMPARE(stand.texts(u"metered-box"_s, u"metered-stat-value"_s), (QStringList{u"840 MB"_s, u"1,4 GB"_s, u"60 MB"_s}));
        stand.click(u"metered-lighter"_s);
        QTRY_COMPARE(stand.answers().size(), 1);
        // Restart applies to the lighter choice as well as to watch.
        QCOMPARE(stand.answers().first().toMap(), decision(u"lighter"_s, true));
    }

    void closingGivesNone_data() {
        // QFETCH looks columns up by name and type, so these must match the fetches in
        // closingGivesNone.
        QTest::addColumn<layout::DeviceKind>("kind");
        QTest::addColumn<QString>("how");
        QTest::newRow("desktop cancel") << layout::DeviceKind::desktop << u"cancel"_s;
        QTest::newRow("desktop escape") << layout::DeviceKind::desktop << u"escape"_s;
        QTest::newRow("desktop back") << layout::DeviceKind::desktop << u"back"_s;
        QTest::newRow("desktop barrier") << layout::DeviceKind::desktop << u"barrier"_s;
        QTest::newRow("phone barrier") << layout::DeviceKind::handheld << u"barrier"_s;
        QTest::newRow("phone escape") << layout::DeviceKind::handheld << u"escape"_s;
    }
    void closingGivesNone() {
        QFETCH(layout::DeviceKind, kind);
        QFETCH(QString, how);
        // At 1000 by 900 the point (5, 5) used for the barrier rows lies in the window's corner,
        // away from the box or sheet.
        MeteredWarningStand stand(kind, {1000, 900}, kCellular);
        stand.ask(episode());
        // Keys go to the window and from there to the focused item, so pressing one before the
        // view has focus would test nothing.
        QTRY_VERIFY(stand.find(u"metered-watch"_s) && stand.find(u"metered-watch"_s)->hasActiveFocus());
        if (how == u"cancel") stand.click(u"metered-cancel"_s);
        else if (how == u"escape") QTest::keyClick(&stand.window, Qt::Key_Escape);
        else if (how == u"back") QTest::keyClick(&stand.window, Qt::Key_Back);
        else QTest::mouseClick(&stand.window, Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_COMPARE(stand.answers().size(), 1);
        // Closing gives a null value and not a map with some cancel choice, so callers can tell it
        // apart from a decision.
        QVERIFY(stand.answers().first().isNull());
        QVERIFY(!stand.suppressed());
    }

    void enterAndSpaceWatch_data() {
        // The key travels as a plain int, which needs no metatype declaration, and is cast back to
        // Qt::Key when pressed.
        QTest::addColumn<int>("key");
        QTest::newRow("enter") << int(Qt::Key_Return);
        QTest::newRow("numpad enter") << int(Qt::Key_Enter);
        QTest::newRow("space") << int(Qt::Key_Space);
    }
    // No button is clicked: the key must reach the watch button through its initial focus, and the
    // three keys must give the same answer.
    void enterAndSpaceWatch() {
        QFETCH(int, key);
        MeteredWarningStand stand(layout::DeviceKind::desktop, {1000, 700}, kCellular);
        stand.ask(episode());
        QTRY_VERIFY(stand.find(u"metered-watch"_s) && stand.find(u"metered-watch"_s)->hasActiveFocus());
        QTest::keyClick(&stand.window, Qt::Key(key));
        QTRY_COMPARE(stand.answers().size(), 1);
        QCOMPARE(stand.answers().first().toMap(), decision(u"watch"_s));
    }

    // Only a watch answer with the tick silences the warning; the next question then answers watch at once.
    void theTickSilencesOnlyWithWatch_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("silenced");
        QTest::newRow("watch") << u"metered-watch"_s << true;
        QTest::newRow("download") << u"metered-later"_s << false;
    }
    void theTickSilencesOnlyWithWatch() {
        QFETCH(QString, button);
        QFETCH(bool, silenced);
        MeteredWarningStand stand(layout::DeviceKind::desktop, {1000, 700}, kCellular);
        stand.ask(episode());
        QTRY_VERIFY(stand.find(u"metered-dont-ask"_s));
        stand.click(u"metered-dont-ask"_s);
        stand.click(button);
        QTRY_COMPARE(stand.answers().size(), 1);
        // The first box must be gone before asking again, otherwise the lookups after the second
        // question could find the old one.
        QTRY_COMPARE(stand.find(u"metered-box"_s), nullptr);
        QCOMPARE(stand.suppressed(), silenced);
        stand.ask(episode());
        if (silenced) {
            // In the silenced case the second answer comes without any click, and it is a plain
            // watch with no restart.
            QTRY_COMPARE(stand.answers().size(), 2);
            QCOMPARE(stand.answers().last().toMap(), decision(u"watch"_s));
            QCOMPARE(stand.find(u"metered-box"_s), nullptr);
        } else {
            QTRY_VERIFY(stand.find(u"metered-box"_s));
        }
    }

    // Each row pairs the inputs with the button names expected from left to right. A lighter size
    // adds a button and splits the set over two rows; disallowing download removes the later
    // button. An empty second list means no second row of buttons.
    void tvRows_data() {
        QTest::addColumn<QVariant>("lighterBytes");
        QTest::addColumn<bool>("allowDownload");
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("second");
        const QVariant none = QVariant::fromValue(nullptr);
        QTest::newRow("one row") << none << true
                                 << QStringList{u"tv-metered-watch"_s, u"tv-metered-later"_s, u"tv-metered-cancel"_s} << QStringList();
        QTest::newRow("one row, no download") << none << false
                                              << QStringList{u"tv-metered-watch"_s, u"tv-metered-cancel"_s} << QStringList();
        QTest::newRow("two rows") << QVariant(300000000) << true << QStringList{u"tv-metered-watch"_s, u"tv-metered-lighter"_s}
                                  << QStringList{u"tv-metered-later"_s, u"tv-metered-cancel"_s};
        QTest::newRow("two rows, no download") << QVariant(300000000) << false
                                               << QStringList{u"tv-metered-watch"_s, u"tv-metered-lighter"_s}
                                               << QStringList{u"tv-metered-cancel"_s};
    }
    void tvRows() {
        QFETCH(QVariant, lighterBytes);
        QFETCH(bool, allowDownload);
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        MeteredWarningStand stand(layout::DeviceKind::tv, {1280, 720}, kMeteredWifi);
        QVariantMap params = episode();
        params.insert(u"lighterBytes"_s, lighterBytes);
        params.insert(u"allowDownload"_s, allowDownload);
        // The second argument asks for the TV dialog, whose items carry the tv- prefix in their
        // names.
        stand.ask(params, true);
        QTRY_VERIFY(stand.find(u"tv-metered-watch"_s) && stand.find(u"tv-metered-watch"_s)->hasActiveFocus());
        QCOMPARE(stand.text(u"tv-metered-title"_s), u"TV đang dùng điểm phát từ điện thoại"_s);
        // Returns an empty list when the row does not exist, which is what the one-row cases
        // expect of the second row. The buttons sit one level down, inside the row's first child.
        auto namesIn = [&](const QString& row) {
            QStringList names;
            QQuickItem* item = stand.find(row);
            if (!item) return names;
            QList<QQuickItem*> buttons;
            for (QQuickItem* child : item->childItems().first()->childItems())
                if (child->isVisible()) buttons << child;
            // Child order need not match the layout, so the buttons are sorted by x to compare
            // what the viewer sees from left to right.
            std::sort(buttons.begin(), buttons.end(), [](QQuickItem* a, QQuickItem* b) { return a->x() < b->x(); });
            for (QQuickItem* button : buttons) names << button->objectName();
            return names;
        };
        QCOMPARE(namesIn(u"tv-metered-row-0"_s), first);
        QCOMPARE(namesIn(u"tv-metered-row-1"_s), second);
        QTest::keyClick(&stand.window, Qt::Key_Return);
        QTRY_COMPARE(stand.answers().size(), 1);
        QCOMPARE(stand.answers().first().toMap(), decision(u"watch"_s));
        QVERIFY(!stand.suppressed());  // the TV caller records the decision
    }

    // The chip takes no room until the engine has reported bytes on a metered network, then shows the
    // viewing's total; it disappears with its engine.
    void theDataChipFollowsItsEnginesMeter() {
        MeteredWarningStand stand(layout::DeviceKind::desktop, {1000, 700}, kCellular);
        QQuickItem* slot = stand.page->findChild<QQuickItem*>(u"chip-slot"_s);
        // Checked before an engine is set: the slot must claim no width while it has nothing to
        // show.
        QCOMPARE(slot->implicitWidth(), 0.0);
        auto engine = std::make_unique<FakeEngine>();
        // The pointer is wrapped as a QObject*, the form in which QML can hold it. The test keeps
        // ownership of the engine.
        stand.page->setProperty("chipEngine", QVariant::fromValue<QObject*>(engine.get()));
        QTRY_VERIFY(stand.scope.exists(playbackDataMeterProvider(engine.get())));
        // Bytes are held back until the meter knows its network, so the hidden slot below is down
        // to the missing bytes alone.
        QTRY_VERIFY(stand.scope.read(playbackDataMeterProvider(engine.get()))->network());
        QVERIFY(!slot->isVisible());
        engine->reportBytes(3'000'000);
        QTRY_COMPARE(slot->property("label").toString(), u"Dữ liệu di động · đã dùng 3 MB"_s);
        QVERIFY(slot->isVisible());
        // The slot is 8 wider than the chip it holds, and that extra width appears together with
        // the chip.
        QCOMPARE(slot->implicitWidth(), stand.find(u"playback-data-chip"_s)->implicitWidth() + 8);
        // The page lets go of the engine while it is still alive. This also keeps the pointer
        // valid as the provider's key in the last check, and the page holds no reference when the
        // engine is destroyed ahead of the stand.
        stand.page->setProperty("chipEngine", QVariant::fromValue<QObject*>(nullptr));
        QTRY_VERIFY(!slot->isVisible());
        QTRY_VERIFY(!stand.scope.exists(playbackDataMeterProvider(engine.get())));
    }

    // Back on the TV has to give the same null answer as on the other devices, even though watch
    // has the focus.
    void tvBackGivesNone() {
        MeteredWarningStand stand(layout::DeviceKind::tv, {1280, 720}, kCellular);
        stand.ask(episode(), true);
        QTRY_VERIFY(stand.find(u"tv-metered-watch"_s) && stand.find(u"tv-metered-watch"_s)->hasActiveFocus());
        QTest::keyClick(&stand.window, Qt::Key_Back);
        QTRY_COMPARE(stand.answers().size(), 1);
        QVERIFY(stand.answers().first().isNull());
    }
};

// Supplies main with a GUI application. The class is declared in a .cpp file, so its moc output
// has to be included after it.
QTEST_MAIN(TestMeteredWarningDialog)
#include "tst_metered_warning_dialog.moc"
