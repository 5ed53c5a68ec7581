#pragma once

// The provider scope: the one container of shared services and state of a run (and of each test).
//
// Providers are declared once, at file level, in their area's header, with the name that messages and the
// QML registry use; the scope creates an element for a provider the first time it is read, watched or
// listened to, and keeps it as the provider's Disposal says.
//
//     inline const auto apiClientProvider = Provider<ApiClient*>("apiClientProvider", [](Ref& ref) {
//         return std::make_unique<ApiClient>(ref.watch(tokenStoreProvider));   // owned by the element
//     });
//     ProviderScope scope({secureStoreProvider.overrideWithValue(&store)});
//     ApiClient* api = scope.read(apiClientProvider);
//     auto sub = scope.listen(sessionControllerProvider,
//                             [](const std::optional<SessionState>& prev, const SessionState& next) { ... });
//
// Semantics:
// - watch: the watcher is rebuilt when the watched value changes (==, not identity); dependencies are
//   tracked anew on each build and dropped on rebuild; a watch of a selection rebuilds only when the
//   projection changes.
// - Changes propagate on the next turn of the event loop (or at flush()); a read of a provider whose
//   dependencies changed rebuilds it at once, so reads never see a stale value.
// - invalidate marks a provider for rebuild (a listened one rebuilds at the next flush, an unlistened one
//   when next read); refresh rebuilds it at once and gives the new value.
// - onDispose callbacks run in the order they were added, before each rebuild and at disposal; then the
//   element frees what it owns (a body's std::unique_ptr result, a notifier).
// - AutoDispose elements go at the flush after their last listener left (scope subscriptions, watching or
//   listening elements, QML Watch items) unless a keepAlive() link is open; KeepAlive ones live as long as
//   the scope. Elements go in dependency order when the scope is destroyed.
// - A read that comes back to a provider being built fails with ProviderException naming the cycle.
// Everything runs on the thread that created the scope (the UI thread).

#include "toolkit/scope/async_value.h"
#include "toolkit/scope/provider_element.h"

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <coroutine>
#include <deque>
#include <initializer_list>
#include <unordered_map>

class QQmlEngine;

namespace tavirelo {

// Replaces a provider's body in one scope: made by overrideWithValue / overrideWith of the provider kinds.
class ProviderOverride {
public:
    using Factory = std::function<std::unique_ptr<detail::ElementBase>(ProviderScope&, const detail::ProviderKey&)>;
    ProviderOverride(detail::ProviderKey key, bool wholeFamily, Factory create)
        : key(std::move(key)), wholeFamily(wholeFamily), create(std::move(create)) {}

    detail::ProviderKey key;
    bool wholeFamily;  // overrides every member of the family that key.identity names
    Factory create;
};

// A listener registered with ProviderScope::listen. Destroying (or closing) it removes the listener, which
// lets an AutoDispose provider go. Safe to outlive the scope.
class ProviderSubscription {
public:
    ProviderSubscription() = default;
    ProviderSubscription(ProviderSubscription&& other) noexcept = default;
    ProviderSubscription& operator=(ProviderSubscription&& other) noexcept;
    ~ProviderSubscription() { close(); }
    ProviderSubscription(const ProviderSubscription&) = delete;
    ProviderSubscription& operator=(const ProviderSubscription&) = delete;

