#pragma once

#include "data/catalog/movie_card.h"

#include <QtCore/QJsonValue>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <functional>
#include <optional>

namespace tavirelo {

// Turns an audio address of an answer into the one to play (see resolveStoryUrl).
using StoryUrlResolver = std::function<QString(const QString&)>;

// One entry of a story's chapter list. The service's volume number is not kept.
struct StoryChapter {
    Q_GADGET
    Q_PROPERTY(qint64 n MEMBER n CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString partKey MEMBER partKey CONSTANT)
    Q_PROPERTY(QStringList voices MEMBER voices CONSTANT)
    Q_PROPERTY(bool hasAudio READ hasAudio CONSTANT)

public:
    qint64 n = 0;  // chapter number
    QString title;
    QString partKey;     // the key of its StoryPart; empty when the story has no parts
    QStringList voices;  // keys of the voices the chapter is narrated in

    static StoryChapter fromJson(const QJsonValue& value);
    bool hasAudio() const { return !voices.isEmpty(); }

    friend bool operator==(const StoryChapter&, const StoryChapter&) = default;
};

// One page of a chapter list; chapters numbered 0 or below are dropped.
struct StoryChaptersPage {
    Q_GADGET
    Q_PROPERTY(QList<tavirelo::StoryChapter> items MEMBER items CONSTANT)
    Q_PROPERTY(bool hasNext MEMBER hasNext CONSTANT)

public:
    QList<StoryChapter> items;
    bool hasNext = false;

    static StoryChaptersPage fromJson(const QJsonValue& value);

    friend bool operator==(const StoryChaptersPage&, const StoryChaptersPage&) = default;
};

// One audio file of a chapter's narration.
struct AudioPart {
    Q_GADGET
    Q_PROPERTY(qint64 index MEMBER index CONSTANT)
    Q_PROPERTY(double duration MEMBER duration CONSTANT)
    Q_PROPERTY(QString url MEMBER url CONSTANT)

public:
    qint64 index = 1;       // position among the parts
    double duration = 0.0;  // seconds
    QString url;            // resolved; empty when the answer had none or it was refused

    static AudioPart fromJson(const QJsonValue& value, const StoryUrlResolver& resolve);

    friend bool operator==(const AudioPart&, const AudioPart&) = default;
};

// The narration of one chapter in one voice.
struct ChapterAudio {
    Q_GADGET
    Q_PROPERTY(QString voice MEMBER voice CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(double duration MEMBER duration CONSTANT)
    Q_PROPERTY(QList<tavirelo::AudioPart> parts MEMBER parts CONSTANT)
    Q_PROPERTY(double totalSeconds READ totalSeconds CONSTANT)

public:
    QString voice;  // a voice key
    QString name;   // the voice's display name
    double duration = 0.0;  // seconds; 0 when unknown
    QList<AudioPart> parts;  // parts with an address, by ascending index

    static ChapterAudio fromJson(const QJsonValue& value, const StoryUrlResolver& resolve);
    // The duration when known, else the sum of the parts' durations.
    double totalSeconds() const;

    friend bool operator==(const ChapterAudio&, const ChapterAudio&) = default;
};

// The text of one chapter and its narrations. The service's part key and volume are not kept.
struct ChapterContent {
    Q_GADGET
    Q_PROPERTY(qint64 n MEMBER n CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    Q_PROPERTY(bool textAvailable MEMBER textAvailable CONSTANT)
    Q_PROPERTY(QVariant prev READ prevValue CONSTANT)
    Q_PROPERTY(QVariant next READ nextValue CONSTANT)
    Q_PROPERTY(QList<tavirelo::ChapterAudio> audio MEMBER audio CONSTANT)
    Q_PROPERTY(QStringList paragraphs READ paragraphs CONSTANT)
    Q_PROPERTY(bool hasAudio READ hasAudio CONSTANT)

public:
    qint64 n = 0;
    QString title;
    QString text;  // paragraphs separated by blank lines
    bool textAvailable = false;
    std::optional<qint64> prev;  // number of the previous chapter
    std::optional<qint64> next;  // number of the next chapter
    QList<ChapterAudio> audio;   // narrations without a voice are dropped

    // Every audio address goes through `resolve`.
    static ChapterContent fromJson(const QJsonValue& value, const StoryUrlResolver& resolve);
    QStringList paragraphs() const;
    // Some narration has at least one part to play.
    bool hasAudio() const;

    friend bool operator==(const ChapterContent&, const ChapterContent&) = default;

private:
    QVariant prevValue() const { return variantOrNull(prev); }
    QVariant nextValue() const { return variantOrNull(next); }
};

// The display paragraphs of a chapter text: split at blank lines (which may hold spaces or tabs), with
// CRLF line ends read as LF, each paragraph trimmed, empty ones dropped. A single line feed stays inside
// its paragraph.
QStringList splitParagraphs(const QString& text);

}  // namespace tavirelo

Q_DECLARE_METATYPE(tavirelo::StoryChapter)
Q_DECLARE_METATYPE(tavirelo::StoryChaptersPage)
Q_DECLARE_METATYPE(tavirelo::AudioPart)
Q_DECLARE_METATYPE(tavirelo::ChapterAudio)
Q_DECLARE_METATYPE(tavirelo::ChapterContent)
