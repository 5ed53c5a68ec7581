/*
 * Turns the engine's surface and display requests into method calls on the host's channel and
 * checks each answer before using it. The platform object creates surfaces; each surface then
 * carries its own copy of the channel and puts its id into the calls it sends. A failed check
 * surfaces as an exception from the awaited task.
 */
#include "core/player/method_channel_desktop_hdr_platform.h"

#include "core/player/channel_call.h"
#include "core/player/player_contract.h"
#include "toolkit/channel/standard_message_codec.h"

#include <QtCore/QVariantMap>

#include <optional>

using namespace Qt::StringLiterals;

namespace tavirelo::player {
namespace {

using channel::MethodResponse;

QVariant valueOf(const MethodResponse& response, const QString& method) {
    requireChannelSuccess(response, method);
    return response.value();
}

// left, top, right, bottom as a plain list: the host reads a list of integers, not a typed integer array.
QVariantList sidesOf(const IntRect& rect) {
    return {rect.left, rect.top, rect.right, rect.bottom};
}

}  // namespace

ChannelSurface::ChannelSurface(channel::MethodChannel channel, qint64 id, qint64 hwnd)
    : channel_(std::move(channel)), id_(id), hwnd_(hwnd) {}

QCoro::Task<> ChannelSurface::setGeometry(const NativeVideoGeometry& geometry) {
    if (destroyed_) co_return;
    const QVariantMap arguments{{u"id"_s, id_},
                                {u"video"_s, sidesOf(geometry.video())},
                                {u"clip"_s, sidesOf(geometry.clip())},
                                {u"visible"_s, geometry.visible()}};
    requireChannelSuccess(co_await channel_.invokeMethod(u"setGeometry"_s, arguments), u"setGeometry"_s);
}

QCoro::Task<> ChannelSurface::destroy() {
    if (destroyed_) co_return;
    // Set before the call is awaited, so a setGeometry() or second destroy() that begins meanwhile
    // sends nothing. It stays set when the host answers with a failure, so the request is not
    // repeated.
    destroyed_ = true;
    const QVariantMap arguments{{u"id"_s, id_}};
    requireChannelSuccess(co_await channel_.invokeMethod(u"destroySurface"_s, arguments), u"destroySurface"_s);
}

MethodChannelDesktopHdrPlatform::MethodChannelDesktopHdrPlatform(channel::BinaryMessenger& messenger, bool supported)
    : channel_(QString::fromUtf16(kDesktopHdrChannel), messenger), supported_(supported) {}

QCoro::Task<DesktopHdrDisplayInfo> MethodChannelDesktopHdrPlatform::displayInfo() {
    const MethodResponse response = co_await channel_.invokeMethod(u"displayInfo"_s);
    // These two kinds of answer are taken out before valueOf(), whose success check is for the
    // rest.
    if (response.isNotImplemented()) co_return DesktopHdrDisplayInfo();
    if (response.isError()) co_return DesktopHdrDisplayInfo{.error = response.error().code};
    co_return DesktopHdrDisplayInfo::fromMap(valueOf(response, u"displayInfo"_s));
}

QCoro::Task<std::unique_ptr<NativeVideoSurface>> MethodChannelDesktopHdrPlatform::createSurface() {
    // The copy lives in the coroutine's frame and goes to the new surface, so nothing after the
    // wait reads the platform object.
    const channel::MethodChannel channel = channel_;
    const QVariant answer = valueOf(co_await channel.invokeMethod(u"createSurface"_s), u"createSurface"_s);
    // An answer of another type becomes an empty map, which then fails the check below like a map
    // with missing keys. An id of 0 passes that check, a window handle of 0 does not.
    const QVariantMap surface = answer.typeId() == QMetaType::QVariantMap ? answer.toMap() : QVariantMap();
    const std::optional<qint64> id = channel::StandardMessageCodec::integerOf(surface.value(u"id"_s));
    const std::optional<qint64> hwnd = channel::StandardMessageCodec::integerOf(surface.value(u"hwnd"_s));
    if (!id || !hwnd || *hwnd == 0)
        throw PlayerFailure(u"CREATE_FAILED"_s, u"Phản hồi tạo cửa sổ hình không hợp lệ."_s);
    co_return std::make_unique<ChannelSurface>(channel, *id, *hwnd);
}

}  // namespace tavirelo::player
