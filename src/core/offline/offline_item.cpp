/*
 * Converts download records to and from their stored JSON, builds the paths of their files and
 * makes changed copies. Reading goes through small helpers that either return a default or throw
 * Unreadable, which fromJson catches and turns into none, so no exception of that type leaves the
 * file. toJson leaves unset optional fields out, and the same helpers read a missing key back as
 * unset. Paths are not stored: they are derived from dirPath and a file name, so changing dirPath
 * moves all of them together.
 */
#include "core/offline/offline_item.h"

#include <QtCore/QJsonValue>

#include <array>
#include <cmath>

namespace tavirelo::offline {
namespace {

// Indexed by the value of OfflineStatus, so the order must match the enum: completed is 3 in both.
// The names are also the stored text; after a renaming, older records would read as failed.
constexpr std::array kStatusNames{"queued", "downloading", "paused", "completed", "failed"};

// A record's field could not be read: the whole record is unreadable.
struct Unreadable {};

QString requiredText(const QJsonObject& object, QStringView key) {
    const QJsonValue value = object.value(key);
    if (!value.isString()) throw Unreadable{};
    return value.toString();
}

// Missing and null both mean unset, while a value of another type makes the whole record
// unreadable.
std::optional<QString> optionalText(const QJsonObject& object, QStringView key) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull()) return std::nullopt;
    if (!value.isString()) throw Unreadable{};
    return value.toString();
}

// A missing count reads as 0, and 1536.9 reads as 1536, but a text such as "1536" makes the record
// unreadable.
qint64 byteCount(const QJsonObject& object, QStringView key) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull()) return 0;
    const std::optional<qint64> number = wholeNumber(value);
    if (!number) throw Unreadable{};
    return *number;
}

// Never throws: a bad time is treated as absent and the caller picks the default. A text without a
// zone is read as local time before the change to UTC.
std::optional<QDateTime> time(const QJsonObject& object, QStringView key) {
    const QJsonValue value = object.value(key);
    if (!value.isString()) return std::nullopt;
    const QDateTime parsed = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    if (!parsed.isValid()) return std::nullopt;
    return parsed.toUTC();
}

QString timeText(const QDateTime& time) { return time.toUTC().toString(Qt::ISODateWithMs); }

// Without a file name there is no path at all, rather than the bare folder.
std::optional<QString> joined(const QString& folder, const std::optional<QString>& name) {
    if (!name) return std::nullopt;
    return joinFolder(folder, *name);
}

// The overload for optional fields. An empty change leaves the field alone, so this can set a
// value but never remove one; copyWith has separate means for that.
template <typename T>
void keep(std::optional<T>& field, const std::optional<T>& change) {
    if (change) field = change;
}

template <typename T>
void keep(T& field, const std::optional<T>& change) {
    if (change) field = *change;
}

void putText(QJsonObject& object, const char* key, const std::optional<QString>& value) {
    if (value) object.insert(QLatin1String(key), *value);
}

}  // namespace

std::optional<qint64> wholeNumber(const QJsonValue& value) {
    if (!value.isDouble()) return std::nullopt;
    const double number = std::trunc(value.toDouble());
    // Written as a negated "less than" so that NaN is refused too. The bound lies a little below
    // the largest qint64, about 9.22e18, which keeps the cast below defined; cutting goes towards
    // zero, so -1.5 gives -1.
    if (!(std::abs(number) < 9.0e18)) return std::nullopt;
    return qint64(number);
}

QString offlineStatusName(OfflineStatus status) { return QLatin1String(kStatusNames[std::size_t(status)]); }

OfflineStatus offlineStatusFromName(const QString& name) {
    for (std::size_t i = 0; i < kStatusNames.size(); ++i)
        if (name == QLatin1String(kStatusNames[i])) return OfflineStatus(i);
    return OfflineStatus::failed;
}

QString joinFolder(const QString& folder, const QString& name) {
    // Covers drive roots: "D:\" and "a.mp4" give "D:\a.mp4", without a doubled separator.
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))) return folder + name;
    // A folder with both kinds of separator gets a slash: "D:/Phim\Bo" and "a.mp4" give
    // "D:/Phim\Bo/a.mp4".
    const bool windowsStyle = folder.contains(QLatin1Char('\\')) && !folder.contains(QLatin1Char('/'));
    return folder + (windowsStyle ? QLatin1Char('\\') : QLatin1Char('/')) + name;
}

QString OfflineItem::makeId(const QString& episodeId, const QString& sourceId) {
    return episodeId + QLatin1Char('_') + sourceId;
}

std::optional<QString> OfflineItem::filePath() const { return joined(dirPath, fileName); }

// The suffix follows the full name, so "a.mp4" has its partial file in "a.mp4.part" in the same
// folder.
std::optional<QString> OfflineItem::partPath() const {
    const std::optional<QString> file = filePath();
    if (!file) return std::nullopt;
    return *file + QStringLiteral(".part");
}

std::optional<QString> OfflineItem::subtitlePath() const { return joined(dirPath, subtitleFileName); }
std::optional<QString> OfflineItem::dialogSubtitlePath() const { return joined(dirPath, dialogSubtitleFileName); }
std::optional<QString> OfflineItem::infoSubtitlePath() const { return joined(dirPath, infoSubtitleFileName); }

