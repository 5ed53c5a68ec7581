#include "core/external/plain_file.h"

#include "platform/known_folders.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QRegularExpression>
#include <QtCore/QSaveFile>
#include <QtCore/QUrl>

#include <functional>

namespace tavirelo::external {

namespace {

constexpr qsizetype kMaxNameUnits = 120;

bool isDeviceName(const QString& name) {
    static const QRegularExpression device(QStringLiteral("^(con|prn|aux|nul|com[1-9]|lpt[1-9])$"),
                                           QRegularExpression::CaseInsensitiveOption);
    return device.match(name.section(u'.', 0, 0)).hasMatch();
}

// The address a partial file belongs to: a signed link's query changes with every request.
QString addressKey(const QString& address) {
    return QUrl(address).adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment).toString(QUrl::FullyEncoded);
}

}  // namespace

QString safeMediaFileName(const QString& title) {
    QString name = title;
    for (QChar& c : name) {
        const char16_t u = c.unicode();
        if (u <= 0x1F || u == 0x7F || QStringView(u"\"<>:/\\|?*").contains(c)) c = u' ';
    }
    name = name.simplified();
    if (name.size() > kMaxNameUnits) name = name.left(kMaxNameUnits).trimmed();
    while (!name.isEmpty() && (name.endsWith(u'.') || name.endsWith(u' '))) name.chop(1);
    if (name.isEmpty()) name = QStringLiteral("TAVIRELO");
    if (isDeviceName(name)) name.prepend(u'_');
    return name + QStringLiteral(".mkv");
}

QString defaultPlainDirectory() {
    std::optional<std::wstring> base = platform::knownFolderPath(platform::KnownFolder::downloads);
    if (!base) base = platform::knownFolderPath(platform::KnownFolder::documents);
    if (!base) return {};
    return QDir(QString::fromStdWString(*base)).filePath(QStringLiteral("TAVIRELO"));
}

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

QString plainBytesText(qint64 bytes) {
    constexpr qint64 kGiB = 1073741824;
    if (bytes < kGiB) return QStringLiteral("%1 MB").arg(qRound64(double(bytes) / 1048576.0));
    return QString::number(double(bytes) / double(kGiB), 'f', 2).replace(u'.', u',') + QStringLiteral(" GB");
}

QString FilePlainSink::partialPathFor(const QString& folder, const QString& fileName, const QString& episodeId) {
    const QByteArray key = QCryptographicHash::hash(episodeId.toUtf8(), QCryptographicHash::Sha256).toHex().left(12);
    return QDir(folder).filePath(fileName + u'.' + QString::fromLatin1(key) + QStringLiteral(".part"));
}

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
    const bool same = recorded.value(u"url").toString() == address_ &&
                      recorded.value(u"size").toInteger(-1) == expectedSize_.value_or(-1);
    if (same) {
        offset_ = partial.size();
    } else {
        QFile::remove(partial_);
    }
    count_ = offset_;
}

FilePlainSink::~FilePlainSink() { output_.close(); }

// Replaced whole (written beside, then renamed): a kill while it is written never leaves an empty sidecar,
// which would make the next run throw the partial file away.
void FilePlainSink::writeSidecar() const {
    QSaveFile sidecar(sidecar_);
    if (!sidecar.open(QIODevice::WriteOnly)) return;
    QJsonObject recorded{{QStringLiteral("url"), address_}};
    recorded.insert(QStringLiteral("size"), expectedSize_ ? QJsonValue(*expectedSize_) : QJsonValue());
    sidecar.write(QJsonDocument(recorded).toJson(QJsonDocument::Compact));
    sidecar.commit();
}

bool FilePlainSink::ensureOpen() {
    if (output_.isOpen()) return true;
    output_.setFileName(partial_);
    // Unbuffered: the download hands over whole pieces of 1 MiB already.
    const QIODevice::OpenMode mode = QIODevice::Unbuffered | (count_ == 0 ? QIODevice::WriteOnly | QIODevice::Truncate
                                                                          : QIODevice::WriteOnly | QIODevice::Append);
    if (!output_.open(mode)) return false;
    writeSidecar();
    return true;
}

bool FilePlainSink::write(const char* data, qint64 size) {
    if (!ensureOpen() || output_.write(data, size) != size) return false;
    count_ += size;
    return true;
}

bool FilePlainSink::restart() {
    output_.close();
    if (QFileInfo::exists(partial_) && !QFile::remove(partial_)) return false;
    offset_ = 0;
    count_ = 0;
    return true;
}

void FilePlainSink::abort() { output_.close(); }

QString FilePlainSink::finish() {
    if (!ensureOpen() || !output_.flush()) throw PlainFileError();
    output_.close();
    const QString target = freeTargetPath(folder_, fileName_);
    if (!QFile::rename(partial_, target)) throw PlainFileError();
    QFile::remove(sidecar_);
    return target;
}

QString FilePlainSink::displayPath() const { return QDir::toNativeSeparators(QDir(folder_).filePath(fileName_)); }

std::unique_ptr<PlainSink> FilePlainSinkFactory::open(const QString& fileName, const QString& episodeId,
                                                      const QString& address, std::optional<qint64> expectedSize) {
    const QString folder = folder_();
    if (folder.isEmpty() || !QDir().mkpath(folder)) throw PlainFileError();
    return std::make_unique<FilePlainSink>(folder, fileName, episodeId, address, expectedSize);
}

}  // namespace tavirelo::external
