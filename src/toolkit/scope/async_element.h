#pragma once

#include "toolkit/scope/provider_handle.h"

namespace tavirelo::detail {

template <typename T>
QCoro::Task<T> readyTask(T value) {
    co_return value;
}

// An element whose value is an AsyncValue<T> fed by the task of its current build.
template <typename T>
class AsyncElement : public Element<AsyncValue<T>> {
public:
    using Element<AsyncValue<T>>::Element;

    AsyncValue<T> current() const { return this->value_ ? *this->value_ : AsyncValue<T>::loading(); }

protected:
    // Follows the task of this build: its result (or failure, keeping an earlier value) becomes the state
    // unless the element has rebuilt or gone meanwhile. A task that finishes at once sets its result
    // without a loading state first; otherwise the state turns to loading, keeping what it had.
    // `keep` holds what the running body refers to (its Ref, its body and captures) until it ends.
    void follow(QCoro::Task<T> task, std::shared_ptr<const void> keep) {
        auto life = this->life;
        const quint64 generation = life->generation;
        auto finished = std::make_shared<bool>(false);
        deliverResult(
            std::move(task),
            [this, life, generation, finished](std::optional<T> value, std::exception_ptr error) {
                *finished = true;
                if (!life->alive || life->generation != generation) return;
                settle(value ? AsyncValue<T>::data(std::move(*value)) : current().withError(error));
            },
            std::move(keep));
        if (!*finished) settle(current().toLoading());
    }
    virtual void settle(AsyncValue<T> next) { this->setValue(std::move(next)); }
};

}  // namespace tavirelo::detail
