/*
 * Keeps a map of secret texts in one protected file. An operation takes the process-wide lock,
 * then loads the whole file: the bytes are unprotected, checked as UTF-8 and parsed as a JSON
 * object. A change goes the other way, protecting the whole map again and putting it in place
 * through a temporary file and a rename. Content that cannot be unprotected or parsed is set aside
 * and fails the operation, while a protector that could not run leaves the file where it is.
 */
#include "core/storage/dpapi_json_file_map_storage.h"

#include "core/storage/path_rules.h"
#include "core/storage/secure_store.h"
#include "core/storage/storage_folders.h"
#include "toolkit/async/async_lock.h"

#include <QCoro/QCoroFuture>
#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QPromise>
#include <QtCore/QStringDecoder>

#include <filesystem>

#ifdef Q_OS_WIN
#  include <io.h>
#else
#  include <unistd.h>
#endif

namespace tavirelo::storage {

const QString DpapiJsonFileMapStorage::kFileName = QStringLiteral("secure_storage.dat");
// Changing these bytes makes an existing store file fail to unprotect, and readFile then sets it
// aside as corrupt.
const QByteArray DpapiJsonFileMapStorage::kEntropy = QByteArrayLiteral("vn.tavirelo.app|secure-store|v001");

namespace {

// One lock for every storage object of the process: they all share the one file.
AsyncLock& processLock() {
    static AsyncLock lock;
    return lock;
}

platform::Bytes toBytes(const QByteArray& data) {
    return platform::Bytes(data.begin(), data.end());
}

enum class Direction { protect, unprotect };

// The protector could not run; the file is not at fault.
class ProtectionUnavailable : public SecureStoreException {
public:
    using SecureStoreException::SecureStoreException;
};

// Turns the protector's callback into something a coroutine can await: the callback fills a
// promise, and this coroutine resumes when the promise's future finishes.
QCoro::Task<QByteArray> runProtector(platform::DataProtector& protector, Direction direction, QByteArray data,
                                     QByteArray entropy) {
    // QPromise can only be moved. The shared pointer lets the callback be copied and keeps the
    // promise alive until the last copy is gone.
    auto promise = std::make_shared<QPromise<platform::ProtectionResult>>();
    QFuture<platform::ProtectionResult> future = promise->future();
    promise->start();
    auto done = [promise](platform::ProtectionResult result) {
        promise->addResult(std::move(result));
        promise->finish();
    };
    if (direction == Direction::protect) {
        protector.protect(toBytes(data), toBytes(entropy), done);
    } else {
        protector.unprotect(toBytes(data), toBytes(entropy), done);
    }
    const platform::ProtectionResult result = co_await future;
    // Tested before the plain failure, because readFile tells the two apart by type: only the
    // plain one sets the file aside.
    if (result.unavailable) throw ProtectionUnavailable(QString::fromStdString(result.error));
    if (!result.ok) throw SecureStoreException(QString::fromStdString(result.error));
    co_return QByteArray(reinterpret_cast<const char*>(result.data.data()), qsizetype(result.data.size()));
}

std::filesystem::path fsPath(const QString& path) {
    // UTF-16 keeps every letter of the path; on Windows a narrow string would be read in the
    // active code page.
    return std::filesystem::path(path.toStdU16String());
}

// Writes the bytes to path and makes sure they reached the disk; throws the reason otherwise.
void writeDurably(const QString& path, const QByteArray& bytes) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        throw SecureStoreException(QStringLiteral("Không tạo được thư mục của ") + path);
    }
    QFile file(path);
    // flush() only hands Qt's buffer to the system. The sync below pushes it to the disk, so the
    // rename that follows cannot put a name on bytes that a power cut would lose.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush()) {
        throw SecureStoreException(file.errorString());
    }
#ifdef Q_OS_WIN
    const bool synced = _commit(file.handle()) == 0;
#else
    const bool synced = ::fsync(file.handle()) == 0;
#endif
    if (!synced) throw SecureStoreException(QStringLiteral("Không ghi được xuống đĩa: ") + path);
}

// Replaces whatever lies at `to` in one step.
void renameOver(const QString& from, const QString& to) {
    std::error_code error;
    // Unlike QFile::rename, which refuses an existing target, this replaces it.
    std::filesystem::rename(fsPath(from), fsPath(to), error);
    if (error) throw SecureStoreException(QString::fromStdString(error.message()));
}

