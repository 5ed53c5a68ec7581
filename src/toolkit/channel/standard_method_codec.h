#pragma once

#include "toolkit/channel/channel_export.h"

#include "toolkit/channel/codec_result.h"
#include "toolkit/channel/method_messages.h"

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>

namespace tavirelo::channel {

// Turns method calls and their replies into bytes and back.
class TAVIRELO_CHANNEL_EXPORT MethodCodec {
public:
    virtual ~MethodCodec() = default;

    virtual CodecResult<QByteArray> encodeMethodCall(const MethodCall& call) const = 0;
    virtual CodecResult<MethodCall> decodeMethodCall(QByteArrayView bytes) const = 0;
    virtual CodecResult<QByteArray> encodeSuccessEnvelope(const QVariant& value) const = 0;
    virtual CodecResult<QByteArray> encodeErrorEnvelope(const MethodError& error) const = 0;
    // A success or an error; "not implemented" (empty bytes) is the channel's to recognise, not the codec's.
    virtual CodecResult<MethodResponse> decodeEnvelope(QByteArrayView bytes) const = 0;
};

// Method calls and replies as values of the standard message codec, one after another in one buffer:
//   call     the method name (a string), then the arguments (any value)
//   success  the byte 0, then the value
//   error    the byte 1, then the code (a string), the message (a string or null), the details (any value)
class TAVIRELO_CHANNEL_EXPORT StandardMethodCodec final : public MethodCodec {
public:
    static const StandardMethodCodec& instance();

    CodecResult<QByteArray> encodeMethodCall(const MethodCall& call) const override;
    CodecResult<MethodCall> decodeMethodCall(QByteArrayView bytes) const override;
    CodecResult<QByteArray> encodeSuccessEnvelope(const QVariant& value) const override;
    CodecResult<QByteArray> encodeErrorEnvelope(const MethodError& error) const override;
    CodecResult<MethodResponse> decodeEnvelope(QByteArrayView bytes) const override;
};

}  // namespace tavirelo::channel
