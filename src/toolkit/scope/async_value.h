#pragma once

#include "toolkit/async/errors.h"

#include <QtCore/QString>

#include <concepts>
#include <exception>
#include <optional>
#include <utility>

namespace tavirelo {

// The state of an asynchronous provider: loading, a value, or a failure; plus the two loading states that
// keep what was there before: a refresh keeps the value (loading with value) and a retry after a failure
// keeps the failure (loading with error). A failed reload keeps the earlier value beside its failure.
//
//   first load            loading()                    isLoading
//   loaded                data(v)                      hasValue
//   failed                failure(e)                   hasError
//   refresh of a value    data(v).toLoading()          isLoading && hasValue
//   retry after failure   failure(e).toLoading()       isLoading && hasError
//   reload that failed    data(v).withError(e)         hasError && hasValue
template <typename T>
class AsyncValue {
public:
    using ValueType = T;

    AsyncValue() = default;  // loading

    static AsyncValue loading() { return AsyncValue(); }
    static AsyncValue data(T value) {
        AsyncValue result;
        result.loading_ = false;
        result.value_.emplace(std::move(value));
        return result;
    }
    static AsyncValue failure(std::exception_ptr error) { return AsyncValue().withError(std::move(error)); }

    // Loading again, keeping the value and the failure (if any) of this state.
    AsyncValue toLoading() const {
        AsyncValue result = *this;
        result.loading_ = true;
        return result;
    }
    // A failure that keeps this state's value (if any); loading ends.
    AsyncValue withError(std::exception_ptr error) const {
        AsyncValue result = *this;
        result.loading_ = false;
        result.error_ = std::move(error);
        result.errorText_ = describeError(result.error_);
        return result;
    }

    bool isLoading() const { return loading_; }
    bool hasValue() const { return value_.has_value(); }
    bool hasError() const { return error_ != nullptr; }
    // Loading while an earlier value or failure is still shown.
    bool isRefreshing() const { return loading_ && (hasValue() || hasError()); }

    // The value (the previous one while refreshing). Requires hasValue().
    const T& value() const { return *value_; }
    const T* valueOrNull() const { return value_ ? &*value_ : nullptr; }
    T valueOr(T fallback) const { return value_ ? *value_ : std::move(fallback); }
    const std::exception_ptr& error() const { return error_; }
    // The failure's text (describeError), empty without a failure.
    const QString& errorText() const { return errorText_; }
    // The value, or throws the failure; for callers that need a value and treat loading as a fault.
    const T& requireValue() const {
        if (error_ && !value_) std::rethrow_exception(error_);
        if (!value_) throw Exception(QStringLiteral("Dữ liệu chưa tải xong."));
        return *value_;
    }

    // Picks what to show: a failure (not being retried) → onError; first load → onLoading; a value, also
    // while refreshing → onData; a retry after a failure → onError (the error page stays during the retry).
    template <typename OnData, typename OnError, typename OnLoading>
    auto when(OnData onData, OnError onError, OnLoading onLoading) const {
        if (error_ && !loading_) return onError(error_, errorText_);
        if (value_) return onData(*value_);
        if (error_) return onError(error_, errorText_);
        return onLoading();
    }

    friend bool operator==(const AsyncValue& a, const AsyncValue& b) {
        if (a.loading_ != b.loading_ || a.error_ != b.error_ || a.value_.has_value() != b.value_.has_value()) {
            return false;
        }
        if (!a.value_) return true;
        if constexpr (std::equality_comparable<T>) {
            return *a.value_ == *b.value_;
        } else {
            return false;
        }
    }

private:
    bool loading_ = true;
    std::optional<T> value_;
    std::exception_ptr error_;
    QString errorText_;
};

template <typename T>
struct IsAsyncValue : std::false_type {};
template <typename T>
struct IsAsyncValue<AsyncValue<T>> : std::true_type {};

}  // namespace tavirelo
