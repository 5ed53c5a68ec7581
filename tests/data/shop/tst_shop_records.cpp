// The shop records: the user's state and realm, the nested catalogue, and the leaderboard with its two
// forms of "items". Every answer gives a record.

#include "data/shop/leaderboard.h"
#include "data/shop/shop_catalog.h"
#include "data/shop/shop_me.h"

#include <QtCore/QJsonDocument>
#include <QtTest/QtTest>

using namespace tavirelo;

namespace {

// Addresses in these JSON texts write "/" as "\/": moc reads "//" inside a raw string as a comment.
QJsonObject object(const char* text) {
    // Text that does not parse, or whose top level is not an object, gives an empty object. A
    // typing mistake in a test's JSON therefore shows up as default values rather than as a parse
    // error.
    return QJsonDocument::fromJson(text).object();
}

}  // namespace

// The tests feed JSON text straight to the fromJson functions and compare the resulting records,
// so they need no fixture and share no state. Many inputs are wrong on purpose: numbers sent as
// text, flags that are not booleans, elements of the wrong kind. The point is which of these are
// converted, which fall back to a default and which are left out.
class TestShopRecords : public QObject {
    Q_OBJECT
private slots:
    void meReadsItsRealmAndInventory() {
        // The inventory mixes a proper item, one with a numeric id and a text flag, and a bare
        // string.
        const ShopMe me = ShopMe::fromJson(object(R"({"tuvi": 1280, "linhthach": "350", "realm": {"level": 2,
            "name": "Trúc Cơ", "min": 500, "nextName": "Kết Đan", "nextAt": 1500, "remaining": 220, "percent": 78},
            "inventory": [{"id": "thanh-van-kiem", "title": "Thanh Vân Kiếm", "image": "https:\/\/x\/a.png",
            "equipped": true}, {"id": 7, "equipped": "true"}, "x"]})"));
        // QCOMPARE wants the same type on both sides, hence the explicit qint64.
        QCOMPARE(me.tuvi, qint64(1280));
        // Sent as the text "350": amounts are accepted in either form.
        QCOMPARE(me.linhthach, qint64(350));
        QCOMPARE(me.realm.name, QStringLiteral("Trúc Cơ"));
        QCOMPARE(me.realm.nextName, std::optional<QString>(QStringLiteral("Kết Đan")));
        QCOMPARE(me.realm.nextAt, std::optional<qint64>(1500));
        QCOMPARE(me.realm.percent, 78.0);
        // Three elements give two items, because the bare "x" is not an object and is skipped.
        QCOMPARE(me.inventory.size(), 2);
        QVERIFY(me.inventory[0].equipped);
        QCOMPARE(me.inventory[1].id, QStringLiteral("7"));
        // The text "true" is not a boolean and must not count as equipped.
        QVERIFY(!me.inventory[1].equipped);
    }

    void realm_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<std::optional<QString>>("nextName");
        QTest::addColumn<std::optional<qint64>>("nextAt");
        QTest::addColumn<double>("percent");
        // With no next realm, both "next" fields are simply absent and must be none rather than an
        // empty name or zero.
        QTest::newRow("the top realm") << QByteArray(R"({"name": "Hóa Thần", "percent": 100})")
                                       << std::optional<QString>() << std::optional<qint64>() << 100.0;
        QTest::newRow("nulls") << QByteArray(R"({"nextName": null, "nextAt": null})") << std::optional<QString>()
                               << std::optional<qint64>() << 0.0;
        QTest::newRow("percent as text") << QByteArray(R"({"percent": "42.5"})") << std::optional<QString>()
                                         << std::optional<qint64>() << 42.5;
        // Stricter than percent in the row above: a number sent as text is not accepted for
        // nextAt. An empty nextName also counts as none.
        QTest::newRow("nextAt as text is none") << QByteArray(R"({"nextName": "", "nextAt": "1500"})")
                                                << std::optional<QString>() << std::optional<qint64>() << 0.0;
        QTest::newRow("not an object") << QByteArray("[1]") << std::optional<QString>() << std::optional<qint64>() << 0.0;
    }
    void realm() {
        QFETCH(QByteArray, json);
        QFETCH(std::optional<QString>, nextName);
        QFETCH(std::optional<qint64>, nextAt);
        QFETCH(double, percent);
        // Wrapping the text in an array lets a row hold any JSON value, not just an object. For
        // the last row "[1]" becomes "[[1]]", and at(0) hands the inner array to Realm::fromJson,
        // which must answer with defaults.
        const Realm realm = Realm::fromJson(QJsonDocument::fromJson("[" + json + "]").array().at(0));
        QCOMPARE(realm.nextName, nextName);
        QCOMPARE(realm.nextAt, nextAt);
        QCOMPARE(realm.percent, percent);
    }

    void itemFlagsAreNoneUnlessBooleans() {
        // owned is missing and canBuy is text, so both are none, meaning "not known". stackable
        // has no such third state, so the number 1 reads as false.
        const ShopItem unknown = ShopItem::fromJson(object(R"({"id": "tu-linh-dan", "price": "30",
            "canBuy": "true", "stackable": 1, "reason": "", "requiredTuvi": 12.9})"));
        QCOMPARE(unknown.owned, std::nullopt);
        QCOMPARE(unknown.canBuy, std::nullopt);
        QVERIFY(!unknown.stackable);
        QCOMPARE(unknown.reason, std::nullopt);
        QCOMPARE(unknown.price, qint64(30));
        // 12.9 is cut down to 12, not rounded to 13.
        QCOMPARE(unknown.requiredTuvi, qint64(12));
        QVERIFY(!unknown.isEquippable());

        const ShopItem known = ShopItem::fromJson(object(R"({"kind": "phap-bao", "owned": false, "canBuy": false,
            "reason": "Bạn không đủ linh thạch.", "stackable": true, "effectTuvi": 5, "equipped": true})"));
        // A real false must stay distinguishable from none, so the comparison is with an optional
        // holding false.
        QCOMPARE(known.owned, std::optional(false));
        QCOMPARE(known.canBuy, std::optional(false));
        QCOMPARE(known.reason, std::optional<QString>(QStringLiteral("Bạn không đủ linh thạch.")));
        QVERIFY(known.stackable);
        // True although owned is false: being equippable describes the item, not whether this user
        // may equip it now.
        QVERIFY(known.isEquippable());
    }

    void categoriesNestToAnyDepth() {
        // Three levels of categories, with two wrong values mixed in: the 3 beside the top
        // category and the text "none" in place of a list of children. Both must be ignored
        // without losing their neighbours.
        const ShopCatalog catalog = ShopCatalog::fromJson(object(R"({"categories": [{"id": "phap-bao",
            "title": "Pháp bảo", "items": [{"id": "a"}], "children": [{"id": "co-bao", "children": [{"id": "than-khi",
            "items": [{"id": "hien-vien-kiem", "price": 9999}], "children": "none"}]}]}, 3]})"));
        QCOMPARE(catalog.categories.size(), 1);
        const ShopCategory& top = catalog.categories[0];
        QCOMPARE(top.items.size(), 1);
        // The count is written as size_t to match the container used for children, whose size type
        // differs from that of items and categories.
        QCOMPARE(top.children.size(), size_t(1));
        QCOMPARE(top.children[0].children.size(), size_t(1));
        const ShopCategory& deepest = top.children[0].children[0];
        QCOMPARE(deepest.id, QStringLiteral("than-khi"));
        QCOMPARE(deepest.items[0].price, qint64(9999));
        QVERIFY(deepest.children.empty());
        // No "balance" key at all gives none; an empty balance object is treated differently, as
        // balanceOnlyFromAnObject() checks.
        QCOMPARE(catalog.balance, std::nullopt);
    }

    // A price below zero cannot be right; a free item is kept.
    void itemsWithANegativePriceAreLeftOut() {
        const ShopCategory category = ShopCategory::fromJson(object(R"({"items": [{"id": "free", "price": 0},
            {"id": "wrong", "price": -30}, {"id": "sold", "price": 120}]})"));
        // Of the prices 0, -30 and 120 only the negative one is dropped, and the other two keep
        // their order.
        QCOMPARE(category.items.size(), 2);
        QCOMPARE(category.items[0].id, QStringLiteral("free"));
        QCOMPARE(category.items[1].id, QStringLiteral("sold"));
    }

    void balanceOnlyFromAnObject() {
        QCOMPARE(ShopBalance::tryFromJson(QJsonValue(5)), std::nullopt);
        // Text and fractions are both accepted inside the object: "120" gives 120 and 20.5 is cut
        // to 20.
        QCOMPARE(ShopBalance::tryFromJson(object(R"({"tuvi": "120", "linhthach": 20.5})")),
                 std::optional(ShopBalance{120, 20}));
        // An empty object still counts as a balance, with default amounts, so the optional has a
        // value here.
        QCOMPARE(ShopCatalog::fromJson(object(R"({"balance": {}})")).balance, std::optional(ShopBalance{}));
        QCOMPARE(ShopBuyResult::fromJson(object(R"({"ok": true, "message": "Đã mua Tụ Linh Đan."})")).message,
                 QStringLiteral("Đã mua Tụ Linh Đan."));
        // A missing message becomes an empty string, not a failure, since the purchase itself went
        // through.
        QCOMPARE(ShopBuyResult::fromJson(object(R"({"ok": true})")).message, QString());
    }

    // "items" arrives either as a list of treasures or as a plain count. itemCount and the list of
    // titles are therefore checked separately, because they may differ.
    void entryItems_data() {
        QTest::addColumn<QByteArray>("items");
        QTest::addColumn<qint64>("itemCount");
        QTest::addColumn<QStringList>("titles");
        // The untitled treasure still counts, giving 3, but it has nothing to show, so only two
        // titles remain.
        QTest::newRow("three treasures, one untitled")
            << QByteArray(R"([{"id": "a", "title": "Thanh Vân Kiếm"}, {"id": "b"}, {"id": "c", "title": "Càn Khôn Kính"}])")
            << qint64(3) << QStringList{"Thanh Vân Kiếm", "Càn Khôn Kính"};
        QTest::newRow("a plain count") << QByteArray("5") << qint64(5) << QStringList();
        QTest::newRow("a count as text") << QByteArray("\"4\"") << qint64(4) << QStringList();
        // The count is the array's length, 2, although the 1 is no object and yields no item. The
        // title of a single space is not trimmed away.
        QTest::newRow("elements that are not objects count")
            << QByteArray(R"([1, {"title": " "}])") << qint64(2) << QStringList{" "};
        QTest::newRow("missing") << QByteArray("null") << qint64(0) << QStringList();
    }
    void entryItems() {
        QFETCH(QByteArray, items);
        QFETCH(qint64, itemCount);
        QFETCH(QStringList, titles);
        // The row's text is inserted unquoted, so it must be valid JSON by itself; that is why the
        // count given as text carries its own quotes.
        const LeaderboardEntry entry = LeaderboardEntry::fromJson(object("{\"items\": " + items + "}"));
        QCOMPARE(entry.itemCount, itemCount);
        QStringList read;
        for (const LeaderboardPet& item : entry.items) read << item.title;
        QCOMPARE(read, titles);
    }

    // A pet is kept exactly when it is an object whose title reads as non-empty text; the id does
    // not matter.
    void pet_data() {
        QTest::addColumn<QByteArray>("pet");
        QTest::addColumn<bool>("kept");
        QTest::newRow("titled") << QByteArray(R"({"id": "bach-ho-con", "title": "Bạch Hổ Con"})") << true;
        // Only an empty title is refused. Spaces are not trimmed before the check.
        QTest::newRow("a blank title is kept") << QByteArray(R"({"title": "  "})") << true;
        // The number is converted to text first, so it passes as a title.
        QTest::newRow("a numeric title") << QByteArray(R"({"title": 7})") << true;
        QTest::newRow("an empty title") << QByteArray(R"({"title": ""})") << false;
        QTest::newRow("no title") << QByteArray(R"({"id": "bach-ho-con"})") << false;
        QTest::newRow("null") << QByteArray("null") << false;
        QTest::newRow("a text") << QByteArray("\"Bạch Hổ Con\"") << false;
    }
    void pet() {
        QFETCH(QByteArray, pet);
        QFETCH(bool, kept);
        QCOMPARE(LeaderboardEntry::fromJson(object("{\"pet\": " + pet + "}")).pet.has_value(), kept);
    }

    void onlyTheOwnEntryIsMe() {
        // The own entry appears twice: in the list, marked by a real boolean, and under "me",
        // where the answer says false. The third row's flag is text and must not mark it.
        const Leaderboard board = Leaderboard::fromJson(object(R"({"items": [{"rank": 1, "name": "Vân Thiên Hà",
            "tuvi": 15420, "realm": "Hóa Thần"}, {"rank": 6, "name": "Trần Minh Khang", "isMe": true},
            {"rank": 7, "isMe": "true"}], "me": {"rank": 6, "name": "Trần Minh Khang", "isMe": false}})"));
        QCOMPARE(board.items.size(), 3);
        QVERIFY(!board.items[0].isMe);
        QCOMPARE(board.items[0].realm, QStringLiteral("Hóa Thần"));
        QVERIFY(board.items[1].isMe);
        QVERIFY(!board.items[2].isMe);
        QVERIFY(board.me.has_value());
        // Being under "me" is what makes the entry the user's own, so the false sent inside it is
        // overridden.
        QVERIFY(board.me->isMe);
        QCOMPARE(board.me->rank, qint64(6));
        QCOMPARE(Leaderboard::fromJson(object(R"({"me": null})")).me, std::nullopt);
        // An array is no entry, so it gives none, just as null does.
        QCOMPARE(Leaderboard::fromJson(object(R"({"me": [1]})")).me, std::nullopt);
    }
};

// Parsing JSON needs no window system, so the main function without a GUI is enough.
QTEST_GUILESS_MAIN(TestShopRecords)
#include "tst_shop_records.moc"
