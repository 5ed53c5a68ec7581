// The VIP reminder around the pages, over a session the test sets and the local key store: once per key
// (marked before it shows, so neither a VIP refresh nor a restart brings it back), the expired look, the
// payments-off notice, sign-out and a session without a reminder, "Gia hạn"; on the TV the dialog: its setting, buying blocked, the plan
// under focus, Escape and a paid renewal.

#include "vip_reminder_stand.h"

#include <QtCore/QUrlQuery>
#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

#include <time.h>

using namespace tavirelo;
using namespace Qt::Literals::StringLiterals;
using test::remindedUser;
using test::ReminderStand;
using test::TvReminderStand;
using test::waitForTask;

// Sets session states on a reminder host in a real window, then reads what is visible, what has
// focus and which keys the database holds. The phone and desktop cases build a ReminderStand
// directly. The TV cases build a TvReminderStand, where orders, polls and the closing happen only
// once the test advances the virtual scheduler. Each case opens a database of its own, so a key
// marked in one cannot silence another; one case shares its database between two stands to imitate
// a restart. Expected changes are awaited with the QTRY macros, while absence is checked after a
// short real wait.
class TestVipReminderHost : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The expected texts are in local time: the expiry is 01:05 UTC, which reads 08:05 at
        // UTC+7. tzset() makes the C library take up the changed variable, so both lines must run
        // before a time is formatted.
        qputenv("TZ", "Asia/Ho_Chi_Minh");
        tzset();
    }
    // The databases outlive the stands built on them, so they are closed together after the last
    // case.
    void cleanupTestCase() { test::closeKeptDatabases(); }

    void aReminderShowsOncePerKeyEvenAfterARestart() {
        // Both stands below get this same database; it is the only thing carried from the first
        // run to the second.
        db::AppDatabase* database = test::keepNewDatabase();
        {
            // The inner block ends the first run: the stand and its window are destroyed before
            // the second stand is built.
            ReminderStand stand(database, remindedUser(u"vip-d3"_s, VipReminderStage::d3));
            QTRY_VERIFY(stand.shown(u"vip-reminder-overlay"_s));
            // The stage is d3, but the stand's user has 2 days left by default, and the title
            // shows the real number.
            QCOMPARE(stand.text(u"vip-reminder-title"_s), u"VIP còn 2 ngày"_s);
            QCOMPARE(stand.text(u"vip-reminder-expiry"_s), u"Hết hạn lúc 08:05, 01/03/2026"_s);
            QCOMPARE(stand.text(u"vip-reminder-next"_s), u"Nhắc lần sau: 1 ngày trước khi hết hạn"_s);
            QVERIFY(stand.shown(u"vip-reminder-renew"_s)->property("focused").toBool());
            // Read while the overlay is still up and before any button is pressed, so it is the
            // showing, not the closing, that marks the key.
            QCOMPARE(stand.stored(), QStringList{u"vip-d3"_s});
            stand.click(u"vip-reminder-later"_s);
            QTRY_VERIFY(!stand.shown(u"vip-reminder-overlay"_s));
            QVERIFY(stand.shown(u"the-page"_s));
            // A VIP refresh brings the same key again.
            stand.session->set(remindedUser(u"vip-d3"_s, VipReminderStage::d3, 1));
            // Absence cannot be awaited, so the event loop gets 50 ms in which a wrongly repeated
            // overlay could appear.
            QTest::qWait(50);
            QVERIFY(!stand.shown(u"vip-reminder-overlay"_s));
        }
        // The session and the view are new here, so only the stored key can hold the overlay back.
        ReminderStand restarted(database, remindedUser(u"vip-d3"_s, VipReminderStage::d3));
        QTest::qWait(100);
        QVERIFY(!restarted.shown(u"vip-reminder-overlay"_s));
        // A different key shows at once on the same host, which proves that the silence above came
        // from the key and not from a host that never shows anything.
        restarted.session->set(remindedUser(u"vip-d1"_s, VipReminderStage::d1, 1));
        QTRY_VERIFY(restarted.shown(u"vip-reminder-overlay"_s));
        QCOMPARE(restarted.text(u"vip-reminder-title"_s), u"VIP còn 1 ngày"_s);
        // d1 is the last stage before the expiry and has no next reminder to announce, so the line
        // is hidden rather than left empty.
        QVERIFY(!restarted.shown(u"vip-reminder-next"_s));
    }

    void anExpiredReminderInTheWarningColourOnAWideLayout() {
        ReminderStand stand(test::keepNewDatabase(), remindedUser(u"vip-exp"_s, VipReminderStage::expired), true, layout::DeviceKind::desktop,
                    {1280, 800});
        QTRY_VERIFY(stand.shown(u"vip-reminder-overlay"_s));
        QCOMPARE(stand.text(u"vip-reminder-title"_s), u"VIP đã hết hạn"_s);
        // Compared as a colour value, so the way the colour is spelled in QML does not matter.
        QCOMPARE(stand.shown(u"vip-reminder-title"_s)->property("color").value<QColor>(), QColor(0xF2, 0xB5, 0xA3));
        QCOMPARE(stand.text(u"vip-reminder-expiry"_s), u"Đã hết hạn lúc 08:05, 01/03/2026"_s);
        // The card keeps to 520 in a window 1280 wide instead of filling it.
        QCOMPARE(stand.view->rectOf(u"vip-reminder-card"_s).width(), 520.0);
    }

    void withPaymentsOffOnlyUnderstood() {
        ReminderStand stand(test::keepNewDatabase(), remindedUser(u"vip-d7"_s, VipReminderStage::d7, 6), false);
        QTRY_VERIFY(stand.shown(u"vip-reminder-ok"_s));
        QVERIFY(!stand.shown(u"vip-reminder-renew"_s));
        QVERIFY(!stand.shown(u"vip-reminder-later"_s));
        // d7 does have a following reminder, three days before the expiry; the line is missing
        // here because payments are off, not because of the stage.
        QVERIFY(!stand.shown(u"vip-reminder-next"_s));
        QVERIFY(stand.shown(u"vip-reminder-ok"_s)->property("focused").toBool());
        QVERIFY(stand.text(u"vip-reminder-body"_s).startsWith(u"Mua VIP trong app sắp mở."_s));
        stand.click(u"vip-reminder-ok"_s);
        QTRY_VERIFY(!stand.shown(u"vip-reminder-overlay"_s));
    }

    // The reminder on screen goes with sign-out and with a session state that carries none (the VIP was
    // renewed elsewhere); a later state with a reminder without a key leaves it.
    void aSessionWithoutAReminderTakesItOff_data() {
        QTest::addColumn<int>("next");
        QTest::addColumn<bool>("stays");
        QTest::newRow("signed out") << 0 << false;
        QTest::newRow("renewed, no reminder") << 1 << false;
        QTest::newRow("a reminder without a key") << 2 << true;
    }
    void aSessionWithoutAReminderTakesItOff() {
        QFETCH(int, next);
        QFETCH(bool, stays);
        ReminderStand stand(test::keepNewDatabase(), remindedUser(u"vip-d1"_s, VipReminderStage::d1, 1));
        QTRY_VERIFY(stand.shown(u"vip-reminder-overlay"_s));
        // The same key with 31 days left: only the emptied reminder below tells the host that
        // there is nothing to show.
        auth::SignedIn renewed = remindedUser(u"vip-d1"_s, VipReminderStage::d1, 31);
        renewed.vip.reminder = {};
        auth::SignedIn keyless = remindedUser(u"vip-d1"_s, VipReminderStage::d1, 1);
        // Stage and banner flag stay set, so this row differs from the shown reminder by its
        // missing key alone.
        keyless.vip.reminder.key.reset();
        if (next == 0) stand.session->set(auth::SignedOut{});
        else stand.session->set(next == 1 ? renewed : keyless);
        if (!stays) QTRY_VERIFY(!stand.shown(u"vip-reminder-overlay"_s));
        // The row that stays needs this wait: checked at once, the overlay would still be there
        // simply because the new state had not been handled yet.
        QTest::qWait(50);
        QCOMPARE(stand.shown(u"vip-reminder-overlay"_s) != nullptr, stays);
    }

    void renewOpensTheBuyPage() {
        ReminderStand stand(test::keepNewDatabase(), remindedUser(u"vip-d3"_s, VipReminderStage::d3));
        QTRY_VERIFY(stand.shown(u"vip-reminder-renew"_s));
        stand.click(u"vip-reminder-renew"_s);
        QTRY_COMPARE(stand.router.location(), u"/mua-vip"_s);
        // The buy page lies on top of the page below, so going back returns there.
        QVERIFY(stand.router.canPop());
        QTRY_VERIFY(!stand.shown(u"vip-reminder-overlay"_s));
    }

    void onTvTheSettingOffShowsNothingAndMarksNothing();
    void onTvWithBuyingBlockedOnlyUnderstood();
    void onTvTheInitialPlanOrdersAfterItsRestAndEscapeCloses();
    void onTvAPaidRenewalSaysSoAndClosesThreeSecondsLater();

    void aReminderWithoutKeyStageOrBannerNeverShows_data() {
        QTest::addColumn<int>("broken");
        QTest::newRow("no key") << 0;
        QTest::newRow("no stage") << 1;
        QTest::newRow("no banner") << 2;
    }
    // Each row takes one part away from a reminder that would otherwise show, so each part is
    // proved necessary by itself.
    void aReminderWithoutKeyStageOrBannerNeverShows() {
        QFETCH(int, broken);
        auth::SignedIn state = remindedUser(u"vip-d3"_s, VipReminderStage::d3);
        if (broken == 0) state.vip.reminder.key.reset();
        if (broken == 1) state.vip.reminder.stage.reset();
        if (broken == 2) state.vip.reminder.showBanner = false;
        ReminderStand stand(test::keepNewDatabase(), state);
        QTest::qWait(100);
        QVERIFY(!stand.shown(u"vip-reminder-overlay"_s));
        // A reminder that was not shown must not use up its key.
        QVERIFY(stand.stored().isEmpty());
    }
};

