/*
 * Loads an ASS script, transforms its text and writes the result to a new file whose path stands
 * in for the address. The three path methods differ only in the transform they hand to
 * transformed, which takes the text from the cache or loads it. prepareSplit puts a merged script
 * into that cache under the combined address, so it must finish before a path method is to use the
 * merge. Each successful write ends in a clean-up of older files.
 */
#include "features/subtitle/hls_subtitle_styler.h"

#include "core/player/ass_merge.h"
#include "core/player/ass_restyle.h"
#include "core/player/engine_events.h"
#include "core/player/playback_guards.h"
#include "platform/private_folder.h"
#include "toolkit/async/errors.h"
#include "toolkit/async/worker_thread.h"

#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <filesystem>

namespace tavirelo::subtitle {

namespace {

// Files written within the same clock tick keep the order of their counter.
std::pair<qint64, qint64> writeOrder(const QFileInfo& file) {
    // The base name sub-5000-7 splits into sub, 5000 and 7, so part 2 is the counter; a missing or
    // non-numeric part counts as 0.
    const QStringList parts = file.completeBaseName().split(QLatin1Char('-'));
    return {file.lastModified().toMSecsSinceEpoch(), parts.value(2).toLongLong()};
}

// Scripts are a few hundred kilobytes; a file this long is not one.
constexpr qint64 kMaxLocalScriptBytes = 16 * 1024 * 1024;

QString readScript(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(file.errorString());
    // Asking for one byte past the limit tells a file that is too long from one that fits exactly,
    // without reading the rest.
    const QByteArray bytes = file.read(kMaxLocalScriptBytes + 1);
    if (bytes.size() > kMaxLocalScriptBytes)
        throw Exception(QStringLiteral("Phụ đề quá dài"));
    return QString::fromUtf8(bytes);
}

}  // namespace

HlsSubtitleStyler::HlsSubtitleStyler(SubtitleFetch fetch, std::function<QString()> folder, const Clock& clock)
    : fetch_(std::move(fetch)), folder_(std::move(folder)), clock_(clock) {}

// The transforms are named locals: GCC 12 may destroy a temporary of a co_await expression twice.
QCoro::Task<QString> HlsSubtitleStyler::styledPath(QString url, player::SubtitleStyle style, SubtitleHeaders headers) {
    const Transform restyle = [style](const QString& text) { return player::rewriteAss(text, style); };
    co_return co_await transformed(url, std::move(headers), restyle);
}

QCoro::Task<QString> HlsSubtitleStyler::infoOnlyPath(QString url, SubtitleHeaders headers, double offsetSec) {
    const Transform filter = [offsetSec](const QString& text) { return player::filterInfoOnlyAss(text, offsetSec); };
    co_return co_await transformed(url, std::move(headers), filter);
}

QCoro::Task<QString> HlsSubtitleStyler::rawPath(QString url, SubtitleHeaders headers) {
    const Transform unchanged = [](const QString& text) { return text; };
    co_return co_await transformed(url, std::move(headers), unchanged);
}

QCoro::Task<QString> HlsSubtitleStyler::transformed(QString url, SubtitleHeaders headers, Transform transform) {
    // Foreign addresses and local paths not allowed stay as they are.
    if (!isSource(url))
        co_return url;
    try {
        const auto cached = std::find_if(cache_.cbegin(), cache_.cend(), [&](const auto& entry) { return entry.first == url; });
        QString text;
        if (cached != cache_.cend()) {
            text = cached->second;
        } else {
            // The styler may be destroyed while the load is suspended. The token is taken before
            // the wait and checked before any member is touched again; the cached branch never
            // suspends and needs none.
            const AliveToken alive = life_.alive();
            text = co_await load(url, headers);
            if (!alive)
                co_return url;
            remember(url, text);
        }
        const QString path = writeFile(transform(text));
        co_return path.isEmpty() ? url : path;
    } catch (...) {
        co_return url;
    }
}

QCoro::Task<bool> HlsSubtitleStyler::prepareSplit(QString combinedUrl, QString dialogueUrl, QString infoUrl,
                                                  SubtitleHeaders headers) {
    // The mark is dropped together with the cached merge, so finding it means the merged text is
    // still there and nothing has to be downloaded.
    if (prepared_.contains(combinedUrl))
        co_return true;
    if (!isSource(combinedUrl) || !isSource(dialogueUrl) || !isSource(infoUrl))
        co_return false;
    const AliveToken alive = life_.alive();
    // Both downloads run at once; both are awaited before anything is decided.
    QCoro::Task<QString> dialogueTask = load(dialogueUrl, headers);
    QCoro::Task<QString> infoTask = load(infoUrl, headers);
    QString dialogue;
    QString info;
    std::exception_ptr failure;
    try {
        dialogue = co_await dialogueTask;
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        info = co_await infoTask;
    } catch (...) {
        // When both downloads fail, the dialogue's error is the one reported.
        if (!failure)
            failure = std::current_exception();
    }
    // Comes before everything below that touches members, as either wait may have outlasted the
    // styler.
    if (!alive)
        co_return false;
    if (failure) {
        qDebug().noquote() << player::withoutQueries(QStringLiteral("Phụ đề tách: không tải được (%1), dùng .app.ass")
                                                          .arg(describeError(failure)));
        co_return false;
    }
    const std::optional<QString> merged = player::mergeSplitAss(dialogue, info);
    // The cache is left as it was, so later path methods work from the combined address's own
    // script.
    if (!merged) {
        qDebug().noquote() << QStringLiteral("Phụ đề tách: hai file khác PlayRes hoặc hỏng, dùng .app.ass");
        co_return false;
    }
    remember(combinedUrl, *merged);
    // Must follow remember, which clears the mark for the address it stores.
    prepared_.insert(combinedUrl);
    co_return true;
}

void HlsSubtitleStyler::allowLocalFiles(const QStringList& paths) {
    for (const QString& path : paths)
        localFiles_.insert(path);
}

// Local paths match by exact string, so a path has to arrive spelled just as it was given to
// allowLocalFiles.
bool HlsSubtitleStyler::isSource(const QString& url) const {
    return player::isAllowedPlaybackUrl(url) || localFiles_.contains(url);
}

QCoro::Task<QString> HlsSubtitleStyler::load(QString url, SubtitleHeaders headers) {
    if (localFiles_.contains(url)) {
        // Captures a copy of the path and not the styler, so the worker thread shares no state
        // with it.
        std::function<QString()> reading = [url] { return readScript(url); };
        co_return co_await runOnWorkerThread<QString>(std::move(reading));
    }
    // The copy lives in this coroutine's frame, so the callable and its captures outlast the wait
    // even if the styler is destroyed meanwhile.
    const SubtitleFetch fetch = fetch_;
    co_return co_await fetch(std::move(url), std::move(headers));
}

// Entries are ordered by when they were stored, and a cache hit does not move one: with a, b, c
// and d cached, storing e drops a even if a was just read.
void HlsSubtitleStyler::remember(const QString& url, const QString& text) {
    // Two overlapping loads of one address can both end here; removing the earlier entry keeps one
    // text per address.
    cache_.removeIf([&](const auto& entry) { return entry.first == url; });
    prepared_.remove(url);
    // An address whose merged text leaves the cache is no longer prepared: its next use fetches it again.
    while (cache_.size() >= kCachedScripts)
        prepared_.remove(cache_.takeFirst().first);
    cache_.append({url, text});
}

QString HlsSubtitleStyler::writeFile(const QString& text) {
    const QString folder = folder_();
    if (folder.isEmpty() || !platform::ensurePrivateFolder(std::filesystem::path(folder.toStdU16String())))
        return {};
    // Milliseconds scaled up, so 1700000000123 gives 1700000000123000 and two writes in one
    // millisecond differ only by the counter. writeOrder finds that counter by its place between
    // the dashes, so the name's layout must change in both places.
    const qint64 micros = clock_.nowUtc().toMSecsSinceEpoch() * 1000;
    const QString path = QDir::toNativeSeparators(
        QStringLiteral("%1/sub-%2-%3.ass").arg(folder).arg(micros).arg(counter_++));
    QFile file(path);
    // A new file only: whatever already stands under the name, a link included, is left alone.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return {};
    const QByteArray bytes = text.toUtf8();
    // Writes are buffered, so a full disk may show only at the flush. The partial file is removed
    // and the empty result makes transformed return the address.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.remove();
        return {};
    }
    file.close();
    cleanUp(folder, QFileInfo(path).fileName());
    return path;
}

