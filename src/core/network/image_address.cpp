#include "core/network/image_address.h"

#include <QtCore/QUrl>
#include <QtNetwork/QHostAddress>

namespace tavirelo::network {

bool isLoadableImageAddress(const QString& address) {
    // Read tolerantly: file names with Vietnamese letters or blanks are the service's to send.
    const QUrl url(address);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty()) return false;
    const QString scheme = url.scheme();  // QUrl keeps it in lower case
    if (scheme == u"https") return true;
    return scheme == u"http" && (url.host() == u"localhost" || QHostAddress(url.host()).isLoopback());
}

QString loadableImageAddress(const QString& address) {
    return isLoadableImageAddress(address) ? address : QString();
}

}  // namespace tavirelo::network
