// The shop against the local stand-in over real sockets: the user's state, the catalogue with and
// without a signed-in user, buying under the shop's rules, equipping, and the leaderboard.

#include "data/shop/shop_repository.h"
#include "stand_in_api.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using network::ApiException;
using test::DevServer;
using test::failureOf;
using test::waitForTask;

namespace {

// Searches depth first: a category's own items come before its children, and the first match wins.
// The result is null if the id is nowhere in the tree. It points into the catalogue's item
// storage, so the catalogue has to stay alive while the pointer is used.
const ShopItem* findItem(const QList<ShopCategory>& categories, const QString& id) {
    for (const ShopCategory& category : categories) {
        for (const ShopItem& item : category.items) {
            if (item.id == id) return &item;
        }
        // The recursion takes a QList, while children are held in another container type, so they
        // are put into one first.
        const QList<ShopCategory> children(category.children.cbegin(), category.children.cend());
        if (const ShopItem* found = findItem(children, id)) return found;
    }
    return nullptr;
}

}  // namespace

// The tests send real requests through ShopRepository to a server that is started anew for each
// test and data row. Purchases and equipped flags therefore never carry over, and the starting
// amounts of 1280 tuvi and 350 linhthach can be relied on. Signing in or out on stand_ decides
// which user the next request speaks for. waitForTask() gives the result of a call, failureOf()
// the exception it ended with.
class TestShopRepository : public QObject {
    Q_OBJECT

    std::unique_ptr<test::StandInApi> stand_;

    // Builds a new repository on the shared api for each use. The temporary lives to the end of
    // the full expression and so outlasts a wait written around the call. A task kept in a
    // variable would outlive its repository.
    ShopRepository shop() { return ShopRepository(stand_->api); }

private slots:
    void init() {
        stand_ = std::make_unique<test::StandInApi>();
        // Stops the test here with the server's own message, instead of letting the requests fail
        // later with less telling network errors.
        QVERIFY2(stand_->server.isRunning(), qPrintable(stand_->server.errorString()));
    }
    void cleanup() { stand_.reset(); }

    void meGivesTheRealmAndInventory() {
        stand_->signIn(DevServer::vipUserId);
        const ShopMe me = waitForTask(shop().me());
        QCOMPARE(me.tuvi, qint64(1280));
        QCOMPARE(me.linhthach, qint64(350));
        QCOMPARE(me.realm.name, QStringLiteral("Trúc Cơ"));
        QCOMPARE(me.realm.nextName, std::optional<QString>(QStringLiteral("Kết Đan")));
        QCOMPARE(me.realm.nextAt, std::optional<qint64>(1500));
        QCOMPARE(me.realm.percent, 78.0);
        QCOMPARE(me.inventory.size(), 3);
        QCOMPARE(me.inventory[0].title, QStringLiteral("Thanh Vân Kiếm"));
        QVERIFY(me.inventory[0].equipped);
        // The image must arrive as a full address on the server's https base, not as a bare path.
        QVERIFY(me.inventory[0].image.startsWith(stand_->server.httpsBase().toString() + QStringLiteral("/images/shop/")));

        stand_->signOut();
        // The same call fails once the session is gone, so me() has no anonymous form, unlike
        // items() and leaderboard().
        QCOMPARE(failureOf<ApiException>(shop().me()).code(), QStringLiteral("UNAUTHORIZED"));
    }

    void theCatalogueForAnyoneAndForTheUser() {
        const ShopCatalog anyone = waitForTask(shop().items());
        // Without a session the request must carry no authorization header at all. The recorded
        // header names are looked up in lower case.
        QVERIFY(!stand_->server.lastRequest(QStringLiteral("/api/v1/shop/items")).value("headers").toObject().contains("authorization"));
        QCOMPARE(anyone.categories.size(), 3);
        QCOMPARE(anyone.categories[0].title, QStringLiteral("Pháp bảo"));
        QCOMPARE(anyone.balance, std::nullopt);
        const ShopItem* deepest = findItem(anyone.categories, QStringLiteral("hien-vien-kiem"));
        // Ends the test before the pointer is used if the nested item was not found.
        QVERIFY(deepest);
        QCOMPARE(deepest->requiredRealm, QStringLiteral("Hóa Thần"));
        // For an anonymous caller the flags are none, not false: the shop cannot say whether the
        // item is owned or affordable.
        QCOMPARE(deepest->owned, std::nullopt);
        QCOMPARE(deepest->canBuy, std::nullopt);

        stand_->signIn(DevServer::vipUserId);
        const ShopCatalog mine = waitForTask(shop().items());
        // The balance appears only with a session and matches the amounts that me() reports for
        // the same user.
        QCOMPARE(mine.balance, std::optional(ShopBalance{1280, 350}));
        const ShopItem* sword = findItem(mine.categories, QStringLiteral("thanh-van-kiem"));
        QCOMPARE(sword->owned, std::optional(true));
        // Owned already, so it cannot be bought again, and the reason carries the text explaining
        // why.
        QCOMPARE(sword->canBuy, std::optional(false));
        QCOMPARE(sword->reason, std::optional<QString>(QStringLiteral("Bạn đã sở hữu vật phẩm này.")));
        QVERIFY(sword->isEquippable());
        const ShopItem* pill = findItem(mine.categories, QStringLiteral("tu-linh-dan"));
        QCOMPARE(pill->owned, std::optional(false));
        QCOMPARE(pill->canBuy, std::optional(true));
        // An item that can be bought has no reason.
        QCOMPARE(pill->reason, std::nullopt);
        QVERIFY(pill->stackable);
        QCOMPARE(findItem(mine.categories, QStringLiteral("can-khon-kinh"))->canBuy, std::optional(false));
    }

