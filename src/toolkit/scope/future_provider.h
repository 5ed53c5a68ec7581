#pragma once

#include "toolkit/scope/async_element.h"

namespace tavirelo {

namespace detail {

template <typename T>
using FutureBody = std::function<QCoro::Task<T>(Ref&)>;

template <typename T>
class FutureElement final : public AsyncElement<T> {
public:
    FutureElement(ProviderScope& scope, ProviderKey key, std::shared_ptr<const ProviderData<FutureBody<T>>> data)
        : AsyncElement<T>(scope, std::move(key), data->identity), data_(std::move(data)) {}

    void build(Ref& ref) override {
        // The body may run on after this call returns: it gets a Ref that lives as long as it does.
        auto heldRef = std::make_shared<Ref>(ref);
        std::optional<QCoro::Task<T>> task;
        try {
            task.emplace(data_->body(*heldRef));
        } catch (...) {
            this->settle(this->current().withError(std::current_exception()));
            return;
        }
        this->follow(std::move(*task), std::make_shared<std::pair<std::shared_ptr<Ref>, decltype(data_)>>(heldRef, data_));
    }
    void release(bool) override {}

private:
    std::shared_ptr<const ProviderData<FutureBody<T>>> data_;
};

}  // namespace detail

// A value that a coroutine computes; watchers get AsyncValue<T>. Each rebuild (a watched provider changed,
// invalidate, refresh) shows loading with the previous value or failure, then the new result; the result of
// a superseded run is dropped.
//
//     inline const auto movieDetailProvider = FutureProvider<MovieDetail>::family<QString>("movieDetailProvider",
//         [](Ref& ref, const QString& alias) -> QCoro::Task<MovieDetail> {
//             CatalogRepository* repository = ref.watch(catalogRepositoryProvider);
//             co_return co_await repository->movie(alias);
//         });
//     AsyncValue<MovieDetail> detail = scope.read(movieDetailProvider("tau-ma"));
//     MovieDetail loaded = co_await scope.future(movieDetailProvider("tau-ma"));
template <typename T>
class FutureProvider : public detail::ProviderHandle<FutureProvider<T>, AsyncValue<T>, detail::FutureBody<T>> {
    using Base = detail::ProviderHandle<FutureProvider<T>, AsyncValue<T>, detail::FutureBody<T>>;

public:
    using ElementType = detail::FutureElement<T>;
    using Base::Base;

    template <typename F>
        requires std::is_invocable_v<F&, Ref&>
    FutureProvider(QString name, F body, Disposal disposal = KeepAlive) : Base(std::move(name), disposal, std::move(body)) {}

    // In one scope, the provider has `value` at once.
    ProviderOverride overrideWithValue(T value) const {
        return this->overrideBody([value](Ref&) { return detail::readyTask<T>(value); });
    }
};

}  // namespace tavirelo
