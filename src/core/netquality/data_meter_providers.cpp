#include "core/netquality/data_meter_providers.h"

#include "toolkit/async/detached.h"

#include <QtCore/QPointer>

namespace tavirelo::netquality {
namespace {

// The close of a disposed meter runs on by itself; the meter lives until its last batch has ended.
void closeInBackground(std::shared_ptr<DataMeter> meter) {
    runDetached(meter->close());
}

// The download meter's network: the source's changes from the first progress event on, and its current()
// unless a change came first. Destroying the watch stops it.
class DownloadNetworkWatch : public QObject {
public:
    DownloadNetworkWatch(std::shared_ptr<DownloadDataMeter> meter, NetworkInfoSource* source)
        : meter_(std::move(meter)), source_(source) {}

    void start() {
        if (started_) return;
        started_ = true;
        changes_ = source_->changes();
        connect(changes_.get(), &NetworkInfoStream::changed, this, [this](const NetworkInfo& info) {
            changed_ = true;
            meter_->setNetwork(info);
        });
        runDetached(askCurrent(this, source_));
    }

private:
    static QCoro::Task<> askCurrent(QPointer<DownloadNetworkWatch> watch, QPointer<NetworkInfoSource> source) {
        const NetworkInfo info = co_await source->current();
        if (watch && !watch->changed_) watch->meter_->setNetwork(info);
    }

    std::shared_ptr<DownloadDataMeter> meter_;
    QPointer<NetworkInfoSource> source_;
    std::unique_ptr<NetworkInfoStream> changes_;
    bool started_ = false;
    bool changed_ = false;
};

}  // namespace

void DataMeterRegistry::add(const std::shared_ptr<DataMeter>& meter) {
    std::erase_if(meters_, [](const std::weak_ptr<DataMeter>& held) { return held.expired(); });
    meters_.push_back(meter);
}

QCoro::Task<> DataMeterRegistry::flushAll() {
    std::vector<std::shared_ptr<DataMeter>> live;
    for (const std::weak_ptr<DataMeter>& held : meters_)
        if (std::shared_ptr<DataMeter> meter = held.lock()) live.push_back(std::move(meter));
    for (const std::shared_ptr<DataMeter>& meter : live) co_await meter->flush();
}

std::shared_ptr<PlaybackDataMeter> makePlaybackDataMeter(Ref& ref, player::PlayerEngine* engine) {
    auto meter = std::make_shared<PlaybackDataMeter>(ref.watch(monthlyDataUsageProvider), *ref.watch(clockProvider));
    ref.watch(dataMeterRegistryProvider)->add(meter);
    // While it loads again or failed, the value held before (if any).
    ref.listen(
        networkInfoProvider,
        [meter](const AsyncValue<NetworkInfo>& info) {
            if (info.hasValue()) meter->setNetwork(info.value());
        },
        true);
    // No engine (a view that has none yet): a meter that never counts.
    const QMetaObject::Connection events =
        engine ? QObject::connect(engine, &player::PlayerEngine::event, meter.get(),
                                  [meter = meter.get()](const player::PlayerEvent& event) { meter->onEvent(event); })
               : QMetaObject::Connection();
    ref.onDispose([meter, events] {
        QObject::disconnect(events);
        closeInBackground(meter);
    });
    return meter;
}

std::shared_ptr<DownloadDataMeter> makeDownloadDataMeter(Ref& ref) {
    auto meter = std::make_shared<DownloadDataMeter>(ref.watch(monthlyDataUsageProvider), *ref.watch(clockProvider));
    ref.watch(dataMeterRegistryProvider)->add(meter);
    auto* watch = new DownloadNetworkWatch(meter, ref.watch(networkInfoSourceProvider));
    offline::DownloadProgressHub* hub = ref.watch(offline::downloadProgressHubProvider);
    QObject::connect(hub, &offline::DownloadProgressHub::progress, watch,
                     [watch, meter = meter.get()](const offline::DownloadProgress& progress) {
                         watch->start();
                         meter->onProgress(progress);
                     });
    ref.onDispose([meter, watch] {
        delete watch;  // ends the hub's and the network's subscriptions
        closeInBackground(meter);
    });
    return meter;
}

}  // namespace tavirelo::netquality
