// The shop page's operations against the stand-in: an item card's action, buying with its answers and
// refusals, the duplicate-purchase question, wearing and taking off, and the busy item.

#include "core/network/api_providers.h"
#include "data/session/signed_in_provider.h"
#include "features/shop/shop_page_model.h"
#include "features/shop/shop_providers.h"
#include "stand_in_api.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::shop;
using namespace Qt::Literals::StringLiterals;
using test::DevServer;

namespace {

const QString kBuyPath = u"/api/v1/shop/buy"_s;
const QString kUsePath = u"/api/v1/shop/use"_s;
const QString kItemsPath = u"/api/v1/shop/items"_s;
const QString kMePath = u"/api/v1/shop/me"_s;

// The kind picks the verb of the buy question, so a test that reads that text must pass the right
// one: phap-bao gives "Luyện hóa", dan-duoc gives "Sử dụng".
ShopItem itemOf(const QString& id, const QString& title, qint64 price, const QString& kind = u"phap-bao"_s) {
    ShopItem item;
    item.id = id;
    item.title = title;
    item.price = price;
    item.kind = kind;
    return item;
}

// Wrapped because act takes a QVariant, where an invalid one means that nobody is signed in.
QVariant balanceOf(qint64 tuvi, qint64 linhthach) {
    ShopBalance balance;
    balance.tuvi = tuvi;
    balance.linhthach = linhthach;
    return QVariant::fromValue(balance);
}

// A signed-in page with its own server, so that request counts belong to one test. The constructor
// signs in, builds the scope, attaches the page and waits for the first two reads; tests then call
// the page and compare its signals and the request counts.
struct Rig {
    explicit Rig(const char* userId, std::vector<ProviderOverride> extra = {}) : userId(QString::fromLatin1(userId)) {
        stand.signIn(this->userId);
        // The lambda captures this and the scope holds the address of stand.api, so a Rig must
        // stay where it was built.
        std::vector<ProviderOverride> overrides{
            network::apiClientProvider.overrideWithValue(&stand.api),
            auth::signedInProvider.overrideWith([this](Ref&) -> std::optional<auth::SignedIn> {
                auth::SignedIn signedIn;
                signedIn.user.id = this->userId;
                return signedIn;
            })};
        // A test that brings its own overrides may keep the reads from reaching the server, as the
        // throwing repository below does, so the wait for them is skipped.
        const bool readsShop = extra.empty();
        overrides.insert(overrides.end(), extra.begin(), extra.end());
        scope = std::make_unique<ProviderScope>(std::move(overrides));
        page.attach(*scope);
        // The page watches both providers while it is shown.
        catalog = scope->listen(shopCatalogProvider, [](const AsyncValue<ShopCatalog>&) {}, true);
        me = scope->listen(shopMeProvider, [](const AsyncValue<std::optional<ShopMe>>&) {}, true);
        if (!readsShop) return;
        // Both first reads are counted before a test starts, so a later count of 2 means one
        // reload.
        QTRY_COMPARE(stand.server.requestCount(kMePath), 1);
        QTRY_COMPARE(stand.server.requestCount(kItemsPath), 1);
    }

    // Makes one request to the path fail; the one after it gets the server's normal answer. The
    // message is "Lỗi " plus the code, which lets a test tell the server's own text from the
    // shop's.
    void fault(int status, const QString& code, const QString& path = kBuyPath) {
        stand.server.addFault({{"path", path}, {"kind", "status"}, {"status", status}, {"times", 1},
                               {"body", QJsonObject{{"error", QJsonObject{{"code", code}, {"message", u"Lỗi "_s + code}}}}}});
    }
    // Empty before the first toast, so it can be polled while an answer is still on its way.
    QString lastToast() const { return toasts.isEmpty() ? QString() : toasts.last().first().toString(); }
    int reads(const QString& path) { return stand.server.requestCount(path); }

