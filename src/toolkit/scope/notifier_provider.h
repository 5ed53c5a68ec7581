#pragma once

#include "toolkit/scope/async_notifier.h"
#include "toolkit/scope/notifier.h"
#include "toolkit/scope/provider_handle.h"

namespace tavirelo {

namespace detail {

template <typename N>
using NotifierFactory = std::function<N*(Ref&)>;

// Normalises the factories people write: (), (Ref&); returning N* (or a subclass) or std::unique_ptr.
template <typename N, typename F, typename... Args>
N* createNotifier(F& factory, Ref& ref, const Args&... args) {
    if constexpr (std::is_invocable_v<F&, Ref&, const Args&...>) {
        auto made = factory(ref, args...);
        if constexpr (IsUniquePtr<decltype(made)>::value) {
            return made.release();
        } else {
            return made;
        }
    } else {
        auto made = factory(args...);
        if constexpr (IsUniquePtr<decltype(made)>::value) {
            return made.release();
        } else {
            return made;
        }
    }
}

// The element of a notifier provider: creates the notifier once, runs its build() on each (re)build.
template <typename N>
class NotifierElement : public Element<typename N::State> {
public:
    NotifierElement(ProviderScope& scope, ProviderKey key, std::shared_ptr<const ProviderData<NotifierFactory<N>>> data)
        : Element<typename N::State>(scope, std::move(key), data->identity), data_(std::move(data)) {}

    void build(Ref& ref) override {
        try {
            if (!notifier_.get()) notifier_.adopt(data_->body(ref), *this);
            N* notifier = notifier_.beginBuild();
            if (this->setValue(notifier->build(ref))) emit notifier->stateChanged();
        } catch (...) {
            this->setFailure(std::current_exception());
        }
    }
    void release(bool now) override { notifier_.release(now); }
    QObject* notifierObject() const override { return notifier_.get(); }
    // The notifier; throws the failure that kept it from being created.
    N* notifier() const { return notifier_.require(this->failure()); }

private:
    std::shared_ptr<const ProviderData<NotifierFactory<N>>> data_;
    OwnedNotifier<N> notifier_;
};

}  // namespace detail

// A provider whose value is the state of a Notifier<S> or an AsyncNotifier<T> (N derives from one of them;
// for an AsyncNotifier watchers get AsyncValue<T>). The notifier object itself is
// reached with scope.notifier(provider) / ref.notifier(provider), and from QML as Watch.notifier.
//
//     inline const auto sessionControllerProvider = NotifierProvider<SessionController>("sessionControllerProvider");
//     inline const auto searchResultsProvider = NotifierProvider<SearchNotifier>::family<QString>(
//         "searchResultsProvider");                        // SearchNotifier(const QString& query)
//     scope.notifier(sessionControllerProvider)->signOut();
template <typename N>
class NotifierProvider : public detail::ProviderHandle<NotifierProvider<N>, typename N::State, detail::NotifierFactory<N>> {
    using Base = detail::ProviderHandle<NotifierProvider<N>, typename N::State, detail::NotifierFactory<N>>;

public:
    using NotifierType = N;
    using ElementType = std::conditional_t<std::is_base_of_v<NotifierBase, N> && detail::IsAsyncNotifier<N>,
                                           detail::AsyncNotifierElement<N>, detail::NotifierElement<N>>;

    using Base::Base;
    using Base::family;

    // The notifier is made with `new N()`.
    explicit NotifierProvider(QString name, Disposal disposal = KeepAlive)
        requires std::is_default_constructible_v<N>
        : Base(std::move(name), disposal, [](Ref&) { return new N(); }) {}
    // factory() or factory(Ref&) gives the notifier (N* or std::unique_ptr; the element owns it).
    template <typename F>
        requires(std::is_invocable_v<F&> || std::is_invocable_v<F&, Ref&>)
    NotifierProvider(QString name, F factory, Disposal disposal = KeepAlive)
        : Base(std::move(name), disposal, bodyOf(std::move(factory))) {}

    // Members made with `new N(arg)`; family<Arg>(name, factory(const Arg&) or factory(Ref&, const Arg&))
    // gives them otherwise. overrideWith(factory) installs another notifier (a fake in tests).
    template <typename Arg>
    static ProviderFamily<NotifierProvider, Arg> family(QString name, Disposal disposal = KeepAlive) {
        return Base::template family<Arg>(std::move(name), [](const Arg& arg) { return new N(arg); }, disposal);
    }

    template <typename F>
    static detail::NotifierFactory<N> bodyOf(F factory) {
        return [factory = std::move(factory)](Ref& ref) mutable { return detail::createNotifier<N>(factory, ref); };
    }
    template <typename Arg, typename F>
    static auto familyBody(F factory) {
        return [factory = std::move(factory)](Ref& ref, const Arg& arg) mutable {
            return detail::createNotifier<N>(factory, ref, arg);
        };
    }
};

// The same provider kind, named for notifiers whose state is an AsyncValue<T>.
template <typename N>
using AsyncNotifierProvider = NotifierProvider<N>;

}  // namespace tavirelo
