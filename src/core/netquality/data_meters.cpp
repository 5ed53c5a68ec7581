/*
 * Turns the cumulative byte counts of the player and the downloads into growth, and adds that
 * growth to the month's record in batches while the network is metered. A report reaches a meter,
 * which works out the growth since the previous one and passes it to its batch; when the batch is
 * due, a detached flush hands the bytes to the shared monthly usage. The playback meter also keeps
 * a label in step with its network and its own total. Closing a meter first stops the counting,
 * then adds what is left.
 */
#include "core/netquality/data_meters.h"

#include "core/netquality/byte_text.h"
#include "toolkit/async/detached.h"

#include <utility>

namespace tavirelo::netquality {
namespace {

constexpr std::chrono::seconds kFlushEvery(30);

QString meteredNetworkText(NetKind kind) {
    switch (kind) {
    case NetKind::cellular:
        return QStringLiteral("Dữ liệu di động");
    case NetKind::wifi:
        return QStringLiteral("Wi-Fi tính phí");
    default:
        return QStringLiteral("Mạng tính phí");
    }
}

}  // namespace

MeterBatch::MeterBatch(std::shared_ptr<MonthlyDataUsage> usage, const Clock& clock, qint64 flushBytes,
                       std::chrono::milliseconds flushEvery)
    : usage_(std::move(usage)), clock_(clock), flushBytes_(flushBytes), flushEvery_(flushEvery),
      lastFlushMs_(clock.monotonicMs()) {}

// The interval runs from construction until the first flush. With a threshold of 10,000,000, a
// count of 4,000,000 stays pending and 6,000,000 more makes the batch due, unless 30 s passed
// first.
bool MeterBatch::count(qint64 bytes) {
    pending_ += bytes;
    return pending_ >= flushBytes_ || clock_.monotonicMs() - lastFlushMs_ >= flushEvery_.count();
}

QCoro::Task<> MeterBatch::flush() {
    // Flushes queue here, so one that waited behind another often finds nothing pending and ends.
    const AsyncLock::Guard turn = co_await flushes_.lock();
    if (pending_ <= 0) co_return;
    // Taken before the wait: bytes counted while the addition runs gather in a fresh pending_,
    // neither lost nor added twice.
    const qint64 taken = std::exchange(pending_, 0);
    lastFlushMs_ = clock_.monotonicMs();
    try {
        co_await usage_->add(taken);
    } catch (...) {
        // Added to, not assigned, because pending_ may have grown during the wait.
        pending_ += taken;  // added by a later batch
    }
}

DataMeter::DataMeter(std::shared_ptr<MonthlyDataUsage> usage, const Clock& clock, qint64 flushBytes)
    : batch_(std::move(usage), clock, flushBytes, kFlushEvery) {}

void DataMeter::setNetwork(const NetworkInfo& info) {
    if (!closed_) network_ = info;
}

// Needs a meter owned by a shared_ptr, since shared_from_this throws otherwise.
QCoro::Task<> DataMeter::flush() {
    const std::shared_ptr<DataMeter> self = shared_from_this();  // the batch lives until it has ended
    co_await self->batch_.flush();
}

QCoro::Task<> DataMeter::close() {
    if (closed_) co_return;
    // Set before the first wait, so a second close returns at once and reports arriving during the
    // last flush are ignored.
    closed_ = true;
    onClose();
    co_await flush();
}

void DataMeter::count(qint64 bytes) {
    if (batch_.count(bytes)) runDetached(flush());
}

PlaybackDataMeter::PlaybackDataMeter(std::shared_ptr<MonthlyDataUsage> usage, const Clock& clock)
    : DataMeter(std::move(usage), clock, kFlushBytes) {}

void PlaybackDataMeter::setNetwork(const NetworkInfo& info) {
    // The base's own check is not enough: updateLabel would bring back the label that onClose
    // cleared.
    if (isClosed()) return;
    DataMeter::setNetwork(info);
    updateLabel();
}

void PlaybackDataMeter::onEvent(const player::PlayerEvent& event) {
    if (const auto* stats = std::get_if<player::PlayerStats>(&event); stats && stats->networkBytes)
        onNetworkBytes(*stats->networkBytes);
}

void PlaybackDataMeter::onNetworkBytes(qint64 total) {
    if (isClosed() || total < 0) return;
    // The baseline moves on unmetered networks too. With 5 MB reported on free Wi-Fi and then 7 MB
    // on cellular, only 2 MB count.
    const std::optional<qint64> previous = std::exchange(lastTotal_, total);
    sawBytes_ = true;
    // After 9 MB, a report of 1 MB means a restarted count, so the whole 1 MB is growth.
    const qint64 delta = previous && total >= *previous ? total - *previous : total;
    if (delta > 0 && countsNow()) {
        sessionBytes_ += delta;
        count(delta);
    }
    updateLabel();
}

void PlaybackDataMeter::onClose() { setLabel(std::nullopt); }

void PlaybackDataMeter::updateLabel() {
    const std::optional<NetworkInfo> info = network();
    if (!sawBytes_ || !info || !info->metered) {
        setLabel(std::nullopt);
        return;
    }
    setLabel(meteredNetworkText(info->kind) + QStringLiteral(" · đã dùng ") + formatBytesVi(sessionBytes_));
}

void PlaybackDataMeter::setLabel(std::optional<QString> label) {
    if (label == label_) return;
    label_ = std::move(label);
    emit labelChanged();
}

DownloadDataMeter::DownloadDataMeter(std::shared_ptr<MonthlyDataUsage> usage, const Clock& clock)
    : DataMeter(std::move(usage), clock, kFlushBytes) {}

void DownloadDataMeter::onProgress(const offline::DownloadProgress& progress) {
    if (isClosed() || progress.downloadedBytes < 0) return;
    const auto previous = lastByTask_.constFind(progress.id);
    const bool known = previous != lastByTask_.constEnd();
    // Copied out before the insert below, which may invalidate the iterator.
    const qint64 before = known ? *previous : 0;
    lastByTask_.insert(progress.id, progress.downloadedBytes);
    if (!known) return;
    const qint64 delta =
        progress.downloadedBytes >= before ? progress.downloadedBytes - before : progress.downloadedBytes;
    if (delta > 0 && countsNow()) count(delta);
}

}  // namespace tavirelo::netquality
