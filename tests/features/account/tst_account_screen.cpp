// The account page and the devices page in the routed application against the local stand-in: what the
// phone page shows with and without a configuration, its counts and device rows, the quick settings, how
// links open, the desktop layout's widths and panes, a device's sign-out sent once, the device lists' busy
// retry, and the devices page's sign-out and rename outcomes.

#include "account_screen_stand.h"
#include "core/player/subtitle_style_store.h"
#include "core/settings/app_settings_store.h"
#include "data/format/formatting.h"
#include "features/account/account_providers.h"
#include "features/shop/shop_providers.h"

#include <QtCore/QJsonDocument>

using namespace tavirelo;
using namespace Qt::StringLiterals;
using test::AccountScreenStand;
using test::waitForTask;

namespace {

// Drives the account, devices and licence pages as a viewer would, in a real window of the routed
// application talking to a local server. A test makes its own stand, signs in, opens a location
// and waits for the window; then it finds items by name, clicks them, and checks texts, the
// location, the requests sent or the stored values. Configuration and overrides are set before the
// page opens, while server faults are added just before the request they are meant for. Because
// loading and animation take time, the first check after an action polls, and plain checks follow
// once the page has settled.
const QSize kPhone{700, 2200};

// Numbers the aliases and titles from 0, so that no two items in the list are the same.
QList<FavoriteItem> favorites(int count) {
    QList<FavoriteItem> list;
    for (int i = 0; i < count; ++i) {
        FavoriteItem item;
        item.movie.alias = u"phim-%1"_s.arg(i);
        item.movie.title = u"Phim %1"_s.arg(i);
        list.append(item);
    }
    return list;
}

// Nothing here marks a notice as read, and desktopPanes relies on that when it expects bold rows.
NotificationPage unreadNotices(int count) {
    NotificationPage page;
    for (int i = 0; i < count; ++i) {
        AppNotification notice;
        notice.id = QString::number(i);
        notice.message = u"Tập mới %1"_s.arg(i);
        page.items.append(notice);
    }
    return page;
}

// Half-watched episodes, 600 of 1200 seconds, so they count neither as unwatched nor as finished.
HistoryPage history(int count) {
    HistoryPage page;
    for (int i = 0; i < count; ++i) {
        HistoryItem item;
        item.movie.alias = u"phim-%1"_s.arg(i);
        item.movie.title = u"Phim %1"_s.arg(i);
        item.durationSec = 1200;
        item.positionSec = 600;
        page.items.append(item);
    }
    return page;
}

// Puts the cells of all matching visible rows into one flat list, row after row. A caller has to
// know the number of cells per row to cut it apart again.
QStringList namedTexts(QQuickItem* item, const QString& name) {
    QStringList texts;
    for (QQuickItem* found : test::visibleNamedItems(item, name)) texts << found->property("texts").toStringList();
    return texts;
}

}  // namespace

