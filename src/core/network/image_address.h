#pragma once

// Which addresses a picture of the service may be loaded from: https with a host and without user
// information, or plain http to this machine's loopback server (the local stand-in). A local file, a network
// share ("file://host/share"), a resource or a cleartext server elsewhere never is.

#include <QtCore/QString>

namespace tavirelo::network {

bool isLoadableImageAddress(const QString& address);

// The address when it is loadable, else the empty text.
QString loadableImageAddress(const QString& address);

}  // namespace tavirelo::network
