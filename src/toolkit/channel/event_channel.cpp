/*
 * Streams events over a named channel: listen and cancel travel to the producer as method calls,
 * and events come back as codec envelopes, with empty bytes marking the end. The producing side
 * keeps at most one current sink; the consuming side installs its message handler and then asks
 * the producer to start. Sinks and subscriptions rest on shared state whose active flag is cleared
 * before anything is sent or called, which silences late events and repeated cancels. Messenger
 * and codec are held by pointer and must outlive whatever uses them.
 */
#include "toolkit/channel/event_channel.h"

#include "toolkit/channel/method_channel.h"

#include <QtCore/QLoggingCategory>

namespace tavirelo::channel {

namespace {

Q_LOGGING_CATEGORY(eventLog, "tavirelo.channel.event")

const QString listenMethod = QStringLiteral("listen");
const QString cancelMethod = QStringLiteral("cancel");

// Channel and arguments are taken by value so that they live in the coroutine's frame; the
// subscription that asked may be gone before the reply arrives.
QCoro::Task<> sendCancel(MethodChannel channel, QVariant arguments) {
    const MethodResponse response = co_await channel.invokeMethod(cancelMethod, std::move(arguments));
    if (!response.isSuccess()) qCWarning(eventLog) << "kênh" << channel.name() << ": không hủy được luồng sự kiện";
}

}  // namespace

struct EventSink::State {
    QString name;
    BinaryMessenger* messenger;
    const MethodCodec* codec;
    bool active = true;
};

void EventSink::success(const QVariant& event) const {
    if (isActive()) send(state_->codec->encodeSuccessEnvelope(event));
}

void EventSink::error(const QString& code, const QString& message, const QVariant& details) const {
    if (isActive()) send(state_->codec->encodeErrorEnvelope(MethodError{code, message, details}));
}

void EventSink::endOfStream() const {
    if (!isActive()) return;
    state_->active = false;
    // The producer's current sink stays recorded, so the cancel that the consumer sends back still
    // reaches onCancel.
    state_->messenger->send(state_->name, {}, {});
}

bool EventSink::isActive() const {
    return state_ && state_->active;
}

void EventSink::send(const CodecResult<QByteArray>& envelope) const {
    if (!envelope) {
        qCWarning(eventLog) << "kênh" << state_->name << ": bỏ sự kiện không mã hóa được:" << envelope.error().message();
        return;
    }
    state_->messenger->send(state_->name, *envelope, {});
}

struct EventSubscription::State {
    QString name;
    BinaryMessenger* messenger;
    const MethodCodec* codec;
    EventListener listener;
    bool active = true;

    // Stops hearing events; returns whether it was still listening.
    bool stop() {
        if (!active) return false;
        active = false;
        // The check above protects this line too: a subscription already stopped must not remove
        // the handler that a newer listen() installed under the same name.
        messenger->setMessageHandler(name, {});
        return true;
    }

