/*
 * Lists the shop's items, sells and equips them, and ranks users by their tuvi. The constructor
 * loads the category tree into categories_ for listing and flattens it into items_ for lookup by
 * id; holdings live in inventories_, while the balances stay in the users' own fixture records.
 * refusal() is the one rule for a purchase: category() shows its result beforehand and buy()
 * enforces it, so listing and sale agree. A purchase changes balance and holdings, which me(),
 * items() and leaderboard() read afresh on the next request.
 */
#include "shop.h"

#include "fixtures.h"
#include "signed_in.h"

#include <QtCore/QUrl>

#include <algorithm>
#include <cmath>

namespace tavirelo::devserver {

namespace {

constexpr int equippedLimit = 3;

// A missing key reads as 0, so an item without "price" costs nothing and one without
// "requiredTuvi" sets no threshold.
qint64 numberOf(const QJsonObject& object, const char* key) {
    return object.value(QLatin1String(key)).toInteger();
}

QString textOf(const QJsonObject& object, const char* key) {
    return object.value(QLatin1String(key)).toString();
}

// The folder is filled in before the key is joined on, so a percent sign in the encoded key cannot
// be taken for a place marker. Key "a b" in folder "shop" ends in "/images/shop/a%20b.png", and
// the router decodes it back for the picture routes.
QString pictureAddress(const HttpRequest& request, const char* folder, const QString& key) {
    return request.origin() + QStringLiteral("/images/%1/").arg(QLatin1String(folder)) +
           QString::fromLatin1(QUrl::toPercentEncoding(key)) + QStringLiteral(".png");
}

// A cultivator's avatar address; "avatar": "relative" sends only the path, as some accounts have it.
QString avatarOf(const QJsonObject& cultivator, const HttpRequest& request) {
    const QString address = pictureAddress(request, "cultivator", textOf(cultivator, "key"));
    return textOf(cultivator, "avatar") == u"relative" ? address.mid(request.origin().size()) : address;
}

// Walks the tree depth first, a category's own items before its children's. An id that occurs
// twice keeps the item met last.
void collectItems(const QJsonArray& categories, QHash<QString, QJsonObject>& items) {
    for (const QJsonValue& category : categories) {
        for (const QJsonValue& item : category.toObject().value(QStringLiteral("items")).toArray())
            items.insert(textOf(item.toObject(), "id"), item.toObject());
        collectItems(category.toObject().value(QStringLiteral("children")).toArray(), items);
    }
}

}  // namespace

Shop::Shop(Accounts& accounts, PosterArt& art) : accounts_(accounts), art_(art) {
    const QJsonObject fixture = loadFixture(QStringLiteral("shop.json")).object();
    for (const QJsonValue& realm : fixture.value(QStringLiteral("realms")).toArray())
        realms_.append(realm.toObject());
    categories_ = fixture.value(QStringLiteral("categories")).toArray();
    collectItems(categories_, items_);
    for (const QJsonValue& cultivator : fixture.value(QStringLiteral("cultivators")).toArray())
        cultivators_.append(cultivator.toObject());
    for (const QJsonValue& user : loadFixture(QStringLiteral("users.json")).array())
        userIds_.append(textOf(user.toObject(), "id"));
    const QJsonObject inventories = fixture.value(QStringLiteral("inventories")).toObject();
    for (auto user = inventories.constBegin(); user != inventories.constEnd(); ++user) {
        QList<Holding>& held = inventories_[user.key()];
        for (const QJsonValue& value : user.value().toArray()) {
            const QJsonObject holding = value.toObject();
            held.append({textOf(holding, "itemId"), numberOf(holding, "quantity"),
                         holding.value(QStringLiteral("equipped")).toBool()});
        }
    }
}

void Shop::registerRoutes(Router& api, Router& admin) {
    // {"listed": n}: the leaderboard lists its first n entries (50 unless told; 0 lists none), so that a
    // signed-in caller can stand below the list.
    admin.post(QStringLiteral("/__admin/shop/leaderboard"), [this](const HttpRequest& request) {
        // A missing or non-integer value keeps the present length, and a negative one becomes 0.
        listed_ = std::max(0, request.jsonBody().value(QStringLiteral("listed")).toInt(int(listed_)));
        return HttpResponse::json({{QStringLiteral("listed"), listed_}});
    });
    api.get(QStringLiteral("/api/v1/shop/me"),
            signedIn(accounts_, [this](const HttpRequest& request, const Accounts::Caller& caller) {
                return me(request, caller);
            }));
    api.get(QStringLiteral("/api/v1/shop/items"),
            maybeSignedIn(accounts_, [this](const HttpRequest& request, const User* user) { return items(request, user); }));
    api.post(QStringLiteral("/api/v1/shop/buy"),
             signedIn(accounts_, [this](const HttpRequest& request, const Accounts::Caller& caller) {
                 return buy(request, caller);
             }));
    api.post(QStringLiteral("/api/v1/shop/use"),
             signedIn(accounts_, [this](const HttpRequest& request, const Accounts::Caller& caller) {
                 return use(request, caller);
             }));
    api.get(QStringLiteral("/api/v1/shop/leaderboard"),
            maybeSignedIn(accounts_,
                          [this](const HttpRequest& request, const User* user) { return leaderboard(request, user); }));
    api.get(QStringLiteral("/images/shop/{key}.png"), [this](const HttpRequest& request) {
        const QJsonObject* found = item(request.params[0]);
        if (!found)
            return apiError(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Không tìm thấy ảnh."));
        return art_.answer(PosterArt::Shape::Avatar, QStringLiteral("shop/") + request.params[0], textOf(*found, "title"), {});
    });
    api.get(QStringLiteral("/images/cultivator/{key}.png"), [this](const HttpRequest& request) {
        for (const QJsonObject& cultivator : cultivators_) {
            if (textOf(cultivator, "key") == request.params[0])
                return art_.answer(PosterArt::Shape::Avatar, QStringLiteral("cultivator/") + request.params[0],
                                   textOf(cultivator, "name"), {});
        }
        return apiError(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Không tìm thấy ảnh."));
    });
}

// The pointer leads into items_, which is filled in the constructor and not changed by the methods
// here. An unknown id gives null.
const QJsonObject* Shop::item(const QString& id) const {
    const auto found = items_.constFind(id);
    return found == items_.cend() ? nullptr : &found.value();
}

// Returns a pointer into the user's list, or null when the item is not held; appending to the list
// may move its elements, so use the pointer before that. Asking for a user without an inventory
// creates an empty one.
Shop::Holding* Shop::holding(const QString& userId, const QString& itemId) {
    QList<Holding>& held = inventories_[userId];
    const auto found = std::find_if(held.begin(), held.end(), [&](const Holding& h) { return h.itemId == itemId; });
    return found == held.end() ? nullptr : &*found;
}

// Expects realms_ in rising order of "min" and stops at the first one not reached. With minimums
// 0, 100 and 500, a tuvi of 99 gives 0, 100 gives 1 and 500 or more gives 2; the result is an
// index, not the level shown to clients.
int Shop::realmLevel(qint64 tuvi) const {
    int level = 0;
    while (level + 1 < realms_.size() && tuvi >= numberOf(realms_[level + 1], "min"))
        ++level;
    return level;
}

// Needs at least one realm, because even a tuvi below the first minimum falls into realm 0.
QJsonObject Shop::realmJson(qint64 tuvi) const {
    const int level = realmLevel(tuvi);
    const QJsonObject& realm = realms_[level];
    const qint64 min = numberOf(realm, "min");
    QJsonObject json{{QStringLiteral("level"), level + 1},
                     {QStringLiteral("name"), realm.value(QStringLiteral("name"))},
                     {QStringLiteral("min"), min}};
    if (level + 1 < realms_.size()) {
        const QJsonObject& next = realms_[level + 1];
        const qint64 nextAt = numberOf(next, "min");
        json.insert(QStringLiteral("nextName"), next.value(QStringLiteral("name")));
        json.insert(QStringLiteral("nextAt"), nextAt);
        json.insert(QStringLiteral("remaining"), nextAt - tuvi);
        // Progress within the realm, to one decimal: minimum 100, next at 500 and tuvi 150 give
        // 1000 * 50 / 400 = 125, so 12.5. Rounding can show 100 just before the step: 9999 on the
        // way from 0 to 10000 does, with 1 still remaining. The two minimums must differ.
        json.insert(QStringLiteral("percent"), std::round(1000.0 * double(tuvi - min) / double(nextAt - min)) / 10.0);
    } else {
        json.insert(QStringLiteral("nextName"), QJsonValue::Null);
        json.insert(QStringLiteral("nextAt"), QJsonValue::Null);
        json.insert(QStringLiteral("remaining"), 0);
        json.insert(QStringLiteral("percent"), 100);
    }
    return json;
}

QJsonObject Shop::itemRef(const QString& itemId, const HttpRequest& request) const {
    const QJsonObject* found = item(itemId);
    return {{QStringLiteral("id"), itemId},
            {QStringLiteral("title"), found ? found->value(QStringLiteral("title")) : QJsonValue()},
            {QStringLiteral("image"), pictureAddress(request, "shop", itemId)}};
}

HttpResponse Shop::me(const HttpRequest& request, const Accounts::Caller& caller) const {
    const QJsonObject& record = caller.user->fixture;
    QJsonArray inventory;
    for (const Holding& held : inventories_.value(caller.user->id())) {
        QJsonObject entry = itemRef(held.itemId, request);
        entry.insert(QStringLiteral("kind"), item(held.itemId)->value(QStringLiteral("kind")));
        entry.insert(QStringLiteral("quantity"), held.quantity);
        entry.insert(QStringLiteral("equipped"), held.equipped);
        inventory.append(entry);
    }
    return HttpResponse::json({{QStringLiteral("tuvi"), numberOf(record, "tuvi")},
                               {QStringLiteral("linhthach"), numberOf(record, "linhthach")},
                               {QStringLiteral("realm"), realmJson(numberOf(record, "tuvi"))},
                               {QStringLiteral("inventory"), inventory}});
}

// Gives the first reason against a purchase, or nothing when it may go ahead. The order decides
// what the user is told: a short balance is named last, once ownership, tuvi and realm are
// settled.
std::optional<Shop::Refusal> Shop::refusal(const User& user, const QJsonObject& item) const {
    const qint64 tuvi = numberOf(user.fixture, "tuvi");
    const auto held = inventories_.value(user.id());
    const bool owned = std::any_of(held.cbegin(), held.cend(),
                                   [&](const Holding& h) { return h.itemId == textOf(item, "id"); });
    // Stackable items may be bought again; buy() then raises the quantity.
    if (owned && !item.value(QStringLiteral("stackable")).toBool())
        return Refusal{409, QStringLiteral("ALREADY_OWNED"), QStringLiteral("Bạn đã sở hữu vật phẩm này.")};
    if (tuvi < numberOf(item, "requiredTuvi"))
        return Refusal{403, QStringLiteral("NOT_ENOUGH_TUVI"),
                       QStringLiteral("Cần %1 tu vi để mua vật phẩm này.").arg(numberOf(item, "requiredTuvi"))};
    const QString requiredRealm = textOf(item, "requiredRealm");
    if (!requiredRealm.isEmpty()) {
        const auto needed = std::find_if(realms_.cbegin(), realms_.cend(),
                                         [&](const QJsonObject& realm) { return textOf(realm, "name") == requiredRealm; });
        // Both sides are positions in realms_: needing the third realm (2) while standing in the
        // second (1) is refused. A name that fits no realm sets no condition.
        if (needed != realms_.cend() && realmLevel(tuvi) < needed - realms_.cbegin())
            return Refusal{403, QStringLiteral("NOT_ENOUGH_TUVI"),
                           QStringLiteral("Cần đạt cảnh giới %1 để mua vật phẩm này.").arg(requiredRealm)};
    }
    // A balance equal to the price is enough and leaves 0.
    if (numberOf(user.fixture, "linhthach") < numberOf(item, "price"))
        return Refusal{400, QStringLiteral("NOT_ENOUGH_LINHTHACH"), QStringLiteral("Bạn không đủ linh thạch.")};
    return std::nullopt;
}

QJsonObject Shop::category(const QJsonObject& category, const HttpRequest& request, const User* user) const {
    QJsonArray items;
    for (const QJsonValue& value : category.value(QStringLiteral("items")).toArray()) {
        // A copy, so the fields added for this caller do not get into categories_.
        QJsonObject entry = value.toObject();
        const QString id = textOf(entry, "id");
        entry.insert(QStringLiteral("image"), pictureAddress(request, "shop", id));
        if (user) {
            // The list is held in a named copy because `mine` points into it until the entry is
            // filled.
            const auto held = inventories_.value(user->id());
            const auto mine = std::find_if(held.cbegin(), held.cend(), [&](const Holding& h) { return h.itemId == id; });
            const std::optional<Refusal> refused = refusal(*user, entry);
            entry.insert(QStringLiteral("owned"), mine != held.cend());
            entry.insert(QStringLiteral("equipped"), mine != held.cend() && mine->equipped);
            entry.insert(QStringLiteral("canBuy"), !refused);
            entry.insert(QStringLiteral("reason"), refused ? QJsonValue(refused->message) : QJsonValue());
        }
        items.append(entry);
    }
    QJsonArray children;
    // The parameter hides the method's name, hence this->. The recursion gives subcategories the
    // same per-user fields.
    for (const QJsonValue& child : category.value(QStringLiteral("children")).toArray())
        children.append(this->category(child.toObject(), request, user));
    return {{QStringLiteral("id"), category.value(QStringLiteral("id"))},
            {QStringLiteral("title"), category.value(QStringLiteral("title"))},
            {QStringLiteral("items"), items},
            {QStringLiteral("children"), children}};
}

HttpResponse Shop::items(const HttpRequest& request, const User* user) const {
    QJsonArray categories;
    for (const QJsonValue& value : categories_)
        categories.append(category(value.toObject(), request, user));
    QJsonObject answer{{QStringLiteral("categories"), categories}};
    // Without a user there is no "balance" key at all, just as the items lack "owned" and
    // "canBuy".
    if (user) {
        answer.insert(QStringLiteral("balance"), QJsonObject{{QStringLiteral("tuvi"), numberOf(user->fixture, "tuvi")},
                                                             {QStringLiteral("linhthach"), numberOf(user->fixture, "linhthach")}});
    }
    return HttpResponse::json(answer);
}

HttpResponse Shop::buy(const HttpRequest& request, const Accounts::Caller& caller) {
    const QJsonObject* found = item(request.jsonBody().value(QStringLiteral("itemId")).toString());
    if (!found)
        return apiError(404, QStringLiteral("ITEM_NOT_FOUND"), QStringLiteral("Không tìm thấy vật phẩm."));
    // The checks come before the first change, so a refused purchase leaves balance and holdings
    // as they were.
    if (const std::optional<Refusal> refused = refusal(*caller.user, *found)) {
        QJsonObject extra;
        // Only a short balance carries the two amounts, from which a client can work out what is
        // missing.
        if (refused->code == u"NOT_ENOUGH_LINHTHACH")
            extra = {{QStringLiteral("required"), numberOf(*found, "price")},
                     {QStringLiteral("balance"), numberOf(caller.user->fixture, "linhthach")}};
        return apiError(refused->status, refused->code, refused->message, extra);
    }
    const QString userId = caller.user->id();
    const QString itemId = textOf(*found, "id");
    User& buyer = *accounts_.mutableUser(userId);
    // refusal() has made sure that the price fits the balance, so this does not go below 0. With
    // 100 linhthach and 200 tuvi, an item at 30 with effect 50 leaves 70 and 250.
    const qint64 linhthach = numberOf(buyer.fixture, "linhthach") - numberOf(*found, "price");
    const qint64 gained = numberOf(*found, "effectTuvi");
    const qint64 tuvi = numberOf(buyer.fixture, "tuvi") + gained;
    buyer.fixture.insert(QStringLiteral("linhthach"), linhthach);
    buyer.fixture.insert(QStringLiteral("tuvi"), tuvi);
    // An item already held at this point is stackable, since refusal() turns the others away; a
    // new one starts with quantity 1, not equipped.
    if (Holding* held = holding(userId, itemId))
        ++held->quantity;
    else
        inventories_[userId].append({itemId, 1, false});
    const QString title = textOf(*found, "title");
    return HttpResponse::json(
        {{QStringLiteral("ok"), true},
         {QStringLiteral("message"), gained > 0 ? QStringLiteral("Đã mua %1, tu vi tăng %2.").arg(title).arg(gained)
                                                : QStringLiteral("Đã mua %1.").arg(title)},
         {QStringLiteral("linhthach"), linhthach},
         {QStringLiteral("tuvi"), tuvi}});
}

HttpResponse Shop::use(const HttpRequest& request, const Accounts::Caller& caller) {
    const QJsonObject body = request.jsonBody();
    const QJsonValue equip = body.value(QStringLiteral("equipped"));
    // The wanted state must be spelled out: read as a bool, a missing value would be false and
    // take the item off.
    if (!equip.isBool())
        return apiError(400, QStringLiteral("BAD_REQUEST"), QStringLiteral("Thiếu trạng thái trang bị."));
    const QString itemId = body.value(QStringLiteral("itemId")).toString();
    Holding* held = holding(caller.user->id(), itemId);
    if (!held)
        return apiError(404, QStringLiteral("NOT_OWNED"), QStringLiteral("Bạn chưa sở hữu vật phẩm này."));
    if (textOf(*item(itemId), "kind") != u"phap-bao")
        return apiError(400, QStringLiteral("NOT_EQUIPPABLE"), QStringLiteral("Vật phẩm này không thể trang bị."));
    // The limit applies only to an item going from off to on. With three equipped, sending true
    // again for one of them passes, and taking one off is not refused on that account. `held`
    // stays valid, because the user's entry already exists and nothing is appended.
    if (equip.toBool() && !held->equipped) {
        const QList<Holding>& all = inventories_[caller.user->id()];
        if (std::count_if(all.cbegin(), all.cend(), [](const Holding& h) { return h.equipped; }) >= equippedLimit)
            return apiError(409, QStringLiteral("EQUIP_LIMIT"),
                            QStringLiteral("Chỉ trang bị được tối đa %1 pháp bảo.").arg(equippedLimit));
    }
    held->equipped = equip.toBool();
    return HttpResponse::json({{QStringLiteral("ok"), true}, {QStringLiteral("equipped"), held->equipped}});
}

// Builds a user's board entry. Treasures count whether equipped or not, while the first "linh-thu"
// held becomes the pet and later ones are left out. "userId" is there for leaderboard() to find
// the caller by and is removed before sending.
QJsonObject Shop::entryOf(const User& user, const HttpRequest& request) const {
    QJsonArray treasures;
    QJsonValue pet = QJsonValue::Null;
    for (const Holding& held : inventories_.value(user.id())) {
        const QString kind = textOf(*item(held.itemId), "kind");
        if (kind == u"phap-bao")
            treasures.append(itemRef(held.itemId, request));
        else if (kind == u"linh-thu" && pet.isNull())
            pet = itemRef(held.itemId, request);
    }
    const QJsonObject profile = accounts_.userJson(user, request);
    return {{QStringLiteral("userId"), user.id()},
            {QStringLiteral("name"), profile.value(QStringLiteral("name"))},
            {QStringLiteral("avatar"), profile.value(QStringLiteral("avatar"))},
            {QStringLiteral("tuvi"), numberOf(user.fixture, "tuvi")},
            {QStringLiteral("realm"), realmJson(numberOf(user.fixture, "tuvi")).value(QStringLiteral("name"))},
            {QStringLiteral("items"), treasures},
            {QStringLiteral("pet"), pet}};
}

// Gathers fixture cultivators, unlocked users and, if need be, the caller into one list, sorts it
// by tuvi and then numbers it, so ranks are positions in the whole board rather than in the part
// that is sent.
HttpResponse Shop::leaderboard(const HttpRequest& request, const User* user) const {
    QList<QJsonObject> entries;
    for (const QJsonObject& cultivator : cultivators_) {
        QJsonArray treasures;
        for (const QJsonValue& id : cultivator.value(QStringLiteral("treasures")).toArray())
            treasures.append(itemRef(id.toString(), request));
        const QString pet = textOf(cultivator, "pet");
        entries.append({{QStringLiteral("name"), cultivator.value(QStringLiteral("name"))},
                        {QStringLiteral("avatar"), avatarOf(cultivator, request)},
                        {QStringLiteral("tuvi"), numberOf(cultivator, "tuvi")},
                        {QStringLiteral("realm"), realmJson(numberOf(cultivator, "tuvi")).value(QStringLiteral("name"))},
                        {QStringLiteral("items"), treasures},
                        {QStringLiteral("pet"), pet.isEmpty() ? QJsonValue(QJsonValue::Null) : itemRef(pet, request)}});
    }
    for (const QString& id : userIds_) {
        const User* member = accounts_.user(id);
        if (!member->locked())
            entries.append(entryOf(*member, request));
    }
    if (user && !userIds_.contains(user->id()))  // an account made during the run stands on the board too
        entries.append(entryOf(*user, request));
    // A stable sort keeps the gathering order for equal tuvi: cultivators stand before users, and
    // users in file order.
    std::stable_sort(entries.begin(), entries.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return numberOf(a, "tuvi") > numberOf(b, "tuvi");
    });
    QJsonArray items;
    QJsonValue me;
    // The loop runs through the whole board, not just the listed part: with listed_ at 2 and the
    // caller in fifth place, "items" has two entries and "me" has rank 5.
    for (qsizetype i = 0; i < entries.size(); ++i) {
        QJsonObject entry = entries[i];
        // Has to be read before "userId" is removed. Cultivators have no such key and compare as
        // empty text.
        const bool mine = user && textOf(entry, "userId") == user->id();
        entry.remove(QStringLiteral("userId"));
        entry.insert(QStringLiteral("rank"), i + 1);
        entry.insert(QStringLiteral("isMe"), mine);
        if (mine)
            me = entry;
        if (i < listed_)
            items.append(entry);
    }
    QJsonObject answer{{QStringLiteral("items"), items}};
    // "me" is null for a signed-in caller without an entry; an anonymous caller gets no such key.
    if (user)
        answer.insert(QStringLiteral("me"), me);
    return HttpResponse::json(answer);
}

}  // namespace tavirelo::devserver