class TestAccountScreen : public QObject {
    Q_OBJECT

private slots:
    // Without a configuration: no downloads link, no shop on the cultivation card, the TV sign-in link, and the
    // VIP card's note in place of a button.
    void phoneWithoutConfiguration() {
        AccountScreenStand stand;
        // Set before the page opens, so the page never sees a configuration in this test.
        stand.configLoaded = false;
        stand.signIn();
        stand.open(u"/tai-khoan"_s, kPhone);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(u"account-phone"_s));
        QVERIFY(stand.find(u"account-link-/lich-su-xem"_s));
        QCOMPARE(stand.find(u"account-link-/da-tai"_s), nullptr);
        QCOMPARE(stand.find(u"account-realm-shop"_s), nullptr);
        // The card itself is still shown; without a shop to open it just doesn't react to a tap.
        QVERIFY(!stand.find(u"account-realm-card"_s)->property("tappable").toBool());
        QVERIFY(stand.find(u"account-tv-link"_s));
        QCOMPARE(stand.text(u"account-vip-note"_s), u"Mua VIP trong app sắp mở"_s);
        QCOMPARE(stand.find(u"account-vip-button"_s), nullptr);
    }

    // The counts arrive with their lists: "0 phim" for no favourites; the device count "› " until the list
    // loads, then "2 / 3 ›"; this machine's row says "Máy này" and has no sign-out button.
    void phoneCountsAndDevices() {
        AccountScreenStand stand;
        stand.signIn();
        const QString phone = stand.addPhone();
        // Holds the device list back for 600 ms so that the count can be seen before it loads.
        // Added after the sign-in and the phone, which should not be slowed down, and before the
        // page asks for the list.
        stand.session.s.server.addFault({{u"path"_s, u"/api/v1/auth/devices"_s}, {u"kind"_s, u"delay"_s}, {u"delayMs"_s, 600}});
        stand.open(u"/tai-khoan"_s, kPhone);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(u"account-devices-count"_s));
        // Read once, without polling, because it must be seen while the list is still held back.
        QCOMPARE(stand.text(u"account-devices-count"_s), u"› "_s);
        QTRY_COMPARE(stand.find(u"account-link-/yeu-thich"_s)->property("hint").toString(), u"0 phim"_s);
        // Two devices are signed in, this machine and the phone; the second number stays 3 when a
        // device is signed out in the tests below.
        QTRY_COMPARE(stand.text(u"account-devices-count"_s), u"2 / 3 ›"_s);
        QQuickItem* mine = stand.find(u"account-device-"_s + stand.rowId);
        QVERIFY(mine);
        // The searches start from this machine's row, so that a match in the phone's row can't
        // satisfy them.
        QVERIFY(stand.find(mine, u"account-device-current"_s));
        QCOMPARE(stand.find(mine, u"account-device-remove-"_s + stand.rowId), nullptr);
        QCOMPARE(stand.find(mine, u"account-device-meta"_s)->property("text").toString(), u"Đang dùng"_s);
        QVERIFY(stand.find(u"account-device-remove-"_s + phone));
    }

    // The cultivation card reads the shop's state: when a purchase elsewhere reads it again, the card shows
    // the balance left.
    void realmFollowsTheShop() {
        AccountScreenStand stand;
        stand.email = u"minhkhang.tran@tavirelo.test"_s;
        // Signs in to an account that already has a balance instead of making one with signIn(),
        // so the e-mail and this machine's row id are filled in by hand.
        stand.rowId = waitForTask(stand.session.s.auth.login(stand.email, u"KhangXemPhim2024"_s)).device.id;
        stand.open(u"/tai-khoan"_s, kPhone);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_COMPARE(stand.text(u"account-realm-linhthach"_s), u"350"_s);
        // Buys through the repository, past the page, as a purchase elsewhere in the application
        // would.
        waitForTask(stand.scope->read(shopRepositoryProvider)->buy(u"tu-linh-dan"_s));
        // Makes the shop's state be read again. The price is 30, so the balance goes from 350 to
        // 320.
        stand.scope->invalidate(shop::shopMeProvider);
        QTRY_COMPARE(stand.text(u"account-realm-linhthach"_s), u"320"_s);
    }

    // Signing out the phone from the account page asks first, then the list reloads without it.
    void signOutAnotherDevice() {
        AccountScreenStand stand;
        stand.signIn();
        const QString phone = stand.addPhone();
        stand.open(u"/tai-khoan"_s, kPhone);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(u"account-device-remove-"_s + phone));
        // This click just opens the question; the request goes out after the confirmation.
        stand.click(u"account-device-remove-"_s + phone);
        QTRY_VERIFY(stand.find(u"kx-confirm"_s));
        stand.click(u"kx-confirm"_s);
        QTRY_COMPARE(stand.text(u"account-devices-count"_s), u"1 / 3 ›"_s);
        // The count in the list could change for other reasons; the server's record shows that one
        // DELETE for this phone was sent.
        QCOMPARE(stand.requests(u"/auth/devices/"_s + phone, "DELETE"), 1);
    }

    // While a device's sign-out runs its button waits: a second tap asks nothing and sends nothing.
    void aDevicesSignOutRunsOnce() {
        AccountScreenStand stand;
        stand.signIn();
        const QString phone = stand.addPhone();
        const QString remove = u"account-device-remove-"_s + phone;
        stand.open(u"/tai-khoan"_s, kPhone);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(remove));
        // Slows the phone's DELETE alone, so the button stays busy for 800 ms while the list
        // requests run at normal speed.
        stand.session.s.server.addFault({{u"path"_s, u"/api/v1/auth/devices/"_s + phone}, {u"method"_s, u"DELETE"_s},
                                         {u"kind"_s, u"delay"_s}, {u"delayMs"_s, 800}});
        stand.click(remove);
        QTRY_VERIFY(stand.find(u"kx-confirm"_s));
        stand.click(u"kx-confirm"_s);
        // The question has to be gone before the button is looked at, or the second tap would land
        // on the dialog.
        QTRY_VERIFY(!stand.find(u"kx-confirm"_s));
        QTRY_VERIFY(stand.find(remove)->property("loading").toBool());
        stand.click(remove);
        // Gives a wrongly opened second question time to appear, while staying well inside the 800
        // ms.
        QTest::qWait(200);
        if (stand.find(u"kx-confirm"_s)) stand.click(u"kx-confirm"_s);  // a second question would send a second request
        QTRY_COMPARE(stand.text(u"account-devices-count"_s), u"1 / 3 ›"_s);
        // Longer than the 800 ms delay, so that a late second request or an error message would
        // show before the final checks.
        QTest::qWait(900);
        QCOMPARE(stand.requests(u"/auth/devices/"_s + phone, "DELETE"), 1);
        QCOMPARE(stand.snackBar(), QString());
    }

    // "Thử lại" after a failed device list keeps the failure on screen with its retry busy until the list comes.
    void aDeviceListRetryShowsItsBusyState_data() {
        // The columns name the page, the item that shows the failure, the item to tap and the item
        // that shows the running retry. They differ because the account page's error line is
        // itself the button, while the devices page has a separate one.
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("retry");
        QTest::addColumn<QString>("busy");  // the named item that shows the retry runs
        QTest::newRow("account page") << u"/tai-khoan"_s << u"account-devices-error"_s << u"account-devices-error"_s
                                      << u"account-inline-busy"_s;
        QTest::newRow("devices page") << u"/thiet-bi"_s << u"devices-error"_s << u"kx-retry"_s << u"kx-retry"_s;
    }
    void aDeviceListRetryShowsItsBusyState() {
        QFETCH(QString, location);
        QFETCH(QString, failure);
        QFETCH(QString, retry);
        QFETCH(QString, busy);
        AccountScreenStand stand;
        stand.signIn();
        const QString devices = u"/api/v1/auth/devices"_s;
        // Answers the device list with a 500, so the page opens in its failed state.
        stand.session.s.server.addFault({{u"path"_s, devices}, {u"method"_s, u"GET"_s}, {u"kind"_s, u"status"_s}, {u"status"_s, 500}});
        stand.open(location, location == u"/tai-khoan"_s ? kPhone : QSize(400, 900));
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(failure));
        // The failure has to go before the retry, or the retry would fail as well. The delay that
        // replaces it keeps the retry running for 600 ms.
        stand.session.s.server.clearFaults();
        stand.session.s.server.addFault({{u"path"_s, devices}, {u"kind"_s, u"delay"_s}, {u"delayMs"_s, 600}});
        stand.click(retry);
        // At 200 ms the retry is under way but can't have finished, so the failure must still be
        // on screen with its busy state.
        QTest::qWait(200);
        QVERIFY(stand.find(failure));
        QQuickItem* waiting = stand.find(stand.find(failure), busy);
        QVERIFY(waiting);
        // The devices page's retry button is there at rest too, so its loading flag must be
        // checked. The account page's busy item proves it by being there.
        if (busy == u"kx-retry"_s) QVERIFY(waiting->property("loading").toBool());
        QTRY_VERIFY(!stand.find(failure));
        // The failure going away is not enough: this machine's row shows that the list really
        // came.
        QVERIFY(stand.find((location == u"/tai-khoan"_s ? u"account-device-"_s : u"device-"_s) + stand.rowId));
    }

    // The quick settings write the app setting and only the show flag of the stored subtitle style.
    void quickSettingsWrite() {
        AccountScreenStand stand;
        stand.signIn();
        stand.open(u"/tai-khoan"_s, kPhone);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(u"setting-subtitlesShown"_s));
        // Waits until the stored settings are loaded, so that the change below starts from them.
        waitForTask(stand.scope->future(settings::appSettingsProvider));
        stand.click(u"setting-preferredAudio"_s);
        QTRY_VERIFY(stand.find(u"settings-option-1"_s));
        // Chooses the second option with the keyboard, which also shows that the menu can be used
        // without a mouse.
        stand.find(u"settings-option-1"_s)->forceActiveFocus();
        QTest::keyClick(stand.view.get(), Qt::Key_Return);
        // Reads the database, not the screen, and polls because the write ends some time after the
        // key press.
        QTRY_COMPARE(waitForTask(stand.session.database.getValue(settings::settingKeys::preferredAudio.storageKey())),
                     std::optional<QString>(u"dub"_s));
        stand.click(u"setting-subtitlesShown"_s);
        QTRY_VERIFY(!stand.find(u"setting-subtitlesShown"_s)->property("value").toBool());
        const std::optional<QString> style = waitForTask(stand.session.database.getValue(u"subtitle.style.v1"_s));
        QVERIFY(style);
        const QJsonObject json = QJsonDocument::fromJson(style->toUtf8()).object();
        QCOMPARE(json.value(u"show"_s), QJsonValue(false));
        // Sets the one changed flag back and compares with the default style: if the switch had
        // altered any other field, the two would differ.
        player::SubtitleStyle shown = player::SubtitleStyle::fromJson(json);
        shown.show = true;
        QCOMPARE(shown, player::SubtitleStyle());
    }

    // "Đã tải" replaces the location; the profile is pushed above the account page.
    void linksOpen() {
        AccountScreenStand stand;
        // The downloads link appears when this feature is on; phoneWithoutConfiguration shows the
        // page without it.
        stand.config.features.offline = true;
        stand.signIn();
        stand.open(u"/tai-khoan"_s, kPhone);
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(u"account-link-/ho-so"_s));
        stand.click(u"account-link-/ho-so"_s);
        QTRY_COMPARE(stand.appRouter->location(), u"/ho-so"_s);
        // Something to pop means that the profile was put above the account page and did not
        // replace it.
        QVERIFY(stand.appRouter->canPop());
        stand.appRouter->pop();
        // Exactly one phone page must be left, so that the next link is not looked up on a page
        // that is still leaving.
        QTRY_COMPARE(stand.countNamed(u"account-phone"_s), 1);
        QTRY_VERIFY(stand.find(u"account-link-/da-tai"_s));
        QTest::qWait(500);  // the page has slid back in
        stand.click(u"account-link-/da-tai"_s);
        QTRY_COMPARE(stand.appRouter->location(), u"/da-tai"_s);
        QVERIFY(!stand.appRouter->canPop());
    }

    // 864 is the narrowest content with the two columns side by side. At 863 they are stacked, and
    // the aside takes the full 863.
    void desktopWidths_data() {
        QTest::addColumn<int>("content");
        QTest::addColumn<int>("aside");
        QTest::addColumn<bool>("beside");
        QTest::newRow("864") << 864 << 280 << true;
        QTest::newRow("1240") << 1240 << 320 << true;
        QTest::newRow("863") << 863 << 863 << false;
    }
    void desktopWidths() {
        QFETCH(int, content);
        QFETCH(int, aside);
        QFETCH(bool, beside);
        AccountScreenStand stand;
        stand.signIn();
        stand.open(u"/tai-khoan"_s, {1600, 1200});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(u"account-desktop"_s));
        // The part of the window outside the page is measured, not assumed, so the test holds
        // whatever the frame around the page takes.
        const int chrome = 1600 - int(stand.find(u"account-desktop"_s)->width());
        // The page is 64 wider than its content. For a content of 864 the page must be 928, and
        // the window that much plus the surrounding part.
        stand.view->resize(content + 64 + chrome, 1200);
        // The layout follows the resize later, so positions are read after the width has arrived.
        // This also fails if the surrounding part changes its width at the new size.
        QTRY_COMPARE(int(stand.find(u"account-desktop"_s)->width()), content + 64);
        const QRectF asideRect = stand.rectOf(u"account-aside"_s);
        const QRectF tabs = stand.rectOf(u"account-tab-section"_s);
        QCOMPARE(int(asideRect.width()), aside);
        // Equal top edges mean side by side; stacked, the tabs start below the aside. The gap is
        // checked just for the first case, as there is none between columns when stacked.
        QCOMPARE(tabs.top() == asideRect.top(), beside);
        if (beside) QCOMPARE(int(tabs.left() - asideRect.right()), 24);
    }

    // The panes cut their previews: 18 favourites and 10 notifications with see-all links; unread rows are
    // bold; payments name the place and "—" without a date; the history grid of 500 has two tiles of 243.
    void desktopPanes() {
        AccountScreenStand stand;
        // These lists replace the server's answers and have to be in place before the page opens.
        // Twenty favourites and twenty notices exceed the limits of 18 and 10, so the cut and the
        // see-all links show.
        stand.extraOverrides = {account::accountFavoritesProvider.overrideWithValue(favorites(20)),
                                account::accountNotificationsProvider.overrideWithValue(unreadNotices(20)),
                                account::accountPaymentsProvider.overrideWithValue(test::twoPaymentOrders()),
                                account::accountHistoryProvider.overrideWithValue(history(3))};
        stand.signIn();
        stand.open(u"/tai-khoan"_s, {1600, 2400});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(u"account-tab-favorites"_s));
        stand.click(u"account-tab-favorites"_s);
        QTRY_COMPARE(stand.countNamed(u"account-favorite-tile"_s), 18);
        QVERIFY(stand.find(u"account-see-all-/yeu-thich"_s));

        stand.click(u"account-tab-notifications"_s);
        QTRY_COMPARE(stand.countNamed(u"account-notification-row"_s), 10);
        for (QQuickItem* row : test::visibleNamedItems(stand.view->contentItem(), u"account-notification-row"_s)) QVERIFY(row->property("bold").toBool());
        QVERIFY(stand.find(u"account-see-all-/thong-bao"_s));

        stand.click(u"account-tab-payments"_s);
        QTRY_COMPARE(stand.countNamed(u"account-payment-row"_s), 2);
        // A row has five cells: product, price, date, place and state. mid(1, 4) skips the first
        // order's product, and mid(5) is the whole second row, so an extra cell would fail the
        // check.
        const QStringList cells = namedTexts(stand.view->contentItem(), u"account-payment-row"_s);
        QCOMPARE(cells.mid(1, 4), (QStringList{u"299.000 đ"_s, formatDateVi(test::twoPaymentOrders()[0].createdAt), u"Web"_s, u"Thành công"_s}));
        QCOMPARE(cells.mid(5), (QStringList{u"VIP 1 tháng"_s, u"59.000 đ"_s, u"—"_s, u"App"_s, u"Thành công"_s}));

        stand.click(u"account-tab-history"_s);
        // The window is still 1600 wide here, as at the start, so the same subtraction gives the
        // surrounding width.
        const int chrome = 1600 - int(stand.find(u"account-desktop"_s)->width());
        stand.view->resize(500 + 64 + chrome, 2400);
        // At this width the columns are stacked and the tab section gets the full 500.
        QTRY_COMPARE(int(stand.rectOf(u"account-tab-section"_s).width()), 500);
        QTRY_COMPARE(stand.countNamed(u"account-history-tile"_s), 3);
        const QList<QQuickItem*> tiles = test::visibleNamedItems(stand.view->contentItem(), u"account-history-tile"_s);
        // Two tiles of 243 take 486 of the 500 and leave 14 for the gap. The third tile has no
        // room beside them and starts a new line.
        QCOMPARE(tiles[0]->width(), 243.0);
        QCOMPARE(tiles[1]->y(), tiles[0]->y());
        QVERIFY(tiles[2]->y() > tiles[0]->y());
    }

    // A sub-page opened directly has nothing to pop: back goes to the account page.
    void subPageBackGoesToAccount() {
        AccountScreenStand stand;
        stand.signIn();
        // Opened as the first location, with no account page beneath it to return to.
        stand.open(u"/thiet-bi"_s, {1280, 900});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(u"account-page-back"_s));
        stand.click(u"account-page-back"_s);
        QTRY_COMPARE(stand.appRouter->location(), u"/tai-khoan"_s);
    }

    // This machine first with its version; a name of blanks is refused; the same name with blanks sends
    // nothing; a new name is sent and shown.
    void devicesPageRename() {
        AccountScreenStand stand;
        stand.signIn();
        const QString phone = stand.addPhone();
        stand.open(u"/thiet-bi"_s, {1280, 900});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(u"device-"_s + stand.rowId));
        // This machine's row carries its version, which the account page's row in
        // phoneCountsAndDevices does not.
        QCOMPARE(stand.find(stand.find(u"device-"_s + stand.rowId), u"device-meta"_s)->property("text").toString(),
                 u"Đang dùng · bản 1.0.59"_s);
        QVERIFY(stand.rectOf(u"device-"_s + stand.rowId).top() < stand.rectOf(u"device-"_s + phone).top());
        QCOMPARE(stand.text(u"devices-count"_s), u"2 / 3"_s);
        QCOMPARE(stand.find(u"devices-tv-link"_s), nullptr);

        // Looks the field up anew on each use: the rename box closes and opens again in this test,
        // and a kept pointer would refer to a deleted item.
        const auto field = [&] { return stand.find(stand.find(u"device-rename-field"_s), u"kx-field-input"_s); };
        stand.click(u"device-rename-"_s + phone);
        QTRY_VERIFY(stand.find(u"device-rename-field"_s));
        const QString current = field()->property("text").toString();
        QCOMPARE(current, u"Điện thoại của Hà"_s);
        // Writes the text straight into the field, because the test is about what saving does with
        // it and not about typing.
        field()->setProperty("text", u"   "_s);
        stand.click(u"device-rename-save"_s);
        // The box stays open with the error in it, so the next text can be entered without opening
        // it again.
        QTRY_COMPARE(stand.find(u"device-rename-field"_s)->property("error").toString(), u"Tên thiết bị không được để trống"_s);
        // With its blanks trimmed this equals the present name. The box closes as if saved, and
        // the request count at the end shows that nothing was sent.
        field()->setProperty("text", u"  "_s + current + u"  "_s);
        stand.click(u"device-rename-save"_s);
        QTRY_COMPARE(stand.find(u"device-rename-field"_s), nullptr);

        stand.click(u"device-rename-"_s + phone);
        QTRY_VERIFY(stand.find(u"device-rename-field"_s));
        // The inner run of three blanks shrinks to one and the ends are trimmed, so the message
        // names "Máy của Hà".
        field()->setProperty("text", u"  Máy   của Hà "_s);
        stand.click(u"device-rename-save"_s);
        QTRY_COMPARE(stand.snackBar(), u"Đã đổi tên thành \"Máy của Hà\"."_s);
        // Three saves, one request: the refused name and the unchanged one never reached the
        // server.
        QCOMPARE(stand.requests(u"/auth/devices/"_s + phone, "PATCH"), 1);
    }

    // A server without renaming (405 or a bare 404) turns renaming off for the run.
    void renameUnsupported_data() {
        QTest::addColumn<QString>("answer");
        QTest::newRow("405") << u"405"_s;
        QTest::newRow("bare 404") << u"404"_s;
    }
    void renameUnsupported() {
        QFETCH(QString, answer);
        AccountScreenStand stand;
        stand.signIn();
        const QString phone = stand.addPhone();
        // Switches the server to the chosen answer. The status is checked so that a switch that
        // did not take is seen here and not as a puzzling failure later.
        QCOMPARE(stand.session.s.server.admin("POST", u"/__admin/auth/device-rename"_s, {{u"answer"_s, answer}}).status, 200);
        stand.open(u"/thiet-bi"_s, {1280, 900});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(u"device-rename-"_s + phone));
        stand.click(u"device-rename-"_s + phone);
        QTRY_VERIFY(stand.find(u"device-rename-field"_s));
        stand.find(stand.find(u"device-rename-field"_s), u"kx-field-input"_s)->setProperty("text", u"TV mới"_s);
        stand.click(u"device-rename-save"_s);
        QTRY_COMPARE(stand.snackBar(), u"Máy chủ chưa hỗ trợ đổi tên thiết bị."_s);
        // The button goes from both rows, not just from the device that was tried, because the
        // answer concerns the server and not the device.
        QCOMPARE(stand.find(u"device-rename-"_s + phone), nullptr);
        QCOMPARE(stand.find(u"device-rename-"_s + stand.rowId), nullptr);
    }

    // A device gone meanwhile: NOT_FOUND reloads the list and says so.
    void renameOfARemovedDevice() {
        AccountScreenStand stand;
        stand.signIn();
        const QString phone = stand.addPhone();
        stand.open(u"/thiet-bi"_s, {1280, 900});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(u"device-rename-"_s + phone));
        // Removes the phone behind the page's back: its list is not reloaded, so the rename button
        // is still there to click.
        waitForTask(stand.session.s.auth.removeDevice(phone, false));
        stand.click(u"device-rename-"_s + phone);
        QTRY_VERIFY(stand.find(u"device-rename-field"_s));
        stand.find(stand.find(u"device-rename-field"_s), u"kx-field-input"_s)->setProperty("text", u"TV mới"_s);
        stand.click(u"device-rename-save"_s);
        QTRY_COMPARE(stand.snackBar(), u"Máy này đã được gỡ trước đó."_s);
        // The reload runs after the message, so the row's going is polled.
        QTRY_COMPARE(stand.find(u"device-"_s + phone), nullptr);
        // Renaming stays available for the device that is left; a NOT_FOUND from the service must
        // not be taken for a server without renaming.
        QVERIFY(stand.find(u"device-rename-"_s + stand.rowId));
    }

    // Signing out this machine from the devices page ends at the sign-in page without a toast.
    void signOutThisMachine() {
        AccountScreenStand stand;
        stand.signIn();
        stand.open(u"/thiet-bi"_s, {1280, 900});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        QTRY_VERIFY(stand.find(u"device-remove-"_s + stand.rowId));
        stand.click(u"device-remove-"_s + stand.rowId);
        QTRY_VERIFY(stand.find(u"kx-confirm"_s));
        stand.click(u"kx-confirm"_s);
        // Compares the start of the location, so anything that follows the sign-in path is
        // accepted.
        QTRY_VERIFY(stand.appRouter->location().startsWith(u"/dang-nhap"_s));
        QCOMPARE(stand.snackBar(), QString());
    }

    // The licence page lists each package once however often it opens; an empty version shows no line.
    void licencePage() {
        AccountScreenStand stand;
        // Cleared before the sign-in and the opening, so the licence page meets an empty version
        // from the start.
        stand.identity.appVersion.clear();
        stand.signIn();
        stand.open(u"/tai-khoan"_s, {1280, 1600});
        QVERIFY(QTest::qWaitForWindowExposed(stand.view.get()));
        // The second round would show doubled packages if opening the page registered them again.
        for (int opening = 0; opening < 2; ++opening) {
            // This link is named by its label, where the links in the tests above are named by
            // their path.
            QTRY_VERIFY(stand.find(u"account-link-Giấy phép mã nguồn mở"_s));
            stand.click(u"account-link-Giấy phép mã nguồn mở"_s);
            QTRY_VERIFY(stand.find(u"licenses-page"_s));
            QTRY_COMPARE(stand.countNamed(u"licenses-package"_s), 10);  // Noto Serif joined the fonts
            QCOMPARE(stand.find(u"licenses-version"_s), nullptr);
            stand.click(u"licenses-back"_s);
            // Waits until the page is gone; otherwise the next round could find the closing page
            // and count its packages.
            QTRY_COMPARE(stand.find(u"licenses-page"_s), nullptr);
        }
    }
};

// Creates an application with a GUI, which the windows in these tests need; the page rules' test
// does without one.
QTEST_MAIN(TestAccountScreen)
#include "tst_account_screen.moc"
