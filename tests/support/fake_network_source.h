#pragma once

#include "core/netquality/network_info_source.h"

#include <QtCore/QPointer>

namespace tavirelo::test {

// A network the test switches; each reader's stream is kept so the test can report a change to it.
class FakeNetworkSource final : public netquality::NetworkInfoSource {
public:
    QCoro::Task<netquality::NetworkInfo> current() override { co_return info; }
    std::unique_ptr<netquality::NetworkInfoStream> changes() override {
        auto stream = std::make_unique<netquality::NetworkInfoStream>();
        streams.append(stream.get());
        return stream;
    }
    void report(netquality::NetworkInfo next) {
        info = next;
        for (const QPointer<netquality::NetworkInfoStream>& stream : streams)
            if (stream) emit stream->changed(next);
    }

    netquality::NetworkInfo info{netquality::NetKind::wifi, false};
    QList<QPointer<netquality::NetworkInfoStream>> streams;
};

}  // namespace tavirelo::test