void TestVipReminderHost::onTvTheSettingOffShowsNothingAndMarksNothing() {
    db::AppDatabase* database = test::keepNewDatabase();
    // Written before the stand exists, so the host finds the setting off from its very start.
    waitForTask(database->setValue(settings::settingKeys::vipReminderDialog.storageKey(), u"false"_s));
    TvReminderStand tv(true, database);
    QTest::qWait(150);
    QVERIFY(!tv.stand->shown(u"tv-vip-reminder"_s));
    QVERIFY(tv.stand->stored().isEmpty());
}

void TestVipReminderHost::onTvWithBuyingBlockedOnlyUnderstood() {
    TvReminderStand tv(false);
    QTRY_VERIFY(tv.stand->shown(u"tv-vip-reminder"_s));
    QTRY_COMPARE(tv.stand->focused(), u"tv-reminder-later"_s);
    QCOMPARE(tv.stand->shown(u"tv-reminder-later"_s)->property("label").toString(), u"Đã hiểu"_s);
    QVERIFY(!tv.stand->shown(u"tv-reminder-plans"_s));
    QVERIFY(!tv.stand->shown(u"tv-pay-qr-area"_s));
    // Five virtual seconds are well past the 700 ms of rest after which a focused plan is ordered,
    // so the zero below is not just a matter of being early.
    tv.scheduler.advance(std::chrono::seconds(5));
    QCOMPARE(tv.creates(), 0);
    // Return goes to the focused item, so this also shows that the remote alone can close the
    // dialog.
    QTest::keyClick(&tv.stand->view->window(), Qt::Key_Return);
    QTRY_VERIFY(!tv.stand->shown(u"tv-vip-reminder"_s));
}

