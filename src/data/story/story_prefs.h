#pragma once

#include "toolkit/async/async_lock.h"

#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <optional>

namespace tavirelo {

namespace db {
class AppDatabase;
}

// The reader's story preferences and library on this device: text values by key, all keys beginning with
// "story." (so signing out keeps them). Reads and writes never fail: a value that cannot be read is none,
// and a write that fails is lost (with a diagnostic line).
class StoryPrefs {
public:
    virtual ~StoryPrefs() = default;

    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString value) = 0;

    // Each change of a stored list reads the whole list and writes it back: changes of one key take this
    // lock so that overlapping ones run one after another and none is lost.
    KeyedAsyncLock<QString>& listChanges() { return listChanges_; }

private:
    KeyedAsyncLock<QString> listChanges_;
};

// The preferences in the key-value database, which outlives the store.
class DbStoryPrefs : public StoryPrefs {
public:
    explicit DbStoryPrefs(db::AppDatabase& database) : database_(&database) {}

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;

private:
    db::AppDatabase* database_;
};

// The reader's font size kept within 14..28 (the reader's own size steps use it too).
double clampStoryFontSize(double size);

// Typed preferences over a store, which outlives the calls:
//
//     const double size = co_await StoryPrefsX(*prefs).fontSize();
//     co_await StoryPrefsX(*prefs).setVoice(slug, QStringLiteral("bac-nu"));
class StoryPrefsX {
public:
    static inline const QString kPreferredVoiceKey = QStringLiteral("story.voice.preferred.v1");
    static inline const QString kFontSizeKey = QStringLiteral("story.fontSize.v1");
    static inline const QString kRateKey = QStringLiteral("story.rate.v1");
    static inline const QString kAutoNextKey = QStringLiteral("story.autoNext.v1");
    static constexpr double kDefaultFontSize = 18.0;
    static constexpr double kDefaultRate = 1.0;

    explicit StoryPrefsX(StoryPrefs& prefs) : prefs_(&prefs) {}

    // None when missing or empty.
    QCoro::Task<std::optional<QString>> preferredVoice();
    // None clears the preference (stores the empty text).
    QCoro::Task<> setPreferredVoice(std::optional<QString> voice);

    // "story.voice.<slug>.v1", the slug as it stands.
    static QString voiceKey(const QString& slug);
    // The voice chosen for a story. The slug "preferred" would name the preferred voice's key: it has no
    // voice of its own, and setVoice refuses it.
    QCoro::Task<std::optional<QString>> voice(QString slug);
    QCoro::Task<> setVoice(QString slug, QString voice);

    // "story.last.<slug>.v1".
    static QString lastKey(const QString& slug);
    // The chapter last opened (at least 1), or none.
    QCoro::Task<std::optional<qint64>> lastChapter(QString slug);
    QCoro::Task<> setLastChapter(QString slug, qint64 n);

    // The stored size (18 when missing or not a number) within 14..28.
    QCoro::Task<double> fontSize();
    // Stores the size rounded half away from zero, without clamping.
    QCoro::Task<> setFontSize(double size);

    // The narration speed: 0.75, 1.0, 1.25, 1.5, 1.75 or 2.0; 1.0 for anything else.
    QCoro::Task<double> rate();
    // Stores the speed as given, in its shortest round-trip form with ".0" for a whole number.
    QCoro::Task<> setRate(double rate);

    // Whether the next chapter plays when a narration ends: only a stored "false" says no.
    QCoro::Task<bool> autoNext();
    QCoro::Task<> setAutoNext(bool on);

private:
    StoryPrefs* prefs_;
};

}  // namespace tavirelo
