/*
 * Takes an episode from its link to a finished media file and publishes each step as a state under
 * the episode's id. start fetches the link and chooses a direct download, a download of the file
 * the server prepares, or a remux with a local ffmpeg; waitForServer may also hand over to
 * remuxLocally. The maps of states, tokens and remuxers are shared by these coroutines: set stores
 * a state and signals it, while cancel reaches running work through the other two. Exceptions end
 * up in start, except those remuxLocally turns into a state itself once its copying has begun.
 */
#include "core/external/plain_download.h"

#include "core/external/hls_local_copy.h"
#include "core/external/hls_master.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace tavirelo::external {

namespace {

// Rethrowing is how the type behind an exception_ptr is examined, so the pointer must not be null.
// Exceptions of other types count as failures.
bool isCancellation(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const transfer::TransferFailure& transfer) {
        return transfer.kind() == transfer::TransferFailure::Kind::Cancelled;
    } catch (...) {
    }
    return false;
}

QString trimmedJoin(const QString& head, const std::optional<QString>& tail) {
    return (head + tail.value_or(QString())).trimmed();
}

void removeIfExists(const QString& path) {
    if (QFileInfo::exists(path)) QFile::remove(path);
}

// A missing file counts as 0 bytes, as ffmpeg may report progress before its output exists.
qint64 lengthOf(const QString& path) {
    const QFileInfo info(path);
    return info.exists() ? info.size() : 0;
}

}  // namespace

std::optional<double> PlainDownloadState::fraction() const {
    // A stored fraction wins because a remux knows its progress by time or percent, not by a byte
    // total. Otherwise 50 of 200 bytes gives 0.25, and an absent or zero total gives none.
    if (storedFraction) return storedFraction;
    if (total && *total != 0) return qBound(0.0, double(received) / double(*total), 1.0);
    return std::nullopt;
}

QString remuxStateNote(const QString& state) {
    if (state == u"dang-ghep") return QStringLiteral("Máy chủ đang chuẩn bị file…");
    if (state == u"dang-tai-len") return QStringLiteral("Máy chủ đang lưu file vào kho…");
    // States not named above, unknown ones included, read as queued.
    return QStringLiteral("Đang xếp hàng chuẩn bị file…");
}

