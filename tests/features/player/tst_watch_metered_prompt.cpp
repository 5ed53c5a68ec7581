// The watch screen's metered prompt over the network feature's warning: the desktop warning with an
// unknown size, the answer at once when no warning is due, a dismissed warning, and the TV form, whose
// decision is recorded only when the network called for the warning.

#include "features/netquality/metered_warning_stand.h"
#include "features/player/watch_metered_prompt.h"

using namespace tavirelo;
using namespace tavirelo::player;
using namespace Qt::StringLiterals;
using netquality::MeteredChoice;
using netquality::MeteredDecision;
using netquality::NetKind;
using test::MeteredWarningStand;

namespace {

// Starts the prompt on a stand's page and follows its answer through a small shared record. The
// provider yields a function that returns a task; a helper awaits that task and fills in the
// record, while the test works the warning's buttons and polls until the record is done. Each test
// builds its own stand with the device kind and network that decide whether a warning is due.
const netquality::NetworkInfo kCellular{NetKind::cellular, true};
const netquality::NetworkInfo kWifi{NetKind::wifi, false};

// One prompt in flight and its answer once it has come.
struct Asked {
    // An empty decision is a valid answer, the one for a dismissed warning, so this flag is what
    // tells "answered with none" from "not answered yet".
    bool done = false;
    std::optional<MeteredDecision> decision;
};

// Both parameters are taken by value so that they live in the coroutine while it is suspended. The
// decision is stored before the flag, so whoever sees the flag can read the decision.
QCoro::Task<> collect(QCoro::Task<std::optional<MeteredDecision>> prompt, std::shared_ptr<Asked> asked) {
    asked->decision = co_await std::move(prompt);
    asked->done = true;
}

// Returns while the prompt may still be open. The episode label is set here for every request,
// replacing one the caller gave.
QCoro::Task<> ask(MeteredWarningStand& stand, std::shared_ptr<Asked> asked, MeteredPromptRequest request = {}) {
    request.episodeLabel = u"Tập 5"_s;
    return collect(stand.scope.read(watchMeteredPromptProvider)(stand.page.get(), std::move(request)), std::move(asked));
}

}  // namespace

class TestWatchMeteredPrompt : public QObject {
    Q_OBJECT

private slots:
    void sizeBelowOneIsUnknown_data() {
        QTest::addColumn<qint64>("sizeBytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no size") << qint64(0) << u"Chưa rõ"_s;
        QTest::newRow("negative") << qint64(-1) << u"Chưa rõ"_s;
        QTest::newRow("known") << qint64(900'000'000) << u"900 MB"_s;
    }
    void sizeBelowOneIsUnknown() {
        QFETCH(qint64, sizeBytes);
        QFETCH(QString, shown);
        // Sizes 0 and -1 are passed on as null, while 900,000,000 keeps its value and is shown as
        // 900 MB.
        QCOMPARE(meteredPromptParams({.sizeBytes = sizeBytes}).value(u"sizeBytes"_s).isNull(), sizeBytes < 1);

        MeteredWarningStand stand(layout::DeviceKind::desktop, {1000, 700}, kCellular);
        auto asked = std::make_shared<Asked>();
        QCoro::Task<> prompt = ask(stand, asked, {.sizeBytes = sizeBytes});
        QTRY_VERIFY(stand.find(u"metered-watch"_s) && stand.find(u"metered-watch"_s)->hasActiveFocus());
        // value(0) gives an empty string when no figure is shown, so a missing box fails the
        // comparison instead of reading out of range.
        QCOMPARE(stand.texts(u"metered-box"_s, u"metered-stat-value"_s).value(0), shown);
        stand.click(u"metered-watch"_s);
        QTRY_VERIFY(asked->done);
        QCOMPARE(asked->decision, MeteredDecision{MeteredChoice::watch});
    }

    void noWarningDueWatchesAtOnce() {
        MeteredWarningStand stand(layout::DeviceKind::desktop, {1000, 700}, kWifi);
        auto asked = std::make_shared<Asked>();
        QCoro::Task<> prompt = ask(stand, asked);
        QTRY_VERIFY(asked->done);
        QCOMPARE(asked->decision, MeteredDecision{MeteredChoice::watch});
        // The answer came without a click, and no warning box was left on the page.
        QCOMPARE(stand.find(u"metered-box"_s), nullptr);
    }

    void dismissedGivesNone() {
        MeteredWarningStand stand(layout::DeviceKind::desktop, {1000, 700}, kCellular);
        auto asked = std::make_shared<Asked>();
        QCoro::Task<> prompt = ask(stand, asked);
        QTRY_VERIFY(stand.find(u"metered-cancel"_s));
        stand.click(u"metered-cancel"_s);
        QTRY_VERIFY(asked->done);
        // The decision starts out empty, so this comparison means something only after the wait
        // for the flag.
        QCOMPARE(asked->decision, std::nullopt);
    }

    // With "ask once a launch" a recorded watch silences the warning for the run.
    void tvRecordsOnlyWhenTheNetworkCalledForIt_data() {
        QTest::addColumn<bool>("metered");
        QTest::newRow("metered: shown and recorded") << true;
        QTest::newRow("not metered: neither") << false;
    }
    void tvRecordsOnlyWhenTheNetworkCalledForIt() {
        QFETCH(bool, metered);
        MeteredWarningStand stand(layout::DeviceKind::tv, {1280, 720}, metered ? kCellular : kWifi);
        stand.setAskAgain(settings::MeteredAskAgain::everyLaunch);
        auto asked = std::make_shared<Asked>();
        QCoro::Task<> prompt = ask(stand, asked);
        if (metered) {
            QTRY_VERIFY(stand.find(u"tv-metered-watch"_s) && stand.find(u"tv-metered-watch"_s)->hasActiveFocus());
            // Nothing is recorded while the warning is merely shown, so the check at the end sees
            // the effect of the answer.
            QVERIFY(!stand.suppressed());
            // The key goes to whichever item has focus, which is why the button's focus is awaited
            // first.
            QTest::keyClick(&stand.window, Qt::Key_Return);
        }
        QTRY_VERIFY(asked->done);
        QCOMPARE(asked->decision, MeteredDecision{MeteredChoice::watch});
        // Both rows answer watch, but on Wi-Fi that answer must leave no record.
        QCOMPARE(stand.suppressed(), metered);
    }
};

QTEST_MAIN(TestWatchMeteredPrompt)
#include "tst_watch_metered_prompt.moc"
