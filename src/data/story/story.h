#pragma once

#include "data/catalog/movie_card.h"

#include <QtCore/QJsonValue>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <optional>

namespace tavirelo {

// A named range of a story's chapters (a volume).
struct StoryPart {
    Q_GADGET
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(qint64 fromN MEMBER fromN CONSTANT)
    Q_PROPERTY(qint64 toN MEMBER toN CONSTANT)

public:
    QString key;  // chapters name their part by this key
    QString title;
    qint64 fromN = 0;  // first chapter number of the part
    qint64 toN = 0;    // last chapter number of the part

    static StoryPart fromJson(const QJsonValue& value);

    friend bool operator==(const StoryPart&, const StoryPart&) = default;
};

// A narrator voice. The service's gender and default flag are not kept.
struct StoryVoice {
    Q_GADGET
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString label READ label CONSTANT)

public:
    QString key;
    QString name;

    static StoryVoice fromJson(const QJsonValue& value);
    // The name, or the key when the voice has no name.
    QString label() const { return name.isEmpty() ? key : name; }

    friend bool operator==(const StoryVoice&, const StoryVoice&) = default;
};

// An author of the catalogue's author filter.
struct StoryAuthor {
    Q_GADGET
    Q_PROPERTY(QString slug MEMBER slug CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(qint64 storyCount MEMBER storyCount CONSTANT)

public:
    QString slug;
    QString name;
    qint64 storyCount = 0;

    static StoryAuthor fromJson(const QJsonValue& value);

    friend bool operator==(const StoryAuthor&, const StoryAuthor&) = default;
};

// The animated title a story belongs to; only its alias (for the title page) is kept.
struct StoryMovieRef {
    Q_GADGET
    Q_PROPERTY(QString alias MEMBER alias CONSTANT)

public:
    QString alias;

    // None unless the value is an object with a non-empty alias.
    static std::optional<StoryMovieRef> fromJson(const QJsonValue& value);

    friend bool operator==(const StoryMovieRef&, const StoryMovieRef&) = default;
};

// One story, as the catalogue lists it and as the story page shows it. Any JSON value gives a story.
struct Story {
    Q_GADGET
    Q_PROPERTY(QString slug MEMBER slug CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString author MEMBER author CONSTANT)
    Q_PROPERTY(QString authorSlug MEMBER authorSlug CONSTANT)
    Q_PROPERTY(QString series MEMBER series CONSTANT)
    Q_PROPERTY(qint64 chapterCount MEMBER chapterCount CONSTANT)
    Q_PROPERTY(qint64 audioChapterCount MEMBER audioChapterCount CONSTANT)
    Q_PROPERTY(QList<tavirelo::StoryPart> parts MEMBER parts CONSTANT)
    Q_PROPERTY(QList<tavirelo::StoryVoice> voices MEMBER voices CONSTANT)
    Q_PROPERTY(QVariant defaultVoice READ defaultVoiceValue CONSTANT)
    Q_PROPERTY(QVariant movie READ movieValue CONSTANT)

public:
    QString slug;
    QString title;
    QString author;      // the author's display name
    QString authorSlug;  // the key of the catalogue's author filter
    QString series;
    qint64 chapterCount = 0;
    qint64 audioChapterCount = 0;  // chapters that have narration
    QList<StoryPart> parts;        // in the answer's order
    QList<StoryVoice> voices;      // voices without a key are dropped
    std::optional<QString> defaultVoice;
    std::optional<StoryMovieRef> movie;

    static Story fromJson(const QJsonValue& value);

    friend bool operator==(const Story&, const Story&) = default;

private:
    QVariant defaultVoiceValue() const { return variantOrNull(defaultVoice); }
    QVariant movieValue() const { return variantOrNull(movie); }
};

}  // namespace tavirelo

Q_DECLARE_METATYPE(tavirelo::StoryPart)
Q_DECLARE_METATYPE(tavirelo::StoryVoice)
Q_DECLARE_METATYPE(tavirelo::StoryAuthor)
Q_DECLARE_METATYPE(tavirelo::StoryMovieRef)
Q_DECLARE_METATYPE(tavirelo::Story)
