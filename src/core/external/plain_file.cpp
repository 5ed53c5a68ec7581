/*
 * Chooses the names and folder of a plain download and keeps its partial file resumable across
 * runs. The constructor compares the sidecar with the wanted address and size to decide how many
 * bytes to keep; the file itself is opened only by the first write or by finishing. Writes advance
 * count_, and durable_ follows it after each flush, so the sidecar never claims bytes that were
 * not flushed. offset_ is fixed when the sink is created and changes only on a restart. Aborting
 * leaves both files for a later sink, while finishing renames the partial file and drops the
 * sidecar.
 */
#include "core/external/plain_file.h"

#include "core/storage/file_names.h"
#include "platform/known_folders.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QSaveFile>
#include <QtCore/QUrl>

#include <functional>

namespace tavirelo::external {

namespace {

constexpr qsizetype kMaxNameUnits = 120;
// Within Linux's 255 bytes a name, with room for what the partial file and its sidecar add
// (".mkv.<key>.<process id>.part.json").
constexpr qsizetype kMaxNameBytes = 200;

// The address a partial file belongs to: a signed link's query changes with every request.
QString addressKey(const QString& address) {
    return QUrl(address).adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment).toString(QUrl::FullyEncoded);
}

}  // namespace

QString safeMediaFileName(const QString& title) {
    return storage::safeFileName(title, QStringLiteral(".mkv"), {kMaxNameUnits, kMaxNameBytes, QStringLiteral("TAVIRELO")});
}

QString defaultPlainDirectory() {
    std::optional<std::wstring> base = platform::knownFolderPath(platform::KnownFolder::downloads);
    if (!base) base = platform::knownFolderPath(platform::KnownFolder::documents);
    if (!base) return {};
    return QDir(QString::fromStdWString(*base)).filePath(QStringLiteral("TAVIRELO"));
}

// Splits at the last dot: "a.b.mkv" gives "a.b (2).mkv" when taken. A dot in first place does not
// count as an extension. The name is only free at the moment of the check; nothing reserves it.
QString freeTargetPath(const QString& folder, const QString& fileName) {
    const QDir dir(folder);
    QString target = dir.filePath(fileName);
    if (!QFileInfo::exists(target)) return target;
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString stem = dot > 0 ? fileName.left(dot) : fileName;
    const QString extension = dot > 0 ? fileName.mid(dot) : QString();
    for (int n = 2;; ++n) {
        target = dir.filePath(QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(extension));
        if (!QFileInfo::exists(target)) return target;
    }
}

// Units are binary: 1610612736 bytes give "1,50 GB". Just under 1 GiB rounds to "1024 MB", and
// less than half a MiB shows as "0 MB".
QString plainBytesText(qint64 bytes) {
    constexpr qint64 kGiB = 1073741824;
    if (bytes < kGiB) return QStringLiteral("%1 MB").arg(qRound64(double(bytes) / 1048576.0));
    return QString::number(double(bytes) / double(kGiB), 'f', 2).replace(u'.', u',') + QStringLiteral(" GB");
}

// The key is 12 hex digits of the id's hash, so two episodes with the same title in one folder get
// separate partial files.
QString FilePlainSink::partialPathFor(const QString& folder, const QString& fileName, const QString& episodeId) {
    const QByteArray key = QCryptographicHash::hash(episodeId.toUtf8(), QCryptographicHash::Sha256).toHex().left(12);
    return QDir(folder).filePath(fileName + u'.' + QString::fromLatin1(key) + QStringLiteral(".part"));
}

// partial_ and sidecar_ are built from members initialized before them, so this depends on the
// declaration order in the class.
FilePlainSink::FilePlainSink(QString folder, QString fileName, const QString& episodeId, const QString& address,
                             std::optional<qint64> expectedSize)
    : folder_(std::move(folder)),
      fileName_(std::move(fileName)),
      partial_(partialPathFor(folder_, fileName_, episodeId)),
      sidecar_(partial_ + QStringLiteral(".json")),
      address_(addressKey(address)),
      expectedSize_(expectedSize) {
    const QFileInfo partial(partial_);
    if (!partial.exists()) return;
    QFile sidecar(sidecar_);
    QJsonObject recorded;
    if (sidecar.open(QIODevice::ReadOnly)) recorded = QJsonDocument::fromJson(sidecar.readAll()).object();
    // An unknown size is -1 on both sides: the sidecar stores it as null, which toInteger also
    // turns into -1.
    const bool same = recorded.value(u"url").toString() == address_ &&
                      recorded.value(u"size").toInteger(-1) == expectedSize_.value_or(-1);
    // Takes the smaller of the file's size and its durable length: 20 MiB on the disk with 16 MiB
    // recorded resumes at 16 MiB.
    if (same) {
        // A sidecar of an earlier version records no durable length: the file's is taken.
        offset_ = std::min(partial.size(), recorded.value(u"durable").toInteger(partial.size()));
        validator_ = recorded.value(u"validator").toString().toLatin1();
    } else {
        QFile::remove(partial_);
    }
    count_ = offset_;
    durable_ = offset_;
}

