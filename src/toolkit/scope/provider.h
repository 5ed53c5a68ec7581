#pragma once

#include "toolkit/scope/provider_handle.h"

namespace tavirelo {

namespace detail {

// A body's result: the value, and the object behind it when the body handed it over as std::unique_ptr.
template <typename T>
struct Produced {
    T value;
    OwnedObject owned;
};

template <typename T, typename R>
Produced<T> produce(R&& result) {
    if constexpr (IsUniquePtr<std::decay_t<R>>::value) {
        T raw = result.get();
        return {raw, OwnedObject(std::move(result))};
    } else {
        return {T(std::forward<R>(result)), OwnedObject()};
    }
}

template <typename T>
using ValueBody = std::function<Produced<T>(Ref&)>;

template <typename T>
class ValueElement final : public Element<T> {
public:
    ValueElement(ProviderScope& scope, ProviderKey key, std::shared_ptr<const ProviderData<ValueBody<T>>> data)
        : Element<T>(scope, std::move(key), data->identity), data_(std::move(data)) {}

    void build(Ref& ref) override {
        std::optional<Produced<T>> produced;
        try {
            produced.emplace(data_->body(ref));
        } catch (...) {
            OwnedObject old = std::move(owned_);
            this->setFailure(std::current_exception());
            old.reset(false);
            return;
        }
        // The old object goes after listeners have moved to the new one.
        OwnedObject old = std::exchange(owned_, std::move(produced->owned));
        this->setValue(std::move(produced->value));
        old.reset(false);
    }
    void release(bool now) override { owned_.reset(now); }

private:
    std::shared_ptr<const ProviderData<ValueBody<T>>> data_;
    OwnedObject owned_;
};

}  // namespace detail

// A value or a service object.
//
//     inline const auto apiClientProvider = Provider<ApiClient*>("apiClientProvider", [](Ref& ref) {
//         return std::make_unique<ApiClient>(ref.watch(tokenStoreProvider));
//     });
//     inline const auto deviceIdentityProvider = Provider<DeviceIdentity>("deviceIdentityProvider", mustOverride);
//     inline const auto posterUrlProvider = Provider<QUrl>::family<QString>("posterUrlProvider",
//         [](Ref& ref, const QString& alias) { ... }, AutoDispose);
//
// Ownership: a body that returns std::unique_ptr<U> (for Provider<U*>) hands the object to the element,
// which deletes it (QObjects with deleteLater) after the onDispose callbacks of the next rebuild or of the
// disposal, once watchers have moved on. A body that returns a raw pointer keeps ownership elsewhere.
// Other values are held by copy (use std::shared_ptr<T> for shared ownership).
template <typename T>
class Provider : public detail::ProviderHandle<Provider<T>, T, detail::ValueBody<T>> {
    using Base = detail::ProviderHandle<Provider<T>, T, detail::ValueBody<T>>;

public:
    using ElementType = detail::ValueElement<T>;
    using Base::Base;

    template <typename F>
        requires std::is_invocable_v<F&, Ref&>
    Provider(QString name, F body, Disposal disposal = KeepAlive) : Base(std::move(name), disposal, bodyOf(std::move(body))) {}

    // In one scope, the provider gives `value` (never owned by the scope).
    ProviderOverride overrideWithValue(T value) const {
        return this->overrideBody([value](Ref&) { return detail::Produced<T>{value, {}}; });
    }

    template <typename F>
    static detail::ValueBody<T> bodyOf(F body) {
        return [body = std::move(body)](Ref& ref) { return detail::produce<T>(body(ref)); };
    }
    template <typename Arg, typename F>
    static auto familyBody(F body) {
        return [body = std::move(body)](Ref& ref, const Arg& arg) { return detail::produce<T>(body(ref, arg)); };
    }
};

}  // namespace tavirelo
