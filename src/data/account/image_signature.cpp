/*
 * Tells picture formats apart by their leading bytes alone; nothing is decoded, so the rest of the
 * data is not examined.
 */
#include "data/account/image_signature.h"

namespace tavirelo {

bool hasImageSignature(const QByteArray& bytes) {
    static const QByteArray jpeg = QByteArray::fromHex("ffd8ff");
    static const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a");
    if (bytes.startsWith(jpeg) || bytes.startsWith(png)) return true;
    return bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP";
}

}  // namespace tavirelo
