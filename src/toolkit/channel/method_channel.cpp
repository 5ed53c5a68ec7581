/*
 * Carries method calls over a messenger in both directions. On the calling side a call is encoded,
 * sent as a request, and its reply bytes are turned into a MethodResponse by decodeReply. On the
 * serving side a message handler decodes the call and passes it on with a MethodResult, whose
 * copies share one State, so whichever copy answers first uses up the reply callback. Empty reply
 * bytes mean "not implemented" on both sides.
 */
#include "toolkit/channel/method_channel.h"

#include <QtCore/QLoggingCategory>

#include <QCoroTimer>

#include <chrono>

namespace tavirelo::channel {

namespace {
Q_LOGGING_CATEGORY(methodLog, "tavirelo.channel.method")
}

struct MethodResult::State {
    BinaryReply reply;
    const MethodCodec* codec;
    bool answered = false;
};

MethodResult::MethodResult(BinaryReply reply, const MethodCodec& codec)
    : state_(std::make_shared<State>(State{std::move(reply), &codec})) {}

void MethodResult::success(const QVariant& value) const {
    const CodecResult<QByteArray> bytes = state_->codec->encodeSuccessEnvelope(value);
    if (bytes) {
        answer(*bytes);
    } else {
        // An unencodable value still uses up the answer: the caller receives an error envelope
        // instead of waiting.
        error(QStringLiteral("ENCODE_FAILED"), bytes.error().message());
    }
}

void MethodResult::error(const QString& code, const QString& message, const QVariant& details) const {
    CodecResult<QByteArray> bytes = state_->codec->encodeErrorEnvelope(MethodError{code, message, details});
    // Here the details could not be encoded. The second try carries only strings and null details,
    // so the caller's own code and message are lost in favour of the codec's reason.
    if (!bytes) bytes = state_->codec->encodeErrorEnvelope(MethodError{QStringLiteral("ENCODE_FAILED"), bytes.error().message(), {}});
    answer(*bytes);
}

void MethodResult::notImplemented() const {
    answer({});
}

bool MethodResult::isAnswered() const {
    return state_->answered;
}

void MethodResult::answer(const QByteArray& bytes) const {
    if (state_->answered) {
        qCWarning(methodLog) << "lời gọi đã được trả lời, bỏ qua lần trả lời sau";
        return;
    }
    // Set before the callback runs, so that an answer given from inside it is ignored rather than
    // calling an emptied function.
    state_->answered = true;
    // Released once answered, so the messenger knows no second answer is coming.
    const BinaryReply reply = std::move(state_->reply);
    state_->reply = nullptr;
    reply(bytes);
}

MethodChannel::MethodChannel(QString name, BinaryMessenger& messenger, const MethodCodec& codec)
    : name_(std::move(name)), messenger_(&messenger), codec_(&codec) {}

QCoro::Task<MethodResponse> MethodChannel::invokeMethod(QString method, QVariant arguments) const {
    // Copies, so that the channel object may go while the call is in flight.
    const QString name = name_;
    BinaryMessenger* messenger = messenger_;
    const MethodCodec* codec = codec_;
    const CodecResult<QByteArray> call = codec->encodeMethodCall(MethodCall{std::move(method), std::move(arguments)});
    if (!call) {
        // Reported from the event loop like any reply, so the caller's stack is never re-entered.
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        co_return MethodResponse::failure(call.error());
    }
    const QByteArray reply = co_await messenger->request(name, *call);
    co_return decodeReply(*codec, reply);
}

void MethodChannel::setMethodCallHandler(MethodCallHandler handler) const {
    if (!handler) {
        messenger_->setMessageHandler(name_, {});
        return;
    }
    // The stored handler captures the codec by pointer, so the codec must outlive the
    // registration; the name is copied.
    const MethodCodec* codec = codec_;
    messenger_->setMessageHandler(
        name_, [name = name_, codec, handler = std::move(handler)](const QByteArray& message, BinaryReply reply) {
            CodecResult<MethodCall> call = codec->decodeMethodCall(message);
            if (!call) {
                qCWarning(methodLog) << "kênh" << name << ": lời gọi không đọc được:" << call.error().message();
                reply({});
                return;
            }
            handler(*call, MethodResult(std::move(reply), *codec));
        });
}

MethodResponse decodeReply(const MethodCodec& codec, const QByteArray& reply) {
    // Must come before decoding: empty bytes are a valid answer, not a malformed envelope.
    if (reply.isEmpty()) return MethodResponse::notImplemented();
    const CodecResult<MethodResponse> response = codec.decodeEnvelope(reply);
    return response ? *response : MethodResponse::failure(response.error());
}

}  // namespace tavirelo::channel
