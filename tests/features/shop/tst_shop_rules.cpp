// The shop's rules: the action each item offers for a balance, sections and tabs, the swipe between tabs, the
// realm line and the texts of failed calls; and the user's shop state read again for another user against
// the stand-in.

#include "core/network/api_exception.h"
#include "features/shop/shop_logic.h"
#include "features/shop/shop_providers.h"
#include "stand_in_scope.h"
#include "test_user.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::shop;
using namespace Qt::Literals::StringLiterals;
using test::testUserProvider;
using test::waitForTask;

namespace {

// Price comes first here, whereas ShopBalance takes tu vi first. The kind linh-thu gives the buy
// label "Sử dụng".
ShopItem item(qint64 price, qint64 tuvi) {
    ShopItem made;
    made.id = u"kiem-thanh-van"_s;
    made.title = u"Kiếm Thanh Vân"_s;
    made.kind = u"linh-thu"_s;
    made.price = price;
    made.requiredTuvi = tuvi;
    made.requiredRealm = u"Trúc Cơ"_s;
    return made;
}

// The status is 409 whatever the code, so the code and the message are what tell these errors
// apart.
network::ApiException apiError(const QString& code, const QString& message = u"Lỗi máy chủ."_s) {
    return network::ApiException(code, message, 409);
}

}  // namespace

// The slots call the rule functions directly, without a server, except the last, which runs the
// user-state provider in a scope. A slot ending in _data fills the table that Qt Test feeds, row
// by row, to the slot of the same name without the suffix.
class TestShopRules : public QObject {
    Q_OBJECT

private slots:
    void itemActions_data() {
        QTest::addColumn<ShopItem>("item");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("stonesOk");
        QTest::addColumn<bool>("tuviOk");
        QTest::addColumn<QString>("note");
        const ShopBalance balance{500, 300};  // tu vi 500, linh thạch 300

        // With 500 tu vi and 300 stones, a price of 100 passes and a need of 900 tu vi does not,
        // so tuviOk is false. The action is still owned: ownership is decided before the
        // shortfalls, while the two flags are worked out regardless.
        ShopItem owned = item(100, 900);
        owned.owned = true;
        QTest::newRow("owned beats too little tu vi") << owned << u"ShopAction.owned"_s << u"Đã sở hữu"_s << true << false
                                                      << u"Bạn đã sở hữu vật phẩm này."_s;
        // stackable cancels the owned case, so the item can be bought again.
        ShopItem stackable = item(100, 100);
        stackable.owned = true;
        stackable.stackable = true;
        QTest::newRow("stackable owned buys again") << stackable << u"ShopAction.buy"_s << u"Sử dụng"_s << true << true << QString();
        // 300 against 300 and 500 against 500: both limits are inclusive.
        QTest::newRow("equal tu vi and price pass") << item(300, 500) << u"ShopAction.buy"_s << u"Sử dụng"_s << true << true << QString();
        // One too many on both sides, so both flags are false, and the tu vi shortfall picks the
        // action and the note.
        QTest::newRow("tu vi before linh thạch") << item(301, 501) << u"ShopAction.needTuvi"_s << u"Chưa đủ tu vi"_s << false << false
                                                 << u"Cần 501 tu vi (Trúc Cơ)."_s;
        QTest::newRow("too few linh thạch") << item(1200, 0) << u"ShopAction.needStone"_s << u"Thiếu linh thạch"_s << false << true
                                            << u"Cần 1.200 linh thạch."_s;
        // Affordable in both respects, yet a false canBuy blocks it. Without a reason the note is
        // a fixed text; in the row after it the item's own reason takes that place.
        ShopItem blocked = item(10, 10);
        blocked.canBuy = false;
        QTest::newRow("canBuy false, no reason") << blocked << u"ShopAction.blocked"_s << u"Không thể mua"_s << true << true
                                                 << u"Hiện chưa mua được vật phẩm này."_s;
        blocked.reason = u"Chỉ bán trong sự kiện."_s;
        QTest::newRow("canBuy false, a reason") << blocked << u"ShopAction.blocked"_s << u"Không thể mua"_s << true << true
                                                << u"Chỉ bán trong sự kiện."_s;
        ShopItem gear = item(10, 10);
        gear.kind = u"phap-bao"_s;
        gear.canBuy = true;
        QTest::newRow("phap-bao") << gear << u"ShopAction.buy"_s << u"Luyện hóa"_s << true << true << QString();
    }
    void itemActions() {
        QFETCH(ShopItem, item);
        // Must stay the balance the rows were worked out for, or the limit rows lose their
        // meaning.
        const ShopItemView view = shopItemView(item, ShopBalance{500, 300});
        QTEST(shopActionName(view.action), "action");
        QTEST(view.label, "label");
        QTEST(view.stonesOk, "stonesOk");
        QTEST(view.tuviOk, "tuviOk");
        QTEST(view.note.value_or(QString()), "note");
    }

