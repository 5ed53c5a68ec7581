#include "core/player/media_redirects.h"

#include "core/transfer/ranged_transfer.h"

#include <QtCore/QUrl>

namespace tavirelo::player {

QCoro::Task<ResolvedMediaAddress> resolveMediaRedirects(QString url, QMap<QString, QString> headers,
                                                        QSslConfiguration tls, TimerFactory& timers) {
    const QUrl address(url);
    if (address.scheme().compare(u"https", Qt::CaseInsensitive) != 0)
        co_return ResolvedMediaAddress{url, {}};
    transfer::TransferRequest request(address, 0, std::move(tls));
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        request.headers.append({it.key().toUtf8(), it.value().toUtf8()});
    // One byte: a server that ignores the range starts the whole file, which the dropped connection cuts short.
    request.headers.append({QByteArrayLiteral("Range"), QByteArrayLiteral("bytes=0-0")});
    transfer::RangedTransfer asking(std::move(request), {}, timers);
    try {
        // Only the head is wanted: dropping the transfer closes the connection before the body.
        const transfer::TransferHead head = co_await asking.head();
        co_return ResolvedMediaAddress{head.url == address ? url : head.url.toString(QUrl::FullyEncoded), {}};
    } catch (const transfer::TransferFailure& failure) {
        if (failure.kind() == transfer::TransferFailure::Kind::Redirect)
            co_return ResolvedMediaAddress{url, failure.detail()};
    }
    co_return ResolvedMediaAddress{url, {}};
}

}  // namespace tavirelo::player