// For clean-up whose failure must not fail the operation. A file that is already gone sets no
// error, so nothing is logged for it.
void deleteQuietly(const QString& path) {
    std::error_code error;
    std::filesystem::remove(fsPath(path), error);
    if (error) {
        qWarning().noquote() << "Deleting file has been deleted by another process. "
                                    + QString::fromStdString(error.message());
    }
}

// A file that cannot be read is kept as path.corrupt (replacing an earlier one), not destroyed: the
// store starts empty either way, but the bytes stay for a later look.
void setAside(const QString& path) {
    const QString aside = path + QStringLiteral(".corrupt");
    try {
        renameOver(path, aside);
    } catch (const SecureStoreException&) {
        // A file left at this path would fail every later load in the same way, so it is deleted
        // when it cannot be moved.
        deleteQuietly(path);
    }
}

// The operation under way still fails with this error; the next one finds no store file at the
// path and can begin anew.
[[noreturn]] void failCorrupt(const QString& path, const QString& diagnostic, const QString& error) {
    qWarning().noquote() << diagnostic + QStringLiteral(" Move corrupt file aside: ") + path;
    setAside(path);
    throw SecureStoreException(error);
}

}  // namespace

DpapiJsonFileMapStorage::DpapiJsonFileMapStorage(Locate locate, std::shared_ptr<platform::DataProtector> protector,
                                                 TimerFactory& timers)
    : locate_(std::move(locate)), protector_(std::move(protector)), timers_(timers) {}

DpapiJsonFileMapStorage::Locate DpapiJsonFileMapStorage::hostPaths() {
    // The folders are looked up at each call of the returned function. Without a local folder it
    // throws; without a roaming one there is just no older file to move.
    return [] {
        const StorageFolders folders = hostStorageFolders();
        if (!folders.applicationCache) {
            throw SecureStoreException(QStringLiteral("Không tìm thấy thư mục dữ liệu cục bộ của ứng dụng."));
        }
        Paths paths{joinPath(*folders.applicationCache, kFileName), std::nullopt};
        if (folders.applicationSupport) paths.olderFile = joinPath(*folders.applicationSupport, kFileName);
        return paths;
    };
}

QCoro::Task<std::optional<QString>> DpapiJsonFileMapStorage::read(QString key) {
    AsyncLock::Awaiter turn = processLock().lock();
    // The guard lives until the coroutine ends, so the lock stays held while load() is suspended.
    const AsyncLock::Guard guard = co_await turn;
    QCoro::Task<SecretMap> loading = load();
    const SecretMap map = co_await std::move(loading);
    const auto found = map.constFind(key);
    // No value means the key is missing; a stored empty text comes back as an empty text.
    co_return found == map.cend() ? std::nullopt : std::optional<QString>(*found);
}

QCoro::Task<> DpapiJsonFileMapStorage::write(QString key, QString value) {
    AsyncLock::Awaiter turn = processLock().lock();
    // One lock spans both load and save. Otherwise two writes could load the same map, and the
    // later save would drop the other's key. If load() throws, nothing is saved.
    const AsyncLock::Guard guard = co_await turn;
    QCoro::Task<SecretMap> loading = load();
    SecretMap map = co_await std::move(loading);
    map.insert(key, value);
    QCoro::Task<> saving = save(map);
    co_await std::move(saving);
}

QCoro::Task<> DpapiJsonFileMapStorage::remove(QString key) {
    AsyncLock::Awaiter turn = processLock().lock();
    const AsyncLock::Guard guard = co_await turn;
    QCoro::Task<SecretMap> loading = load();
    SecretMap map = co_await std::move(loading);
    if (map.remove(key) == 0) co_return;
    QCoro::Task<> saving = save(map);
    co_await std::move(saving);
}

QCoro::Task<SecretMap> DpapiJsonFileMapStorage::load() {
    const Paths paths = locate_();
    const bool hasOlderFile = paths.olderFile && !isSamePath(*paths.olderFile, paths.storeFile);
    if (QFileInfo::exists(paths.storeFile)) {
        // Once the store file exists it wins, and an older file is dropped unread.
        if (hasOlderFile) deleteQuietly(*paths.olderFile);
        QCoro::Task<SecretMap> reading = readFile(paths.storeFile, kEntropy);
        co_return co_await std::move(reading);
    }
    if (hasOlderFile && QFileInfo::exists(*paths.olderFile)) {
        QCoro::Task<SecretMap> reading = readFile(*paths.olderFile, {});
        const SecretMap map = co_await std::move(reading);
        QCoro::Task<> saving = save(map);
        // Saved before the older file is deleted: if saving throws, that file is still there for
        // the next load to move. If the program stops between the two steps, the branch above
        // deletes it next time.
        co_await std::move(saving);
        deleteQuietly(*paths.olderFile);
        co_return map;
    }
    co_return SecretMap();
}

