#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <optional>

namespace tavirelo {

// The order of a title's root comments.
enum class CommentSort { newest, likes };

// "new" or "likes"; the newest order is the service's default and is never sent.
QString commentSortWireValue(CommentSort sort);
QString commentSortLabel(CommentSort sort);

// The spirit pet shown beside an author.
struct CommentPet {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title CONSTANT)

public:
    QString title;  // trimmed, never empty

    // None unless the value is an object whose title is not blank.
    static std::optional<CommentPet> tryFromJson(const QJsonValue& value);

    friend bool operator==(const CommentPet&, const CommentPet&) = default;
};

// The author of a comment (the avatar is not kept).
struct CommentUser {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QVariant realm READ realmValue CONSTANT)
    Q_PROPERTY(QVariant pet READ petValue CONSTANT)

public:
    QString id;
    QString name;
    std::optional<QString> realm;  // the cultivation realm's name, trimmed (possibly to empty)
    std::optional<CommentPet> pet;

    static CommentUser fromJson(const QJsonValue& value);

    friend bool operator==(const CommentUser&, const CommentUser&) = default;

private:
    QVariant realmValue() const;
    QVariant petValue() const;
};

// The fields CommentItem::copyWith may replace.
struct CommentChanges {
    std::optional<qint64> likeCount;
    std::optional<bool> likedByMe;
    std::optional<qint64> replyCount;
};

// One comment: a root comment of a title or a reply in a root comment's thread.
struct CommentItem {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString content MEMBER content CONSTANT)
    Q_PROPERTY(QDateTime createdAt MEMBER createdAt CONSTANT)
    Q_PROPERTY(tavirelo::CommentUser user MEMBER user CONSTANT)
    Q_PROPERTY(qint64 replyCount MEMBER replyCount CONSTANT)
    Q_PROPERTY(QVariant likeCount READ likeCountValue CONSTANT)
    Q_PROPERTY(bool likedByMe MEMBER likedByMe CONSTANT)

public:
    // Like counts are kept within 0..kMaxLikeCount.
    static constexpr qint64 kMaxLikeCount = 1'000'000'000'000;

    QString id;
    QString content;
    QDateTime createdAt;  // invalid when none
    CommentUser user;
    qint64 replyCount = 0;  // replies in its thread
    std::optional<qint64> likeCount;  // none when the service sends no number
    bool likedByMe = false;

    static CommentItem fromJson(const QJsonObject& json);
    // A like count cannot be set back to none this way.
    CommentItem copyWith(const CommentChanges& changes) const;

    friend bool operator==(const CommentItem&, const CommentItem&) = default;

private:
    QVariant likeCountValue() const;
};

struct CommentPage {
    Q_GADGET
    Q_PROPERTY(qint64 page MEMBER page CONSTANT)
    Q_PROPERTY(qint64 limit MEMBER limit CONSTANT)
    Q_PROPERTY(qint64 total MEMBER total CONSTANT)
    Q_PROPERTY(QList<tavirelo::CommentItem> items MEMBER items CONSTANT)

public:
    qint64 page = 1;
    qint64 limit = 20;
    qint64 total = 0;  // every comment of the list on the service
    QList<CommentItem> items;  // without comments that have no id

    static CommentPage fromJson(const QJsonObject& json);

    friend bool operator==(const CommentPage&, const CommentPage&) = default;
};

// The answer to a like or unlike.
struct CommentLikeResult {
    Q_GADGET
    Q_PROPERTY(bool liked MEMBER liked CONSTANT)
    Q_PROPERTY(qint64 likeCount MEMBER likeCount CONSTANT)

public:
    bool liked = false;
    qint64 likeCount = 0;

    static CommentLikeResult fromJson(const QJsonObject& json);

    friend bool operator==(const CommentLikeResult&, const CommentLikeResult&) = default;
};

// The answer to a post: the new comment's id and time, and the cultivation points posting earned.
struct CommentPostResult {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QDateTime createdAt MEMBER createdAt CONSTANT)
    Q_PROPERTY(qint64 tuviGained MEMBER tuviGained CONSTANT)

public:
    QString id;
    QDateTime createdAt;
    qint64 tuviGained = 0;

    static CommentPostResult fromJson(const QJsonObject& json);

    friend bool operator==(const CommentPostResult&, const CommentPostResult&) = default;
};

}  // namespace tavirelo

Q_DECLARE_METATYPE(tavirelo::CommentPet)
Q_DECLARE_METATYPE(tavirelo::CommentUser)
Q_DECLARE_METATYPE(tavirelo::CommentItem)
Q_DECLARE_METATYPE(tavirelo::CommentPage)
Q_DECLARE_METATYPE(tavirelo::CommentLikeResult)
Q_DECLARE_METATYPE(tavirelo::CommentPostResult)
