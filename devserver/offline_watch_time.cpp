/*
 * Counts offline watch time in batches, each accepted once under its id. Every post passes the
 * sign-in wrapper and is checked in full before anything but the post counter changes; then it is
 * either matched to a batch already taken or appended as a new one. Totals aren't stored but
 * summed from the list for each answer. The list and the id index describe the same batches, so
 * they must grow and be cleared together.
 */
#include "offline_watch_time.h"

#include "signed_in.h"

#include <QtCore/QJsonArray>
#include <QtCore/QRegularExpression>

namespace tavirelo::devserver {
namespace {

constexpr qint64 kMinute = 60;
constexpr qint64 kDay = 86400;

}  // namespace

void OfflineWatchTime::registerRoutes(Router& api, Router& admin) {
    api.post(QStringLiteral("/api/v1/tuvi/offline"),
             signedIn(accounts_, [this](const HttpRequest& request, const Accounts::Caller& caller) {
                 return take(request, caller);
             }));
    admin.get(QStringLiteral("/__admin/tuvi"), [this](const HttpRequest&) {
        QJsonArray batches;
        for (const Batch& batch : batches_)
            batches.append(QJsonObject{{QStringLiteral("userId"), batch.userId},
                                       {QStringLiteral("batchId"), batch.batchId},
                                       {QStringLiteral("seconds"), batch.seconds}});
        return HttpResponse::json({{QStringLiteral("batches"), batches}, {QStringLiteral("posts"), posts_}});
    });
    admin.del(QStringLiteral("/__admin/tuvi"), [this](const HttpRequest&) {
        batches_.clear();
        byId_.clear();
        posts_ = 0;
        return HttpResponse::json({{QStringLiteral("ok"), true}});
    });
}

// The batch must already be in batches_, or its seconds are missing from the total. A resend gets
// its own seconds but the present total: after batches of 120 and 60, sending the first again
// answers seconds 120 and totalSeconds 180.
QJsonObject OfflineWatchTime::answerFor(const Batch& batch) const {
    qint64 total = 0;
    for (const Batch& each : batches_)
        if (each.userId == batch.userId) total += each.seconds;
    return {{QStringLiteral("ok"), true},
            {QStringLiteral("batchId"), batch.batchId},
            {QStringLiteral("seconds"), batch.seconds},
            {QStringLiteral("totalSeconds"), total}};
}

HttpResponse OfflineWatchTime::take(const HttpRequest& request, const Accounts::Caller& caller) {
    static const QRegularExpression batchIdForm(QStringLiteral("^[0-9a-f]{32}$"));
    ++posts_;
    const QJsonObject body = request.jsonBody();
    const QJsonValue id = body.value(QStringLiteral("batchId"));
    const QJsonValue seconds = body.value(QStringLiteral("seconds"));
    if (!id.isString() || !batchIdForm.match(id.toString()).hasMatch())
        return apiError(400, QStringLiteral("BAD_REQUEST"), QStringLiteral("Mã lượt gửi không hợp lệ."));
    const double amount = seconds.toDouble(-1);
    // A missing or non-numeric value fails at isDouble. Fractions fail next, then the range and
    // whole minutes: 90 is refused because 90 % 60 is 30, while 120 passes.
    if (!seconds.isDouble() || amount != qint64(amount) || qint64(amount) < kMinute || qint64(amount) > kDay ||
        qint64(amount) % kMinute != 0)
        return apiError(400, QStringLiteral("BAD_REQUEST"), QStringLiteral("Số giây xem không hợp lệ."));
    const Batch batch{caller.user->id(), id.toString(), qint64(amount)};
    // Ids are shared by all users, so the stored user is compared as well as the amount.
    if (const auto known = byId_.constFind(batch.batchId); known != byId_.constEnd()) {
        const Batch& taken = batches_.at(*known);
        if (taken.userId != batch.userId || taken.seconds != batch.seconds)
            return apiError(409, QStringLiteral("CONFLICT"), QStringLiteral("Mã lượt gửi đã dùng cho lượt khác."));
        return HttpResponse::json(answerFor(taken));
    }
    // The size before the append is the new batch's index: with two batches taken, the third is
    // stored under 2. Appending first would make the index one too high.
    byId_.insert(batch.batchId, int(batches_.size()));
    batches_.append(batch);
    return HttpResponse::json(answerFor(batch));
}

}  // namespace tavirelo::devserver
