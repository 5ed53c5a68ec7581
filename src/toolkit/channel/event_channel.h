#pragma once

#include "toolkit/channel/channel_export.h"

#include "toolkit/channel/binary_messenger.h"
#include "toolkit/channel/method_messages.h"
#include "toolkit/channel/standard_method_codec.h"

#include <functional>
#include <memory>
#include <optional>

namespace tavirelo::channel {

// The producing side's handle on its listener. Events, errors and the end of the stream travel as messages
// on the channel's name: a success envelope, an error envelope, empty bytes. Once the stream has ended, or the
// listener has cancelled or been replaced, the sink sends nothing more.
class TAVIRELO_CHANNEL_EXPORT EventSink {
public:
    EventSink() = default;  // sends nothing

    void success(const QVariant& event) const;
    void error(const QString& code, const QString& message = {}, const QVariant& details = {}) const;
    void endOfStream() const;
    bool isActive() const;

private:
    friend class EventChannel;
    struct State;
    explicit EventSink(std::shared_ptr<State> state) : state_(std::move(state)) {}
    void send(const CodecResult<QByteArray>& envelope) const;
    std::shared_ptr<State> state_;
};

// Serves a stream. onListen starts it for a listener and onCancel stops it; returning an error refuses.
// A new listen while one is active first cancels the old one (onCancel with null arguments).
struct StreamHandler {
    std::function<std::optional<MethodError>(const QVariant& arguments, EventSink sink)> onListen;
    std::function<std::optional<MethodError>(const QVariant& arguments)> onCancel;
};

// What a listener hears. onError gets an error event, a refused or unanswered listen (the subscription then
// ends), or an event that could not be read (a failure). onDone comes once, at the end of the stream.
struct EventListener {
    std::function<void(const QVariant& event)> onEvent;
    std::function<void(const MethodResponse& problem)> onError;
    std::function<void()> onDone;
};

// One listener's hold on a stream: cancel() (or destroying it) stops listening and tells the producer.
class TAVIRELO_CHANNEL_EXPORT EventSubscription {
public:
    EventSubscription() = default;
    EventSubscription(EventSubscription&&) noexcept = default;
    EventSubscription& operator=(EventSubscription&& other) noexcept;
    ~EventSubscription();

    void cancel(const QVariant& arguments = {});
    bool isActive() const;

private:
    friend class EventChannel;
    struct State;
    explicit EventSubscription(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

// A named stream of events over a messenger, started and stopped with the method calls "listen" and "cancel".
// One listener a channel name at a time, as with method handlers. Like MethodChannel, it is only a name and a
// codec: the stream handler stays registered until replaced or removed. Sinks and subscriptions use the
// messenger, which must outlive them.
class TAVIRELO_CHANNEL_EXPORT EventChannel {
public:
    EventChannel(QString name, BinaryMessenger& messenger, const MethodCodec& codec = StandardMethodCodec::instance());

    // Serves the stream on this side; a handler without onListen removes it.
    void setStreamHandler(StreamHandler handler) const;

    // Listens from this side. Events arrive on the UI thread from the event loop.
    [[nodiscard]] EventSubscription listen(const QVariant& arguments, EventListener listener) const;

private:
    QString name_;
    BinaryMessenger* messenger_;
    const MethodCodec* codec_;
};

}  // namespace tavirelo::channel