    void close();
    bool isActive() const { return subscription_ && subscription_->source; }

private:
    friend class ProviderScope;
    ProviderSubscription(ProviderScope* scope, std::shared_ptr<detail::Subscription> subscription);
    QPointer<ProviderScope> scope_;
    std::shared_ptr<detail::Subscription> subscription_;
};

// Keeps an AutoDispose provider alive without listeners until closed (ref.keepAlive()). The link also ends
// when the provider rebuilds.
class KeepAliveLink {
public:
    KeepAliveLink() = default;
    void close();

private:
    friend class Ref;
    QPointer<ProviderScope> scope_;
    detail::ElementBase* element_ = nullptr;
    std::shared_ptr<detail::ElementLife> life_;
    quint64 generation_ = 0;
};

namespace detail {
template <typename P>
concept IsSelection = requires { typename P::SelectionSource; };

template <typename P>
concept IsFamily = requires { typename P::Member; typename P::ArgType; };

template <typename P>
concept HasNotifier = requires { typename P::NotifierType; };

template <typename V, typename F>
auto adaptListener(F f) {
    return [f = std::move(f)](const V* prev, const V& next) mutable {
        if constexpr (std::is_invocable_v<F&, const V*, const V&>) {
            f(prev, next);
        } else if constexpr (std::is_invocable_v<F&, const std::optional<V>&, const V&>) {
            f(prev ? std::optional<V>(*prev) : std::nullopt, next);
        } else {
            f(next);
        }
    };
}

// A watch/listen/read target that is a projection of another provider: provider.select(fn).
template <typename P, typename F>
struct Selection {
    using SelectionSource = P;
    using Value = std::decay_t<std::invoke_result_t<const F&, const typename P::Value&>>;
    P source;
    F selector;
};

// What a future() waits for: the first settled state, or the disposal of the provider.
// The selector's view of a source's current value; none while the source has failed.
template <typename S, typename F>
auto projectionOf(const Element<S>& source, const F& selector)
    -> std::optional<std::decay_t<std::invoke_result_t<const F&, const S&>>> {
    if (source.failure()) return std::nullopt;
    return std::invoke(selector, source.get());
}

template <typename T>
struct Settle {
    std::coroutine_handle<> waiter;
    std::optional<AsyncValue<T>> result;
    bool gone = false;
    void wake() {
        if (waiter) std::exchange(waiter, {}).resume();
    }
};

// Awaits a Settle that the awaiting frame keeps alive. QCoro copies what it awaits, and GCC 12 may destroy
// a braced temporary of a co_await twice, so the awaiter holds a plain pointer.
template <typename T>
struct SettleAwaiter {
    Settle<T>* settle;
    bool await_ready() const noexcept { return settle->result || settle->gone; }
    void await_suspend(std::coroutine_handle<> handle) const noexcept { settle->waiter = handle; }
    void await_resume() const noexcept {}
};
}  // namespace detail

using ErrorCallback = std::function<void(std::exception_ptr)>;

// What a provider's body (and a notifier) uses to reach the scope. A Ref handed to a build is tied to that
// build: once the provider has rebuilt or been disposed, every call throws ProviderException, so a stale
// coroutine that carries on after a co_await stops at its next use of the ref. Refs are cheap to copy.
class Ref {
public:
    Ref(detail::ElementBase& element, bool forBuild);

    // The value of p (AsyncValue<T> for asynchronous providers); rebuilds this provider when it changes.
    // Only in a build (including the asynchronous part of an async body).
    template <typename P>
    typename P::Value watch(const P& provider) const;
    // watch(provider.select(selector)): rebuilds only when the projection changes.
    template <typename P, typename F>
    auto select(const P& provider, F selector) const {
        return watch(detail::Selection<P, F>{provider, std::move(selector)});
    }
    // The current value without a dependency.
    template <typename P>
    typename P::Value read(const P& provider) const;
    // Calls onChange(prev, next) (or onChange(next)) on each change until this provider rebuilds or goes;
    // keeps p alive meanwhile.
    template <typename P, typename F>
    void listen(const P& provider, F onChange, bool fireImmediately = false, ErrorCallback onError = {}) const;
    // The notifier object of a (async) notifier provider.
    template <typename P>
    auto notifier(const P& provider) const -> typename P::NotifierType*;
    template <typename P>
    void invalidate(const P& providerOrFamily) const;
    template <typename P>
    typename P::Value refresh(const P& provider) const;
    // The value of an asynchronous provider once it has settled (throws its failure).
    template <typename P>
    auto future(const P& provider) const -> QCoro::Task<typename P::Value::ValueType>;

    // Rebuild this provider (at the next flush, or when next read).
    void invalidateSelf() const;
    // Runs fn (in the order added) before the next rebuild or at disposal.
    void onDispose(std::function<void()> fn) const;
    // Keeps this AutoDispose provider alive without listeners until the link is closed or it rebuilds.
    KeepAliveLink keepAlive() const;
    // False once the build this ref belongs to is over (rebuilt or disposed).
    bool mounted() const;
    QString providerName() const;
    ProviderScope& scope() const;

private:
    void requireMounted() const;
    detail::ElementBase* element_;
    std::shared_ptr<detail::ElementLife> life_;
    quint64 generation_;
    bool forBuild_;
};

class ProviderScope : public QObject {
    Q_OBJECT
public:
    explicit ProviderScope(std::vector<ProviderOverride> overrides = {}, QObject* parent = nullptr);
    ProviderScope(std::initializer_list<ProviderOverride> overrides, QObject* parent = nullptr)
        : ProviderScope(std::vector<ProviderOverride>(overrides), parent) {}
    ~ProviderScope() override;

