#pragma once

#include "toolkit/scope/async_element.h"

#include <QtCore/QPointer>

namespace tavirelo {

template <typename T>
class StreamSink;

namespace detail {

template <typename T>
using StreamBody = std::function<void(Ref&, StreamSink<T>)>;

template <typename T>
class StreamElement;

}  // namespace detail

// Where a stream provider's body puts its events. Copy it into signal handlers; connect them with context()
// as the receiver so that they end with the build. Events of a superseded build are ignored.
template <typename T>
class StreamSink {
public:
    void add(T value) const {
        if (isActive()) element_->emitValue(AsyncValue<T>::data(std::move(value)));
    }
    void addError(std::exception_ptr error) const {
        if (isActive()) element_->emitValue(element_->current().withError(std::move(error)));
    }
    // True while the build that made this sink is current.
    bool isActive() const { return life_->alive && life_->generation == generation_; }
    // A QObject that lives as long as this build: the receiver for connections that feed the sink.
    QObject* context() const { return context_; }

private:
    friend class detail::StreamElement<T>;
    StreamSink(detail::StreamElement<T>* element, QObject* context)
        : element_(element), life_(element->life), generation_(element->life->generation), context_(context) {}

    detail::StreamElement<T>* element_;
    std::shared_ptr<detail::ElementLife> life_;
    quint64 generation_;
    QPointer<QObject> context_;
};

namespace detail {

template <typename T>
class StreamElement final : public AsyncElement<T> {
public:
    StreamElement(ProviderScope& scope, ProviderKey key, std::shared_ptr<const ProviderData<StreamBody<T>>> data)
        : AsyncElement<T>(scope, std::move(key), data->identity), data_(std::move(data)) {}
    ~StreamElement() override { delete context_; }

    void build(Ref& ref) override {
        endContext();
        context_ = new QObject;
        emitted_ = false;
        try {
            data_->body(ref, StreamSink<T>(this, context_));
        } catch (...) {
            emitValue(this->current().withError(std::current_exception()));
            return;
        }
        if (!emitted_) this->settle(this->current().toLoading());
    }
    void release(bool) override { endContext(); }

    void emitValue(AsyncValue<T> next) {
        emitted_ = true;
        this->settle(std::move(next));
    }

private:
    void endContext() {
        if (context_) std::exchange(context_, nullptr)->deleteLater();
    }

    std::shared_ptr<const ProviderData<StreamBody<T>>> data_;
    QObject* context_ = nullptr;
    bool emitted_ = false;
};

}  // namespace detail

// A value that follows a stream of events (a signal); watchers get AsyncValue<T>: loading until the first
// event, then the latest event (a failure keeps the latest value beside it).
//
//     inline const auto networkInfoProvider = StreamProvider<NetworkInfo>("networkInfoProvider",
//         [](Ref& ref, StreamSink<NetworkInfo> sink) {
//             NetworkInfoSource* source = ref.watch(networkInfoSourceProvider);
//             sink.add(source->current());
//             QObject::connect(source, &NetworkInfoSource::changed, sink.context(),
//                              [sink](const NetworkInfo& info) { sink.add(info); });
//         });
template <typename T>
class StreamProvider : public detail::ProviderHandle<StreamProvider<T>, AsyncValue<T>, detail::StreamBody<T>> {
    using Base = detail::ProviderHandle<StreamProvider<T>, AsyncValue<T>, detail::StreamBody<T>>;

public:
    using ElementType = detail::StreamElement<T>;
    using Base::Base;

    template <typename F>
        requires std::is_invocable_v<F&, Ref&, StreamSink<T>>
    StreamProvider(QString name, F body, Disposal disposal = KeepAlive) : Base(std::move(name), disposal, std::move(body)) {}

    // In one scope, the stream has the one event `value`.
    ProviderOverride overrideWithValue(T value) const {
        return this->overrideBody([value](Ref&, StreamSink<T> sink) { sink.add(value); });
    }
};

}  // namespace tavirelo