    void stopAndTellProducer(const QVariant& arguments) {
        if (stop()) sendCancel(MethodChannel(name, *messenger, *codec), arguments);
    }
};

EventSubscription& EventSubscription::operator=(EventSubscription&& other) noexcept {
    if (this != &other) {
        // Dropping the old state without cancelling would leave its producer running.
        cancel();
        state_ = std::move(other.state_);
    }
    return *this;
}

EventSubscription::~EventSubscription() {
    cancel();
}

void EventSubscription::cancel(const QVariant& arguments) {
    if (state_) state_->stopAndTellProducer(arguments);
}

bool EventSubscription::isActive() const {
    return state_ && state_->active;
}

EventChannel::EventChannel(QString name, BinaryMessenger& messenger, const MethodCodec& codec)
    : name_(std::move(name)), messenger_(&messenger), codec_(&codec) {}

void EventChannel::setStreamHandler(StreamHandler handler) const {
    const MethodChannel methods(name_, *messenger_, *codec_);
    if (!handler.onListen) {
        methods.setMethodCallHandler({});
        return;
    }
    struct Producer {
        StreamHandler handler;
        std::shared_ptr<EventSink::State> current;  // the listener's sink, from "listen" until "cancel"

        std::optional<MethodError> cancelCurrent(const QVariant& arguments) {
            // The sink goes silent before onCancel runs, so events emitted during the cleanup are
            // dropped.
            current->active = false;
            current.reset();
            return handler.onCancel ? handler.onCancel(arguments) : std::nullopt;
        }
    };
    auto producer = std::make_shared<Producer>(Producer{std::move(handler), {}});
    methods.setMethodCallHandler([producer, name = name_, messenger = messenger_, codec = codec_](
                                     const MethodCall& call, const MethodResult& result) {
        const auto answer = [&result](const std::optional<MethodError>& refusal) {
            if (refusal) {
                result.error(refusal->code, refusal->message, refusal->details);
            } else {
                result.success();
            }
        };
        if (call.method == listenMethod) {
            // A second listen without a cancel replaces the first: onCancel runs for the old
            // listener before onListen for the new one, and an error it returns is ignored.
            if (producer->current) producer->cancelCurrent({});
            auto sink = std::make_shared<EventSink::State>(EventSink::State{name, messenger, codec});
            const std::optional<MethodError> refusal = producer->handler.onListen(call.arguments, EventSink(sink));
            if (refusal) {
                sink->active = false;
            } else {
                producer->current = sink;
            }
            answer(refusal);
        } else if (call.method == cancelMethod) {
            if (!producer->current) {
                result.error(QStringLiteral("NOT_LISTENING"), QStringLiteral("Không có luồng nào đang nghe."));
                return;
            }
            answer(producer->cancelCurrent(call.arguments));
        } else {
            result.notImplemented();
        }
    });
}

EventSubscription EventChannel::listen(const QVariant& arguments, EventListener listener) const {
    auto state = std::make_shared<EventSubscription::State>(
        EventSubscription::State{name_, messenger_, codec_, std::move(listener)});
    const std::weak_ptr<EventSubscription::State> weak = state;
    // Installed before listen is sent, because a producer may emit inside onListen, ahead of its
    // reply.
    messenger_->setMessageHandler(name_, [weak](const QByteArray& message, const BinaryReply& reply) {
        reply({});
        // The messenger keeps this handler, so a strong reference would keep the state alive with
        // it. The locked copy keeps the state valid if a callback destroys the subscription.
        const auto state = weak.lock();
        if (!state || !state->active) return;
        if (message.isEmpty()) {
            // Stopping comes before onDone, so a new listen() made there keeps its handler.
            state->stopAndTellProducer({});
            if (state->listener.onDone) state->listener.onDone();
            return;
        }
        const MethodResponse event = decodeReply(*state->codec, message);
        if (event.isSuccess()) {
            if (state->listener.onEvent) state->listener.onEvent(event.value());
        } else if (state->listener.onError) {
            state->listener.onError(event);
        }
    });

    // A refused or unanswered listen ends the subscription; the producer never started, so no "cancel".
    const auto activate = [](std::weak_ptr<EventSubscription::State> weak, MethodChannel channel,
                             QVariant arguments) -> QCoro::Task<> {
        const MethodResponse response = co_await channel.invokeMethod(listenMethod, std::move(arguments));
        const auto state = weak.lock();
        // When stop() returns false, the subscriber cancelled while listen was under way, and the
        // failure is not reported.
        if (response.isSuccess() || !state || !state->stop()) co_return;
        if (state->listener.onError) state->listener.onError(response);
    };
    // The coroutine can outlast the lambda object, so the lambda captures nothing and takes all it
    // needs as parameters, which are kept in the frame.
    activate(weak, MethodChannel(name_, *messenger_, *codec_), arguments);
    return EventSubscription(state);
}

}  // namespace tavirelo::channel
