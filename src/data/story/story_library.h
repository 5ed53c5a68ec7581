#pragma once

#include "data/story/story.h"
#include "data/story/story_prefs.h"

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QJsonValue>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>

namespace tavirelo {

// What the reader's library remembers of one story: a favourite (n 0, no chapter title) or the chapter
// last opened (history).
struct StoryMark {
    Q_GADGET
    Q_PROPERTY(QString slug MEMBER slug CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString author MEMBER author CONSTANT)
    Q_PROPERTY(qint64 chapterCount MEMBER chapterCount CONSTANT)
    Q_PROPERTY(bool hasAudio MEMBER hasAudio CONSTANT)
    Q_PROPERTY(qint64 n MEMBER n CONSTANT)
    Q_PROPERTY(QString chapterTitle MEMBER chapterTitle CONSTANT)
    Q_PROPERTY(QDateTime at MEMBER at CONSTANT)

public:
    QString slug;  // never empty; the identity of the entry
    QString title;
    QString author;
    qint64 chapterCount = 0;  // when marked
    bool hasAudio = false;    // the story had narrated chapters when marked
    qint64 n = 0;             // history: the chapter opened
    QString chapterTitle;     // history: that chapter's title
    QDateTime at;             // local time of the mark

    // The stored object as compact JSON, keys in the stored order: slug, title, author, chapterCount,
    // hasAudio, n, chapterTitle, at (milliseconds since the epoch).
    QByteArray toJson() const;
    // None unless the value is an object with a non-empty text slug and a text title, and an `at`, when it
    // is a number, within the dates the platform keeps (8.64e15 ms either side of the epoch).
    static std::optional<StoryMark> fromJson(const QJsonValue& value);

    friend bool operator==(const StoryMark&, const StoryMark&) = default;
};

// The reader's favourite stories and reading history, newest first, kept in the store as JSON arrays under
// "story.favorites.v1" (at most 500) and "story.history.v1" (at most 100). Reads never fail: a stored value
// that cannot be read is an empty list, and single unreadable entries are skipped. Changes of one list run
// one at a time; each reads the list, changes it and writes it back. The store outlives the calls.
class StoryLibraryX {
public:
    static inline const QString kFavoritesKey = QStringLiteral("story.favorites.v1");
    static inline const QString kHistoryKey = QStringLiteral("story.history.v1");
    static constexpr qsizetype kFavoritesLimit = 500;
    static constexpr qsizetype kHistoryLimit = 100;

    explicit StoryLibraryX(StoryPrefs& prefs) : prefs_(&prefs) {}

    QCoro::Task<QList<StoryMark>> favorites();
    // Removes the story from the favourites when it is one, else puts the mark first; true when the story
    // is a favourite afterwards (what was written, even when the write failed).
    QCoro::Task<bool> toggleFavorite(StoryMark mark);
    // Takes the story out of the favourites; nothing when it is not one.
    QCoro::Task<> removeFavorite(QString slug);

    QCoro::Task<QList<StoryMark>> history();
    // Puts the mark first, replacing the story's earlier entry.
    QCoro::Task<> recordHistory(StoryMark mark);
    QCoro::Task<> removeHistory(QString slug);
    QCoro::Task<> clearHistory();

private:
    StoryPrefs* prefs_;
};

// The stories with the favourites first: each favourite (in stored order) whose title or author contains
// the query (trimmed, any letter case; every favourite when it is empty) as the listed story of its slug,
// or, when not listed, a story made from the mark; then the other stories in their order.
QList<Story> pinFavorites(const QList<Story>& stories, const QList<StoryMark>& favorites, const QString& q = {});
// pinFavorites on page 1; on a later page the stories without the favourites that pass the query, which
// already stand at the top of page 1.
QList<Story> pinFavoritesOnPage(const QList<Story>& stories, const QList<StoryMark>& favorites, qint64 page,
                                const QString& q = {});

}  // namespace tavirelo

Q_DECLARE_METATYPE(tavirelo::StoryMark)
