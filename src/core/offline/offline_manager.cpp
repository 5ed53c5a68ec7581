/*
 * Opens a downloaded episode for playback from its local files and deletes episodes together with
 * their records. Both actions start from the record in the store and derive the paths from it.
 * Playback looks at the disk as well as the status, because a completed record says nothing about
 * whether its files are still there.
 */
#include "core/offline/offline_manager.h"

#include "core/offline/episode_writer.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace tavirelo::offline {
namespace {

bool isFile(const std::optional<QString>& path) { return path && QFileInfo(*path).isFile(); }

std::optional<QUrl> urlOf(const std::optional<QString>& path) {
    if (!path) return std::nullopt;
    return QUrl::fromLocalFile(*path);
}

}  // namespace

// Lists the paths the record can name, present on disk or not, including the partial file; all lie
// in the record's dirPath.
QStringList recordFilePaths(const OfflineItem& item) {
    QStringList paths;
    for (const std::optional<QString>& path : {item.filePath(), item.partPath(), item.subtitlePath(),
                                               item.dialogSubtitlePath(), item.infoSubtitlePath()})
        if (path) paths.append(*path);
    return paths;
}

void deleteExistingFiles(const QStringList& paths) {
    for (const QString& path : paths)
        if (QFileInfo::exists(path)) QFile::remove(path);  // a file the system keeps is left for the next try
}

OfflinePlayback::OfflinePlayback(QString video, std::optional<QString> subtitle, std::optional<QString> dialogSubtitle,
                                 std::optional<QString> infoSubtitle)
    : video_(std::move(video)), subtitle_(std::move(subtitle)) {
    // A split pair is kept only whole: given one track without the other, both stay unset.
    if (dialogSubtitle && infoSubtitle) {
        dialogSubtitle_ = std::move(dialogSubtitle);
        infoSubtitle_ = std::move(infoSubtitle);
    }
}

std::optional<QUrl> OfflinePlayback::subtitleUrl() const { return urlOf(subtitle_); }
std::optional<QUrl> OfflinePlayback::dialogSubtitleUrl() const { return urlOf(dialogSubtitle_); }
std::optional<QUrl> OfflinePlayback::infoSubtitleUrl() const { return urlOf(infoSubtitle_); }

// Nothing to release here, since playback holds paths and no open files.
QCoro::Task<> OfflinePlayback::close() { co_return; }

QCoro::Task<OfflinePlayback> OfflineManager::openForPlayback(QString id) {
    const std::optional<OfflineItem> item = co_await store_.get(id);
    if (!item || item->status != OfflineStatus::completed) throw OfflineOpenException(u"Tập này chưa tải xong."_s);
    const std::optional<QString> video = item->filePath();
    // Reported with a different exception from an unfinished download, so that callers can tell an
    // absent drive from an incomplete episode.
    if (!isFile(video))
        throw MissingFileException(u"Không thấy file đã tải (thẻ nhớ hoặc ổ USB đã rút?)."_s, QString(), std::nullopt);
    // A missing subtitle file does not stop playback; the episode opens without it.
    const std::optional<QString> subtitle = isFile(item->subtitlePath()) ? item->subtitlePath() : std::nullopt;
    const bool pair = isFile(item->dialogSubtitlePath()) && isFile(item->infoSubtitlePath());
    co_return OfflinePlayback(*video, subtitle, pair ? item->dialogSubtitlePath() : std::nullopt,
                              pair ? item->infoSubtitlePath() : std::nullopt);
}

QCoro::Task<> OfflineManager::deleteItem(QString id) {
    const std::optional<OfflineItem> item = co_await store_.get(id);
    if (!item) co_return;
    // Files go before the record: if the work is cut short in between, the record still names them
    // and the deletion can be repeated. An unknown id has already returned above, without an
    // error.
    deleteExistingFiles(recordFilePaths(*item));
    co_await store_.remove(id);
}

}  // namespace tavirelo::offline
