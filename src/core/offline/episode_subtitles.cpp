/*
 * Fetches an episode's subtitle files, hashes them as they are written, and tells when stored ones
 * are out of date. fetchSubtitles runs fetchSubtitle for one kind after another and keeps the
 * split pair whole. Its result goes into a record's changes through applyTo, and subtitleIsStale
 * later compares those stored checksums with the service's.
 */
#include "core/offline/episode_subtitles.h"

#include "core/offline/episode_writer.h"

#include <QtCore/QFile>

namespace tavirelo::offline {

// Kinds that were not fetched are left untouched in the changes, so a failed fetch does not blank
// a name or checksum.
void FetchedSubtitles::applyTo(OfflineItemChanges& changes) const {
    if (sub) {
        changes.subtitleFileName = sub->name;
        changes.subtitleSha256 = sub->sha256;
    }
    if (dialog && info) {
        changes.dialogSubtitleFileName = dialog->name;
        changes.dialogSubtitleSha256 = dialog->sha256;
        changes.infoSubtitleFileName = info->name;
        changes.infoSubtitleSha256 = info->sha256;
    }
}

QString subtitleFileName(const QString& episodeStem, const QString& kind) {
    return episodeStem + u'.' + kind + QStringLiteral(".ass");
}

// The arguments are taken by value because the coroutine outlives the call that starts it; http is
// a reference and must stay alive until the task ends.
QCoro::Task<std::optional<FetchedSubtitle>> fetchSubtitle(const DownloadHttpClient& http, network::CancelToken cancel,
                                                          QUrl url, QString folder, QString episodeStem, QString kind,
                                                          QString suffix) {
    const QString name = subtitleFileName(episodeStem, kind);
    // The suffix is only on disk: with ".moi" the file is tap-01.sub.ass.moi while the returned
    // name stays tap-01.sub.ass, so putting it in place is left to the caller.
    const QString path = joinFolder(folder, name) + suffix;
    // Used by the transfer's thread while the body arrives, by this coroutine before and after.
    const auto writer = std::make_shared<LocalKxvWriter>();
    // Stays false until the file is open, so a 404 does not delete a file already at that path.
    bool opened = false;
    try {
        const std::unique_ptr<transfer::RangedTransfer> transfer = http.get(url, 0, cancel);
        const transfer::TransferHead head = co_await transfer->head();
        if (head.status == 200) {
            writer->openNow(path, 0, true);
            opened = true;
            // The sink holds its own share of the writer, which keeps it alive for as long as the
            // transfer may call it.
            transfer::RangedTransfer::Sink sink = [writer](const char* data, qint64 size) {
                writer->writeNow(QByteArray(data, size));  // a copy: the transfer reuses its buffer
                return true;
            };
            QCoro::Task<qint64> body = transfer->receive(std::move(sink), kSubtitleByteLimit);
            co_await std::move(body);
            const std::optional<QString> digest = writer->finishNow();
            FetchedSubtitle fetched{name, digest.value_or(QString())};
            co_return fetched;
        }
    } catch (...) {
        // Any failure (the request, the size limit, the file) leaves the kind out.
    }
    // Reached by a status other than 200 and by every caught failure. The file is closed before
    // the removal because Windows may refuse to delete an open one.
    writer->closeNow();
    if (opened) QFile::remove(path);
    co_return std::nullopt;
}

QCoro::Task<FetchedSubtitles> fetchSubtitles(const DownloadHttpClient& http, network::CancelToken cancel,
                                             DownloadUrlInfo address, QString folder, QString episodeStem, QString suffix) {
    FetchedSubtitles fetched;
    if (address.subtitleUrl)
        fetched.sub = co_await fetchSubtitle(http, cancel, *address.subtitleUrl, folder, episodeStem, kSubtitleKind, suffix);
    // Does not depend on how the complete subtitle went: the pair is still tried when that one
    // failed.
    if (address.dialogSubtitleUrl && address.infoSubtitleUrl) {
        fetched.dialog =
            co_await fetchSubtitle(http, cancel, *address.dialogSubtitleUrl, folder, episodeStem, kDialogKind, suffix);
        if (fetched.dialog) {
            fetched.info =
                co_await fetchSubtitle(http, cancel, *address.infoSubtitleUrl, folder, episodeStem, kInfoKind, suffix);
            if (!fetched.info) {  // the pair is both files or neither
                QFile::remove(joinFolder(folder, fetched.dialog->name) + suffix);
                fetched.dialog.reset();
            }
        }
    }
    co_return fetched;
}

bool subtitleIsStale(const OfflineItem& item, const std::optional<QString>& sub, const std::optional<QString>& dialog,
                     const std::optional<QString>& info) {
    if (item.status != OfflineStatus::completed) return false;
    if (sub && sub != item.subtitleSha256) return true;
    // One checksum of the pair alone never makes it stale, as the pair is only fetched whole.
    return dialog && info && (dialog != item.dialogSubtitleSha256 || info != item.infoSubtitleSha256);
}

}  // namespace tavirelo::offline