    void aPurchaseWithTooLittleLinhthachIsRefused() {
        stand_->signIn(DevServer::freeUserId);
        // The item costs 200 and this user has 20. Both numbers travel in the error object, so a
        // caller can show the shortfall without another request.
        const ApiException refused = failureOf<ApiException>(shop().buy(QStringLiteral("bach-ho-con")));
        QCOMPARE(refused.code(), QStringLiteral("NOT_ENOUGH_LINHTHACH"));
        QCOMPARE(refused.statusCode(), std::optional(400));
        QCOMPARE(refused.message(), QStringLiteral("Bạn không đủ linh thạch."));
        QCOMPARE(refused.error().value("required"), QJsonValue(200));
        QCOMPARE(refused.error().value("balance"), QJsonValue(20));
        // A new read from the server shows that the refusal took no payment and added no item.
        const ShopMe me = waitForTask(shop().me());
        QCOMPARE(me.linhthach, qint64(20));
        QVERIFY(me.inventory.isEmpty());
    }

    // The codes and statuses are checked as pairs. The last two rows differ in cause, too few
    // points and too low a realm, but share one code and status, so the code alone does not tell
    // them apart.
    void purchasesFollowTheShopsRules_data() {
        QTest::addColumn<QString>("itemId");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("status");
        QTest::newRow("unknown item") << QStringLiteral("kiem-gia") << QStringLiteral("ITEM_NOT_FOUND") << 404;
        QTest::newRow("already owned") << QStringLiteral("tu-kim-ho-lo") << QStringLiteral("ALREADY_OWNED") << 409;
        QTest::newRow("too few cultivation points") << QStringLiteral("can-khon-kinh") << QStringLiteral("NOT_ENOUGH_TUVI") << 403;
        QTest::newRow("too low a realm") << QStringLiteral("hoa-phuong-non") << QStringLiteral("NOT_ENOUGH_TUVI") << 403;
    }
    void purchasesFollowTheShopsRules() {
        QFETCH(QString, itemId);
        QFETCH(QString, code);
        QFETCH(int, status);
        stand_->signIn(DevServer::vipUserId);
        const ApiException refused = failureOf<ApiException>(shop().buy(itemId));
        QCOMPARE(refused.code(), code);
        QCOMPARE(refused.statusCode(), std::optional(status));
        // Still the starting amount, so a refused purchase costs nothing.
        QCOMPARE(waitForTask(shop().me()).linhthach, qint64(350));
    }

    void aPurchaseIsPaidAndKept() {
        stand_->signIn(DevServer::vipUserId);
        const ShopBuyResult bought = waitForTask(shop().buy(QStringLiteral("tu-linh-dan")));
        // Compares the exact bytes of the body, so extra fields or added whitespace would also
        // fail the test.
        QCOMPARE(stand_->server.lastRequest(QStringLiteral("/api/v1/shop/buy"), "POST").value("body").toString(),
                 QStringLiteral("{\"itemId\":\"tu-linh-dan\"}"));
        QCOMPARE(bought.message, QStringLiteral("Đã mua Tụ Linh Đan, tu vi tăng 50."));
        // A second purchase of the same item is accepted, where an item that does not stack would
        // give ALREADY_OWNED.
        waitForTask(shop().buy(QStringLiteral("tu-linh-dan")));  // stackable
        const ShopMe me = waitForTask(shop().me());
        // Two purchases at 30 each: 350 - 60 = 290. Each also adds 50 tuvi: 1280 + 100 = 1380.
        QCOMPARE(me.linhthach, qint64(290));
        QCOMPARE(me.tuvi, qint64(1380));
        // Two purchases add one entry to the three already there, because a stackable item shares
        // a single entry.
        QCOMPARE(me.inventory.size(), 4);
        QCOMPARE(me.inventory.last().id, QStringLiteral("tu-linh-dan"));
    }

