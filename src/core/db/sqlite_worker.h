#pragma once

// One SQLite connection on a thread of its own. Jobs are sent to that thread as queued calls and run
// there one at a time, in the order they were submitted; each job's result or error comes back as a
// QFuture, which a coroutine on the UI thread can co_await. The connection opens at the first job.

#include <QtCore/QFuture>
#include <QtCore/QPromise>
#include <QtCore/QString>

#include <exception>
#include <functional>
#include <memory>
#include <type_traits>

struct sqlite3;
class QObject;
class QThread;

namespace tavirelo::db {

class SqliteWorker {
public:
    // Both run on the worker thread. locate gives the file to open (it may prepare folders and may
    // throw); prepare runs once on a newly opened connection (creating the schema). A failed open is
    // tried again at the next job.
    using Locate = std::function<QString()>;
    using Prepare = std::function<void(sqlite3*)>;

    SqliteWorker(Locate locate, Prepare prepare);
    // Lets the jobs already submitted finish, closes the connection and ends the thread.
    ~SqliteWorker();
    SqliteWorker(const SqliteWorker&) = delete;
    SqliteWorker& operator=(const SqliteWorker&) = delete;

    template <typename T>
    QFuture<T> submit(std::function<T(sqlite3*)> job) {
        auto promise = std::make_shared<QPromise<T>>();
        QFuture<T> future = promise->future();
        promise->start();
        post([this, promise, job = std::move(job)] {
            try {
                sqlite3* db = connection();
                if constexpr (std::is_void_v<T>) {
                    job(db);
                } else {
                    promise->addResult(job(db));
                }
            } catch (...) {
                promise->setException(std::current_exception());
            }
            promise->finish();
        });
        return future;
    }

private:
    void post(std::function<void()> task);
    // On the worker thread only.
    sqlite3* connection();

    Locate locate_;
    Prepare prepare_;
    sqlite3* db_ = nullptr;
    QThread* thread_;
    QObject* context_;  // lives on the thread; queued calls run in its context
};

}  // namespace tavirelo::db
