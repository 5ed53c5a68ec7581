#pragma once

#include "core/network/outcome.h"
#include "data/catalog/cached.h"
#include "core/db/app_database.h"

#include <QCoro/QCoroTask>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonValue>

#include <exception>
#include <functional>
#include <optional>

namespace tavirelo {

// How one answer is fetched, read, written back and judged worth keeping.
template <typename T>
struct CachedAnswer {
    QString key;  // of the local key-value table
    std::function<QCoro::Task<QJsonValue>()> fetch;
    std::function<T(const QJsonValue&)> read;
    std::function<QJsonValue(const T&)> write;
    std::function<bool(const T&)> isEmpty;
};

// The network first; the stored copy when the request (or reading its answer) fails. A fresh answer that is
// not empty replaces the stored copy; failing to store it changes nothing for the caller. Without a usable
// stored copy, the request's own failure is rethrown.
template <typename T>
QCoro::Task<Cached<T>> networkThenCache(db::AppDatabase* database, CachedAnswer<T> answer) {
    const network::Outcome<QJsonValue> fetched = co_await network::outcomeOf(answer.fetch());
    if (fetched.value) {
        T fresh = answer.read(*fetched.value);
        if (!answer.isEmpty(fresh)) {
            try {
                const QJsonValue written = answer.write(fresh);
                const QJsonDocument document = written.isArray() ? QJsonDocument(written.toArray())
                                                                 : QJsonDocument(written.toObject());
                co_await database->setValue(answer.key, QString::fromUtf8(document.toJson(QJsonDocument::Compact)));
            } catch (...) {
                // The stored copy only stays older; the fresh answer is still good.
            }
        }
        co_return Cached<T>{std::move(fresh), false};
    }

    const network::Outcome<std::optional<QString>> stored = co_await network::outcomeOf(database->getValue(answer.key));
    if (stored.value && *stored.value) {
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson((*stored.value)->toUtf8(), &parseError);
        if (parseError.error == QJsonParseError::NoError) {
            const QJsonValue value = document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
            co_return Cached<T>{answer.read(value), true};
        }
    }
    std::rethrow_exception(fetched.error);
}

}  // namespace tavirelo