    // The current value (creating the element on first use); throws the failure of a provider whose body
    // failed. AsyncValue<T> for asynchronous providers.
    template <typename P>
    typename P::Value read(const P& provider);
    // Calls onChange(prev, next) or onChange(next) on each change (and at once when fireImmediately);
    // onError hears the failures of a provider whose body throws. Keep the subscription to keep listening.
    template <typename P, typename F>
    [[nodiscard]] ProviderSubscription listen(const P& provider, F onChange, bool fireImmediately = false,
                                              ErrorCallback onError = {});
    template <typename P>
    auto notifier(const P& provider) -> typename P::NotifierType*;
    // A provider, or every member of a family, is rebuilt at the next flush (listened) or next read.
    template <typename P>
    void invalidate(const P& providerOrFamily);
    // Rebuilds at once and gives the new value (for asynchronous providers: loading that keeps the old value).
    template <typename P>
    typename P::Value refresh(const P& provider);
    // The value of an asynchronous provider once it is no longer loading; throws its failure.
    template <typename P>
    auto future(const P& provider) -> QCoro::Task<typename P::Value::ValueType>;
    // As future(), for an element at hand (AsyncNotifier::future()).
    template <typename T>
    QCoro::Task<T> futureOf(detail::Element<AsyncValue<T>>& element);
    // Whether the element of p exists (has been created and not disposed).
    template <typename P>
    bool exists(const P& provider) const {
        return elements_.count(provider.key()) != 0;
    }

    // Rebuilds what changed and disposes what is no longer listened to, now instead of at the next turn of
    // the event loop.
    void flush();

    // Makes this scope the one that the QML Watch items of `engine` use.
    void attachTo(QQmlEngine* engine);
    static ProviderScope* of(QQmlEngine* engine);
    // The scope of the engine that made a QML object; null for null or an object made outside QML.
    static ProviderScope* ofQmlObject(const QObject* object);

    // For adapters (the QML Watch): listens to the element of p and hands it to onChange (typed access
    // through detail::Element<P::Value>).
    template <typename P>
    ProviderSubscription listenElement(const P& provider, std::function<void(detail::ElementBase&)> onChange,
                                       bool fireImmediately);

private:
    friend class Ref;
    friend class KeepAliveLink;
    friend class ProviderSubscription;

    template <typename P>
    typename P::ElementType& elementOf(const P& provider) {
        return static_cast<typename P::ElementType&>(
            obtain(provider.key(), [&] { return provider.createElement(*this); }));
    }
    template <typename P>
    typename P::Value watchFrom(detail::ElementBase& owner, const P& provider);
    template <typename P, typename F>
    std::shared_ptr<detail::Subscription> subscribe(detail::ElementBase* owner, const P& provider, F onChange,
                                                    bool fireImmediately, ErrorCallback onError);
    template <typename P>
    void invalidateTarget(const P& providerOrFamily);

    detail::ElementBase& obtain(const detail::ProviderKey& key,
                                const std::function<std::unique_ptr<detail::ElementBase>()>& create);
    void addSubscription(detail::ElementBase& source, const std::shared_ptr<detail::Subscription>& subscription);
    void removeSubscription(const std::shared_ptr<detail::Subscription>& subscription);
    void rebuild(detail::ElementBase& element);
    void ensureFresh(detail::ElementBase& element);
    void markDirty(detail::ElementBase& element);
    void markWatchersStale(detail::ElementBase& element);
    void invalidateKey(const detail::ProviderKey& key);
    void invalidateFamily(const detail::ProviderIdentity* identity);
    void scheduleDisposeCheck(detail::ElementBase& element);
    void scheduleFlush();
    void dispose(detail::ElementBase& element);
    void runDisposers(detail::ElementBase& element);
    void releaseKeepAlive(detail::ElementBase& element);
    bool tearingDown() const { return tearingDown_; }