    QString userId;
    // The order of these members matters. They are destroyed from last to first, so the
    // subscriptions go before the scope, and the scope before the API it points to.
    test::StandInApi stand;
    std::unique_ptr<ProviderScope> scope;
    ProviderSubscription catalog;
    ProviderSubscription me;
    ShopPageModel page;
    // Declared after page, because these initialisers take its address and connect to it.
    QSignalSpy toasts{&page, &ShopPageModel::toast};
    QSignalSpy navigations{&page, &ShopPageModel::navigate};
    QSignalSpy buyQuestions{&page, &ShopPageModel::confirmBuy};
    QSignalSpy retryQuestions{&page, &ShopPageModel::confirmRetry};
};

}  // namespace

class TestShopPage : public QObject {
    Q_OBJECT

private slots:
    // Takes one item through three balances: none leads to the sign-in page, 350 stones against a
    // price of 1,200 give a toast, and 5,000 raise the buy question.
    void anItemCardActsByItsView() {
        Rig rig(DevServer::vipUserId);
        const ShopItem sword = itemOf(u"can-khon-kinh"_s, u"Càn Khôn Kính"_s, 1200);
        rig.page.act(sword, QVariant());  // signed out: no balance
        QCOMPARE(rig.navigations.size(), 1);
        QCOMPARE(rig.navigations.first().first().toString(), u"/dang-nhap"_s);

        rig.page.act(sword, balanceOf(5000, 350));  // cannot afford
        QCOMPARE(rig.lastToast(), u"Cần 1.200 linh thạch."_s);
        QCOMPARE(rig.buyQuestions.size(), 0);

        rig.page.act(sword, balanceOf(5000, 5000));
        QCOMPARE(rig.buyQuestions.size(), 1);
        QCOMPARE(rig.buyQuestions.first().at(1).toString(), u"Luyện hóa Càn Khôn Kính?"_s);
        QCOMPARE(rig.buyQuestions.first().at(2).toString(), u"Tốn 1.200 linh thạch."_s);
        rig.page.act(itemOf(u"tu-linh-dan"_s, u"Tụ Linh Đan"_s, 30, u"dan-duoc"_s), balanceOf(5000, 5000));
        QCOMPARE(rig.buyQuestions.last().at(1).toString(), u"Sử dụng Tụ Linh Đan?"_s);
        // act stops at the question; the request needs a separate call to buy.
        QCOMPARE(rig.reads(kBuyPath), 0);
    }

    void aPurchaseTellsAndReloadsWhileOneRunsAtATime() {
        Rig rig(DevServer::vipUserId);
        const ShopItem pill = itemOf(u"tu-linh-dan"_s, u"Tụ Linh Đan"_s, 30, u"dan-duoc"_s);
        rig.page.buy(pill);
        // Read without returning to the event loop, so buy must mark the item busy before it
        // returns. That is what turns the next two calls away.
        QCOMPARE(rig.page.busyItemId(), u"tu-linh-dan"_s);
        rig.page.buy(itemOf(u"thanh-van-kiem"_s, u"Thanh Vân Kiếm"_s, 120));
        rig.page.act(pill, balanceOf(5000, 5000));  // no question while an item is busy
        QCOMPARE(rig.buyQuestions.size(), 0);
        QTRY_COMPARE(rig.toasts.size(), 1);
        QVERIFY(rig.lastToast().startsWith(u"Đã mua Tụ Linh Đan"_s));
        QCOMPARE(rig.reads(kBuyPath), 1);
        QVERIFY(rig.page.busyItemId().isEmpty());
        QTRY_COMPARE(rig.reads(kItemsPath), 2);
        QTRY_COMPARE(rig.reads(kMePath), 2);
    }

    // An empty message leaves nothing to show, so the toast is built from the item's title.
    void anEmptyMessageNamesTheItem() {
        Rig rig(DevServer::vipUserId);
        rig.stand.server.addFault({{"path", kBuyPath}, {"kind", "status"}, {"status", 200}, {"times", 1},
                                   {"body", QJsonObject{{"ok", true}, {"message", ""}}}});
        rig.page.buy(itemOf(u"tu-linh-dan"_s, u"Tụ Linh Đan"_s, 30, u"dan-duoc"_s));
        QTRY_COMPARE(rig.toasts.size(), 1);
        QCOMPARE(rig.lastToast(), u"Đã mua Tụ Linh Đan."_s);
    }

