/*
 * Reads the host's display answer into a typed value and chooses the platform implementation for
 * the running host. The answer is untyped data from a channel, so each field is checked for its
 * type before use and falls back to its default alone, without spoiling the others. The choice
 * depends on whether there is a host messenger and on the operating system.
 */
#include "core/player/desktop_hdr_platform.h"

#include "core/device/host_os.h"
#include "core/player/method_channel_desktop_hdr_platform.h"

#include <QtCore/QVariantMap>

#include <cmath>

namespace tavirelo::player {
namespace {

// Stricter than toBool(), which would also accept numbers and texts such as 1 or "true".
bool isExactlyTrue(const QVariant& value) {
    return value.typeId() == QMetaType::Bool && value.toBool();
}

bool isInteger(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

QString textOf(const QVariant& value) {
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

}  // namespace

DesktopHdrDisplayInfo DesktopHdrDisplayInfo::fromMap(const QVariant& answer) {
    if (answer.typeId() != QMetaType::QVariantMap) return {};
    const QVariantMap map = answer.toMap();
    DesktopHdrDisplayInfo info;
    info.found = isExactlyTrue(map.value(QStringLiteral("found")));
    // Tied to found, so an answer with hdrActive true but found false still reads as no HDR.
    info.hdrActive = info.found && isExactlyTrue(map.value(QStringLiteral("hdrActive")));
    const QVariant bits = map.value(QStringLiteral("bitsPerColor"));
    // A text "10" or a floating-point 10.0 is not an integer type here and gives 0, unknown.
    info.bitsPerColor = isInteger(bits) ? bits.toInt() : 0;
    const QVariant luminance = map.value(QStringLiteral("maxLuminance"));
    // Both number types are accepted, since a whole value such as 1000 may arrive as an integer.
    // Infinity and NaN become 0.
    if (isInteger(luminance) || luminance.typeId() == QMetaType::Double) {
        const double nits = luminance.toDouble();
        info.maxLuminance = std::isfinite(nits) ? nits : 0;
    }
    info.deviceName = textOf(map.value(QStringLiteral("deviceName")));
    info.error = textOf(map.value(QStringLiteral("error")));
    return info;
}

QString DesktopHdrDisplayInfo::toString() const {
    QString text = QStringLiteral("DesktopHdrDisplayInfo(found: %1, hdrActive: %2, bits: %3, max: %4, device: %5")
                       .arg(QVariant(found).toString(), QVariant(hdrActive).toString(), QString::number(bitsPerColor),
                            QString::number(maxLuminance), deviceName);
    if (!error.isEmpty()) text += QStringLiteral(", error: ") + error;
    return text + QStringLiteral(")");
}

std::unique_ptr<DesktopHdrPlatform> createDesktopHdrPlatform(Ref& ref) {
    channel::BinaryMessenger* messenger = ref.watch(hostMessengerProvider);
    // Must come before the messenger is dereferenced below.
    if (!messenger) return std::make_unique<UnsupportedDesktopHdrPlatform>();
    // Only the Windows host renders into its native windows; the Linux host's are plain child windows.
    const bool supported = ref.watch(device::hostOsProvider) == device::HostOs::windows;
    return std::make_unique<MethodChannelDesktopHdrPlatform>(*messenger, supported);
}

}  // namespace tavirelo::player