    // A missing balance outranks the item's own state: even an owned item asks to sign in.
    void signedOutEveryItemAsksToSignIn() {
        ShopItem owned = item(0, 0);
        owned.owned = true;
        for (const ShopItem& each : {item(10, 10), owned}) {
            const ShopItemView view = shopItemView(each, std::nullopt);
            QCOMPARE(view.action, ShopAction::login);
            QCOMPARE(view.label, u"Đăng nhập"_s);
        }
        const QList<ShopTab> tabs = shopTabs({ShopCategory{u"linh-thu"_s, u"Linh thú"_s, {}, {}}}, false);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(tabs, (QList<ShopTab>{{u"linh-thu"_s, u"Linh thú"_s}, {kTopTab, u"Top Cường Giả"_s}}));
        QCOMPARE(shopTabs({}, true).size(), 2);
        // The bag is not among the signed-out tabs, so asking for it falls back to the first tab.
        QCOMPARE(currentShopTab(tabs, u"__inventory"_s), u"linh-thu"_s);
        QCOMPARE(currentShopTab(tabs, kTopTab), kTopTab);
    }

    void sectionsTakeTheDirectChildrenWithItems() {
        // The braces hold id, title, items and children. "sau" has an item but sits two levels
        // below "goc", so it gives no section; "trong" is a direct child but has no items. That
        // leaves "mot" and "hai", in their given order.
        ShopCategory grandchild{u"sau"_s, u"Sâu"_s, {item(1, 1)}, {}};
        ShopCategory first{u"mot"_s, u"Một"_s, {item(2, 2)}, {grandchild}};
        ShopCategory bare{u"trong"_s, u"Trống"_s, {}, {}};
        ShopCategory second{u"hai"_s, u"Hai"_s, {item(3, 3)}, {}};
        ShopCategory category{u"goc"_s, u"Gốc"_s, {}, {first, bare, second}};
        const QList<ShopSection> sections = shopSections(category);
        QCOMPARE(sections.size(), 2);
        QCOMPARE(sections.at(0).title, std::optional<QString>(u"Một"_s));
        QCOMPARE(sections.at(1).title, std::optional<QString>(u"Hai"_s));
        // The category's own items come first, in a section without a title.
        category.items = {item(4, 4)};
        QCOMPARE(shopSections(category).first().title, std::nullopt);
        QVERIFY(shopSections(bare).isEmpty());
    }

    // The tabs do not wrap around at either end, and an unknown id has no neighbour.
    void neighbouringTabs() {
        const QList<QString> ids{u"a"_s, u"b"_s, u"c"_s};
        QCOMPARE(adjacentShopTab(ids, u"b"_s, true), std::optional<QString>(u"c"_s));
        QCOMPARE(adjacentShopTab(ids, u"a"_s, false), std::nullopt);
        QCOMPARE(adjacentShopTab(ids, u"c"_s, true), std::nullopt);
        QCOMPARE(adjacentShopTab(ids, u"x"_s, true), std::nullopt);
    }

