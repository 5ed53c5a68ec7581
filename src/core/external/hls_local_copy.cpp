/*
 * Copies an HLS playlist and the files it names into one flat folder, and rewrites the playlist to
 * refer to the copies by bare file name. playlist() fetches the text and sends each address in it
 * through file(), one after the other, which downloads it and returns the local path. The map of
 * names, the counter and the byte total belong to the object, so several playlists copied through
 * it share files and do not clash in names. The playlist is written last, once its files are
 * there.
 */
#include "core/external/hls_local_copy.h"

#include "core/external/external_link.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QSaveFile>

namespace tavirelo::external {

namespace {

QUrl httpsAddress(const QUrl& address) {
    // Also covers the addresses found inside a playlist, which could name a local file or plain
    // http. The fully encoded form is tested because that is the form fetched.
    if (!isHttpsAddress(address.toString(QUrl::FullyEncoded)))
        throw PlainBadAnswer(PlainBadAnswer::Why::unreadablePlaylist);
    return address;
}

}  // namespace

HlsLocalCopy::HlsLocalCopy(PlainDownloader& downloader, QString folder, network::CancelToken cancel,
                           std::function<void(qint64)> copied)
    : downloader_(downloader), folder_(std::move(folder)), cancel_(std::move(cancel)), copied_(std::move(copied)) {}

QString HlsLocalCopy::nextName(const QUrl& address) {
    // The number keeps names apart; the address's own extension, when it is a plain one, keeps the kind readable.
    static const QRegularExpression plainSuffix(QStringLiteral("^[A-Za-z0-9]{1,5}$"));
    const QString suffix = QFileInfo(address.path()).suffix();
    QString name = QString::number(++count_);
    // With the counter at 3, "/seg/007.TS" becomes "3.ts"; a suffix that is missing, longer than
    // five characters or has other signs in it gives just "3".
    if (plainSuffix.match(suffix).hasMatch()) name += u'.' + suffix.toLower();
    return name;
}

QCoro::Task<QString> HlsLocalCopy::file(QUrl address) {
    const QUrl checked = httpsAddress(address);
    // An address met again, such as an initialisation section shared by playlists, is answered
    // with the existing name and not downloaded twice.
    if (const auto known = names_.constFind(checked); known != names_.cend()) co_return QDir(folder_).filePath(*known);
    const QString name = nextName(checked);
    names_.insert(checked, name);
    const QString path = QDir(folder_).filePath(name);
    bytes_ += co_await downloader_.fetchFile(checked.toString(QUrl::FullyEncoded), path, cancel_);
    // Reports the running total and not the size of this file: files of 100 and 50 bytes report
    // 100, then 150. Playlist texts are not counted.
    if (copied_) copied_(bytes_);
    co_return path;
}

QCoro::Task<QString> HlsLocalCopy::playlist(QUrl address) {
    // The pair comes first in the pattern; otherwise CR LF would split twice and add an empty
    // line.
    static const QRegularExpression lineEnds(QStringLiteral("\r\n|\r|\n"));
    static const QRegularExpression uriAttribute(QStringLiteral(R"re(URI="([^"]*)")re"));
    const QUrl checked = httpsAddress(address);
    const QString text = co_await downloader_.fetchText(checked.toString(QUrl::FullyEncoded), cancel_);
    QStringList lines = text.split(lineEnds);
    for (QString& line : lines) {
        line = line.trimmed();
        if (line.isEmpty()) continue;
        if (line.startsWith(u'#')) {
            // A tag naming a file (an initialisation section, a key): the copy's name in its place.
            const QRegularExpressionMatch uri = uriAttribute.match(line);
            if (!uri.hasMatch()) continue;
            // Relative addresses resolve against the playlist's own: "seg/1.ts" in /a/b.m3u8 means
            // /a/seg/1.ts.
            QCoro::Task<QString> copying = file(checked.resolved(QUrl(uri.captured(1))));
            const QString copy = co_await std::move(copying);
            // Replaces just the text between the quotes, so the tag's other attributes stay as
            // they were.
            line.replace(uri.capturedStart(1), uri.capturedLength(1), QFileInfo(copy).fileName());
        } else {
            QCoro::Task<QString> copying = file(checked.resolved(QUrl(line)));
            const QString copy = co_await std::move(copying);
            line = QFileInfo(copy).fileName();
        }
    }
    // The number comes from the counter that file() uses, so after files 1 and 2 the playlist is
    // 3.m3u8.
    const QString path = QDir(folder_).filePath(QString::number(++count_) + QStringLiteral(".m3u8"));
    // QSaveFile puts the text under its final name only on commit(), so a failed write leaves no
    // partial playlist there.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(lines.join(u'\n').toUtf8() + '\n') < 0 || !out.commit())
        throw PlainFileError();
    co_return path;
}

}  // namespace tavirelo::external