void TestVipReminderHost::onTvTheInitialPlanOrdersAfterItsRestAndEscapeCloses() {
    TvReminderStand tv;
    QTRY_COMPARE(tv.stand->focused(), u"tv-reminder-plan-6"_s);
    QCOMPARE(tv.stand->text(u"tv-reminder-title"_s), u"VIP còn 2 ngày"_s);
    QCOMPARE(tv.stand->text(u"tv-reminder-body"_s),
             u"Hết hạn lúc 08:05, 01/03/2026. Gia hạn bây giờ không mất ngày nào: thời gian mới được cộng nối sau ngày hết hạn."_s);
    // The rest lasts 700 ms: nothing at 699, the order at the next millisecond. The real wait
    // after it gives a premature request time to reach the server.
    tv.scheduler.advance(std::chrono::milliseconds(699));
    QTest::qWait(50);
    QCOMPARE(tv.creates(), 0);
    tv.scheduler.advance(std::chrono::milliseconds(1));
    QTRY_COMPARE(tv.creates(), 1);
    QTRY_VERIFY(tv.stand->shown(u"tv-qr"_s));
    QTest::keyClick(&tv.stand->view->window(), Qt::Key_Escape);
    QTRY_VERIFY(!tv.stand->shown(u"tv-vip-reminder"_s));
    // Its controller went with it: nothing polls any more.
    QVERIFY(tv.scheduler.pendingDelays().isEmpty());
}

