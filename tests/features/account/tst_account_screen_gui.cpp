// Screenshots of the account pages: the desktop account page wide and just below the side-by-side width, the
// phone layout of a narrow window, its devices while a sign-out and a retry run, the devices page with its
// rename dialog, and the licence page.

#include "account_screen_stand.h"
#include "features/account/account_providers.h"
#include "screenshot.h"

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::AccountScreenStand;

namespace {

// Builds four history items for titles 0 to 3. Item i has the id phim-i and episode number i + 3,
// so the first is phim-0 at episode 3 and the last phim-3 at episode 6. accountPage waits for
// exactly four tiles, so a title added or removed here means changing that count too.
HistoryPage history() {
    HistoryPage page;
    const QStringList titles{u"Đấu Phá Thương Khung"_s, u"Tiên Nghịch"_s, u"Thần Mộ"_s, u"Phàm Nhân Tu Tiên"_s};
    for (int i = 0; i < titles.size(); ++i) {
        HistoryItem item;
        item.movie.alias = u"phim-%1"_s.arg(i);
        item.movie.title = titles[i];
        item.episode.id = u"phim-%1-e%2"_s.arg(i).arg(i + 3);
        item.episode.title = QString::number(i + 3);
        item.durationSec = 1380;
        // The positions are 300, 600, 900 and 1200 of 1380 seconds, so each item is at a different
        // point and none has reached its end.
        item.positionSec = 300 * (i + 1);
        page.items.append(item);
    }
    return page;
}

// The shown items at or below `item` whose text is `text`.
QList<QQuickItem*> itemsWithText(QQuickItem* item, const QString& text) {
    // Walks the visual tree depth first. A hidden item ends the search of its whole branch, so
    // text in a pane that is not shown is left out.
    QList<QQuickItem*> found;
    if (!item->isVisible()) return found;
    // An item without a "text" property gives an invalid variant, which reads as an empty string
    // and so cannot match a non-empty text.
    if (item->property("text").toString() == text) found.append(item);
    for (QQuickItem* child : item->childItems()) found.append(itemsWithText(child, text));
    return found;
}

}  // namespace

