#pragma once

// The record of one episode source that is queued, downloading, paused, failed or downloaded, as the offline
// store keeps it: "offline.item.<id>" holds its JSON text. A stored record with a required field missing or
// a field of the wrong type is unreadable (fromJson gives none); unknown statuses and bad times read leniently.

#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QString>

#include <optional>

namespace tavirelo::offline {

enum class OfflineStatus { queued, downloading, paused, completed, failed };

QString offlineStatusName(OfflineStatus status);
// The status of a stored name; `failed` for any other text.
OfflineStatus offlineStatusFromName(const QString& name);

// The folder joined with a file name: a backslash when the folder has backslashes and no slash, else a slash;
// nothing between them when the folder already ends in either.
QString joinFolder(const QString& folder, const QString& name);

// A JSON number cut to its whole part; none for anything else or a number no 64-bit integer holds.
std::optional<qint64> wholeNumber(const QJsonValue& value);

// What copyWith changes: a field left empty keeps the record's value.
struct OfflineItemChanges {
    std::optional<QString> dirPath;
    std::optional<OfflineStatus> status;
    std::optional<QJsonObject> meta;
    std::optional<QString> fileName;
    std::optional<QString> subtitleFileName;
    std::optional<QString> subtitleSha256;
    std::optional<QString> dialogSubtitleFileName;
    std::optional<QString> infoSubtitleFileName;
    std::optional<QString> dialogSubtitleSha256;
    std::optional<QString> infoSubtitleSha256;
    std::optional<qint64> sizeBytes;
    std::optional<qint64> downloadedBytes;
    std::optional<QString> sha256;
    std::optional<QString> partValidator;  // an empty text drops it
    std::optional<QString> movingTo;       // an empty text drops it
    std::optional<QString> errorCode;
    std::optional<QString> errorMessage;
    std::optional<QDateTime> completedAt;
    bool clearError = false;   // drops errorCode and errorMessage, whatever is given for them
    bool clearSha256 = false;  // drops sha256, whatever is given for it
};

struct OfflineItem {
    QString episodeId;
    QString sourceId;
    QString dirPath;
    QDateTime createdAt;
    OfflineStatus status = OfflineStatus::queued;
    QJsonObject meta;
    std::optional<QString> fileName;
    std::optional<QString> subtitleFileName;
    std::optional<QString> subtitleSha256;
    std::optional<QString> dialogSubtitleFileName;
    std::optional<QString> infoSubtitleFileName;
    std::optional<QString> dialogSubtitleSha256;
    std::optional<QString> infoSubtitleSha256;
    qint64 sizeBytes = 0;
    qint64 downloadedBytes = 0;
    std::optional<QString> sha256;
    // The ETag or Last-Modified of the version the partial file's bytes came from, for a resume's If-Range.
    std::optional<QString> partValidator;
    // The folder a move takes the record's files to, until the record names it (or the move is undone).
    std::optional<QString> movingTo;
    std::optional<QString> errorCode;
    std::optional<QString> errorMessage;
    std::optional<QDateTime> completedAt;

    // "<episode id>_<source id>"; never split back.
    static QString makeId(const QString& episodeId, const QString& sourceId);
    QString id() const { return makeId(episodeId, sourceId); }

    std::optional<QString> filePath() const;
    std::optional<QString> partPath() const;  // filePath + ".part"
    std::optional<QString> subtitlePath() const;
    std::optional<QString> dialogSubtitlePath() const;
    std::optional<QString> infoSubtitlePath() const;

    OfflineItem copyWith(const OfflineItemChanges& changes) const;

    QJsonObject toJson() const;
    // None when the object is not a readable record.
    static std::optional<OfflineItem> fromJson(const QJsonObject& object);

    bool operator==(const OfflineItem&) const = default;
};

}  // namespace tavirelo::offline
