/*
 * Derives changed copies of the capabilities and their JSON, text and hash forms. The with…
 * methods leave the original untouched, so a limit applied after a failed decode does not alter
 * the set it came from.
 */
#include "core/player/display_caps.h"

namespace tavirelo::player {

namespace {

QString flag(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

}  // namespace

QJsonObject DisplayCaps::toApiJson() const {
    return {{QStringLiteral("dolbyVision"), dolbyVision}, {QStringLiteral("hdr"), hdr10}};
}

DisplayCaps DisplayCaps::withDecodeLimit() const {
    DisplayCaps limited = *this;
    limited.dolbyVision = false;
    limited.hevcMain10_4k = false;
    // Zero or less means no limit, so it has to become 1080 as well: 0 and 2160 both give 1080,
    // while 720 stays 720.
    limited.maxHeight = maxHeight < 1 || maxHeight > 1079 ? 1080 : maxHeight;
    return limited;
}

DisplayCaps DisplayCaps::withMaxRefreshHz(int hz) const {
    DisplayCaps copy = *this;
    copy.maxRefreshHz = hz;
    copy.dolbyVision = false;
    return copy;
}

QString DisplayCaps::toString() const {
    return QStringLiteral("DisplayCaps(hdr10: %1, dolbyVision: %2, hevcMain10_4k: %3, maxHeight: %4, "
                          "desktopHdrOutput: %5, maxRefreshHz: %6)")
        .arg(flag(hdr10), flag(dolbyVision), flag(hevcMain10_4k), QString::number(maxHeight), flag(desktopHdrOutput),
             QString::number(maxRefreshHz));
}

// Covers the same fields as the defaulted operator==, so equal values hash equally.
size_t qHash(const DisplayCaps& caps, size_t seed) {
    return qHashMulti(seed, caps.hdr10, caps.dolbyVision, caps.hevcMain10_4k, caps.maxHeight, caps.desktopHdrOutput,
                      caps.maxRefreshHz);
}

QCoro::Task<DisplayCaps> StaticDisplayCapsProvider::read() {
    co_return DisplayCaps(caps_);
}

}  // namespace tavirelo::player