class TestAccountScreenGui : public QObject {
    Q_OBJECT

private slots:
    void accountPage_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("name");
        QTest::newRow("desktop 1280") << QSize(1280, 1300) << u"account-desktop"_s << u"account-desktop-1280"_s;
        // The content 863 wide: the aside stacks above the tabs.
        QTest::newRow("desktop 863") << QSize(863 + 64, 1900) << u"account-desktop"_s << u"account-desktop-863"_s;
        QTest::newRow("phone 700") << QSize(700, 2300) << u"account-phone"_s << u"account-phone-700"_s;
    }
    void accountPage() {
        QFETCH(QSize, size);
        QFETCH(QString, layout);
        QFETCH(QString, name);
        AccountScreenStand stand;
        stand.config.features.offline = true;
        stand.config.features.shop = true;
        // The history comes from this fixed list, set before the page opens, so the tiles and
        // their count are the same in every run.
        stand.extraOverrides = {account::accountHistoryProvider.overrideWithValue(history())};
        stand.signIn();
        // The returned id is part of the object names of that device's row and buttons, which is
        // how the tests below find them.
        const QString phone = stand.addPhone();
        stand.open(u"/tai-khoan"_s, size);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(layout));
        if (name == u"account-desktop-863") {  // the shell's sidebar beside the page as well
            // The width taken by everything beside the layout is measured, not assumed. If a 927
            // pixel window left the layout 847, chrome would be 80 and the window would grow to
            // 1007, giving the layout its 927.
            const int chrome = size.width() - int(stand.find(layout)->width());
            stand.view->resize(size.width() + chrome, size.height());
            QTRY_COMPARE(int(stand.find(layout)->width()), size.width());
        }
        // The two layouts are ready at different signs: the phone one when the added device's
        // button is there, the desktop ones when all four history tiles are.
        if (layout == u"account-phone")
            QTRY_VERIFY(stand.find(u"account-device-remove-"_s + phone));
        else
            QTRY_COMPARE(stand.countNamed(u"account-history-tile"_s), 4);
        QTest::qWait(400);  // the fonts and pictures settle
        QVERIFY(!test::saveScreenshot(stand.view.get(), name).isEmpty());
    }

    // The payments tab, reached from the devices tab and back: the header's cells keep their whole text, and
    // no tab's pane is shown the rows of the tab before it.
    void desktopPayments() {
        AccountScreenStand stand;
        stand.extraOverrides = {account::accountPaymentsProvider.overrideWithValue(test::twoPaymentOrders())};
        stand.signIn();
        const QString phone = stand.addPhone();
        stand.open(u"/tai-khoan"_s, {1280, 1300});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(u"account-tab-payments"_s));
        // Two rounds, so each tab is also entered after the other has been shown. The exact count
        // of 2 would catch rows added a second time on the way back.
        for (int round = 0; round < 2; ++round) {
            stand.click(u"account-tab-payments"_s);
            QTRY_COMPARE(stand.countNamed(u"account-payment-row"_s), 2);
            stand.click(u"account-tab-devices"_s);
            QTRY_VERIFY(stand.find(u"account-device-remove-"_s + phone));
        }
        // The loop ends on the devices tab, so the payments tab is opened once more for the
        // screenshot and the header check.
        stand.click(u"account-tab-payments"_s);
        QTRY_COMPARE(stand.countNamed(u"account-payment-row"_s), 2);
        QTest::qWait(300);  // the fonts settle
        QVERIFY(!test::saveScreenshot(stand.view.get(), u"account-desktop-payments"_s).isEmpty());
        for (const QString& header : {u"GÓI"_s, u"SỐ TIỀN"_s, u"NGÀY THANH TOÁN"_s, u"NƠI MUA"_s, u"TRẠNG THÁI"_s}) {
            const QList<QQuickItem*> cells = itemsWithText(stand.view->contentItem(), header);
            // Without this a header that is missing or hidden would pass, since the loop below
            // would have nothing to check.
            QVERIFY(!cells.isEmpty());
            for (QQuickItem* cell : cells) QVERIFY2(!cell->property("truncated").toBool(), qPrintable(header));
        }
    }

    void devicesPage() {
        AccountScreenStand stand;
        stand.signIn();
        const QString phone = stand.addPhone();
        stand.open(u"/thiet-bi"_s, {1280, 800});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(u"device-rename-"_s + phone));
        QTest::qWait(300);
        QVERIFY(!test::saveScreenshot(stand.view.get(), u"devices-desktop"_s).isEmpty());

        // The plain page is captured first, because the dialog opened here would be in that
        // picture.
        stand.click(u"device-rename-"_s + phone);
        QTRY_VERIFY(stand.find(u"device-rename-field"_s));
        QTest::qWait(400);
        QVERIFY(!test::saveScreenshot(stand.view.get(), u"devices-rename"_s).isEmpty());
    }

    // The phone page's devices while work runs: a device's sign-out (its button's spinner), then the list's
    // retry (the failure stays, a spinner in place of "Thử lại").
    void devicesWhileWorkRuns() {
        AccountScreenStand stand;
        stand.signIn();
        const QString phone = stand.addPhone();
        const QString remove = u"account-device-remove-"_s + phone;
        stand.open(u"/tai-khoan"_s, {700, 1400});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(remove));
        test::DevServer& server = stand.session.s.server;
        // The fault has to be in place before the click. It holds this device's sign-out for 4
        // seconds, which leaves room for the 400 ms wait and the screenshot while the button is
        // still loading.
        server.addFault({{u"path"_s, u"/api/v1/auth/devices/"_s + phone}, {u"kind"_s, u"delay"_s}, {u"delayMs"_s, 4000}});
        stand.click(remove);
        QTRY_VERIFY(stand.find(u"kx-confirm"_s));
        stand.click(u"kx-confirm"_s);
        QTRY_VERIFY(stand.find(remove)->property("loading").toBool());
        QTest::qWait(400);
        // The button must stay inside its device's row while it shows the spinner.
        QVERIFY(stand.rectOf(u"account-device-"_s + phone).contains(stand.rectOf(remove)));
        QVERIFY(!test::saveScreenshot(stand.view.get(), u"account-device-signing-out"_s).isEmpty());
        // The delay alone takes 4 of the 5 seconds a plain QTRY_VERIFY allows, hence the longer
        // limit.
        QTRY_VERIFY_WITH_TIMEOUT(!stand.find(u"account-device-"_s + phone), 10000);

        // The delay is dropped and the list's own path, without a device id, answers 500.
        // Invalidating the provider then makes the list load again and run into it.
        server.clearFaults();
        server.addFault({{u"path"_s, u"/api/v1/auth/devices"_s}, {u"kind"_s, u"status"_s}, {u"status"_s, 500}});
        stand.scope->invalidate(account::accountDevicesProvider);
        QTRY_VERIFY(stand.find(u"account-devices-error"_s));
        // The failure is swapped for a delay before the retry is clicked. With the 500 still in
        // place the retry could fail at once and the spinner would be gone before it was seen.
        server.clearFaults();
        server.addFault({{u"path"_s, u"/api/v1/auth/devices"_s}, {u"kind"_s, u"delay"_s}, {u"delayMs"_s, 4000}});
        stand.click(u"account-devices-error"_s);
        QTRY_VERIFY(stand.find(u"account-inline-busy"_s));
        // The retry button may be gone or merely fully transparent; both count as replaced by the
        // spinner.
        QVERIFY(!stand.find(u"account-inline-retry"_s) || stand.find(u"account-inline-retry"_s)->opacity() == 0);
        QVERIFY(stand.rectOf(u"account-devices-error"_s).contains(stand.rectOf(u"account-inline-busy"_s)));
        QTest::qWait(400);
        QVERIFY(!test::saveScreenshot(stand.view.get(), u"account-devices-retrying"_s).isEmpty());
    }

    void licences() {
        AccountScreenStand stand;
        stand.signIn();
        stand.open(u"/tai-khoan"_s, {1280, 1300});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        // The link's object name ends in its visible label, so a changed label must be changed
        // here as well.
        QTRY_VERIFY(stand.find(u"account-link-Giấy phép mã nguồn mở"_s));
        stand.click(u"account-link-Giấy phép mã nguồn mở"_s);
        QTRY_VERIFY(stand.find(u"licenses-page"_s));
        QTest::qWait(300);
        QVERIFY(!test::saveScreenshot(stand.view.get(), u"licences"_s).isEmpty());
    }
};

QTEST_MAIN(TestAccountScreenGui)
#include "tst_account_screen_gui.moc"
