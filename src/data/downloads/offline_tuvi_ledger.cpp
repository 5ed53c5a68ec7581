/*
 * Keeps a JSON record per user in the database and moves its seconds to the service in steps.
 * addPlayed only raises the stored total; flush marks a batch in the record, posts it, and
 * subtracts it once the post has succeeded. Both write through change, which edits the record
 * inside a single database job, so seconds added during a flush survive. Flushes take turns on one
 * lock and check after waiting whether the ledger still exists.
 */
#include "data/downloads/offline_tuvi_ledger.h"

#include "core/network/api_exception.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QRandomGenerator>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace tavirelo::downloads {
namespace {

const QString kSeconds = u"seconds"_s;
const QString kPendingId = u"pendingBatchId"_s;
const QString kPendingSec = u"pendingBatchSec"_s;
constexpr char kHexDigits[] = "0123456789abcdef";
constexpr int kBatchIdLength = 32;

}  // namespace

OfflineTuviLedger::OfflineTuviLedger(db::AppDatabase& database, CurrentUser currentUser, RandomSource random)
    : database_(database), currentUser_(std::move(currentUser)), random_(std::move(random)) {}

quint32 OfflineTuviLedger::systemRandom() { return QRandomGenerator::system()->generate(); }

QString OfflineTuviLedger::storageKeyFor(const QString& userId) {
    const QString id = userId.trimmed();
    return kKeyPrefix + (id.isEmpty() ? kDefaultUser : id);
}

// 95 gives 60; 100000 gives 99960 and is then cut to 86400. The cap is itself a multiple of 60, so
// the result stays in whole minutes.
qint64 OfflineTuviLedger::batchAmount(qint64 seconds) { return std::min(seconds / kMinute * kMinute, kLargestBatch); }

// A blank id counts as none given. Without a callback the id is empty, which leads to the default
// user's key.
QString OfflineTuviLedger::keyFor(const std::optional<QString>& userId) const {
    if (userId && !userId->trimmed().isEmpty()) return storageKeyFor(*userId);
    return storageKeyFor(currentUser_ ? currentUser_() : QString());
}

OfflineTuviLedger::Record OfflineTuviLedger::parse(const std::optional<QString>& text) {
    if (!text || text->isEmpty()) return {};
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8());
    if (!document.isObject()) return {};
    const QJsonObject object = document.object();
    const QJsonValue seconds = object.value(kSeconds);
    const QJsonValue pendingSec = object.value(kPendingSec);
    if ((!seconds.isUndefined() && !seconds.isDouble()) || (!pendingSec.isUndefined() && !pendingSec.isDouble())) return {};
    Record record;
    record.seconds = std::max<qint64>(0, qint64(std::trunc(seconds.toDouble(0))));
    const QJsonValue pendingId = object.value(kPendingId);
    if (pendingId.isString() && !pendingId.toString().isEmpty()) record.pendingBatchId = pendingId.toString();
    // An amount below a minute is dropped. flush needs both id and amount, so it then forms a new
    // batch.
    if (pendingSec.isDouble() && std::trunc(pendingSec.toDouble()) >= kMinute)
        record.pendingBatchSec = qint64(std::trunc(pendingSec.toDouble()));
    return record;
}

QString OfflineTuviLedger::serialize(const Record& record) {
    QJsonObject object{{kSeconds, record.seconds}};
    if (record.pendingBatchId) object.insert(kPendingId, *record.pendingBatchId);
    if (record.pendingBatchSec) object.insert(kPendingSec, *record.pendingBatchSec);
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QString OfflineTuviLedger::newBatchId() const {
    QString id;
    id.reserve(kBatchIdLength);
    for (int i = 0; i < kBatchIdLength; ++i) id.append(QLatin1Char(kHexDigits[random_() % 16]));
    return id;
}

QCoro::Task<OfflineTuviLedger::Record> OfflineTuviLedger::read(QString key) {
    const std::optional<QString> text = co_await database_.getValue(key);
    co_return parse(text);
}

QCoro::Task<> OfflineTuviLedger::change(QString key, std::function<void(Record&)> edit) {
    // Reading and writing in one job keeps an edit from overwriting a newer record. The callback
    // captures no ledger member, so it does not depend on the ledger's lifetime.
    QCoro::Task<> changing = database_.updateValue(key, [edit = std::move(edit)](const std::optional<QString>& text) {
        Record record = parse(text);
        edit(record);
        return std::optional(serialize(record));
    });
    co_await std::move(changing);
}

// Not behind the flushes' chain: the seconds are one job of the database, issued at once, so they are kept
// even when the ledger goes right after (the player's teardown), and a flush under way cannot lose them.
QCoro::Task<> OfflineTuviLedger::addPlayed(qint64 seconds, std::optional<QString> userId) {
    if (seconds <= 0) co_return;
    QCoro::Task<> adding = change(keyFor(userId), [seconds](Record& record) { record.seconds += seconds; });
    co_await std::move(adding);
}

QCoro::Task<> OfflineTuviLedger::flush(network::ApiClient& api, std::optional<QString> userId) {
    const AliveToken alive = life_.alive();
    // Held until the coroutine ends: two flushes side by side could both find no pending batch and
    // send the same seconds under different ids.
    auto turn = co_await chain_.lock();
    if (!alive) co_return;
    const QString key = keyFor(userId);
    const Record record = co_await read(key);
    if (!alive) co_return;
    QString batchId;
    qint64 amount = 0;
    if (record.pendingBatchId && record.pendingBatchSec) {
        batchId = *record.pendingBatchId;
        amount = batchAmount(*record.pendingBatchSec);
    } else {
        if (record.seconds < kMinute) co_return;
        batchId = newBatchId();
        amount = batchAmount(record.seconds);
        // Stored before the post, with the total left as it is, so that after a failure the next
        // flush finds the same id and amount.
        QCoro::Task<> marking = change(key, [batchId, amount](Record& pending) {
            pending.pendingBatchId = batchId;
            pending.pendingBatchSec = amount;
        });
        co_await std::move(marking);
        if (!alive) co_return;
    }
    try {
        const QJsonObject body{{u"batchId"_s, batchId}, {u"seconds"_s, amount}};
        co_await api.post(u"/tuvi/offline"_s, body);
    } catch (const network::ApiException&) {
        co_return;  // the batch stays pending and goes again at the next flush
    }
    if (!alive) co_return;  // the same: a later ledger sends the batch again under its id
    QCoro::Task<> confirming = change(key, [amount](Record& confirmed) {
        // Subtracts from the total stored now, not the one read above: 95 at the start and 30
        // added during the post leave 125 - 60 = 65.
        confirmed.seconds = std::max<qint64>(0, confirmed.seconds - amount);
        confirmed.pendingBatchId.reset();
        confirmed.pendingBatchSec.reset();
    });
    co_await std::move(confirming);
}

}  // namespace tavirelo::downloads
