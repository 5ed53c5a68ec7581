#pragma once

// The story rules for QML:
//
//     StoryLogic.storyClock(total / 1000)          // "4:05"
//     StoryLogic.parseChapterNumber("12", 50)       // 12, or null

#include <QtCore/QObject>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

namespace tavirelo {

class StoryLogic : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QString chapterLabel(qint64 n, const QString& title) const;
    // The number, or null.
    Q_INVOKABLE QVariant parseChapterNumber(const QString& text, qint64 chapterCount) const;
    Q_INVOKABLE QString storyClock(double seconds) const;
    Q_INVOKABLE QString rateLabel(double rate) const;
    Q_INVOKABLE int sleepMinutesLeft(double ms) const;
    // preferred: "" for none; voices: StoryVoice values.
    Q_INVOKABLE QString storyVoicePrefLabel(const QString& preferred, const QVariantList& voices) const;
};

}  // namespace tavirelo