void TestVipReminderHost::onTvAPaidRenewalSaysSoAndClosesThreeSecondsLater() {
    TvReminderStand tv;
    QTRY_COMPARE(tv.stand->focused(), u"tv-reminder-plan-6"_s);
    // The order starts without a key press, because the initial focus already rests on the six
    // month plan.
    tv.scheduler.advance(std::chrono::milliseconds(700));
    QTRY_VERIFY(tv.stand->shown(u"tv-qr"_s));
    // The order on screen is the one its first poll asks for.
    tv.scheduler.advance(std::chrono::seconds(3));
    QTRY_COMPARE(tv.api.server.requestCount(u"/api/v1/payments/status"_s, "GET"), 1);
    // The dialog made the order itself, so the test learns its code from the query of the first
    // poll.
    const QString code =
        QUrlQuery(tv.api.server.lastRequest(u"/api/v1/payments/status"_s).value("query").toString()).queryItemValue(u"orderCode"_s);
    QVERIFY(!code.isEmpty());
    // The server counts a request before its answer is handled. Advancing now would find no timer,
    // since the next poll is scheduled only after the answer.
    QTRY_VERIFY(tv.scheduler.hasPending(std::chrono::seconds(3)));  // the pending answer is in
    QCOMPARE(tv.api.server.admin("POST", u"/__admin/orders"_s, {{"orderCode", code}, {"status", "PAID"}}).status, 200);
    tv.scheduler.advance(std::chrono::seconds(3));
    QTRY_COMPARE(tv.stand->text(u"tv-reminder-footnote"_s), u"Đã thanh toán, VIP đã được cập nhật"_s);
    QCOMPARE(tv.stand->shown(u"tv-reminder-later"_s)->property("label").toString(), u"Đóng"_s);
    QTRY_COMPARE(tv.stand->focused(), u"tv-reminder-later"_s);
    // The paid answer refreshes the VIP once, not once per poll.
    QCOMPARE(tv.refreshed.size(), 1);
    // 2900 ms and then 100 ms make the three seconds, with the dialog still up just before the
    // end.
    tv.scheduler.advance(std::chrono::milliseconds(2900));
    QVERIFY(tv.stand->shown(u"tv-vip-reminder"_s));
    tv.scheduler.advance(std::chrono::milliseconds(100));
    QTRY_VERIFY(!tv.stand->shown(u"tv-vip-reminder"_s));
}

// The windows, focus and key clicks need a GUI application, which this macro creates.
QTEST_MAIN(TestVipReminderHost)
#include "tst_vip_reminder_host.moc"
