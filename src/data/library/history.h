#pragma once

#include "data/account/movie_ref.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <optional>

namespace tavirelo {

// The episode a history entry stopped at.
struct HistoryEpisode {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString alias MEMBER alias CONSTANT)
    Q_PROPERTY(QString thumb MEMBER thumb CONSTANT)

public:
    QString id;
    QString title;
    QString alias;
    QString thumb;  // an image address

    static HistoryEpisode fromJson(const QJsonValue& value);

    friend bool operator==(const HistoryEpisode&, const HistoryEpisode&) = default;
};

// One title of the watch history, at the episode and position last watched.
struct HistoryItem {
    Q_GADGET
    Q_PROPERTY(tavirelo::MovieRef movie MEMBER movie CONSTANT)
    Q_PROPERTY(tavirelo::HistoryEpisode episode MEMBER episode CONSTANT)
    Q_PROPERTY(qint64 positionSec MEMBER positionSec CONSTANT)
    Q_PROPERTY(qint64 durationSec MEMBER durationSec CONSTANT)
    Q_PROPERTY(bool completed MEMBER completed CONSTANT)
    Q_PROPERTY(QDateTime watchedAt MEMBER watchedAt CONSTANT)
    Q_PROPERTY(QVariant deviceName READ deviceNameValue CONSTANT)
    Q_PROPERTY(QVariant deviceType READ deviceTypeValue CONSTANT)
    Q_PROPERTY(bool isThisDevice MEMBER isThisDevice CONSTANT)
    Q_PROPERTY(double fraction READ fraction CONSTANT)

public:
    MovieRef movie;
    HistoryEpisode episode;
    qint64 positionSec = 0;  // seconds watched
    qint64 durationSec = 0;
    bool completed = false;
    QDateTime watchedAt;  // invalid when none
    std::optional<QString> deviceName;  // trimmed; a name of blanks is the empty text
    std::optional<QString> deviceType;
    bool isThisDevice = false;

    static HistoryItem fromJson(const QJsonObject& json);
    // The share watched, 0.0..1.0; 0.0 without a duration.
    double fraction() const;

    friend bool operator==(const HistoryItem&, const HistoryItem&) = default;

private:
    QVariant deviceNameValue() const;
    QVariant deviceTypeValue() const;
};

struct HistoryPage {
    Q_GADGET
    Q_PROPERTY(qint64 limit MEMBER limit CONSTANT)
    Q_PROPERTY(QList<tavirelo::HistoryItem> items MEMBER items CONSTANT)

public:
    qint64 limit = 20;
    QList<HistoryItem> items;  // in the service's order

    static HistoryPage fromJson(const QJsonObject& json);

    friend bool operator==(const HistoryPage&, const HistoryPage&) = default;
};

}  // namespace tavirelo

Q_DECLARE_METATYPE(tavirelo::HistoryEpisode)
Q_DECLARE_METATYPE(tavirelo::HistoryItem)
Q_DECLARE_METATYPE(tavirelo::HistoryPage)
