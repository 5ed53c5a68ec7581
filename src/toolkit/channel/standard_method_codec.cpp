/*
 * Writes method calls and replies as consecutive values in one buffer and reads them back. Both
 * encoders of replies put a flag byte first, then hand over to the same helper that calls use.
 * Decoding moves one Reader forward through the buffer, so values must be read in the order they
 * were written; the first failure ends it, and bytes left after the last value are an error too.
 */
#include "toolkit/channel/standard_method_codec.h"

#include "toolkit/channel/standard_message_codec.h"

#include <initializer_list>

namespace tavirelo::channel {

namespace {

constexpr char successFlag = 0;
constexpr char errorFlag = 1;

// Takes the buffer with any flag already in it, because padding counts from the buffer's start: a
// double after the flag has its tag at offset 1 and its 8 bytes at offset 8. On an error the
// partly filled buffer is dropped.
CodecResult<QByteArray> encodeValues(QByteArray buffer, std::initializer_list<QVariant> values) {
    for (const QVariant& value : values) {
        if (auto error = StandardMessageCodec::writeValue(buffer, value)) return *error;
    }
    return buffer;
}

CodecError invalidEnvelope(qsizetype offset) {
    return CodecError{CodecError::Kind::InvalidEnvelope, offset};
}

CodecError trailingBytes(const StandardMessageCodec::Reader& reader) {
    return CodecError{CodecError::Kind::TrailingBytes, reader.position()};
}

bool isString(const QVariant& value) {
    return value.metaType().id() == QMetaType::QString;
}

}  // namespace

const StandardMethodCodec& StandardMethodCodec::instance() {
    static const StandardMethodCodec codec;
    return codec;
}

CodecResult<QByteArray> StandardMethodCodec::encodeMethodCall(const MethodCall& call) const {
    return encodeValues({}, {call.method, call.arguments});
}

CodecResult<MethodCall> StandardMethodCodec::decodeMethodCall(QByteArrayView bytes) const {
    StandardMessageCodec::Reader reader(bytes);
    CodecResult<QVariant> method = reader.readValue();
    if (!method) return method.error();
    if (!isString(*method)) return invalidEnvelope(0);
    CodecResult<QVariant> arguments = reader.readValue();
    if (!arguments) return arguments.error();
    if (!reader.atEnd()) return trailingBytes(reader);
    return MethodCall{method->toString(), std::move(arguments).value()};
}

CodecResult<QByteArray> StandardMethodCodec::encodeSuccessEnvelope(const QVariant& value) const {
    return encodeValues(QByteArray(1, successFlag), {value});
}

CodecResult<QByteArray> StandardMethodCodec::encodeErrorEnvelope(const MethodError& error) const {
    // A null QString wrapped in a QVariant would still have the string type; the invalid QVariant
    // is what the format writes as null. An empty message that is not null stays a string.
    const QVariant message = error.message.isNull() ? QVariant() : QVariant(error.message);
    return encodeValues(QByteArray(1, errorFlag), {error.code, message, error.details});
}

CodecResult<MethodResponse> StandardMethodCodec::decodeEnvelope(QByteArrayView bytes) const {
    StandardMessageCodec::Reader reader(bytes);
    const std::optional<quint8> flag = reader.readByte();
    if (!flag) return CodecError{CodecError::Kind::Truncated, 0};
    if (*flag == successFlag) {
        CodecResult<QVariant> value = reader.readValue();
        if (!value) return value.error();
        if (!reader.atEnd()) return trailingBytes(reader);
        return MethodResponse::success(std::move(value).value());
    }
    if (*flag != errorFlag) return invalidEnvelope(0);

    // Noted before the read, since the reader then stands past the value and the error should
    // point at its start.
    const qsizetype codeStart = reader.position();
    CodecResult<QVariant> code = reader.readValue();
    if (!code) return code.error();
    if (!isString(*code)) return invalidEnvelope(codeStart);
    const qsizetype messageStart = reader.position();
    CodecResult<QVariant> message = reader.readValue();
    if (!message) return message.error();
    // A decoded null is an invalid QVariant, so it passes here and toString() below turns it into
    // a null QString.
    if (message->isValid() && !isString(*message)) return invalidEnvelope(messageStart);
    CodecResult<QVariant> details = reader.readValue();
    if (!details) return details.error();
    if (!reader.atEnd()) return trailingBytes(reader);
    return MethodResponse::error(MethodError{code->toString(), message->toString(), std::move(details).value()});
}

}  // namespace tavirelo::channel