void HlsSubtitleStyler::cleanUp(const QString& folder, const QString& keep) const {
    QFileInfoList files;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::NoSymLinks | QDir::Hidden)) {
        // Files that fail this check are neither counted nor removed.
        if (player::hasAppSubtitleFileShape(QDir::toNativeSeparators(file.absoluteFilePath())))
            files.append(file);
    }
    if (files.size() <= kKeptFiles)
        return;
    std::sort(files.begin(), files.end(),
              [](const QFileInfo& a, const QFileInfo& b) { return writeOrder(a) > writeOrder(b); });
    // With five files sorted newest first, indexes 2, 3 and 4 are candidates. Held ones among them
    // stay, so the folder can keep more than kKeptFiles.
    for (qsizetype i = kKeptFiles; i < files.size(); ++i) {
        const QString name = files[i].fileName();
        // File names are compared because held paths use native separators while absoluteFilePath
        // uses forward slashes.
        const bool held = std::any_of(heldFiles_.cbegin(), heldFiles_.cend(),
                                      [&](const QString& path) { return QFileInfo(path).fileName() == name; });
        // The new file is normally among the newest, but if the clock was set back it can sort
        // behind older ones, and keep then saves it.
        if (name != keep && !held)
            QFile::remove(files[i].absoluteFilePath());
    }
}

}  // namespace tavirelo::subtitle
