// The update card, page and gate over the local stand-in: each phase's labels and actions, the gate that
// blocks a mandatory update (clicks and Tab never reach the page behind it, focus comes back to the card),
// the optional prompt with "Để sau" and "Bỏ qua bản này", and the update page's version row, skip and
// failure views.

#include "update_view_stand.h"

using namespace tavirelo;
using namespace tavirelo::update;
using namespace Qt::StringLiterals;
using test::UpdateViewStand;

namespace {

// Drives the update card, gate and page with clicks, keys and states set on the controller, and
// reads the outcome from items found by object name. The installed build given to the stand
// chooses the case: 60 has nothing newer, 52 to 59 gets an optional offer, and a build below 52 a
// forced one. Gate tests wrap a page whose button counts clicks, so the count tells a blocked page
// from a reachable one, while isInside climbs the parents to tell where the focus sits. Checks
// that something is absent need the startup check finished first, which is what settle is for.
bool isInside(QQuickItem* item, const QString& name) {
    for (; item; item = item->parentItem())
        if (item->objectName() == name) return true;
    // A null item ends up here too, so a window without a focus item counts as outside whatever
    // name was asked for.
    return false;
}

}  // namespace

Q_DECLARE_METATYPE(tavirelo::update::UpdateDownloadState)
Q_DECLARE_METATYPE(std::optional<QString>)

class TestUpdateViews : public QObject {
    Q_OBJECT

    static QQuickItem* childPage(UpdateViewStand& stand) {
        // The counting page carries this name and the routed application does not, so use it only
        // with a gate opened with routed false.
        return stand.view->rootObject()->findChild<QQuickItem*>(u"gate-child"_s);
    }
    // Waits for the startup check, then flushes the scope so its listeners see the result, then
    // gives the event loop 50 ms to build or drop items. Without it, a test for a missing prompt
    // could pass just because the answer had not arrived yet.
    static void settle(UpdateViewStand& stand) {
        test::waitForTask(stand.scope->future(startupUpdateCheckProvider));
        stand.scope->flush();
        QTest::qWait(50);
    }

private slots:
    void aCheckWithoutNewsAddsNothing_data() {
        QTest::addColumn<qint64>("installed");
        QTest::addColumn<QJsonObject>("fault");
        // An empty object means that the server gets no fault and answers normally.
        QTest::newRow("the newest build") << qint64(60) << QJsonObject();
        // Build 50 would be forced to update if the check succeeded, so this row shows that a
        // failed check does not lock the user out.
        QTest::newRow("the check fails") << qint64(50) << QJsonObject{{"kind", "status"}, {"status", 500}};
    }
    void aCheckWithoutNewsAddsNothing() {
        QFETCH(qint64, installed);
        QFETCH(QJsonObject, fault);
        UpdateViewStand stand(installed);
        if (!fault.isEmpty()) {
            // Added before the gate opens, so that the first request for the latest release
            // already meets it.
            fault.insert("path", "/api/v1/releases/latest");
            stand.session.s.server.addFault(fault);
        }
        stand.openGate({800, 600});
        settle(stand);
        QVERIFY(!stand.find(u"mandatory-update-gate"_s) && !stand.find(u"optional-update-prompt"_s));
        stand.click(u"child-button"_s);
        // The counted click shows that the page can be used, which the missing prompt alone would
        // not prove.
        QTRY_COMPARE(childPage(stand)->property("clicks").toInt(), 1);
    }

    void aMandatoryUpdateBlocksThePage() {
        UpdateViewStand stand(50);
        stand.openGate({800, 600});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(u"mandatory-update-gate"_s));
        QVERIFY(stand.find(u"update-card"_s));
        // A forced update can be neither postponed nor skipped, so these buttons must not exist at
        // all, not even disabled.
        QVERIFY(!stand.find(u"update-later"_s) && !stand.find(u"update-skip"_s));
        QCOMPARE(stand.text(u"update-subtitle"_s), u"Bản đang dùng đã cũ, phải cập nhật để tiếp tục xem"_s);

        QQuickItem* button = childPage(stand)->findChild<QQuickItem*>(u"child-button"_s);
        // The click goes to the window at the button's scene position, so whatever lies on top
        // receives it, as with a real mouse.
        const QPoint centre = button->mapRectToScene(button->boundingRect()).center().toPoint();
        QTest::mouseClick(stand.view.get(), Qt::LeftButton, {}, centre);
        for (int i = 0; i < 8; ++i) {
            QTest::keyClick(stand.view.get(), Qt::Key_Tab);
            // Checked after each Tab and not just at the end, because the focus could visit the
            // page and leave it again within the eight presses.
            QVERIFY(!isInside(stand.view->activeFocusItem(), u"gate-child"_s));
        }
        // A click that got through would need the event loop to be counted, so the test waits
        // before it compares with 0.
        QTest::qWait(100);
        QCOMPARE(childPage(stand)->property("clicks").toInt(), 0);