    // The limit of 350 is inclusive in both directions, and a negative velocity means forward:
    // -350 gives 1, 350 gives 0, and 349.9 either way gives -1.
    void swipes_data() {
        QTest::addColumn<double>("velocity");
        QTest::addColumn<int>("expected");  // -1 none, 1 forward, 0 back
        QTest::newRow("349.9") << 349.9 << -1;
        QTest::newRow("-349.9") << -349.9 << -1;
        QTest::newRow("-350") << -350.0 << 1;
        QTest::newRow("350") << 350.0 << 0;
        QTest::newRow("0") << 0.0 << -1;
    }
    void swipes() {
        QFETCH(double, velocity);
        QFETCH(int, expected);
        const std::optional<bool> forward = swipeForward(velocity);
        QCOMPARE(forward ? int(*forward) : -1, expected);
        QCOMPARE(swipeForward(std::nullopt), std::nullopt);
    }

    void realmLines() {
        Realm realm{u"Luyện Khí"_s, u"Trúc Cơ"_s, 5000, 24.7};
        QCOMPARE(realmProgressText(1234, realm), u"Tu vi 1.234 / 5.000 tới Trúc Cơ"_s);
        // Without a next realm there is no target to show, and the number is printed ungrouped,
        // 1234 rather than 1.234.
        realm.nextName.reset();
        QCOMPARE(realmProgressText(1234, realm), u"Tu vi 1234 · đã đạt cảnh giới cao nhất"_s);
    }

    // Three codes have a text of the shop's own; SERVER_ERROR has none, so the server's message is
    // shown as it came.
    void errorTexts_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("conflict") << u"CONFLICT"_s << u"Giao dịch bị trùng, hãy thử lại."_s;
        QTest::newRow("not enough tu vi") << u"NOT_ENOUGH_TUVI"_s << u"Bạn chưa đủ tu vi để mua vật phẩm này."_s;
        QTest::newRow("network") << u"NETWORK"_s << u"Không có mạng, hãy thử lại."_s;
        QTest::newRow("other") << u"SERVER_ERROR"_s << u"Lỗi máy chủ."_s;
    }
    void errorTexts() {
        QFETCH(QString, code);
        QFETCH(QString, text);
        QCOMPARE(shopErrorMessage(apiError(code)), text);
    }

    void theShopStateFollowsTheSignedInUser() {
        test::StandInScope stand;
        // signedInProvider follows testUserProvider here, so switching the test user re-runs what
        // watches it. The scope is declared after stand because it holds the address of the API.
        ProviderScope scope({network::apiClientProvider.overrideWithValue(&stand.stand.api),
                             auth::signedInProvider.overrideWith([](Ref& ref) { return ref.watch(testUserProvider); })});
        // Held to the end of the test so that the provider stays watched from one sign-in to the
        // next.
        const ProviderSubscription watching = scope.listen(shopMeProvider, [](const AsyncValue<std::optional<ShopMe>>&) {});
        QCOMPARE(waitForTask(scope.future(shopMeProvider)), std::nullopt);
        QCOMPARE(stand.server().requestCount(u"/api/v1/shop/me"_s), 0);

        const QString first = QString::fromLatin1(test::DevServer::vipUserId);
        // The server's session is switched first: changing the test user sets off the read, and by
        // then the API must act for that user.
        stand.stand.signIn(first);
        scope.notifier(testUserProvider)->signIn(first);
        const std::optional<ShopMe> vip = waitForTask(scope.future(shopMeProvider));
        QVERIFY(vip);
        QCOMPARE(vip->linhthach, 350);

        const QString second = QString::fromLatin1(test::DevServer::freeUserId);
        stand.stand.signIn(second);
        scope.notifier(testUserProvider)->signIn(second);
        const std::optional<ShopMe> free = waitForTask(scope.future(shopMeProvider));
        QVERIFY(free);
        QCOMPARE(free->linhthach, 20);
        // One read for each of the two users, and none while signed out.
        QCOMPARE(stand.server().requestCount(u"/api/v1/shop/me"_s), 2);
    }
};

QTEST_MAIN(TestShopRules)
#include "tst_shop_rules.moc"
