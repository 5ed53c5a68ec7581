/*
 * Feeds a sink with one reading of the network and then with the values of a change stream, from a
 * coroutine that runs detached from its caller.
 */
#include "core/netquality/network_info_providers.h"

#include "toolkit/async/detached.h"

namespace tavirelo::netquality {
namespace {

QCoro::Task<> emitCurrentThenChanges(QPointer<NetworkInfoSource> source, StreamSink<NetworkInfo> sink) {
    const NetworkInfo first = co_await source->current();
    // The source or the sink's context may be destroyed during the await, so both are tested
    // before either is used.
    if (!sink.isActive() || !source || !sink.context()) co_return;
    sink.add(first);
    // The stream lives as long as this build of the provider.
    NetworkInfoStream* changes = source->changes().release();
    // release() gave up ownership, so the context has to become the parent or nothing would delete
    // the stream.
    changes->setParent(sink.context());
    QObject::connect(changes, &NetworkInfoStream::changed, sink.context(),
                     [sink](const NetworkInfo& info) { sink.add(info); });
}

}  // namespace

void followNetworkInfo(NetworkInfoSource* source, StreamSink<NetworkInfo> sink) {
    runDetached(emitCurrentThenChanges(source, std::move(sink)));
}

}  // namespace tavirelo::netquality
