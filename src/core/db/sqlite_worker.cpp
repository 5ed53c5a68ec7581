#include "core/db/sqlite_worker.h"

#include "core/db/database_exception.h"
#include "toolkit/diagnostics/startup_timing.h"

#include <QtCore/QDir>
#include <QtCore/QObject>
#include <QtCore/QThread>

#include <sqlite3.h>

#include <mutex>

namespace tavirelo::db {
namespace {

constexpr int kBusyWaitMs = 5000;

// SQLite's folder for temporary files, set once per process before the first connection opens.
void setTemporaryFolderOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        const QString folder = QDir::tempPath();
        if (folder.isEmpty() || sqlite3_temp_directory) return;
        sqlite3_temp_directory = sqlite3_mprintf("%s", QDir::toNativeSeparators(folder).toUtf8().constData());
    });
}

}  // namespace

SqliteWorker::SqliteWorker(Locate locate, Prepare prepare)
    : locate_(std::move(locate)), prepare_(std::move(prepare)), thread_(new QThread), context_(new QObject) {
    thread_->setObjectName(QStringLiteral("database"));
    context_->moveToThread(thread_);
    QObject::connect(thread_, &QThread::finished, context_, &QObject::deleteLater);
    thread_->start();
}

SqliteWorker::~SqliteWorker() {
    post([this] {
        sqlite3_close_v2(db_);
        db_ = nullptr;
        thread_->quit();
    });
    thread_->wait();
    delete thread_;
}

void SqliteWorker::post(std::function<void()> task) {
    QMetaObject::invokeMethod(context_, std::move(task), Qt::QueuedConnection);
}

sqlite3* SqliteWorker::connection() {
    if (db_) return db_;
    const diagnostics::StartupStep step("database open");
    const QString file = locate_();
    setTemporaryFolderOnce();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        const QString reason = QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close_v2(db);
        throw DatabaseException(QStringLiteral("Không mở được cơ sở dữ liệu %1: %2").arg(file, reason));
    }
    // Another connection to the file (a second copy of the program, a tool reading it) holds its lock only for
    // a moment: a statement waits for it rather than failing at once with "database is locked".
    sqlite3_busy_timeout(db, kBusyWaitMs);
    try {
        prepare_(db);
    } catch (...) {
        sqlite3_close_v2(db);
        throw;
    }
    db_ = db;
    return db_;
}

}  // namespace tavirelo::db
