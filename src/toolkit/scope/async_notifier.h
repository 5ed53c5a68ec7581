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
class AsyncNotifier : public StatefulNotifier<AsyncValue<T>> {
public:
    using ValueType = T;
    using StatefulNotifier<AsyncValue<T>>::StatefulNotifier;

    virtual QCoro::Task<T> build(Ref& ref) = 0;

    // The value once the state is no longer loading (throws its failure).
    QCoro::Task<T> future() {
        if (!this->element_) throw ProviderException(QStringLiteral("Notifier đã bị huỷ"));
        return this->element_->scope().futureOf(*this->element_);
    }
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
            if (!notifier_.get()) notifier_.adopt(data_->body(ref), *this);
            task.emplace(notifier_.beginBuild()->build(*heldRef));
        } catch (...) {
            settle(this->current().withError(std::current_exception()));
            return;
        }
        this->follow(std::move(*task), heldRef);
    }
    void release(bool now) override { notifier_.release(now); }
    QObject* notifierObject() const override { return notifier_.get(); }
    N* notifier() const { return notifier_.require(this->failure() ? this->failure() : this->current().error()); }

protected:
    void settle(AsyncValue<T> next) override {
        if (this->setValue(std::move(next)) && notifier_.get()) emit notifier_.get()->stateChanged();
    }

private:
    std::shared_ptr<const ProviderData<std::function<N*(Ref&)>>> data_;
    OwnedNotifier<N> notifier_;
};

}  // namespace detail
}  // namespace tavirelo
