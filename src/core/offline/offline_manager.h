#pragma once

// A downloaded episode as plain files: opening a completed download for playback (the video with its
// subtitles as file addresses) and deleting a download with every file of its record.
//
//     OfflineManager* manager = scope.read(offlineManagerProvider);
//     const OfflinePlayback playback = co_await manager->openForPlayback(id);
//     co_await manager->deleteItem(id);

#include "core/offline/episode_writer.h"
#include "core/offline/offline_api.h"
#include "core/offline/offline_store.h"

#include <QtCore/QStringList>
#include <QtCore/QUrl>

#include <memory>
#include <optional>

namespace tavirelo::offline {

// The download cannot be played yet.
class OfflineOpenException : public Exception {
public:
    using Exception::Exception;
};

// The video file of a finished download is not there (deleted, or its drive was removed).
class MissingFileException : public FileSystemException {
public:
    using FileSystemException::FileSystemException;
};

// Every file a record may have, in the order they are deleted and moved: the video, its ".part" file, the
// main subtitle, the dialogue and the info subtitle. Paths the record does not name are left out.
QStringList recordFilePaths(const OfflineItem& item);

// The locations of one opened download. The files stay where they are when it is closed.
class OfflinePlayback {
public:
    OfflinePlayback(QString video, std::optional<QString> subtitle, std::optional<QString> dialogSubtitle,
                    std::optional<QString> infoSubtitle);

    QUrl videoUrl() const { return QUrl::fromLocalFile(video_); }
    std::optional<QUrl> subtitleUrl() const;
    // Both or neither: a dialogue file is shown only with its info file.
    std::optional<QUrl> dialogSubtitleUrl() const;
    std::optional<QUrl> infoSubtitleUrl() const;
    QCoro::Task<> close();

private:
    QString video_;
    std::optional<QString> subtitle_;
    std::optional<QString> dialogSubtitle_;
    std::optional<QString> infoSubtitle_;
};

class OfflineManager {
public:
    OfflineManager(OfflineStore& store, std::shared_ptr<OfflineApi> api) : store_(store), api_(std::move(api)) {}

    // Fails with OfflineOpenException "Tập này chưa tải xong." for a missing or unfinished record and with
    // MissingFileException "Không thấy file đã tải (thẻ nhớ hoặc ổ USB đã rút?)." when its video is gone.
    QCoro::Task<OfflinePlayback> openForPlayback(QString id);
    // Deletes every file of the record (one that cannot be deleted is left) and then the record.
    QCoro::Task<> deleteItem(QString id);

    OfflineStore& store() const { return store_; }
    const std::shared_ptr<OfflineApi>& api() const { return api_; }

private:
    OfflineStore& store_;
    std::shared_ptr<OfflineApi> api_;
};

// Deletes the files that exist, ignoring those the system refuses.
void deleteExistingFiles(const QStringList& paths);

inline const auto offlineManagerProvider = Provider<OfflineManager*>("offlineManagerProvider", [](Ref& ref) {
    return std::make_unique<OfflineManager>(*ref.watch(offlineStoreProvider), ref.watch(offlineApiProvider));
});

}  // namespace tavirelo::offline