FilePlainSink::~FilePlainSink() = default;

// Replaced whole (written beside, then renamed): a kill while it is written never leaves an empty sidecar,
// which would make the next run throw the partial file away.
void FilePlainSink::writeSidecar() const {
    QSaveFile sidecar(sidecar_);
    if (!sidecar.open(QIODevice::WriteOnly)) return;
    QJsonObject recorded{{QStringLiteral("url"), address_}, {QStringLiteral("durable"), durable_}};
    // An unknown size is written as null, which the constructor reads back as unknown.
    recorded.insert(QStringLiteral("size"), expectedSize_ ? QJsonValue(*expectedSize_) : QJsonValue());
    if (!validator_.isEmpty()) recorded.insert(QStringLiteral("validator"), QString::fromLatin1(validator_));
    sidecar.write(QJsonDocument(recorded).toJson(QJsonDocument::Compact));
    sidecar.commit();
}

bool FilePlainSink::ensureOpen() {
    if (output_) return true;
    try {
        // Anything past the durable bytes is cut: the download goes on from them.
        output_ = std::make_unique<platform::OutputFile>(QFileInfo(partial_).filesystemFilePath(), count_ > 0);
        output_->truncate(std::uint64_t(count_));
        output_->seek(std::uint64_t(count_));
    } catch (const platform::FileError&) {
        // Dropped so that the next call opens it anew instead of writing to a file that may not
        // have been cut or positioned.
        output_.reset();
        return false;
    }
    writeSidecar();
    return true;
}

// Needs an open output_. The flush comes before the record: a sidecar written first could name
// bytes that a power loss then takes away.
bool FilePlainSink::makeDurable() {
    try {
        output_->flush();
    } catch (const platform::FileError&) {
        return false;
    }
    durable_ = count_;
    writeSidecar();
    return true;
}

// Bytes count only after the write succeeded. With pieces of exactly 1 MiB, each eighth one
// reaches kDurableStep and triggers the flush.
bool FilePlainSink::write(const char* data, qint64 size) {
    if (!ensureOpen()) return false;
    try {
        output_->write(data, std::size_t(size));
    } catch (const platform::FileError&) {
        return false;
    }
    count_ += size;
    return count_ - durable_ < kDurableStep || makeDurable();
}

// Closes the file before removing it. If the removal fails, the counters and validator stay as
// they were; otherwise the cleared validator keeps the next request from naming the old version.
bool FilePlainSink::restart() {
    output_.reset();
    if (QFileInfo::exists(partial_) && !QFile::remove(partial_)) return false;
    offset_ = 0;
    count_ = 0;
    durable_ = 0;
    validator_.clear();
    return true;
}

// When nothing was opened, the existing sidecar still holds. If the flush fails, the sidecar keeps
// the previous durable length and a resume starts there.
void FilePlainSink::abort() {
    if (output_) makeDurable();
    output_.reset();
}

// Also opens a file that was already complete and got no write in this run. The sidecar goes last,
// so a failed rename leaves a pair that can still be resumed.
QString FilePlainSink::finish() {
    if (!ensureOpen() || !makeDurable()) throw PlainFileError();
    output_.reset();
    const QString target = freeTargetPath(folder_, fileName_);
    if (!QFile::rename(partial_, target)) throw PlainFileError();
    QFile::remove(sidecar_);
    return target;
}

// Shows the wanted name; finish may return one with a number added.
QString FilePlainSink::displayPath() const { return QDir::toNativeSeparators(QDir(folder_).filePath(fileName_)); }

std::unique_ptr<PlainSink> FilePlainSinkFactory::open(const QString& fileName, const QString& episodeId,
                                                      const QString& address, std::optional<qint64> expectedSize) {
    // Asked at every open, so a changed folder applies from the next download.
    const QString folder = folder_();
    if (folder.isEmpty() || !QDir().mkpath(folder)) throw PlainFileError();
    return std::make_unique<FilePlainSink>(folder, fileName, episodeId, address, expectedSize);
}

}  // namespace tavirelo::external
