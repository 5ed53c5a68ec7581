// A download run for queue tests that lasts until the queue stops it. Given a store, it first marks its record
// as downloading, as a real run does.
#pragma once

#include "core/offline/download_task.h"
#include "core/offline/offline_store.h"

#include <QCoro/QCoroFuture>
#include <QtCore/QPromise>

#include <functional>

namespace tavirelo::test {

class HeldDownloadTask final : public offline::DownloadTask {
public:
    HeldDownloadTask(QString id = {}, offline::OfflineStore* store = nullptr) : id_(std::move(id)), store_(store) {
        stopped_.start();
    }
    QCoro::Task<offline::DownloadOutcome> run() override {
        if (store_) {
            std::function<offline::OfflineItem(const offline::OfflineItem&)> downloading = [](const offline::OfflineItem& item) {
                return item.copyWith(offline::OfflineItemChanges{.status = offline::OfflineStatus::downloading});
            };
            QCoro::Task<std::optional<offline::OfflineItem>> marking = store_->update(id_, std::move(downloading));
            co_await std::move(marking);
        }
        QFuture<void> stopped = stopped_.future();
        co_await stopped;
        co_return offline::DownloadOutcome::stopped;
    }
    void stop() override {
        if (!stopped_.future().isFinished()) stopped_.finish();
    }

private:
    QString id_;
    offline::OfflineStore* store_;
    QPromise<void> stopped_;
};

}  // namespace tavirelo::test
