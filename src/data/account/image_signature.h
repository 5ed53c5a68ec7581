#pragma once

#include <QtCore/QByteArray>

namespace tavirelo {

// Whether the bytes begin like a JPEG (FF D8 FF), a PNG (89 "PNG" 0D 0A 1A 0A) or a WebP ("RIFF", 4 bytes,
// "WEBP") picture: the formats the service takes as avatars.
bool hasImageSignature(const QByteArray& bytes);

}  // namespace tavirelo
