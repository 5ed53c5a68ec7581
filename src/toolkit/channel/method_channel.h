#pragma once

#include "toolkit/channel/channel_export.h"

#include "toolkit/channel/binary_messenger.h"
#include "toolkit/channel/method_messages.h"
#include "toolkit/channel/standard_method_codec.h"

#include <QCoroTask>

#include <functional>
#include <memory>

namespace tavirelo::channel {

// The answer to one incoming call, given once: success, error or not implemented. Copies share the one answer;
// later answers are ignored. Dropped unanswered, the caller gets "not implemented". A value the codec cannot
// carry is answered as the error "ENCODE_FAILED".
class TAVIRELO_CHANNEL_EXPORT MethodResult {
public:
    MethodResult(BinaryReply reply, const MethodCodec& codec);

    void success(const QVariant& value = {}) const;
    void error(const QString& code, const QString& message = {}, const QVariant& details = {}) const;
    void notImplemented() const;
    bool isAnswered() const;

private:
    struct State;
    void answer(const QByteArray& bytes) const;
    std::shared_ptr<State> state_;
};

using MethodCallHandler = std::function<void(const MethodCall& call, MethodResult result)>;

// A named channel of method calls over a messenger. It is only a name and a codec: the handler it sets stays
// registered with the messenger until replaced or removed, whatever happens to this object.
class TAVIRELO_CHANNEL_EXPORT MethodChannel {
public:
    MethodChannel(QString name, BinaryMessenger& messenger,
                  const MethodCodec& codec = StandardMethodCodec::instance());

    const QString& name() const { return name_; }

    // Calls the method on the other side. Arguments the codec cannot carry give a failure, without sending
    // anything. The channel object may go while the call is in flight; the messenger must stay.
    QCoro::Task<MethodResponse> invokeMethod(QString method, QVariant arguments = {}) const;

    // Serves calls on this side; an empty handler removes it. Bytes that are not a method call are answered
    // "not implemented".
    void setMethodCallHandler(MethodCallHandler handler) const;

private:
    QString name_;
    BinaryMessenger* messenger_;
    const MethodCodec* codec_;
};

// Reads a reply of the codec: empty bytes are "not implemented", unreadable bytes a failure.
TAVIRELO_CHANNEL_EXPORT MethodResponse decodeReply(const MethodCodec& codec, const QByteArray& reply);

}  // namespace tavirelo::channel
