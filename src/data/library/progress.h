/*
 * Holds one episode's stored playback position as a plain value that Qt's meta-object system can
 * read by property name.
 */
#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QMetaType>
#include <QtCore/QObject>
#include <QtCore/QString>

namespace tavirelo {

// The playback position the service holds for one episode.
struct ProgressItem {
    Q_GADGET
    Q_PROPERTY(QString episodeId MEMBER episodeId CONSTANT)
    Q_PROPERTY(qint64 positionSec MEMBER positionSec CONSTANT)
    Q_PROPERTY(qint64 durationSec MEMBER durationSec CONSTANT)
    Q_PROPERTY(bool completed MEMBER completed CONSTANT)
    Q_PROPERTY(QDateTime updatedAt MEMBER updatedAt CONSTANT)

public:
    // ProgressRepository::forMovie() drops items where this is empty.
    QString episodeId;
    // In seconds, and not checked against durationSec when read.
    qint64 positionSec = 0;
    qint64 durationSec = 0;
    bool completed = false;
    QDateTime updatedAt;  // invalid when none

    // Relies on the order in which the fields above are declared.
    static ProgressItem fromJson(const QJsonObject& json);

    friend bool operator==(const ProgressItem&, const ProgressItem&) = default;
};

}  // namespace tavirelo

Q_DECLARE_METATYPE(tavirelo::ProgressItem)
