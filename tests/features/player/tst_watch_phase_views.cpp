// The watch page's phase views offscreen: the VIP refusal with and without payments in the app, the start
// failure with and without a retry, and the way back out of each.

#include "ui/icons/kx_icons.h"
#include "snippet_view.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace Qt::StringLiterals;

namespace {

// Loads a phase view from an inline snippet, presses its buttons and checks the texts, icons and
// signals. Each snippet counts the view's signals in properties on its own root item, and the
// helper reads those counters by name, so no signal has to be connected in C++. Tests vary a view
// by setting properties on the loaded root before they read what is shown.
const QByteArray kVip = R"(
import QtQuick
import Tavirelo
WatchVipView {
    property int buys: 0
    property int backs: 0
    message: "Tập này dành cho tài khoản VIP."
    onBuyVip: buys++
    onBack: backs++
}
)";

const QByteArray kFailed = R"(
import QtQuick
import Tavirelo
WatchFailedView {
    property int retries: 0
    property int backs: 0
    onRetry: retries++
    onBack: backs++
}
)";

// A failed check in the constructor marks the test as failed but by default only leaves the
// constructor, so the test body still runs on.
struct Shown {
    explicit Shown(const QByteArray& qml) : view(qml, {.size = {1280, 720}, .rootFillsWindow = true}) {
        QVERIFY(QTest::qWaitForWindowExposed(&view.window()));
    }
    void click(const QString& name) { view.click(name); }
    // The named item must be shown, as its property is read straight away. Tests that expect an
    // item to be absent ask findShown themselves.
    QString text(const QString& name) { return view.findShown(name)->property("text").toString(); }
    // A property that does not exist also reads as 0, so a misspelt counter name would pass a
    // check for zero.
    int count(const char* name) const { return view.root()->property(name).toInt(); }

    test::SnippetView view;
};

}  // namespace

class TestWatchPhaseViews : public QObject {
    Q_OBJECT

private slots:
    void vipWithPaymentsOffOffersOnlyADisabledNote() {
        Shown shown(kVip);
        QCOMPARE(shown.text(u"kx-state-title"_s), u"Cần gói VIP để xem phim"_s);
        QCOMPARE(shown.text(u"kx-state-detail"_s), u"Tập này dành cho tài khoản VIP."_s);
        // With payments off the buy button is gone altogether, not just disabled.
        QCOMPARE(shown.view.findShown(u"watch-buy-vip"_s), nullptr);
        QQuickItem* note = shown.view.findShown(u"watch-vip-closed"_s);
        QVERIFY(note);
        QCOMPARE(note->property("label").toString(), u"Mua VIP trong app sắp mở"_s);
        QVERIFY(!note->property("interactive").toBool());
        // The click is made on purpose on an item that is not interactive, to show that no
        // purchase signal comes from it.
        shown.click(u"watch-vip-closed"_s);
        QCOMPARE(shown.count("buys"), 0);
        shown.click(u"watch-back"_s);
        QCOMPARE(shown.count("backs"), 1);
    }

    // A Date from the view reaches the rule: 5 March 2026 in local time is written 05/03/2026.
    void vipWithPaymentsOnBuysAndShowsTheExpiry() {
        Shown shown(kVip);
        // setProperty returns true only for a property the view declares, so this also catches a
        // renamed one.
        QVERIFY(shown.view.root()->setProperty("paymentsEnabled", true));
        QVERIFY(shown.view.root()->setProperty("vipExpiry", QDateTime(QDate(2026, 3, 5), QTime(21, 0))));
        // The expiry sentence is added after the message, separated by a space, and the 21:00 time
        // is not shown.
        QCOMPARE(shown.text(u"kx-state-detail"_s),
                 u"Tập này dành cho tài khoản VIP. VIP hết hạn ngày 05/03/2026."_s);
        QCOMPARE(shown.view.findShown(u"watch-vip-closed"_s), nullptr);
        shown.click(u"watch-buy-vip"_s);
        QCOMPARE(shown.count("buys"), 1);
    }

    void failureWithoutRetryHasNoRetryButton() {
        Shown shown(kFailed);
        shown.view.root()->setProperty("code", u"NOT_FOUND"_s);
        shown.view.root()->setProperty("message", u"Tập này không còn trong phim."_s);
        QCOMPARE(shown.text(u"kx-state-title"_s), u"Không tìm thấy tập phim"_s);
        QCOMPARE(shown.text(u"kx-state-detail"_s), u"Tập này không còn trong phim."_s);
        // The test never sets retryable, so this relies on the view's default being no retry.
        QCOMPARE(shown.view.findShown(u"kx-retry"_s), nullptr);
        QCOMPARE(shown.view.findShown(u"watch-failed-state"_s)->property("icon").toString(), ui::kxIconSvg(u"alert"_s));
        shown.click(u"watch-back"_s);
        QCOMPARE(shown.count("backs"), 1);
    }

    void networkFailureShowsTheNoNetworkIconAndRetries() {
        Shown shown(kFailed);
        // The title follows from the code alone; no message is set in this test.
        shown.view.root()->setProperty("code", u"TIMEOUT"_s);
        shown.view.root()->setProperty("retryable", true);
        QCOMPARE(shown.text(u"kx-state-title"_s), u"Không kết nối được máy chủ"_s);
        QCOMPARE(shown.view.findShown(u"watch-failed-state"_s)->property("icon").toString(), ui::kxIconSvg(u"wifiOff"_s));
        shown.click(u"kx-retry"_s);
        QCOMPARE(shown.count("retries"), 1);
    }
};

QTEST_MAIN(TestWatchPhaseViews)
#include "tst_watch_phase_views.moc"