// The ids and createdAt have no counterpart in the changes, so a copy keeps its identity. A field
// added to the record must be added here as well, or changes to it are silently lost.
OfflineItem OfflineItem::copyWith(const OfflineItemChanges& changes) const {
    OfflineItem next = *this;
    keep(next.dirPath, changes.dirPath);
    keep(next.status, changes.status);
    keep(next.meta, changes.meta);
    keep(next.fileName, changes.fileName);
    keep(next.subtitleFileName, changes.subtitleFileName);
    keep(next.subtitleSha256, changes.subtitleSha256);
    keep(next.dialogSubtitleFileName, changes.dialogSubtitleFileName);
    keep(next.infoSubtitleFileName, changes.infoSubtitleFileName);
    keep(next.dialogSubtitleSha256, changes.dialogSubtitleSha256);
    keep(next.infoSubtitleSha256, changes.infoSubtitleSha256);
    keep(next.sizeBytes, changes.sizeBytes);
    keep(next.downloadedBytes, changes.downloadedBytes);
    keep(next.sha256, changes.sha256);
    keep(next.errorCode, changes.errorCode);
    keep(next.errorMessage, changes.errorMessage);
    keep(next.completedAt, changes.completedAt);
    // The clear flags are applied after the new values, which is why they win when both are given.
    if (changes.clearError) {
        next.errorCode.reset();
        next.errorMessage.reset();
    }
    if (changes.clearSha256) next.sha256.reset();
    // An empty text drops the field.
    const auto keepText = [](std::optional<QString>& field, const std::optional<QString>& change) {
        if (change) field = change->isEmpty() ? std::nullopt : change;
    };
    // These two go through keepText instead of keep, since a validator or a move target must be
    // removable: movingTo set to "" ends up unset, while leaving it out of the changes keeps the
    // old folder.
    keepText(next.partValidator, changes.partValidator);
    keepText(next.movingTo, changes.movingTo);
    return next;
}

// The keys must stay the same as those in fromJson. Both byte counts are written even when 0, and
// times are written in UTC with milliseconds.
QJsonObject OfflineItem::toJson() const {
    QJsonObject object{{QStringLiteral("episodeId"), episodeId},
                       {QStringLiteral("sourceId"), sourceId},
                       {QStringLiteral("dirPath"), dirPath},
                       {QStringLiteral("createdAt"), timeText(createdAt)},
                       {QStringLiteral("status"), offlineStatusName(status)},
                       {QStringLiteral("meta"), meta}};
    putText(object, "fileName", fileName);
    putText(object, "subtitleFileName", subtitleFileName);
    putText(object, "subtitleSha256", subtitleSha256);
    putText(object, "dialogSubtitleFileName", dialogSubtitleFileName);
    putText(object, "infoSubtitleFileName", infoSubtitleFileName);
    putText(object, "dialogSubtitleSha256", dialogSubtitleSha256);
    putText(object, "infoSubtitleSha256", infoSubtitleSha256);
    object.insert(QStringLiteral("sizeBytes"), sizeBytes);
    object.insert(QStringLiteral("downloadedBytes"), downloadedBytes);
    putText(object, "sha256", sha256);
    putText(object, "partValidator", partValidator);
    putText(object, "movingTo", movingTo);
    putText(object, "errorCode", errorCode);
    putText(object, "errorMessage", errorMessage);
    if (completedAt) object.insert(QStringLiteral("completedAt"), timeText(*completedAt));
    return object;
}

std::optional<OfflineItem> OfflineItem::fromJson(const QJsonObject& object) {
    try {
        OfflineItem item;
        item.episodeId = requiredText(object, u"episodeId");
        item.sourceId = requiredText(object, u"sourceId");
        item.dirPath = requiredText(object, u"dirPath");
        // A record with a lost creation time stays readable and gets the start of 1970, so it
        // sorts as the oldest by that field.
        item.createdAt = time(object, u"createdAt").value_or(QDateTime::fromMSecsSinceEpoch(0, Qt::UTC));
        // A missing or non-text status becomes an empty text here, which reads as failed.
        item.status = offlineStatusFromName(object.value(u"status").toString());
        // Anything but an object gives empty meta instead of an unreadable record.
        item.meta = object.value(u"meta").toObject();
        item.fileName = optionalText(object, u"fileName");
        item.subtitleFileName = optionalText(object, u"subtitleFileName");
        item.subtitleSha256 = optionalText(object, u"subtitleSha256");
        item.dialogSubtitleFileName = optionalText(object, u"dialogSubtitleFileName");
        item.infoSubtitleFileName = optionalText(object, u"infoSubtitleFileName");
        item.dialogSubtitleSha256 = optionalText(object, u"dialogSubtitleSha256");
        item.infoSubtitleSha256 = optionalText(object, u"infoSubtitleSha256");
        item.sizeBytes = byteCount(object, u"sizeBytes");
        item.downloadedBytes = byteCount(object, u"downloadedBytes");
        item.sha256 = optionalText(object, u"sha256");
        item.partValidator = optionalText(object, u"partValidator");
        item.movingTo = optionalText(object, u"movingTo");
        item.errorCode = optionalText(object, u"errorCode");
        item.errorMessage = optionalText(object, u"errorMessage");
        item.completedAt = time(object, u"completedAt");
        return item;
    } catch (const Unreadable&) {
        return std::nullopt;
    }
}

}  // namespace tavirelo::offline