    void aDuplicateIsAskedAboutOnceTheItemIsFree() {
        Rig rig(DevServer::vipUserId);
        rig.fault(409, u"CONFLICT"_s);
        const ShopItem pill = itemOf(u"tu-linh-dan"_s, u"Tụ Linh Đan"_s, 30, u"dan-duoc"_s);
        QString busyWhenAsked = u"unset"_s;
        // Buys again from inside the signal. A busy page drops buy, so the item must be freed
        // before confirmRetry is emitted, or the second request would not go out and the count
        // would stay at 1.
        connect(&rig.page, &ShopPageModel::confirmRetry, &rig.page, [&](const ShopItem& item, const QString&) {
            busyWhenAsked = rig.page.busyItemId();
            rig.page.buy(item);  // the user confirms
        });
        rig.page.buy(pill);
        QTRY_COMPARE(rig.retryQuestions.size(), 1);
        QCOMPARE(busyWhenAsked, QString());
        QCOMPARE(rig.retryQuestions.first().at(1).toString(), u"Giao dịch bị trùng, hãy thử lại."_s);
        QTRY_COMPARE(rig.reads(kBuyPath), 2);
        QTRY_VERIFY(rig.lastToast().startsWith(u"Đã mua Tụ Linh Đan"_s));
        QVERIFY(rig.page.busyItemId().isEmpty());
    }

