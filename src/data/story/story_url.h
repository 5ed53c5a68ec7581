#pragma once

#include <QtCore/QString>

namespace tavirelo {

// Makes a narration address of the service absolute against the API's base address: an http(s) address
// stays as it is; "/api/..." follows the base; any other path follows the base and "/api/v1/". The result
// goes to the media player, so only https addresses (and http to a loopback host, as the local stand-in
// serves) are given; anything else, or an address of blanks, gives the empty text.
QString resolveStoryUrl(const QString& base, const QString& url);

}  // namespace tavirelo
