#pragma once

// Providers that views reach by name through the QML Watch element.
//
//     registerQmlProvider("appConfigProvider", appConfigProvider);
//     registerQmlProvider("movieDetailProvider", movieDetailProvider,          // a family: Watch.arg is the key
//                         [](const MovieDetail& detail) { return QVariant::fromValue(detail); });
//
// The converter turns a value into what Watch.value shows (QVariant::fromValue by default; QObject pointers
// become QObject*; for AsyncValue<T> it converts the T). Family keys come from Watch.arg by qvariant_cast.
// Register from the area's set-up code before the views load; a later registration under a name replaces
// the earlier one.

#include "toolkit/scope/provider_scope.h"

#include <QtCore/QVariant>

namespace tavirelo {

// What a Watch shows of one provider.
struct QmlProviderState {
    QVariant value;
    bool hasValue = false;
    bool loading = false;
    QString error;
    QVariant failure;  // failureDetails of the failure shown, null without one
    QObject* notifier = nullptr;
};

class QmlProviderRegistry {
public:
    using OnState = std::function<void(const QmlProviderState&)>;
    struct Entry {
        bool family = false;
        // Listens to the provider (or the family member for arg) and reports its state at once and on change.
        std::function<ProviderSubscription(ProviderScope&, const QVariant& arg, OnState)> subscribe;
        std::function<void(ProviderScope&, const QVariant& arg)> invalidate;
        std::function<void(ProviderScope&, const QVariant& arg)> refresh;
    };

    static void add(const QString& name, Entry entry);
    // Null when no provider has that name.
    static const Entry* find(const QString& name);
};

namespace detail {

template <typename T>
QVariant defaultQmlValue(const T& value) {
    if constexpr (std::is_pointer_v<T> && std::is_base_of_v<QObject, std::remove_cv_t<std::remove_pointer_t<T>>>) {
        return QVariant::fromValue(static_cast<QObject*>(const_cast<std::remove_cv_t<std::remove_pointer_t<T>>*>(value)));
    } else {
        return QVariant::fromValue(value);
    }
}

template <typename V, typename Convert>
QmlProviderState qmlStateOf(const ElementBase& element, const Convert& convert) {
    QmlProviderState state;
    state.notifier = element.notifierObject();
    const auto& typed = static_cast<const Element<V>&>(element);
    if (const std::exception_ptr failure = typed.failure()) {
        state.error = describeError(failure);
        state.failure = failureDetails(failure);
        return state;
    }
    const V* value = typed.valueOrNull();
    if (!value) return state;
    if constexpr (IsAsyncValue<V>::value) {
        state.loading = value->isLoading();
        state.hasValue = value->hasValue();
        if (value->hasValue()) state.value = convert(value->value());
        state.error = value->errorText();
        state.failure = failureDetails(value->error());
    } else {
        state.hasValue = true;
        state.value = convert(*value);
    }
    return state;
}

template <typename P, typename Convert>
ProviderSubscription subscribeQml(ProviderScope& scope, const P& provider, Convert convert,
                                  QmlProviderRegistry::OnState onState) {
    return scope.listenElement(
        provider,
        [convert, onState](ElementBase& element) { onState(qmlStateOf<typename P::Value>(element, convert)); },
        true);
}

template <typename P>
struct MemberOf {
    using Type = P;
};
template <IsFamily P>
struct MemberOf<P> {
    using Type = typename P::Member;
};

template <typename P>
struct QmlValueType {
    using Type = typename P::Value;
};
template <typename P>
    requires IsAsyncValue<typename P::Value>::value
struct QmlValueType<P> {
    using Type = typename P::Value::ValueType;
};

}  // namespace detail

template <typename P, typename Convert>
void registerQmlProvider(const QString& name, const P& provider, Convert convert) {
    QmlProviderRegistry::Entry entry;
    if constexpr (detail::IsFamily<P>) {
        using Arg = typename P::ArgType;
        entry.family = true;
        entry.subscribe = [provider, convert](ProviderScope& scope, const QVariant& arg,
                                              QmlProviderRegistry::OnState onState) {
            return detail::subscribeQml(scope, provider(qvariant_cast<Arg>(arg)), convert, std::move(onState));
        };
        entry.invalidate = [provider](ProviderScope& scope, const QVariant& arg) {
            scope.invalidate(provider(qvariant_cast<Arg>(arg)));
        };
        entry.refresh = [provider](ProviderScope& scope, const QVariant& arg) {
            scope.refresh(provider(qvariant_cast<Arg>(arg)));
        };
    } else {
        entry.subscribe = [provider, convert](ProviderScope& scope, const QVariant&,
                                              QmlProviderRegistry::OnState onState) {
            return detail::subscribeQml(scope, provider, convert, std::move(onState));
        };
        entry.invalidate = [provider](ProviderScope& scope, const QVariant&) { scope.invalidate(provider); };
        entry.refresh = [provider](ProviderScope& scope, const QVariant&) { scope.refresh(provider); };
    }
    QmlProviderRegistry::add(name, std::move(entry));
}

template <typename P>
void registerQmlProvider(const QString& name, const P& provider) {
    using T = typename detail::QmlValueType<typename detail::MemberOf<P>::Type>::Type;
    registerQmlProvider(name, provider, [](const T& value) { return detail::defaultQmlValue(value); });
}

}  // namespace tavirelo