    void equippingATreasure() {
        stand_->signIn(DevServer::vipUserId);
        // The result is the item's equipped state after the call, not whether the call succeeded.
        QVERIFY(waitForTask(shop().use(QStringLiteral("tu-kim-ho-lo"), true)));
        // The keys come out in alphabetical order, as QJsonObject keeps them sorted, so "equipped"
        // precedes "itemId".
        QCOMPARE(stand_->server.lastRequest(QStringLiteral("/api/v1/shop/use"), "POST").value("body").toString(),
                 QStringLiteral("{\"equipped\":true,\"itemId\":\"tu-kim-ho-lo\"}"));
        QVERIFY(waitForTask(shop().me()).inventory[1].equipped);
        // false here means the item was successfully taken off; a refusal would arrive as an
        // exception, as below.
        QVERIFY(!waitForTask(shop().use(QStringLiteral("thanh-van-kiem"), false)));
        QVERIFY(!waitForTask(shop().me()).inventory[0].equipped);

        // Two separate refusals: the first item is of a kind that cannot be equipped, the second
        // could be but does not belong to the user.
        QCOMPARE(failureOf<ApiException>(shop().use(QStringLiteral("bach-ho-con"), true)).code(),
                 QStringLiteral("NOT_EQUIPPABLE"));
        QCOMPARE(failureOf<ApiException>(shop().use(QStringLiteral("can-khon-kinh"), true)).code(),
                 QStringLiteral("NOT_OWNED"));
    }

    void aUseAnswerWithoutTheFlagIsNotEquipped() {
        stand_->signIn(DevServer::vipUserId);
        // Has to be set before the call. The answer is a successful 200 whose body lacks the
        // "equipped" flag.
        stand_->server.addFault({{"path", "/api/v1/shop/use"}, {"kind", "status"}, {"status", 200},
                                 {"body", "{\"ok\":true}"}, {"contentType", "application/json"}});
        // The requested true must not be taken as the outcome; without the flag the result is
        // false.
        QVERIFY(!waitForTask(shop().use(QStringLiteral("tu-kim-ho-lo"), true)));
    }

    void theLeaderboard() {
        const Leaderboard anyone = waitForTask(shop().leaderboard());
        // The list is public, but there is no own entry without a session.
        QCOMPARE(anyone.me, std::nullopt);
        QCOMPARE(anyone.items.size(), 10);
        const LeaderboardEntry& first = anyone.items[0];
        QCOMPARE(first.rank, qint64(1));
        QCOMPARE(first.name, QStringLiteral("Vân Thiên Hà"));
        QCOMPARE(first.realm, QStringLiteral("Hóa Thần"));
        QCOMPARE(first.itemCount, qint64(3));
        QCOMPARE(first.items[0].title, QStringLiteral("Hiên Viên Kiếm"));
        QVERIFY(first.pet.has_value());
        QCOMPARE(first.pet->title, QStringLiteral("Hỏa Phượng Non"));
        // A player without a pet gives none rather than an empty pet.
        QCOMPARE(anyone.items[3].pet, std::nullopt);
        // Nobody is signed in, so no row may be marked as the user's own.
        for (const LeaderboardEntry& entry : anyone.items) QVERIFY(!entry.isMe);

        stand_->signIn(DevServer::vipUserId);
        const Leaderboard mine = waitForTask(shop().leaderboard());
        QVERIFY(mine.me.has_value());
        QCOMPARE(mine.me->rank, qint64(6));
        QCOMPARE(mine.me->name, QStringLiteral("Trần Minh Khang"));
        QCOMPARE(mine.me->itemCount, qint64(2));
        QVERIFY(mine.me->pet.has_value());
        QCOMPARE(mine.me->pet->title, QStringLiteral("Bạch Hổ Con"));
        // Rank 6 sits at index 5, so the marked row and the separate own entry agree; the
        // neighbour below shows that the mark is not spread to other rows.
        QVERIFY(mine.items[5].isMe);
        QVERIFY(!mine.items[4].isMe);
    }
};

// The event loop of the QCoreApplication created here drives the network requests; no GUI is
// needed.
QTEST_GUILESS_MAIN(TestShopRepository)
#include "tst_shop_repository.moc"