    std::unordered_map<detail::ProviderKey, ProviderOverride, detail::ProviderKeyHash> overrides_;
    std::unordered_map<const detail::ProviderIdentity*, ProviderOverride> familyOverrides_;
    std::unordered_map<detail::ProviderKey, std::unique_ptr<detail::ElementBase>, detail::ProviderKeyHash> elements_;
    std::vector<detail::ElementBase*> buildStack_;
    std::deque<detail::ElementBase*> pendingRebuilds_;
    std::deque<detail::ElementBase*> pendingDisposeChecks_;
    QList<QPointer<QQmlEngine>> engines_;
    bool flushPosted_ = false;
    bool flushing_ = false;
    bool tearingDown_ = false;
};

// ---- Template definitions ---------------------------------------------------------------------------

template <typename P>
typename P::Value Ref::watch(const P& provider) const {
    requireMounted();
    if (!forBuild_) {
        throw ProviderException(providerName() + QStringLiteral(": watch chỉ dùng được khi dựng provider"));
    }
    return element_->scope().watchFrom(*element_, provider);
}

template <typename P>
typename P::Value Ref::read(const P& provider) const {
    requireMounted();
    return element_->scope().read(provider);
}

template <typename P, typename F>
void Ref::listen(const P& provider, F onChange, bool fireImmediately, ErrorCallback onError) const {
    requireMounted();
    element_->scope().subscribe(element_, provider, std::move(onChange), fireImmediately, std::move(onError));
}

template <typename P>
auto Ref::notifier(const P& provider) const -> typename P::NotifierType* {
    requireMounted();
    return element_->scope().notifier(provider);
}

template <typename P>
void Ref::invalidate(const P& providerOrFamily) const {
    requireMounted();
    element_->scope().invalidate(providerOrFamily);
}

template <typename P>
typename P::Value Ref::refresh(const P& provider) const {
    requireMounted();
    return element_->scope().refresh(provider);
}

template <typename P>
auto Ref::future(const P& provider) const -> QCoro::Task<typename P::Value::ValueType> {
    requireMounted();
    return element_->scope().future(provider);
}

template <typename P>
typename P::Value ProviderScope::read(const P& provider) {
    if constexpr (detail::IsSelection<P>) {
        return std::invoke(provider.selector, read(provider.source));
    } else {
        return elementOf(provider).get();
    }
}

template <typename P>
typename P::Value ProviderScope::watchFrom(detail::ElementBase& owner, const P& provider) {
    using V = typename P::Value;
    auto subscription = std::make_shared<detail::Subscription>();
    subscription->owner = &owner;
    subscription->watch = true;
    if constexpr (detail::IsSelection<P>) {
        using SourceV = typename P::SelectionSource::Value;
        auto& source = elementOf(provider.source);
        std::optional<V> current = detail::projectionOf(source, provider.selector);
        subscription->changed = [this, &owner, selector = provider.selector, last = current](
                                    const void*, const void* next, const std::exception_ptr&) mutable {
            if (next) {
                V projected = std::invoke(selector, *static_cast<const SourceV*>(next));
                if (last && detail::valuesEqual(*last, projected)) return;
                last = std::move(projected);
            }
            markDirty(owner);
        };
        addSubscription(source, subscription);
        if (!current) std::rethrow_exception(source.failure());
        return *current;
    } else {
        auto& source = elementOf(provider);
        subscription->changed = [this, &owner](const void*, const void*, const std::exception_ptr&) {
            markDirty(owner);
        };
        addSubscription(source, subscription);
        return source.get();
    }
}

template <typename P, typename F>
std::shared_ptr<detail::Subscription> ProviderScope::subscribe(detail::ElementBase* owner, const P& provider,
                                                               F onChange, bool fireImmediately,
                                                               ErrorCallback onError) {
    using V = typename P::Value;
    auto callback = detail::adaptListener<V>(std::move(onChange));
    auto subscription = std::make_shared<detail::Subscription>();
    subscription->owner = owner;
    if constexpr (detail::IsSelection<P>) {
        using SourceV = typename P::SelectionSource::Value;
        auto& source = elementOf(provider.source);
        std::optional<V> current = detail::projectionOf(source, provider.selector);
        auto last = std::make_shared<std::optional<V>>(current);
        subscription->changed = [callback, onError, last, selector = provider.selector](
                                    const void*, const void* next, const std::exception_ptr& error) mutable {
            if (!next) {
                if (onError) onError(error);
                return;
            }
            V projected = std::invoke(selector, *static_cast<const SourceV*>(next));
            if (*last && detail::valuesEqual(**last, projected)) return;
            std::optional<V> prev = std::exchange(*last, std::move(projected));
            callback(prev ? &*prev : nullptr, **last);
        };
        addSubscription(source, subscription);
        if (fireImmediately) {
            if (current) {
                callback(nullptr, *current);
            } else if (onError) {
                onError(source.failure());
            }
        }
    } else {
        auto& source = elementOf(provider);
        subscription->changed = [callback, onError](const void* prev, const void* next,
                                                    const std::exception_ptr& error) mutable {
            if (next) {
                callback(static_cast<const V*>(prev), *static_cast<const V*>(next));
            } else if (onError) {
                onError(error);
            }
        };
        addSubscription(source, subscription);
        if (fireImmediately) {
            if (const V* value = source.valueOrNull(); value && !source.failure()) {
                callback(nullptr, *value);
            } else if (onError) {
                onError(source.failure());
            }
        }
    }
    return subscription;
}

template <typename P, typename F>
ProviderSubscription ProviderScope::listen(const P& provider, F onChange, bool fireImmediately,
                                           ErrorCallback onError) {
    return ProviderSubscription(
        this, subscribe(nullptr, provider, std::move(onChange), fireImmediately, std::move(onError)));
}

template <typename P>
ProviderSubscription ProviderScope::listenElement(const P& provider,
                                                  std::function<void(detail::ElementBase&)> onChange,
                                                  bool fireImmediately) {
    auto& source = elementOf(provider);
    auto subscription = std::make_shared<detail::Subscription>();
    detail::ElementBase* element = &source;
    subscription->changed = [onChange, element](const void*, const void*, const std::exception_ptr&) {
        onChange(*element);
    };
    addSubscription(source, subscription);
    if (fireImmediately) onChange(source);
    return ProviderSubscription(this, subscription);
}

template <typename P>
auto ProviderScope::notifier(const P& provider) -> typename P::NotifierType* {
    return elementOf(provider).notifier();
}

template <typename P>
void ProviderScope::invalidate(const P& providerOrFamily) {
    if constexpr (detail::IsFamily<P>) {
        invalidateFamily(providerOrFamily.identity());
    } else {
        invalidateKey(providerOrFamily.key());
    }
}

template <typename P>
typename P::Value ProviderScope::refresh(const P& provider) {
    auto& element = elementOf(provider);
    markDirty(element);
    ensureFresh(element);
    return element.get();
}

template <typename P>
auto ProviderScope::future(const P& provider) -> QCoro::Task<typename P::Value::ValueType> {
    return futureOf<typename P::Value::ValueType>(elementOf(provider));
}

template <typename T>
QCoro::Task<T> ProviderScope::futureOf(detail::Element<AsyncValue<T>>& element) {
    auto settle = std::make_shared<detail::Settle<T>>();
    const QString name = element.name();
    auto subscription = std::make_shared<detail::Subscription>();
    subscription->changed = [settle](const void*, const void* next, const std::exception_ptr&) {
        if (!next || settle->result) return;
        const auto& value = *static_cast<const AsyncValue<T>*>(next);
        if (value.isLoading()) return;
        settle->result = value;
        settle->wake();
    };
    subscription->sourceDisposed = [settle] {
        settle->gone = true;
        settle->wake();
    };
    addSubscription(element, subscription);
    if (const auto* now = element.valueOrNull(); now && !now->isLoading()) settle->result = *now;
    ProviderSubscription keep(this, subscription);  // keeps an AutoDispose provider alive while awaited
    co_await detail::SettleAwaiter<T>{settle.get()};
    keep.close();
    if (!settle->result) throw ProviderException(name + QStringLiteral(" đã bị huỷ trước khi tải xong"));
    if (settle->result->hasError()) std::rethrow_exception(settle->result->error());
    co_return settle->result->value();
}

}  // namespace tavirelo
