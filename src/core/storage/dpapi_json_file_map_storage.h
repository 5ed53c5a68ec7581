#pragma once

// The secure store's file: every secure key in one JSON object of texts, protected as a whole for the
// current user (DPAPI with the program's entropy on Windows, its sealing twin elsewhere), replaced only by
// an atomic rename, and read with strict checks. A file older versions kept in the roaming folder is
// moved in at the first operation. Every operation of the process runs one at a time behind one lock,
// and none keeps the map in memory.

#include "platform/data_protector.h"
#include "toolkit/async/timer_factory.h"

#include <QCoro/QCoroTask>
#include <QtCore/QMap>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>

namespace tavirelo::storage {

using SecretMap = QMap<QString, QString>;

class DpapiJsonFileMapStorage {
public:
    struct Paths {
        QString storeFile;
        std::optional<QString> olderFile;  // where older versions kept the file (written without entropy)
    };
    // Asked at every load; throws SecureStoreException when the folders cannot be found.
    using Locate = std::function<Paths()>;

    // The file's name in the program's local folder (and in the roaming one before).
    static const QString kFileName;
    // Extra input of the protection, fixed in the program: a file protected with another cannot be read.
    static const QByteArray kEntropy;
    static constexpr int kSaveTries = 20;
    static constexpr std::chrono::milliseconds kSaveRetryPause{50};

    DpapiJsonFileMapStorage(Locate locate, std::shared_ptr<platform::DataProtector> protector,
                            TimerFactory& timers = SystemTimerFactory::instance());

    // The program's files: in the local and roaming application-data folders.
    static Locate hostPaths();

    QCoro::Task<std::optional<QString>> read(QString key);
    QCoro::Task<> write(QString key, QString value);
    // Rewrites the file only when the key was there.
    QCoro::Task<> remove(QString key);

    // Outside the lock: callers hold it. (Coroutines here take their arguments by value: they use them
    // after suspending.)
    QCoro::Task<SecretMap> load();
    QCoro::Task<> save(SecretMap map);

private:
    QCoro::Task<SecretMap> readFile(QString path, QByteArray entropy);

    Locate locate_;
    std::shared_ptr<platform::DataProtector> protector_;
    TimerFactory& timers_;
};

}  // namespace tavirelo::storage
