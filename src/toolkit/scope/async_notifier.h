#pragma once

#include "toolkit/scope/async_element.h"
#include "toolkit/scope/notifier.h"

namespace tavirelo {

// A notifier whose state is an AsyncValue<T>: build() is a coroutine that gives the first value; its
// methods change the state with setState (refresh keeping the value: setState(state().toLoading()), ...).
//
//     class AppConfigNotifier : public AsyncNotifier<LoadedConfig> {
//         Q_OBJECT
//     public:
//         QCoro::Task<LoadedConfig> build(Ref& ref) override;
//         Q_INVOKABLE QCoro::QmlTask refresh();
//     };
//
// Inside build(), check ref.mounted() after each co_await before touching the notifier; the result of a
// superseded build is dropped. A build that finishes without suspending sets its value with no loading state.
template <typename T>
class AsyncNotifier : public NotifierBase {
public:
    using State = AsyncValue<T>;
    using ValueType = T;
    using NotifierBase::NotifierBase;

    virtual QCoro::Task<T> build(Ref& ref) = 0;

    const AsyncValue<T>& state() const {
        if (!element_) throw ProviderException(QStringLiteral("Notifier đã bị huỷ"));
        return element_->get();
    }
    // Replaces the state; watchers and listeners hear of it when it differs. Ignored once disposed.
    void setState(AsyncValue<T> next) {
        if (element_ && element_->setValue(std::move(next))) emit stateChanged();
    }
    // The value once the state is no longer loading (throws its failure).
    QCoro::Task<T> future() {
        if (!element_) throw ProviderException(QStringLiteral("Notifier đã bị huỷ"));
        return element_->scope().futureOf(*element_);
    }

private:
    template <typename N>
    friend class detail::AsyncNotifierElement;
    detail::Element<AsyncValue<T>>* element_ = nullptr;
};

namespace detail {

template <typename N>
concept IsAsyncNotifier = requires { typename N::ValueType; } && std::is_base_of_v<AsyncNotifier<typename N::ValueType>, N>;

template <typename N>
class AsyncNotifierElement final : public AsyncElement<typename N::ValueType> {
    using T = typename N::ValueType;

public:
    AsyncNotifierElement(ProviderScope& scope, ProviderKey key,
                         std::shared_ptr<const ProviderData<std::function<N*(Ref&)>>> data)
        : AsyncElement<T>(scope, std::move(key), data->identity), data_(std::move(data)) {}

    void build(Ref& ref) override {
        auto heldRef = std::make_shared<Ref>(ref);
        std::optional<QCoro::Task<T>> task;
        try {
            if (!notifier_) adopt(data_->body(ref));
            notifier_->beginBuild();
            task.emplace(notifier_->build(*heldRef));
        } catch (...) {
            settle(this->current().withError(std::current_exception()));
            return;
        }
        this->follow(std::move(*task), heldRef);
    }
    void release(bool now) override {
        if (!notifier_) return;
        notifier_->detach();
        notifier_->element_ = nullptr;
        owned_.reset(now);
        notifier_ = nullptr;
    }
    QObject* notifierObject() const override { return notifier_; }
    N* notifier() const {
        if (!notifier_) std::rethrow_exception(this->failure() ? this->failure() : this->current().error());
        return notifier_;
    }

protected:
    void settle(AsyncValue<T> next) override {
        if (this->setValue(std::move(next)) && notifier_) emit notifier_->stateChanged();
    }

private:
    void adopt(N* notifier) {
        notifier_ = notifier;
        owned_ = OwnedObject(std::unique_ptr<N>(notifier));
        notifier_->attach(*this);
        notifier_->element_ = this;
    }

    std::shared_ptr<const ProviderData<std::function<N*(Ref&)>>> data_;
    N* notifier_ = nullptr;
    OwnedObject owned_;
};

}  // namespace detail
}  // namespace tavirelo
