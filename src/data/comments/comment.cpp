/*
 * Builds the comment types from JSON answers and makes changed copies of them. Reading is nested:
 * a page reads its items, an item its author, and an author the optional pet. Like counts read
 * from an answer or passed to copyWith go through one clamp, so they share the same bounds. The
 * private readers turn optional fields into the variants that the properties expose.
 */
#include "data/comments/comment.h"

#include "data/account/account_json.h"
#include "data/catalog/movie_card.h"

#include <algorithm>

namespace tavirelo {

using namespace account_json;

namespace {

qint64 likeCountWithinBounds(qint64 count) {
    // For example, -3 becomes 0, so a caller that subtracts one from a count of zero still gets a
    // valid count.
    return std::clamp<qint64>(count, 0, CommentItem::kMaxLikeCount);
}

}  // namespace

QString commentSortWireValue(CommentSort sort) {
    return sort == CommentSort::likes ? QStringLiteral("likes") : QStringLiteral("new");
}

QString commentSortLabel(CommentSort sort) {
    return sort == CommentSort::likes ? QStringLiteral("Nhiều thích") : QStringLiteral("Mới nhất");
}

std::optional<CommentPet> CommentPet::tryFromJson(const QJsonValue& value) {
    if (!value.isObject()) return std::nullopt;
    const QString title = jStr(value.toObject().value(QLatin1String("title"))).trimmed();
    if (title.isEmpty()) return std::nullopt;
    return CommentPet{title};
}

CommentUser CommentUser::fromJson(const QJsonValue& value) {
    const QJsonObject json = jMap(value);
    CommentUser user;
    user.id = jStr(json.value(QLatin1String("id")));
    user.name = jStr(json.value(QLatin1String("name")));
    // A text of blanks is kept as an empty string, whereas a blank pet title means no pet at all.
    if (const auto realm = jStrOrNull(json.value(QLatin1String("realm")))) user.realm = realm->trimmed();
    user.pet = CommentPet::tryFromJson(json.value(QLatin1String("pet")));
    return user;
}

QVariant CommentUser::realmValue() const {
    return variantOrNull(realm);
}

QVariant CommentUser::petValue() const {
    return variantOrNull(pet);
}

CommentItem CommentItem::fromJson(const QJsonObject& json) {
    CommentItem item;
    item.id = jStr(json.value(QLatin1String("id")));
    item.content = jStr(json.value(QLatin1String("content")));
    item.createdAt = jDate(json.value(QLatin1String("createdAt")));
    item.user = CommentUser::fromJson(json.value(QLatin1String("user")));
    item.replyCount = jInt(json.value(QLatin1String("replyCount")));
    const QJsonValue likeCount = json.value(QLatin1String("likeCount"));
    // A text such as "12" leaves the count none, which keeps an unknown count apart from zero
    // likes.
    if (likeCount.isDouble()) item.likeCount = likeCountWithinBounds(jInt(likeCount));
    item.likedByMe = jFlag(json.value(QLatin1String("likedByMe")));
    return item;
}

// A change left at none keeps the current value. The fields are independent: setting likedByMe
// does not move likeCount, so a caller toggling a like has to pass both.
CommentItem CommentItem::copyWith(const CommentChanges& changes) const {
    CommentItem copy = *this;
    if (changes.likeCount) copy.likeCount = likeCountWithinBounds(*changes.likeCount);
    if (changes.likedByMe) copy.likedByMe = *changes.likedByMe;
    if (changes.replyCount) copy.replyCount = *changes.replyCount;
    return copy;
}

QVariant CommentItem::likeCountValue() const {
    return variantOrNull(likeCount);
}

CommentPage CommentPage::fromJson(const QJsonObject& json) {
    CommentPage page;
    // The fallbacks 1 and 20 repeat the member defaults in the header; keep them equal.
    page.page = jInt(json.value(QLatin1String("page")), 1);
    page.limit = jInt(json.value(QLatin1String("limit")), 20);
    page.total = jInt(json.value(QLatin1String("total")));
    page.items = jListOf<CommentItem>(json.value(QLatin1String("items")));
    // The total stays as received: if one of 20 entries lacks an id, the page holds 19 items. The
    // item count alone therefore does not show whether the service sent a full page.
    page.items.removeIf([](const CommentItem& item) { return item.id.isEmpty(); });
    return page;
}

CommentLikeResult CommentLikeResult::fromJson(const QJsonObject& json) {
    // The count here is a plain number, so unlike an item's count it has no state for "unknown".
    return {jFlag(json.value(QLatin1String("liked"))), likeCountWithinBounds(jInt(json.value(QLatin1String("likeCount"))))};
}

CommentPostResult CommentPostResult::fromJson(const QJsonObject& json) {
    return {jStr(json.value(QLatin1String("id"))), jDate(json.value(QLatin1String("createdAt"))),
            jInt(json.value(QLatin1String("tuviGained")))};
}

}  // namespace tavirelo