        // Focus taken away comes back to the card's first control within the keeper's 400 ms.
        stand.view->rootObject()->forceActiveFocus();
        // The limit is the keeper's 400 ms plus 50 ms of slack. The macro's usual five seconds
        // would let a much slower keeper pass.
        QTRY_VERIFY_WITH_TIMEOUT(isInside(stand.view->activeFocusItem(), u"update-card"_s), 450);
        QVERIFY(isInside(stand.view->activeFocusItem(), u"update-primary"_s));
    }

    void anOptionalUpdateIsOfferedOnce_data() {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<std::optional<QString>>("stored");
        // Postponing leaves nothing under the skip key, while skipping stores the offered build
        // number as text.
        QTest::newRow("later") << u"update-later"_s << std::optional<QString>();
        QTest::newRow("skip") << u"update-skip"_s << std::optional(u"60"_s);
    }
    void anOptionalUpdateIsOfferedOnce() {
        QFETCH(QString, choice);
        QFETCH(std::optional<QString>, stored);
        UpdateViewStand stand(55);
        stand.openGate({800, 600});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(u"optional-update-prompt"_s));
        QVERIFY(stand.find(u"update-later"_s) && stand.find(u"update-skip"_s));
        QCOMPARE(stand.text(u"update-title"_s), u"Có bản mới 1.0.60"_s);
        QCOMPARE(stand.text(u"update-subtitle"_s), u"1,5 MB · cập nhật trong vài giây"_s);
        stand.click(choice);
        QTRY_VERIFY(!stand.find(u"optional-update-prompt"_s));
        stand.click(u"child-button"_s);
        QTRY_COMPARE(childPage(stand)->property("clicks").toInt(), 1);
        // Polled, because the prompt may be gone before the choice has been written.
        QTRY_COMPARE(stand.session.get(UpdateChecker::kSkipKey), stored);

        // The next run: a skipped build stays silent, a postponed one is offered again.
        stand.openGate({800, 600});
        // The stand's session keeps the stored key across the second openGate, which is how the
        // choice reaches the next run.
        settle(stand);
        QCOMPARE(stand.find(u"optional-update-prompt"_s) != nullptr, !stored.has_value());
    }

    // What the card shows in each phase of the shared update.
    void cardPhases_data() {
        // The state goes straight into the controller, so each phase can be shown without a
        // download. The names in shown must exist and those in hidden must not.
        QTest::addColumn<UpdateDownloadState>("state");
        QTest::addColumn<QString>("primary");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("hidden");
        // The path is merely carried in the state: cardPhases presses no button, so nothing tries
        // to open the file.
        const QString file = u"/tmp/tavirelo-update/TAVIRELO-Setup-1.0.60.exe"_s;
        QTest::newRow("idle") << UpdateDownloadState{} << u"Cập nhật ngay"_s << true
                              << QStringList{u"update-later"_s, u"update-skip"_s}
                              << QStringList{u"update-cancel"_s, u"update-progress"_s, u"update-message"_s};
        QTest::newRow("downloading, no progress yet")
            << UpdateDownloadState{UpdatePhase::downloading} << u"Cập nhật ngay"_s << false
            << QStringList{u"update-cancel"_s, u"update-progress"_s}
            << QStringList{u"update-later"_s, u"update-skip"_s, u"update-open-folder"_s};
        QTest::newRow("installing") << UpdateDownloadState{UpdatePhase::installing, std::nullopt, file} << u"Cập nhật ngay"_s
                                    << false << QStringList{u"update-installing"_s}
                                    << QStringList{u"update-cancel"_s, u"update-later"_s, u"update-skip"_s};
        // A known file turns the main button into an install button and adds the folder button.
        // The next row has no file, so its main button can just open the download page.
        QTest::newRow("ready with a file") << UpdateDownloadState{UpdatePhase::ready, std::nullopt, file, u"Chưa mở được bộ cài."_s}
                                           << u"Cài đặt"_s << true
                                           << QStringList{u"update-open-folder"_s, u"update-message"_s, u"update-later"_s}
                                           << QStringList{u"update-cancel"_s};
        QTest::newRow("ready, page opened")
            << UpdateDownloadState{UpdatePhase::ready, std::nullopt, std::nullopt, u"Đã mở trang tải app."_s} << u"Mở trang tải"_s
            << true << QStringList{u"update-message"_s} << QStringList{u"update-open-folder"_s};
        QTest::newRow("error") << UpdateDownloadState{UpdatePhase::error, std::nullopt, std::nullopt, u"Tải chưa xong."_s}
                               << u"Tải lại"_s << true << QStringList{u"update-message"_s, u"update-skip"_s}
                               << QStringList{u"update-open-folder"_s};
    }
    void cardPhases() {
        QFETCH(UpdateDownloadState, state);
        QFETCH(QString, primary);
        QFETCH(bool, enabled);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, hidden);
        UpdateViewStand stand(55);
        stand.openGate({800, 700});
        QTRY_VERIFY(stand.find(u"update-card"_s));
        // Set after the card has appeared, since the card exists because of the finished check and
        // then follows the controller's state.
        stand.controller()->setState(state);
        QTRY_COMPARE(stand.buttonLabel(u"update-primary"_s), primary);
        QCOMPARE(stand.buttonEnabled(u"update-primary"_s), enabled);
        for (const QString& name : shown) QVERIFY2(stand.find(name), qPrintable(name));
        for (const QString& name : hidden) QVERIFY2(!stand.find(name), qPrintable(name));
        // A download that has not reported progress yet reads as 0% and not as an empty line.
        if (state.phase == UpdatePhase::downloading)
            QCOMPARE(stand.text(u"update-progress-text"_s), u"Đang tải bản mới · 0%"_s);
        // The message item is missing when the state has no message, as in the idle row. Without
        // this guard the colour would be read through a null pointer.
        if (state.message) {
            const QColor colour = stand.find(u"update-message"_s)->property("color").value<QColor>();
            // The values are 0xAARRGGBB: a message in the ready phase is greenish (A9, E5, 9A) and
            // one after an error reddish (F2, B5, A3).
            QCOMPARE(colour.rgba(), state.phase == UpdatePhase::ready ? 0xFFA9E59Au : 0xFFF2B5A3u);
        }
    }

    void theProgressLine() {
        UpdateViewStand stand(55);
        stand.openGate({800, 700});
        QTRY_VERIFY(stand.find(u"update-card"_s));
        // 786432 is exactly half of 1572864, which gives 50% in the text and 0.5 as the bar's
        // value.
        stand.controller()->setState({UpdatePhase::downloading, UpdateProgress{786432, 1572864}});
        QTRY_COMPARE(stand.text(u"update-progress-text"_s), u"Đang tải bản mới · 50%"_s);
        QCOMPARE(stand.find(u"update-progress"_s)->property("value").toDouble(), 0.5);
        stand.click(u"update-cancel"_s);  // nothing runs: the click reaches the controller and does nothing
        QCOMPARE(stand.controller()->state().phase, UpdatePhase::downloading);
    }

    void thePageShowsTheVersionAndOffersTheUpdate() {
        UpdateViewStand stand(41);
        stand.open(u"/cap-nhat"_s, {1000, 900});
        // Joins the version and the build number that the stand puts into the identity, here 2.3.0
        // and 41.
        QTRY_COMPARE(stand.find(u"installed-version"_s)->property("value").toString(), u"2.3.0 (bản dựng 41)"_s);
        QTRY_VERIFY(stand.find(u"update-card"_s));
        QVERIFY(!stand.find(u"update-skip"_s) && !stand.find(u"update-later"_s));  // mandatory
    }

    void skippingOnThePageShowsTheNotice() {
        UpdateViewStand stand(55);
        stand.session.set(UpdateChecker::kSkipKey, u"60"_s);  // skipped before: the page offers it again
        stand.open(u"/cap-nhat"_s, {1000, 900});
        QTRY_VERIFY(stand.find(u"update-skip"_s));
        // Postponing belongs to the prompt that comes up by itself; a page the user opened offers
        // just the skip.
        QVERIFY(!stand.find(u"update-later"_s));
        stand.click(u"update-skip"_s);
        const QString notice = u"Đã bỏ qua bản 1.0.60. Có bản mới hơn thì sẽ báo lại."_s;
        QTRY_COMPARE(stand.text(u"update-skipped"_s), notice);
        stand.click(u"update-check"_s);
        QTRY_VERIFY(stand.buttonEnabled(u"update-check"_s));
        // The repeated check finds build 60 again, which is the skipped one, so the notice stays
        // and the offer does not return.
        QCOMPARE(stand.text(u"update-skipped"_s), notice);

        stand.controller()->setState({UpdatePhase::downloading});
        // The page follows the shared controller, so a download that was not started on it locks
        // its check button as well.
        QTRY_VERIFY(!stand.buttonEnabled(u"update-check"_s));
    }

    void thePageWithoutNetwork() {
        UpdateViewStand stand(55);
        // The dropped connection must lead to the text about the network, not to a message about
        // the server.
        stand.session.s.server.addFault({{"path", "/api/v1/releases/latest"}, {"kind", "drop"}});
        stand.open(u"/cap-nhat"_s, {1000, 900});
        QTRY_VERIFY(stand.find(u"update-failed"_s));
        QCOMPARE(stand.find(u"update-failed"_s)->property("title").toString(), u"Không có kết nối mạng"_s);
        QCOMPARE(stand.find(u"update-failed"_s)->property("detail").toString(), u"Kiểm tra mạng rồi thử lại."_s);
        // Cleared before the click, so that the retry reaches a server that answers.
        stand.session.s.server.clearFaults();
        stand.click(u"kx-retry"_s);
        QTRY_VERIFY(stand.find(u"update-card"_s));
    }

    void thePageWithNothingNewer() {
        UpdateViewStand stand(60);
        stand.open(u"/cap-nhat"_s, {1000, 900});
        QTRY_COMPARE(stand.text(u"update-latest"_s), u"Bạn đang dùng bản mới nhất"_s);
    }
};

QTEST_MAIN(TestUpdateViews)
#include "tst_update_views.moc"
