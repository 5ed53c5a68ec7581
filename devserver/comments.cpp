/*
 * Keeps the comments on titles in one list and answers the requests that list, post, like, delete
 * and report them. The constructor fills the list from a fixture, and the handlers then work on
 * that same list, finding single comments with find() and writing them out through commentJson()
 * and authorJson(). Threads have two levels: a root comment has an empty parentId, a reply carries
 * the id of its root, and post() refuses a reply to a reply. The admin endpoint sets the bans and
 * the points per comment that post() applies.
 */
#include "comments.h"

#include "fixtures.h"
#include "poster_art.h"
#include "signed_in.h"

#include <QtCore/QJsonArray>

#include <algorithm>

namespace tavirelo::devserver {

namespace {

// Both limits count code points, not QString units, and a text of exactly the limit is accepted.
// The error messages in post() and report() spell the numbers out, so change them together.
constexpr qsizetype longestContent = 1000;
constexpr qsizetype longestReason = 300;

// The cultivation realm that a user's points have reached.
QString realmOf(qint64 tuvi) {
    // Each bound belongs to the higher realm: 99 points are still "Luyện Khí", 100 are "Trúc Cơ",
    // and everything from 2000 up is "Hóa Thần".
    if (tuvi < 100)
        return QStringLiteral("Luyện Khí");
    if (tuvi < 500)
        return QStringLiteral("Trúc Cơ");
    if (tuvi < 1000)
        return QStringLiteral("Kim Đan");
    if (tuvi < 2000)
        return QStringLiteral("Nguyên Anh");
    return QStringLiteral("Hóa Thần");
}

qsizetype codePoints(const QString& text) {
    // QString::size() counts UTF-16 units, so an emoji outside the basic plane would count as 2;
    // converted to UCS-4 it counts as 1.
    return text.toUcs4().size();
}

HttpResponse commentNotFound() {
    return apiError(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Không tìm thấy bình luận."));
}

HttpResponse done() {
    return HttpResponse::json({{QStringLiteral("ok"), true}});
}

}  // namespace

Comments::Comments(Accounts& accounts, const TitleRefs& titles, Notifications& notifications, const ServiceClock& clock)
    : accounts_(accounts), titles_(titles), notifications_(notifications), clock_(clock) {
    const QJsonObject fixture = loadFixture(QStringLiteral("comments.json")).object();
    // Commenters are authors who exist only in this fixture. authorJson() falls back on them when
    // accounts_ does not know the id.
    for (const QJsonValue& value : fixture.value(QStringLiteral("commenters")).toArray()) {
        const QJsonObject commenter = value.toObject();
        commenters_.insert(commenter.value(QStringLiteral("id")).toString(),
                           {commenter.value(QStringLiteral("name")).toString(), commenter.value(QStringLiteral("tuvi")).toInteger()});
    }
    const QJsonObject pets = fixture.value(QStringLiteral("pets")).toObject();
    for (auto pet = pets.begin(); pet != pets.end(); ++pet)
        pets_.insert(pet.key(), pet.value().toString());

    // Ages are given in minutes before the start of the program, so the seeded comments look
    // equally old on every run. The two empty braces leave the likes and the reports empty; likes
    // are filled in from "likedBy" just below.
    const auto seed = [this](const QJsonObject& json, const QString& titleId, const QString& parentId) {
        Comment comment{json.value(QStringLiteral("id")).toString(), titleId, parentId,
                        json.value(QStringLiteral("userId")).toString(), json.value(QStringLiteral("content")).toString(),
                        QDateTime::currentDateTimeUtc().addSecs(-60 * json.value(QStringLiteral("minutesAgo")).toInteger()),
                        {}, {}};
        for (const QJsonValue& userId : json.value(QStringLiteral("likedBy")).toArray())
            comment.likedBy.insert(userId.toString());
        comments_.append(comment);
    };
    for (const QJsonValue& value : fixture.value(QStringLiteral("comments")).toArray()) {
        const QJsonObject root = value.toObject();
        // The lookup result is dereferenced at once, so an alias in the fixture must belong to a
        // title that titles_ knows. The same holds for the crowd and for "noLikeCounts".
        const QString titleId = TitleRefs::idOf(*titles_.byAlias(root.value(QStringLiteral("alias")).toString()));
        seed(root, titleId, {});
        // Replies take the title of their root and are appended right after it, in fixture order,
        // which is the order list() shows them in.
        for (const QJsonValue& reply : root.value(QStringLiteral("replies")).toArray())
            seed(reply.toObject(), titleId, root.value(QStringLiteral("id")).toString());
    }
    seedCrowd(fixture.value(QStringLiteral("crowd")).toObject());
    // Comments of these titles answer a null likeCount in commentJson(), while their likes are
    // still recorded.
    for (const QJsonValue& alias : fixture.value(QStringLiteral("noLikeCounts")).toArray())
        withoutLikeCounts_.insert(TitleRefs::idOf(*titles_.byAlias(alias.toString())));
}

// A busy title: "roots" root comments from the sayings, by the commenters in turn, one every "everyMinutes"
// minutes, and under the newest of them a thread of "replies" replies.
void Comments::seedCrowd(const QJsonObject& crowd) {
    if (crowd.isEmpty()) return;
    const QString titleId = TitleRefs::idOf(*titles_.byAlias(crowd.value(QStringLiteral("alias")).toString()));
    QStringList authors;
    for (const QJsonValue& author : crowd.value(QStringLiteral("authors")).toArray()) authors.append(author.toString());
    const QJsonArray sayings = crowd.value(QStringLiteral("sayings")).toArray();
    const QJsonArray answers = crowd.value(QStringLiteral("answers")).toArray();
    // Minutes between two root comments, 30 when the fixture does not say.
    const qint64 every = crowd.value(QStringLiteral("everyMinutes")).toInteger(30);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    quint64 serial = 0;
    // The index picks author and text in turn, wrapping around each list. It also sets the number
    // of likes, (index * 7) % 5: 0, 2, 4, 1, 3 for indexes 0 to 4, then again from 0. The likers
    // are the authors who come after the comment's own in the list.
    const auto add = [&](const QString& parentId, const QJsonArray& texts, int index, qint64 minutesAgo) {
        // The serial is padded to 8 hex digits, which makes ids of 24 characters, as long as those
        // of nextId(). Both start with the same 12 characters, but the next four here are "e5f7",
        // which nextId() reaches only when its counter has grown to that size.
        const QString id = QStringLiteral("6650a1b2c3d4e5f7%1").arg(++serial, 8, 16, QLatin1Char('0'));
        Comment comment{id, titleId, parentId, authors.at(index % authors.size()), texts.at(index % texts.size()).toString(),
                        now.addSecs(-60 * minutesAgo), {}, {}};
        // A few likes, differing from comment to comment.
        for (int like = 0; like < (index * 7) % 5; ++like) comment.likedBy.insert(authors.at((index + like + 1) % authors.size()));
        comments_.append(comment);
        return id;
    };
    const int roots = crowd.value(QStringLiteral("roots")).toInt();
    QString newest;
    for (int index = 0; index < roots; ++index) {
        // Index 0 is the newest root, 60 minutes old; with 30 minutes between them the next ones
        // are 90 and 120 minutes old.
        const QString id = add({}, sayings, index, 60 + every * index);
        if (index == 0) newest = id;
    }
    const int replies = crowd.value(QStringLiteral("replies")).toInt();
    // Reply ages run from 59 minutes down to 1 and then start again at 59, so every reply is
    // younger than its root, which is 60 minutes old.
    for (int index = 0; index < replies; ++index) add(newest, answers, index, 59 - index % 59);
}

void Comments::registerRoutes(Router& api, Router& admin) {
    admin.post(QStringLiteral("/__admin/comments"), [this](const HttpRequest& request) { return control(request); });
    // Reading is open to anonymous callers, for whom viewer is null; the routes below that change
    // something go through signedIn().
    api.get(QStringLiteral("/api/v1/comments"),
            maybeSignedIn(accounts_, [this](const HttpRequest& request, const User* viewer) { return list(request, viewer); }));
    api.post(QStringLiteral("/api/v1/comments"),
             signedIn(accounts_, [this](const HttpRequest& request, const Accounts::Caller& caller) { return post(request, caller); }));
    api.post(QStringLiteral("/api/v1/comments/{id}/like"),
             signedIn(accounts_, [this](const HttpRequest& request, const Accounts::Caller& caller) { return like(request, caller, true); }));
    api.del(QStringLiteral("/api/v1/comments/{id}/like"),
            signedIn(accounts_, [this](const HttpRequest& request, const Accounts::Caller& caller) { return like(request, caller, false); }));
    api.del(QStringLiteral("/api/v1/comments/{id}"),
            signedIn(accounts_, [this](const HttpRequest& request, const Accounts::Caller& caller) { return remove(request, caller); }));
    api.post(QStringLiteral("/api/v1/comments/{id}/report"),
             signedIn(accounts_, [this](const HttpRequest& request, const Accounts::Caller& caller) { return report(request, caller); }));
}

HttpResponse Comments::control(const HttpRequest& request) {
    const QJsonObject body = request.jsonBody();
    if (body.contains(QStringLiteral("bannedUserId"))) {
        const QString userId = body.value(QStringLiteral("bannedUserId")).toString();
        const QDateTime until = QDateTime::fromString(body.value(QStringLiteral("bannedUntil")).toString(), Qt::ISODateWithMs);
        // A missing or unreadable "bannedUntil" lifts the ban, so naming the user alone is enough
        // to end it.
        if (until.isValid())
            bans_.insert(userId, until);
        else
            bans_.remove(userId);
    }
    const QJsonValue points = body.value(QStringLiteral("tuviGained"));
    // isDouble() is true for whole JSON numbers too. Anything but a number leaves the points per
    // comment as they were.
    if (points.isDouble())
        tuviPerPost_ = points.toInteger();
    return done();
}

QString Comments::nextId() {
    // The counter is raised before use and padded to 12 hex digits: counter value 10 gives an id
    // ending in 00000000000a.
    return QStringLiteral("6650a1b2c3d4%1").arg(++lastId_, 12, 16, QLatin1Char('0'));
}

Comments::Comment* Comments::find(const QString& id) {
    // A linear search that gives null for an unknown id. The result points at the stored comment
    // itself, so like() and report() change the list through it.
    const auto found = std::find_if(comments_.begin(), comments_.end(), [&](const Comment& comment) { return comment.id == id; });
    return found == comments_.end() ? nullptr : &*found;
}

QJsonObject Comments::authorJson(const QString& userId, const HttpRequest& request) const {
    // An account wins over a fixture commenter with the same id. Its name, points and avatar are
    // read on each call, so the realm shown on old comments follows the author's present points.
    // Without an account the avatar stays null.
    Author author = commenters_.value(userId);
    QJsonValue avatar;
    if (const User* user = accounts_.user(userId)) {
        const QJsonObject json = accounts_.userJson(*user, request);
        author = {json.value(QStringLiteral("name")).toString(), json.value(QStringLiteral("tuvi")).toInteger()};
        avatar = json.value(QStringLiteral("avatar"));
    }
    const QString pet = pets_.value(userId);
    return {{QStringLiteral("id"), userId},
            {QStringLiteral("name"), author.name},
            {QStringLiteral("avatar"), avatar},
            {QStringLiteral("realm"), realmOf(author.tuvi)},
            {QStringLiteral("pet"), pet.isEmpty() ? QJsonValue() : QJsonValue(QJsonObject{{QStringLiteral("title"), pet}})}};
}

QJsonObject Comments::commentJson(const Comment& comment, const QString& viewerId, const HttpRequest& request) const {
    // Replies are counted afresh by scanning the whole list, so post() and remove() have no
    // counter to keep in step. For a reply the count is 0.
    const auto replies = std::count_if(comments_.cbegin(), comments_.cend(),
                                       [&](const Comment& other) { return other.parentId == comment.id; });
    return {{QStringLiteral("id"), comment.id},
            {QStringLiteral("movieId"), comment.titleId},
            {QStringLiteral("parentId"), comment.parentId.isEmpty() ? QJsonValue() : QJsonValue(comment.parentId)},
            {QStringLiteral("content"), comment.content},
            {QStringLiteral("createdAt"), isoTime(comment.createdAt)},
            {QStringLiteral("user"), authorJson(comment.userId, request)},
            {QStringLiteral("replyCount"), qint64(replies)},
            {QStringLiteral("likeCount"), withoutLikeCounts_.contains(comment.titleId) ? QJsonValue() : QJsonValue(qint64(comment.likedBy.size()))},
            {QStringLiteral("likedByMe"), comment.likedBy.contains(viewerId)}};
}

HttpResponse Comments::list(const HttpRequest& request, const User* viewer) {
    // An anonymous caller is carried on as an empty id, which commentJson() looks up among the
    // likes.
    const QString viewerId = viewer ? viewer->id() : QString();
    const QString movieId = queryText(request, "movieId");
    const QString parentId = queryText(request, "parentId");
    if (movieId.isEmpty())
        return apiError(400, QStringLiteral("BAD_REQUEST"), QStringLiteral("Thiếu mã phim."));
    if (!titles_.byId(movieId))
        return apiError(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Không tìm thấy phim."));
    if (!parentId.isEmpty()) {
        const Comment* parent = find(parentId);
        // A thread can be asked for only by a root comment of the same title; the id of a reply is
        // answered as not found.
        if (!parent || parent->titleId != movieId || !parent->parentId.isEmpty())
            return commentNotFound();
    }

    QList<const Comment*> chosen;
    for (const Comment& comment : comments_) {
        // One comparison serves both cases: without a parentId in the query, the empty text
        // matches exactly the root comments.
        if (comment.titleId == movieId && comment.parentId == parentId)
            chosen.append(&comment);
    }
    // Only roots are sorted, newest first, or by likes with the newer one first among equals.
    // Replies stay in the order they were added, so a thread reads from top to bottom.
    if (parentId.isEmpty()) {
        const bool byLikes = queryText(request, "sort") == u"likes";
        std::stable_sort(chosen.begin(), chosen.end(), [byLikes](const Comment* a, const Comment* b) {
            if (byLikes && a->likedBy.size() != b->likedBy.size())
                return a->likedBy.size() > b->likedBy.size();
            return a->createdAt > b->createdAt;
        });
    }
    const int limit = queryNumber(request, "limit", 20, 1, 50);
    const int page = queryNumber(request, "page", 1, 1, 100000);
    QJsonArray items;
    // Page 3 with limit 20 takes the 20 comments from position 40. A page past the end is an empty
    // list, and "total" still counts all matches.
    for (const Comment* comment : chosen.mid(qsizetype(page - 1) * limit, limit))
        items.append(commentJson(*comment, viewerId, request));
    return HttpResponse::json({{QStringLiteral("items"), items},
                               {QStringLiteral("page"), page},
                               {QStringLiteral("limit"), limit},
                               {QStringLiteral("total"), qint64(chosen.size())}});
}

HttpResponse Comments::post(const HttpRequest& request, const Accounts::Caller& caller) {
    // The ban is checked before the body is read, so a banned user gets this answer whatever was
    // sent. The end of the ban is compared with clock_, while createdAt below comes from the
    // system clock. Without a ban the value is an invalid date-time and the check is passed over.
    const QDateTime bannedUntil = bans_.value(caller.user->id());
    if (bannedUntil.isValid() && clock_.now() < bannedUntil) {
        return apiError(403, QStringLiteral("COMMENT_BANNED"),
                        QStringLiteral("Bạn đang bị cấm bình luận đến %1.")
                            .arg(bannedUntil.toLocalTime().toString(QStringLiteral("HH:mm dd/MM/yyyy"))),
                        {{QStringLiteral("bannedUntil"), isoTime(bannedUntil)}});
    }
    const QJsonObject body = request.jsonBody();
    const QJsonObject* title = titles_.byId(body.value(QStringLiteral("movieId")).toString());
    if (!title)
        return apiError(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Không tìm thấy phim."));
    // Trimming comes first, so spaces alone count as empty, and outer spaces neither use up the
    // limit nor get stored.
    const QString content = body.value(QStringLiteral("content")).toString().trimmed();
    if (content.isEmpty())
        return apiError(400, QStringLiteral("EMPTY_CONTENT"), QStringLiteral("Nội dung bình luận không được để trống."));
    if (codePoints(content) > longestContent)
        return apiError(400, QStringLiteral("CONTENT_TOO_LONG"), QStringLiteral("Bình luận tối đa 1000 ký tự."));
    const QString parentId = body.value(QStringLiteral("parentId")).toString();
    const Comment* parent = parentId.isEmpty() ? nullptr : find(parentId);
    // An unknown parent and a parent under another title give the same answer. The next check
    // keeps threads at two levels, on which list() and remove() rely.
    if (!parentId.isEmpty() && (!parent || parent->titleId != TitleRefs::idOf(*title)))
        return commentNotFound();
    if (parent && !parent->parentId.isEmpty())
        return apiError(400, QStringLiteral("BAD_REQUEST"), QStringLiteral("Chỉ trả lời được bình luận gốc."));

    const Comment comment{nextId(), TitleRefs::idOf(*title), parentId, caller.user->id(), content,
                          QDateTime::currentDateTimeUtc(), {}, {}};
    comments_.append(comment);
    User* author = accounts_.mutableUser(caller.user->id());
    // The points are added to the account's own data, where a missing "tuvi" counts as 0. The
    // response reports the same tuviPerPost_ value as gained.
    author->fixture.insert(QStringLiteral("tuvi"), author->fixture.value(QStringLiteral("tuvi")).toInteger() + tuviPerPost_);
    if (parent && parent->userId != caller.user->id()) {
        notifications_.notify(parent->userId, Notifications::Kind::reply,
                              {QStringLiteral("comment_reply"),
                               QStringLiteral("%1 đã trả lời bình luận của bạn trong %2.")
                                   .arg(caller.user->name(), title->value(QStringLiteral("title")).toString()),
                               comment.titleId, comment.id, parent->id});
    }
    return HttpResponse::json({{QStringLiteral("id"), comment.id},
                               {QStringLiteral("createdAt"), isoTime(comment.createdAt)},
                               {QStringLiteral("tuviGained"), tuviPerPost_}});
}

HttpResponse Comments::like(const HttpRequest& request, const Accounts::Caller& caller, bool liked) {
    Comment* comment = find(request.params[0]);
    if (!comment)
        return commentNotFound();
    // likedBy holds user ids without repeats, so liking twice or unliking without a like changes
    // nothing. The answer carries the count even for titles in withoutLikeCounts_.
    if (liked)
        comment->likedBy.insert(caller.user->id());
    else
        comment->likedBy.remove(caller.user->id());
    return HttpResponse::json({{QStringLiteral("liked"), liked}, {QStringLiteral("likeCount"), qint64(comment->likedBy.size())}});
}

HttpResponse Comments::remove(const HttpRequest& request, const Accounts::Caller& caller) {
    const Comment* comment = find(request.params[0]);
    if (!comment)
        return commentNotFound();
    if (comment->userId != caller.user->id())
        return apiError(403, QStringLiteral("FORBIDDEN"), QStringLiteral("Bạn chỉ có thể xoá bình luận của chính mình."));
    // The id is copied because comment points at an element that the next line removes. As threads
    // have two levels, one pass takes a root and all its replies; for a reply it matches only the
    // reply itself.
    const QString id = comment->id;
    comments_.removeIf([&](const Comment& other) { return other.id == id || other.parentId == id; });
    return done();
}

HttpResponse Comments::report(const HttpRequest& request, const Accounts::Caller& caller) {
    Comment* comment = find(request.params[0]);
    if (!comment)
        return commentNotFound();
    if (comment->userId == caller.user->id())
        return apiError(400, QStringLiteral("BAD_REQUEST"), QStringLiteral("Bạn không thể báo cáo bình luận của chính mình."));
    const QJsonValue reason = request.jsonBody().value(QStringLiteral("reason"));
    // The reason may be left out and is then stored as empty text, but an explicit null or any
    // other type that is not text is refused.
    if (!reason.isUndefined() && !reason.isString())
        return apiError(400, QStringLiteral("BAD_REQUEST"), QStringLiteral("Lý do báo cáo không hợp lệ."));
    if (codePoints(reason.toString()) > longestReason)
        return apiError(400, QStringLiteral("REASON_TOO_LONG"), QStringLiteral("Lý do báo cáo tối đa 300 ký tự."));
    // Stored under the id of the reporting user, with the reason kept as sent, untrimmed.
    comment->reports.insert(caller.user->id(), reason.toString());
    return done();
}

}  // namespace tavirelo::devserver
