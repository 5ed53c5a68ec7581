#pragma once

// The two meters that count bytes used on metered networks into the month's record: one per player engine
// (with the viewing's own total and the label of the player's data chip) and one for the downloads. Each
// gathers bytes and adds them in batches, at a byte threshold or 30 s after its last batch (both checked when
// bytes are counted) and at close. A batch whose addition fails stays pending for the next one.
//
//     auto meter = std::make_shared<PlaybackDataMeter>(usage, clock);
//     meter->setNetwork({NetKind::cellular, true});
//     meter->onNetworkBytes(4'000'000);   // the engine's cumulative count
//     co_await meter->close();            // adds what is pending

#include "core/netquality/monthly_data_usage.h"
#include "core/netquality/network_info.h"
#include "core/offline/download_progress.h"
#include "core/player/player_contract.h"
#include "toolkit/async/async_lock.h"
#include "toolkit/async/clock.h"

#include <QCoro/QCoroTask>
#include <QtCore/QHash>
#include <QtCore/QObject>

#include <chrono>
#include <memory>
#include <optional>

namespace tavirelo::netquality {

// The pending bytes of one meter and their additions to the month, one after another.
class MeterBatch {
public:
    MeterBatch(std::shared_ptr<MonthlyDataUsage> usage, const Clock& clock, qint64 flushBytes,
               std::chrono::milliseconds flushEvery);

    // Counts the bytes; true when a batch is due.
    bool count(qint64 bytes);
    // Adds what is pending; its owner keeps the batch alive until this ends. Never fails.
    QCoro::Task<> flush();
    qint64 pending() const { return pending_; }

private:
    std::shared_ptr<MonthlyDataUsage> usage_;
    const Clock& clock_;
    qint64 flushBytes_;
    std::chrono::milliseconds flushEvery_;
    qint64 pending_ = 0;
    qint64 lastFlushMs_;
    AsyncLock flushes_;
};

// Shared by the two meters: the network they count on, the batch, and the close that adds the rest once.
class DataMeter : public QObject, public std::enable_shared_from_this<DataMeter> {
    Q_OBJECT
public:
    // Ignored once closed.
    virtual void setNetwork(const NetworkInfo& info);
    // Adds what is pending.
    QCoro::Task<> flush();
    // Once only: stops counting, then adds what is pending.
    QCoro::Task<> close();

    std::optional<NetworkInfo> network() const { return network_; }
    bool isClosed() const { return closed_; }
    qint64 pending() const { return batch_.pending(); }

protected:
    DataMeter(std::shared_ptr<MonthlyDataUsage> usage, const Clock& clock, qint64 flushBytes);
    bool countsNow() const { return network_ && network_->metered; }
    // Counts bytes into the batch and starts one when it is due.
    void count(qint64 bytes);
    virtual void onClose() {}

private:
    std::optional<NetworkInfo> network_;
    MeterBatch batch_;
    bool closed_ = false;
};

// One engine's meter: counts the engine's network bytes while the network is metered.
class PlaybackDataMeter final : public DataMeter {
    Q_OBJECT
    Q_PROPERTY(QString label READ labelText NOTIFY labelChanged)
public:
    static constexpr qint64 kFlushBytes = 10'000'000;

    PlaybackDataMeter(std::shared_ptr<MonthlyDataUsage> usage, const Clock& clock);

    void setNetwork(const NetworkInfo& info) override;
    // Uses the network byte count of statistics; everything else is ignored.
    void onEvent(const player::PlayerEvent& event);
    // The engine's cumulative count since it opened its source. A count that went down (a new source)
    // counts from zero; the first report counts whole.
    void onNetworkBytes(qint64 total);

    // The bytes this viewing used on metered networks.
    qint64 sessionBytes() const { return sessionBytes_; }
    // "Dữ liệu di động · đã dùng 7 MB"; none before the first byte report, while the network is unknown
    // and while it is not metered.
    std::optional<QString> label() const { return label_; }
    QString labelText() const { return label_.value_or(QString()); }

signals:
    void labelChanged();

private:
    void onClose() override;
    void updateLabel();
    void setLabel(std::optional<QString> label);

    std::optional<qint64> lastTotal_;
    bool sawBytes_ = false;
    qint64 sessionBytes_ = 0;
    std::optional<QString> label_;
};

// The downloads' meter: counts what running downloads receive while the network is metered.
class DownloadDataMeter final : public DataMeter {
    Q_OBJECT
public:
    static constexpr qint64 kFlushBytes = 50'000'000;

    DownloadDataMeter(std::shared_ptr<MonthlyDataUsage> usage, const Clock& clock);

    // The first report of a download only sets its baseline (a resumed download's earlier bytes are not
    // counted); later ones count the growth, or the whole count when it went down.
    void onProgress(const offline::DownloadProgress& progress);

private:
    QHash<QString, qint64> lastByTask_;
};

}  // namespace tavirelo::netquality
