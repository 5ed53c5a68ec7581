#pragma once

// What every provider kind shares: its identity (name and Disposal), its family key, its body, selection,
// and families of it keyed by value.

#include "toolkit/scope/provider_scope.h"

namespace tavirelo {
template <typename M, typename Arg>
class ProviderFamily;
}  // namespace tavirelo

namespace tavirelo::detail {

struct FromParts {};

template <typename T>
struct IsUniquePtr : std::false_type {};
template <typename U, typename D>
struct IsUniquePtr<std::unique_ptr<U, D>> : std::true_type {};

template <typename Body>
struct ProviderData {
    std::shared_ptr<const ProviderIdentity> identity;
    std::shared_ptr<const FamilyArg> arg;
    Body body;
};

// The body type of a family: the member body with the key after the Ref, and how a key binds into it.
template <typename Body, typename Arg>
struct FamilyBodyOf;

template <typename R, typename... Extra, typename Arg>
struct FamilyBodyOf<std::function<R(Ref&, Extra...)>, Arg> {
    using Type = std::function<R(Ref&, const Arg&, Extra...)>;
    static std::function<R(Ref&, Extra...)> bind(Type body, std::shared_ptr<const FamilyArgOf<Arg>> arg) {
        return [body = std::move(body), arg = std::move(arg)](Ref& ref, Extra... extra) -> R {
            return body(ref, arg->value, std::forward<Extra>(extra)...);
        };
    }
};

// What every provider kind shares. A kind supplies ElementType and, when the bodies people write differ
// from its Body, `bodyOf(f)` and `familyBody<Arg>(f)` to normalise them.
template <typename Derived, typename V, typename Body>
class ProviderHandle {
public:
    using Value = V;
    using BodyType = Body;

    // A provider whose own body fails with "<name> phải được ghi đè trong main".
    ProviderHandle(QString name, MustOverride, Disposal disposal = KeepAlive)
        : ProviderHandle(name, disposal, Body([name](Ref&, auto&&...) -> typename Body::result_type {
              throwMustOverride(name);
          })) {}
    // A family member or an override: the identity and key of an existing provider with another body.
    ProviderHandle(FromParts, std::shared_ptr<const ProviderIdentity> identity, std::shared_ptr<const FamilyArg> arg,
                   Body body)
        : data_(std::make_shared<const ProviderData<Body>>(
              ProviderData<Body>{std::move(identity), std::move(arg), std::move(body)})) {}

    const QString& name() const { return data_->identity->name; }
    ProviderKey key() const { return {data_->identity.get(), data_->arg}; }

    // A projection to watch, listen to or read: ref.watch(userProvider.select(&User::name)).
    template <typename F>
    Selection<Derived, F> select(F selector) const {
        return {static_cast<const Derived&>(*this), std::move(selector)};
    }

    // Providers keyed by a value: body(Ref&, const Arg&, ...) gives the member of each key.
    template <typename Arg, typename F>
        requires(!std::is_same_v<F, Disposal>)
    static ProviderFamily<Derived, Arg> family(QString name, F body, Disposal disposal = KeepAlive) {
        return ProviderFamily<Derived, Arg>(std::move(name), disposal,
                                            Derived::template familyBody<Arg>(std::move(body)));
    }
    template <typename Arg, typename F>
    static F familyBody(F body) {
        return body;
    }
    template <typename F>
    static F bodyOf(F body) {
        return body;
    }

    // In one scope, the provider runs `body` instead; it may watch other providers and is rebuilt with them.
    template <typename F>
    ProviderOverride overrideWith(F body) const {
        return overrideBody(Derived::bodyOf(std::move(body)));
    }

    std::unique_ptr<ElementBase> createElement(ProviderScope& scope) const {
        return std::make_unique<typename Derived::ElementType>(scope, key(), data_);
    }

protected:
    ProviderHandle(QString name, Disposal disposal, Body body)
        : data_(std::make_shared<const ProviderData<Body>>(ProviderData<Body>{
              std::make_shared<const ProviderIdentity>(ProviderIdentity{std::move(name), disposal}), nullptr,
              std::move(body)})) {}

    // An override of this provider (or family member) whose element runs `body` instead.
    ProviderOverride overrideBody(Body body) const {
        Derived replacement(FromParts{}, data_->identity, data_->arg, std::move(body));
        return ProviderOverride(key(), false, [replacement](ProviderScope& scope, const ProviderKey&) {
            return replacement.createElement(scope);
        });
    }

    std::shared_ptr<const ProviderData<Body>> data_;
};

}  // namespace tavirelo::detail

namespace tavirelo {

// Providers keyed by a value: family(arg) gives the member for that key (equal keys, by == and qHash or
// std::hash, give the same member). Made by the family() of each provider kind.
template <typename M, typename Arg>
class ProviderFamily {
    using Binding = detail::FamilyBodyOf<typename M::BodyType, Arg>;

public:
    using Member = M;
    using ArgType = Arg;
    using FamilyBody = typename Binding::Type;

    ProviderFamily(QString name, Disposal disposal, FamilyBody body)
        : identity_(std::make_shared<const detail::ProviderIdentity>(detail::ProviderIdentity{std::move(name), disposal})),
          body_(std::move(body)) {}

    M operator()(Arg arg) const {
        auto key = std::make_shared<const detail::FamilyArgOf<Arg>>(std::move(arg));
        return M(detail::FromParts{}, identity_, key, Binding::bind(body_, key));
    }

    const QString& name() const { return identity_->name; }
    const detail::ProviderIdentity* identity() const { return identity_.get(); }

    // Replaces the body of every member in a scope (a member's own override wins over this).
    template <typename F>
    ProviderOverride overrideWith(F body) const {
        auto replacement = std::make_shared<ProviderFamily>(*this);
        replacement->body_ = M::template familyBody<Arg>(std::move(body));
        return ProviderOverride({identity_.get(), nullptr}, true,
                                [replacement](ProviderScope& scope, const detail::ProviderKey& key) {
                                    auto arg = std::static_pointer_cast<const detail::FamilyArgOf<Arg>>(key.arg);
                                    return M(detail::FromParts{}, replacement->identity_, arg,
                                             Binding::bind(replacement->body_, arg))
                                        .createElement(scope);
                                });
    }

private:
    std::shared_ptr<const detail::ProviderIdentity> identity_;
    FamilyBody body_;
};

}  // namespace tavirelo
