// Time watched offline: POST /api/v1/tuvi/offline {batchId (32 lowercase hexadecimal digits), seconds (a
// multiple of 60 from 60 to 86,400)} counts a batch of played seconds for the signed-in user, once per batch
// id: the same id sent again is answered as before and not counted again (a client resends a batch whose
// answer it lost). Refusals: BAD_REQUEST for a malformed id or amount; CONFLICT for a known id with another
// amount or user.
// GET /__admin/tuvi lists the batches taken ({"batches": [{userId, batchId, seconds}], "posts": n});
// DELETE /__admin/tuvi forgets them.
#pragma once

#include "accounts.h"

#include <QtCore/QHash>
#include <QtCore/QList>

namespace tavirelo::devserver {

class OfflineWatchTime {
public:
    explicit OfflineWatchTime(const Accounts& accounts) : accounts_(accounts) {}
    void registerRoutes(Router& api, Router& admin);

private:
    struct Batch {
        QString userId;
        QString batchId;
        qint64 seconds = 0;
    };

    HttpResponse take(const HttpRequest& request, const Accounts::Caller& caller);
    QJsonObject answerFor(const Batch& batch) const;

    const Accounts& accounts_;
    QList<Batch> batches_;          // in the order taken
    QHash<QString, int> byId_;      // batch id → index in batches_
    int posts_ = 0;                 // every post, repeats included
};

}  // namespace tavirelo::devserver