PlainDownloadController::PlainDownloadController(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {}

std::optional<PlainDownloadState> PlainDownloadController::state(const QString& episodeId) const {
    const auto it = states_.constFind(episodeId);
    return it == states_.cend() ? std::nullopt : std::optional(*it);
}

void PlainDownloadController::set(const QString& episodeId, PlainDownloadState state) {
    // Stored before the signal, so a slot that calls state sees the new value.
    states_.insert(episodeId, std::move(state));
    emit stateChanged(episodeId);
}

// Sets no state itself: the running coroutine publishes the cancelled state when it notices. The
// token stops transfers and polling, the remuxer kills ffmpeg; an unknown id does nothing.
void PlainDownloadController::cancel(const QString& episodeId) {
    if (const auto token = tokens_.constFind(episodeId); token != tokens_.cend()) token->cancel(QStringLiteral("cancel"));
    if (const auto remuxer = remuxers_.constFind(episodeId); remuxer != remuxers_.cend()) (*remuxer)->cancel();
}

QCoro::Task<> PlainDownloadController::start(QString fileTitle, QString episodeId) {
    if (const std::optional<PlainDownloadState> current = state(episodeId); current && current->isRunning()) co_return;
    const network::CancelToken token;
    // Token and state are in place before the first co_await, so a cancel or a second start during
    // the link fetch already finds them.
    tokens_.insert(episodeId, token);
    set(episodeId, {PlainDownloadStatus::preparing, 0});
    try {
        const ExternalLink link = co_await services_.links->fetch(episodeId);
        if (!link.isHls()) {
            co_await downloadDirect(episodeId, fileTitle, link.url, link.sizeBytes, token);
        } else if (!link.remuxUrl) {
            co_await remuxLocally(episodeId, fileTitle, link, token);
        } else {
            const std::optional<RemuxStatus> ready = co_await waitForServer(episodeId, fileTitle, link, token);
            // An empty result means waitForServer has already published the outcome, so nothing is
            // left to do. The size the server reports goes before the link's.
            if (ready) co_await downloadDirect(episodeId, fileTitle, *link.remuxUrl, ready->size ? ready->size : link.sizeBytes, token);
        }
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        // The byte counts reached so far are carried over into the final state.
        const PlainDownloadState previous = last(episodeId);
        // The token is asked as well, because a cancelled transfer may surface as some other
        // exception.
        if (token.isCancelled() || isCancellation(failure))
            set(episodeId, {PlainDownloadStatus::cancelled, previous.received, previous.total});
        else
            set(episodeId, {PlainDownloadStatus::failed, previous.received, previous.total, std::nullopt, std::nullopt,
                            plainDownloadErrorText(failure)});
    }
    // Takes out this run's own token only; one put there by a later start must stay within reach
    // of cancel.
    if (tokens_.value(episodeId).state() == token.state()) tokens_.remove(episodeId);
}

QCoro::Task<> PlainDownloadController::downloadDirect(QString episodeId, QString fileTitle, QString address,
                                                      std::optional<qint64> expected, network::CancelToken token) {
    // Checked before the sink is opened, so a cancelled download does not touch its files.
    if (token.isCancelled()) {
        set(episodeId, {PlainDownloadStatus::cancelled, last(episodeId).received, last(episodeId).total});
        co_return;
    }
    // The offset can be above zero when an earlier start left a partial file, and the first
    // published state begins there.
    std::unique_ptr<PlainSink> sink = services_.sinks->open(safeMediaFileName(fileTitle), episodeId, address, expected);
    set(episodeId, {PlainDownloadStatus::downloading, sink->offset(), expected});
    try {
        // A total reported by the transfer replaces the expected size, which serves until then.
        PlainDownloader::Progress progress = [this, episodeId, expected](qint64 received, std::optional<qint64> total) {
            set(episodeId, {PlainDownloadStatus::downloading, received, total ? total : expected});
        };
        QCoro::Task<qint64> downloading = services_.downloader->download(address, *sink, token, std::move(progress), expected);
        co_await std::move(downloading);
        // Reached only when the download did not throw; the path it returns goes into the done
        // state. Received is then set to the total, or stays as last reported when no total is
        // known.
        const QString path = sink->finish();
        const PlainDownloadState previous = last(episodeId);
        set(episodeId, {PlainDownloadStatus::done, previous.total.value_or(previous.received), previous.total, std::nullopt,
                        path});
    } catch (...) {
        sink->abort();  // the partial file stays for the next start
        // start decides whether this was a cancellation or a failure.
        throw;
    }
}

// Polls until the server's file is ready and returns its status then. In the other endings it
// returns nothing, with the final state already published.
QCoro::Task<std::optional<RemuxStatus>> PlainDownloadController::waitForServer(QString episodeId, QString fileTitle,
                                                                              ExternalLink link, network::CancelToken token) {
    // Measured on the monotonic clock, so a change of the system time does not move the deadline.
    const qint64 deadline = services_.clock->monotonicMs() + std::chrono::milliseconds(kServerDeadline).count();
    int failedPolls = 0;
    for (;;) {
        if (token.isCancelled()) {
            set(episodeId, {PlainDownloadStatus::cancelled, 0});
            co_return std::nullopt;
        }
        std::optional<RemuxStatus> status;
        // Kept for use after the handler, because co_await is not allowed inside a catch block.
        std::exception_ptr failure;
        try {
            status = co_await services_.downloader->remuxStatus(*link.remuxUrl, true, token);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            // Back to the top of the loop, where the cancelled state is published.
            if (token.isCancelled()) continue;
            // Counts failures in a row: a poll that gets an answer sets the counter back to 0
            // below.
            if (++failedPolls >= kFailedPollsLimit) {
                set(episodeId, {PlainDownloadStatus::failed, 0, std::nullopt, std::nullopt, std::nullopt,
                                plainDownloadErrorText(failure)});
                co_return std::nullopt;
            }
            co_await sleep(*services_.timers, services_.pollInterval);
            continue;
        }
        if (status->state == u"xong") co_return status;
        if (status->state == u"loi") {
            set(episodeId, {PlainDownloadStatus::failed, 0, std::nullopt, std::nullopt, std::nullopt,
                            trimmedJoin(QStringLiteral("Máy chủ chuẩn bị file không thành công. "), status->message)});
            co_return std::nullopt;
        }
        // The server leaves the work to the player here. remuxLocally publishes its own outcome,
        // so the caller gets nothing to download.
        if (status->state == u"tat") {
            co_await remuxLocally(episodeId, fileTitle, link, token);
            co_return std::nullopt;
        }
        // A percent of 42 becomes 0.42; without one the fraction stays unknown.
        const std::optional<double> fraction =
            status->percent ? std::optional(qBound(0.0, *status->percent / 100.0, 1.0)) : std::nullopt;
        set(episodeId, {PlainDownloadStatus::preparing, 0, std::nullopt, fraction, std::nullopt, remuxStateNote(status->state)});
        // Tested after the answer is read, so a file reported ready in the last poll is still
        // used.
        if (services_.clock->monotonicMs() >= deadline) {
            set(episodeId, {PlainDownloadStatus::failed, 0, std::nullopt, std::nullopt, std::nullopt,
                            QStringLiteral("Máy chủ ghép quá lâu. Thử lại sau.")});
            co_return std::nullopt;
        }
        co_await sleep(*services_.timers, services_.pollInterval);
        failedPolls = 0;
    }
}

QCoro::Task<> PlainDownloadController::remuxLocally(QString episodeId, QString fileTitle, ExternalLink link,
                                                    network::CancelToken token) {
    const auto fail = [&](const QString& message) {
        set(episodeId, {PlainDownloadStatus::failed, 0, std::nullopt, std::nullopt, std::nullopt, message});
    };
    // Looked up before any request, so a missing ffmpeg costs no traffic.
    const std::optional<QString> ffmpeg = services_.findFfmpeg();
    if (!ffmpeg) {
        fail(QStringLiteral("Chưa có ffmpeg để ghép tập này thành MKV. Cài ffmpeg rồi thử lại, hoặc dùng \"Mở bằng VLC/PotPlayer\"."));
        co_return;
    }
    // Every request of the remux checks the server against the player's roots.
    PlainDownloader fetcher(services_.remuxTls, *services_.timers);
    const QString masterText = co_await fetcher.fetchText(link.url, token);
    // The link's address is the base against which relative addresses in the playlist are
    // resolved.
    const HlsMaster master = parseHlsMaster(masterText, QUrl(link.url));
    const std::optional<HlsVariant> best = pickBestVariant(master.variants);
    // Every input must be https: nothing is fetched from a local file or a cleartext server.
    if (!best || !master.onlyHttps()) {
        fail(QStringLiteral("Không đọc được danh sách bản phát của tập này."));
        co_return;
    }
    const QString folder = services_.folder();
    // Exceptions from here up to the try block below leave this method and are turned into a state
    // by start.
    if (folder.isEmpty() || !QDir().mkpath(folder)) throw PlainFileError();
    const QString name = safeMediaFileName(fileTitle);
    // The partial file of this run: an ffmpeg an earlier run might have left going never writes the same file.
    // A local remux never resumes: what earlier runs left of it goes.
    const QString base = FilePlainSink::partialPathFor(folder, name, episodeId).chopped(5);  // without ".part"
    // With base "X" and process id 4711 the output is "X.4711.part" and the folder of copies
    // "X.4711.part.nguon".
    const QString partial = base + u'.' + QString::number(QCoreApplication::applicationPid()) + QStringLiteral(".part");
    for (const QFileInfo& left : QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString leftName = left.fileName();
        // The dot after the base keeps "film-1" from matching "film-10.part". The plain "X.part"
        // matches too and is removed.
        if (!leftName.startsWith(QFileInfo(base).fileName() + u'.')) continue;
        if (leftName.endsWith(u".part")) QFile::remove(left.filePath());
        else if (leftName.endsWith(u".part.nguon")) QDir(left.filePath()).removeRecursively();
    }
    // The local copies of what ffmpeg reads, beside the partial file and gone with it.
    QDir copies(partial + QStringLiteral(".nguon"));
    if (!copies.mkpath(QStringLiteral("."))) throw PlainFileError();
    // This frame keeps its own reference, so the remuxer lives through the run whatever happens to
    // the map's entry.
    const std::shared_ptr<HlsRemuxer> remuxer = services_.makeRemuxer();
    remuxers_.insert(episodeId, remuxer);
    set(episodeId, {PlainDownloadStatus::downloading, 0});
    try {
        // While copying, the state shows bytes without a total, since the sizes of the segments
        // are not known beforehand.
        HlsLocalCopy copy(fetcher, copies.path(), token, [this, episodeId](qint64 bytes) {
            set(episodeId, {PlainDownloadStatus::downloading, bytes});
        });
        QCoro::Task<QString> copying = copy.playlist(best->uri);
        const QString video = co_await std::move(copying);
        QStringList audioInputs;
        // Copied one after another in playlist order, one input per rendition, as buildRemuxArgs
        // requires.
        for (const HlsAudio& audio : master.audios) {
            QCoro::Task<QString> copyingAudio = copy.playlist(audio.uri);
            audioInputs.append(co_await std::move(copyingAudio));
        }
        std::optional<QString> subtitle;
        if (link.subtitleUrl) {
            QCoro::Task<QString> copyingSubtitle = copy.file(QUrl(*link.subtitleUrl));
            subtitle = co_await std::move(copyingSubtitle);
        }
        const QStringList arguments = buildRemuxArgs(video, master.audios, audioInputs, subtitle, partial);
        // Captures by value because it is moved into run. With a duration of 1200 seconds, 300
        // written give 0.25; the byte count is the partial file's present size.
        std::function<void(double)> progress = [this, episodeId, partial, duration = link.durationSec](double seconds) {
            const std::optional<double> fraction =
                duration ? std::optional(qBound(0.0, seconds / double(*duration), 1.0)) : std::nullopt;
            set(episodeId, {PlainDownloadStatus::downloading, lengthOf(partial), std::nullopt, fraction});
        };
        // A cancel during copying is caught here, since run clears the remuxer's own flag when it
        // starts.
        if (token.isCancelled()) throw transfer::TransferFailure(transfer::TransferFailure::Kind::Cancelled, QString());
        const RemuxResult result = co_await remuxer->run(*ffmpeg, arguments, std::move(progress));
        // The token counts too: a cancel that arrives as ffmpeg ends still discards the output.
        if (result.cancelled || token.isCancelled()) {
            removeIfExists(partial);
            set(episodeId, {PlainDownloadStatus::cancelled, 0});
        } else if (!result.ok) {
            removeIfExists(partial);
            fail(trimmedJoin(QStringLiteral("Ghép MKV không thành công. "), result.message));
        } else {
            // Chosen after the run, as the folder may have changed meanwhile. The final name
            // appears only once ffmpeg has succeeded, and QFile::rename refuses to overwrite, in
            // which case the handler below removes the partial file.
            const QString target = freeTargetPath(folder, name);
            if (!QFile::rename(partial, target)) throw PlainFileError();
            const qint64 size = lengthOf(target);
            set(episodeId, {PlainDownloadStatus::done, size, size, 1.0, target});
        }
    } catch (...) {
        // Not rethrown, so the cleanup after this block runs on failure as well as on success.
        removeIfExists(partial);
        if (token.isCancelled() || isCancellation(std::current_exception()))
            set(episodeId, {PlainDownloadStatus::cancelled, 0});
        else
            fail(plainDownloadErrorText(std::current_exception()));
    }
    copies.removeRecursively();
    // Removes the entry only while it is still this run's remuxer.
    if (remuxers_.value(episodeId) == remuxer) remuxers_.remove(episodeId);
}

}  // namespace tavirelo::external