QCoro::Task<SecretMap> DpapiJsonFileMapStorage::readFile(QString path, QByteArray entropy) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // The file can vanish between the caller's exists() check and this open; that counts as an
        // empty store.
        if (!file.exists()) {
            qWarning().noquote() << "Reading file has been deleted by another process. " + file.errorString();
            co_return SecretMap();
        }
        // Any other failure must not look like an empty store: the next write would keep only its own key.
        throw SecureStoreException(QStringLiteral("Không đọc được kho bảo mật %1: %2").arg(path, file.errorString()));
    }
    const QByteArray sealed = file.readAll();
    // readAll() returns what it got even after an error. Without this check a partial read would
    // look corrupt and the file would be set aside.
    if (file.error() != QFileDevice::NoError) {
        throw SecureStoreException(QStringLiteral("Không đọc được kho bảo mật %1: %2").arg(path, file.errorString()));
    }
    // Closed before the checks below, since Windows refuses to rename a file that is open this
    // way.
    file.close();

    QByteArray bytes;
    try {
        QCoro::Task<QByteArray> unprotecting = runProtector(*protector_, Direction::unprotect, sealed, entropy);
        bytes = co_await std::move(unprotecting);
    } catch (const ProtectionUnavailable&) {
        // This handler must stay before the one for the base class, which would catch this error
        // too and set a good file aside.
        throw;
    } catch (const SecureStoreException& error) {
        failCorrupt(path, QStringLiteral("Failed to decrypt data: ") + error.message(), error.message());
    }
    // Stateless makes a sequence cut off at the end an error instead of waiting for more bytes.
    // The decoding runs when the result becomes a QString, so hasError() is asked only after that.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        const QString error = QStringLiteral("Invalid UTF-8 data.");
        failCorrupt(path, QStringLiteral("Failed to decrypt data: ") + error, error);
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        failCorrupt(path, QStringLiteral("Failed to parse JSON: ") + parseError.errorString(), parseError.errorString());
    }
    // Valid JSON can also be an array: [1] parses without error but holds no keys.
    if (!document.isObject()) {
        failCorrupt(path, QStringLiteral("Failed to parse JSON: Not an object."), QStringLiteral("JSON is not an object."));
    }
    SecretMap map;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // Values that are not texts are skipped: {"a":"x","b":1} loads as a alone, and the next
        // save writes the file without b.
        if (it.value().isString()) map.insert(it.key(), it.value().toString());
    }
    co_return map;
}

QCoro::Task<> DpapiJsonFileMapStorage::save(SecretMap map) {
    QJsonObject object;
    for (auto it = map.cbegin(); it != map.cend(); ++it) object.insert(it.key(), it.value());
    QCoro::Task<QByteArray> protecting =
        runProtector(*protector_, Direction::protect, QJsonDocument(object).toJson(QJsonDocument::Compact), kEntropy);
    // Protected once, before the loop: the tries repeat only the file work, and a protector
    // failure is thrown at once.
    const QByteArray sealed = co_await std::move(protecting);
    const QString storeFile = locate_().storeFile;
    // In the same folder as the store file, so the rename stays on one volume. Until it succeeds,
    // the earlier store file is untouched.
    const QString temporary = storeFile + QStringLiteral(".tmp");
    for (int attempt = 1;; ++attempt) {
        try {
            writeDurably(temporary, sealed);
            renameOver(temporary, storeFile);
            co_return;
        } catch (const SecureStoreException& error) {
            qWarning().noquote() << "Writing file failed, retrying. " + error.message();
            // The 20th failure goes to the caller. Before it come 19 pauses of 50 ms, so about 950
            // ms of waiting, with the caller's lock held.
            if (attempt == kSaveTries) throw;
        }
        // Outside the handler, because C++ does not allow co_await inside a catch block.
        QCoro::Task<> pause = sleep(timers_, kSaveRetryPause);
        co_await std::move(pause);
    }
}

}  // namespace tavirelo::storage
