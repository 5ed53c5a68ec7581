/*
 * Answers method calls about the display and keeps the native video surfaces that callers create
 * through them. A caller first gets an id from createSurface, then passes it to setGeometry or
 * destroySurface; the surface map, keyed by that id, is the state these calls share. Arguments are
 * checked before a surface is touched, and each path replies through the result object before
 * returning.
 */
#include "host/desktop_hdr_channel.h"

#include "toolkit/channel/standard_message_codec.h"

#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <optional>

namespace tavirelo::host {
namespace {

// Rectangles come in physical pixels of the view window; anything beyond this is not a placement.
constexpr qint64 kMaxCoordinate = 100000;

// [left, top, right, bottom], each an integer within +-100000.
std::optional<platform::SurfaceRect> rectArg(const QVariantMap& arguments, const QString& key) {
    // The list is taken whole or not at all: [0, 0, 1920, 1080] becomes those four sides, while
    // three entries or one side of 100001 give no rectangle.
    const QVariant value = arguments.value(key);
    if (value.typeId() != QMetaType::QVariantList) return std::nullopt;
    const QVariantList list = value.toList();
    if (list.size() != 4) return std::nullopt;
    int sides[4] = {};
    for (int i = 0; i < 4; ++i) {
        const QVariant side = list.at(i);
        // Checked by type because toLongLong() would also convert a double or a numeric string,
        // and those are to be refused.
        if (side.typeId() != QMetaType::Int && side.typeId() != QMetaType::LongLong) return std::nullopt;
        const qint64 number = side.toLongLong();
        // Tested while still 64 bits wide, so the narrowing to int below cannot change the value.
        if (number < -kMaxCoordinate || number > kMaxCoordinate) return std::nullopt;
        sides[i] = static_cast<int>(number);
    }
    return platform::SurfaceRect{sides[0], sides[1], sides[2], sides[3]};
}

// Luminances are widened to double so that the reply's variants hold double instead of float.
QVariantMap displayInfoReply(const platform::DisplayInfo& info) {
    return {
        {QStringLiteral("found"), info.found},
        {QStringLiteral("hdrActive"), info.hdrActive},
        {QStringLiteral("bitsPerColor"), static_cast<int>(info.bitsPerColor)},
        {QStringLiteral("maxLuminance"), static_cast<double>(info.maxLuminance)},
        {QStringLiteral("minLuminance"), static_cast<double>(info.minLuminance)},
        {QStringLiteral("maxFullFrameLuminance"), static_cast<double>(info.maxFullFrameLuminance)},
        {QStringLiteral("deviceName"), QString::fromStdString(info.deviceName)},
        {QStringLiteral("error"), QString::fromStdString(info.error)},
    };
}

}  // namespace

DesktopHdrChannel::DesktopHdrChannel(channel::BinaryMessenger& messenger, std::uintptr_t viewWindow, DesktopHdrPlatform platform)
    : viewWindow_(viewWindow),
      platform_(std::move(platform)),
      channel_(QString::fromUtf16(kDesktopHdrChannelName), messenger) {
    channel_.setMethodCallHandler(
        [this](const channel::MethodCall& call, const channel::MethodResult& result) { handleMethodCall(call, result); });
}

DesktopHdrChannel::~DesktopHdrChannel() {
    // The handler captures this, so it goes first: no call can then reach the surface map while it
    // is being emptied.
    channel_.setMethodCallHandler({});
    surfaces_.clear();
}

void DesktopHdrChannel::handleMethodCall(const channel::MethodCall& call, const channel::MethodResult& result) {
    const bool hasArguments = call.arguments.typeId() == QMetaType::QVariantMap;
    const QVariantMap arguments = call.arguments.toMap();
    if (call.method == u"displayInfo") {
        result.success(displayInfoReply(platform_.displayInfo(viewWindow_)));
        return;
    }
    if (call.method == u"createSurface") {
        createSurface(result);
        return;
    }
    // Sorting out unknown methods before the id is read makes them answer "not implemented" even
    // when they carry no id.
    if (call.method != u"setGeometry" && call.method != u"destroySurface") {
        result.notImplemented();
        return;
    }
    const std::optional<qint64> id =
        hasArguments ? channel::StandardMessageCodec::integerOf(arguments.value(QStringLiteral("id"))) : std::nullopt;
    if (!id) {
        result.error(QStringLiteral("BAD_ARGS"), QStringLiteral("Thiếu id."));
        return;
    }
    if (call.method == u"destroySurface") {
        // Erasing an unknown id does nothing, so destroying a surface twice still succeeds.
        surfaces_.erase(*id);
        result.success();
        return;
    }
    setGeometry(*id, arguments, result);
}

void DesktopHdrChannel::createSurface(const channel::MethodResult& result) {
    std::unique_ptr<platform::VideoSurface> surface = platform_.createSurface(viewWindow_);
    // On failure the local pointer destroys the half-made surface, and no id is used up.
    if (!surface || !surface->create()) {
        result.error(QStringLiteral("CREATE_FAILED"), QStringLiteral("Không tạo được cửa sổ hình."));
        return;
    }
    const qint64 id = nextId_++;
    // Read before the move below, which leaves the local pointer null.
    const auto hostWindow = static_cast<qint64>(surface->hostWindow());
    surfaces_.emplace(id, std::move(surface));
    result.success(QVariantMap{{QStringLiteral("id"), id}, {QStringLiteral("hwnd"), hostWindow}});
}

void DesktopHdrChannel::setGeometry(qint64 id, const QVariantMap& arguments, const channel::MethodResult& result) {
    const auto surface = surfaces_.find(id);
    if (surface == surfaces_.end()) {
        result.error(QStringLiteral("NOT_FOUND"), QStringLiteral("Không có cửa sổ hình này."));
        return;
    }
    const QVariant visible = arguments.value(QStringLiteral("visible"));
    const std::optional<platform::SurfaceRect> video = rectArg(arguments, QStringLiteral("video"));
    const std::optional<platform::SurfaceRect> clip = rectArg(arguments, QStringLiteral("clip"));
    // One bad value refuses the whole call, so the surface keeps its previous placement and
    // visibility.
    if (visible.typeId() != QMetaType::Bool || !video || !clip) {
        result.error(QStringLiteral("BAD_ARGS"), QStringLiteral("Sai tham số khung hình."));
        return;
    }
    surface->second->setGeometry(*video, *clip, visible.toBool());
    result.success();
}

}  // namespace tavirelo::host