    // Refusals about stones, tu vi or ownership are followed by a new read of both the catalogue
    // and the user's state; an item that is gone causes neither.
    void refusals_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("reloads");
        QTest::newRow("linh thạch") << u"NOT_ENOUGH_LINHTHACH"_s << u"Bạn chưa đủ linh thạch."_s << true;
        QTest::newRow("tu vi") << u"NOT_ENOUGH_TUVI"_s << u"Bạn chưa đủ tu vi để mua vật phẩm này."_s << true;
        QTest::newRow("owned") << u"ALREADY_OWNED"_s << u"Bạn đã sở hữu vật phẩm này."_s << true;
        QTest::newRow("gone") << u"ITEM_NOT_FOUND"_s << u"Vật phẩm không còn trong Zu Rad Eva."_s << false;
    }
    void refusals() {
        QFETCH(QString, code);
        QFETCH(QString, text);
        QFETCH(bool, reloads);
        Rig rig(DevServer::vipUserId);
        rig.fault(400, code);
        rig.page.buy(itemOf(u"tu-linh-dan"_s, u"Tụ Linh Đan"_s, 30, u"dan-duoc"_s));
        QTRY_COMPARE(rig.toasts.size(), 1);
        QCOMPARE(rig.lastToast(), text);
        QVERIFY(rig.page.busyItemId().isEmpty());
        // An absent reload cannot be waited for, so a wrong one gets 100 ms to show up before the
        // counts are compared.
        QTest::qWait(100);
        QCOMPARE(rig.reads(kItemsPath), reloads ? 2 : 1);
        QCOMPARE(rig.reads(kMePath), reloads ? 2 : 1);
    }

    // No fault is set: the server refuses by its own data. buy is called directly, past the
    // affordability check in act. The second refusal names tu vi, although 20 stones would not
    // cover 1,200 either.
    void theStandInRefusesWithTheShopsCodes() {
        Rig rig(DevServer::freeUserId);  // 20 linh thạch
        rig.page.buy(itemOf(u"bach-ho-con"_s, u"Bạch Hổ Con"_s, 200, u"linh-thu"_s));
        QTRY_COMPARE(rig.toasts.size(), 1);
        QCOMPARE(rig.lastToast(), u"Bạn chưa đủ linh thạch."_s);
        rig.page.buy(itemOf(u"can-khon-kinh"_s, u"Càn Khôn Kính"_s, 1200));
        QTRY_COMPARE(rig.toasts.size(), 2);
        QCOMPARE(rig.lastToast(), u"Bạn chưa đủ tu vi để mua vật phẩm này."_s);
    }

    void wearingAndTakingOff() {
        Rig rig(DevServer::vipUserId);
        InventoryItem gourd;
        gourd.id = u"tu-kim-ho-lo"_s;
        gourd.title = u"Tử Kim Hồ Lô"_s;
        rig.page.toggle(gourd);
        QCOMPARE(rig.page.busyItemId(), gourd.id);
        rig.page.toggle(gourd);  // refused while busy
        QTRY_COMPARE(rig.toasts.size(), 1);
        QCOMPARE(rig.lastToast(), u"Đã mặc Tử Kim Hồ Lô."_s);
        QCOMPARE(rig.stand.server.lastRequestBody(kUsePath).value("equipped").toBool(), true);
        QCOMPARE(rig.reads(kUsePath), 1);
        QTRY_COMPARE(rig.reads(kMePath), 2);

        // toggle asks for the opposite of the state in the item it is given, and the page does not
        // update this local copy, so the test sets it by hand.
        gourd.equipped = true;
        rig.page.toggle(gourd);
        QTRY_COMPARE(rig.toasts.size(), 2);
        QCOMPARE(rig.lastToast(), u"Đã tháo Tử Kim Hồ Lô."_s);

        rig.fault(409, u"EQUIP_LIMIT"_s, kUsePath);
        rig.page.toggle(gourd);
        QTRY_COMPARE(rig.toasts.size(), 3);
        QCOMPARE(rig.lastToast(), u"Lỗi EQUIP_LIMIT"_s);
        QVERIFY(rig.page.busyItemId().isEmpty());
    }

    // A failure that is not the service's still frees the item and is told.
    void anyFailureFreesTheItem() {
        // The override throws when the repository is asked for, before a request can be made.
        // Passing it as an extra also skips Rig's wait for the first reads.
        Rig rig(DevServer::vipUserId, {shopRepositoryProvider.overrideWith([](Ref&) -> ShopRepository* {
                    throw std::runtime_error("no repository");
                })});
        InventoryItem gourd;
        gourd.id = u"tu-kim-ho-lo"_s;
        gourd.title = u"Tử Kim Hồ Lô"_s;
        rig.page.toggle(gourd);
        QTRY_COMPARE(rig.toasts.size(), 1);
        QCOMPARE(rig.lastToast(), u"Có lỗi xảy ra, thử lại sau."_s);
        QVERIFY(rig.page.busyItemId().isEmpty());
        rig.page.buy(itemOf(u"tu-linh-dan"_s, u"Tụ Linh Đan"_s, 30, u"dan-duoc"_s));
        QTRY_COMPARE(rig.toasts.size(), 2);
        QVERIFY(rig.page.busyItemId().isEmpty());
    }

    void answersAfterThePageClosedAreDropped() {
        // Rig's subscriptions stay alive here, so a reload set off by the late answer would show
        // as a second read of the items.
        Rig rig(DevServer::vipUserId);
        rig.stand.server.addFault({{"path", kBuyPath}, {"kind", "delay"}, {"delayMs", 200}});
        // rig.page lives as long as the Rig, so a second model is made that can be destroyed while
        // its purchase is pending.
        auto page = std::make_unique<ShopPageModel>();
        page->attach(*rig.scope);
        QSignalSpy toasts(page.get(), &ShopPageModel::toast);
        page->buy(itemOf(u"tu-linh-dan"_s, u"Tụ Linh Đan"_s, 30, u"dan-duoc"_s));
        page.reset();
        QTRY_COMPARE(rig.reads(kBuyPath), 1);
        // Twice the 200 ms delay, so the answer has had time to arrive before the count is
        // compared.
        QTest::qWait(400);
        QCOMPARE(rig.reads(kItemsPath), 1);
    }
};

QTEST_MAIN(TestShopPage)
#include "tst_shop_page.moc"
