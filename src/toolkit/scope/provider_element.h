#pragma once

// Internals of the provider scope: keys, elements (one per provider and family key in a scope) and the
// subscriptions between them. Areas use the provider kinds and ProviderScope, not these.

#include "toolkit/async/errors.h"

#include <QCoro/QCoroTask>

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <concepts>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace tavirelo {

class ProviderScope;
class Ref;

// How long a provider's element lives once created: for the whole run of its scope (the default), or until
// nothing listens to it any more (a C++ subscription, a watching provider or a QML Watch).
enum Disposal { KeepAlive, AutoDispose };

// A provider declared without a body of its own: reading it fails with "<name> phải được ghi đè trong main".
struct MustOverride {};
inline constexpr MustOverride mustOverride{};

// Failures of the scope itself: a missing override, a dependency cycle, a ref used after its build.
class ProviderException : public Exception {
public:
    using Exception::Exception;
};

namespace detail {

[[noreturn]] void throwMustOverride(const QString& name);
[[noreturn]] void throwNoValueYet(const QString& name);

// ---- Keys ---------------------------------------------------------------------------------------------

struct FamilyArg {
    virtual ~FamilyArg() = default;
    virtual bool equals(const FamilyArg& other) const = 0;
    virtual size_t hash() const = 0;
    virtual QString describe() const = 0;
};

template <typename A>
size_t hashFamilyArg(const A& arg) {
    using ::qHash;
    if constexpr (requires { qHash(arg, size_t(0)); }) {
        return size_t(qHash(arg, size_t(0)));
    } else {
        return std::hash<A>{}(arg);
    }
}

template <typename A>
struct FamilyArgOf final : FamilyArg {
    explicit FamilyArgOf(A a) : value(std::move(a)) {}
    bool equals(const FamilyArg& other) const override {
        auto* same = dynamic_cast<const FamilyArgOf*>(&other);
        return same && same->value == value;
    }
    size_t hash() const override { return hashFamilyArg(value); }
    QString describe() const override {
        if constexpr (std::is_convertible_v<A, QString>) {
            return QString(value);
        } else if constexpr (std::is_arithmetic_v<A>) {
            return QString::number(value);
        } else {
            return QStringLiteral("…");
        }
    }
    A value;
};

struct ProviderIdentity {
    QString name;
    Disposal disposal = KeepAlive;
};

struct ProviderKey {
    const ProviderIdentity* identity = nullptr;
    std::shared_ptr<const FamilyArg> arg;  // null for a provider that is not a family member

    bool operator==(const ProviderKey& other) const {
        return identity == other.identity &&
               (arg == other.arg || (arg && other.arg && arg->equals(*other.arg)));
    }
    // "movieDetailProvider(tau-ma)" for a family member, the name otherwise.
    QString describe() const;
};

struct ProviderKeyHash {
    size_t operator()(const ProviderKey& key) const {
        return std::hash<const void*>{}(key.identity) ^ (key.arg ? key.arg->hash() * 0x9e3779b97f4a7c15ULL : 0);
    }
};

// ---- Objects that an element owns --------------------------------------------------------------------

// A heap object owned by an element: a service returned as std::unique_ptr by a body, or a notifier.
// QObjects go with deleteLater() while the scope runs (code of theirs may be on the stack) and at once when
// the scope itself is destroyed.
class OwnedObject {
public:
    OwnedObject() = default;
    template <typename U>
    explicit OwnedObject(std::unique_ptr<U> object)
        : pointer_(object.release()), destroy_([](void* p, bool now) {
              auto* typed = static_cast<U*>(p);
              if constexpr (std::is_base_of_v<QObject, U>) {
                  if (now) {
                      delete typed;
                  } else {
                      typed->deleteLater();
                  }
              } else {
                  delete typed;
              }
          }) {}
    OwnedObject(OwnedObject&& other) noexcept
        : pointer_(std::exchange(other.pointer_, nullptr)), destroy_(other.destroy_) {}
    OwnedObject& operator=(OwnedObject&& other) noexcept {
        std::swap(pointer_, other.pointer_);
        std::swap(destroy_, other.destroy_);
        return *this;
    }
    ~OwnedObject() { reset(true); }

    void* get() const { return pointer_; }
    void reset(bool now) {
        if (pointer_) destroy_(std::exchange(pointer_, nullptr), now);
    }

private:
    void* pointer_ = nullptr;
    void (*destroy_)(void*, bool) = nullptr;
};

// ---- Elements and subscriptions ---------------------------------------------------------------------

class ElementBase;

// One listener of one element: a watch (the owner rebuilds), a ref.listen of an element, a C++ subscription
// or a QML Watch. `changed` gets the previous and next values; next is null and error set when the element
// failed.
struct Subscription {
    ElementBase* source = nullptr;  // null once closed or once the source is disposed
    ElementBase* owner = nullptr;   // the element whose build made it, null for scope-level listeners
    bool watch = false;
    std::function<void(const void* prev, const void* next, const std::exception_ptr& error)> changed;
    std::function<void()> sourceDisposed;
};

// Shared with Refs, sinks and running bodies: tells them whether their element and build are still current.
struct ElementLife {
    bool alive = true;
    quint64 generation = 0;
};

class ElementBase {
public:
    ElementBase(ProviderScope& scope, ProviderKey key, std::shared_ptr<const ProviderIdentity> identity)
        : scope_(scope), key_(std::move(key)), identity_(std::move(identity)) {}
    virtual ~ElementBase() { life->alive = false; }
    ElementBase(const ElementBase&) = delete;
    ElementBase& operator=(const ElementBase&) = delete;

    ProviderScope& scope() const { return scope_; }
    const ProviderKey& key() const { return key_; }
    QString name() const { return key_.describe(); }
    bool autoDispose() const { return identity_->disposal == AutoDispose; }

    // Runs the body and sets the value; typed elements catch the body's failures and store them.
    virtual void build(Ref& ref) = 0;
    // Frees what the element owns (its notifier, its owned service) after its onDispose callbacks ran.
    virtual void release(bool now) = 0;
    virtual QObject* notifierObject() const { return nullptr; }
    virtual std::exception_ptr failure() const = 0;

    // Graph state, kept by ProviderScope.
    std::vector<std::shared_ptr<Subscription>> listeners;      // subscriptions to this element
    std::vector<std::shared_ptr<Subscription>> subscriptions;  // made by this element's current build
    std::vector<std::function<void()>> disposers;              // onDispose of the current build
    std::shared_ptr<ElementLife> life = std::make_shared<ElementLife>();
    int keepAliveLinks = 0;
    bool dirty = false;       // must rebuild
    bool mayBeStale = false;  // something it watches (directly or not) must rebuild
    bool building = false;

protected:
    // Calls every active listener; a listener that throws is logged and does not stop the others.
    void notifyListeners(const void* prev, const void* next);

private:
    ProviderScope& scope_;
    ProviderKey key_;
    std::shared_ptr<const ProviderIdentity> identity_;
};

template <typename V>
bool valuesEqual(const V& a, const V& b) {
    if constexpr (std::equality_comparable<V>) {
        return a == b;
    } else {
        return false;
    }
}

// An element holding a value of type V, or the failure of its last build.
template <typename V>
class Element : public ElementBase {
public:
    using ElementBase::ElementBase;

    // The value, or throws the failure of the last build.
    const V& get() const {
        if (error_) std::rethrow_exception(error_);
        if (!value_) throwNoValueYet(name());
        return *value_;
    }
    const V* valueOrNull() const { return value_ ? &*value_ : nullptr; }
    std::exception_ptr failure() const override { return error_; }

    // Replaces the value; listeners hear of it only when it differs (==) from the current one.
    bool setValue(V next) {
        if (!error_ && value_ && valuesEqual(*value_, next)) return false;
        std::optional<V> prev = std::move(value_);
        value_.emplace(std::move(next));
        error_ = nullptr;
        notifyListeners(prev ? &*prev : nullptr, &*value_);
        return true;
    }
    void setFailure(std::exception_ptr error) {
        std::optional<V> prev = std::move(value_);
        value_.reset();
        error_ = std::move(error);
        notifyListeners(prev ? &*prev : nullptr, nullptr);
    }

protected:
    std::optional<V> value_;
    std::exception_ptr error_;
};

// What a running asynchronous body keeps alive until it ends: its provider's body (and captures) and its Ref.
template <typename T, typename OnDone>
QCoro::Task<> deliverResult(QCoro::Task<T> task, OnDone onDone, [[maybe_unused]] std::shared_ptr<const void> keep) {
    std::optional<T> value;
    std::exception_ptr error;
    try {
        value.emplace(co_await task);
    } catch (...) {
        error = std::current_exception();
    }
    onDone(std::move(value), error);
}

}  // namespace detail
}  // namespace tavirelo
