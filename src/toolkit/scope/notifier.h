#pragma once

#include "toolkit/async/life_guard.h"
#include "toolkit/scope/provider_scope.h"

#include <QtCore/QObject>

namespace tavirelo {

namespace detail {
template <typename N>
class OwnedNotifier;
}  // namespace detail

// What notifiers share: the QObject that views reach through Watch.notifier (give it Q_INVOKABLE methods),
// the scope as its provider sees it, and liveness tokens for its coroutines.
//
// A notifier is created once per element, by its provider, and deleted (deleteLater) when the element is
// disposed; build() runs again on each rebuild of the provider and starts over from a fresh state.
// In coroutines: take `auto alive = ticket();` before a co_await and return when `!alive` after it (the
// notifier was rebuilt or disposed); inside build() check `ref.mounted()` instead.
class NotifierBase : public QObject {
    Q_OBJECT
public:
    explicit NotifierBase(QObject* parent = nullptr) : QObject(parent) {}

    // The scope as this notifier's provider sees it (read, listen, invalidate; watch only inside build()).
    // Throws ProviderException once the notifier has been disposed.
    Ref& ref();
    bool isDisposed() const { return disposed_; }
    // Alive while the notifier is neither disposed nor rebuilt since the call.
    AliveToken ticket() const { return life_.ticket(); }
    // Alive while the notifier is not disposed.
    AliveToken alive() const { return life_.alive(); }

signals:
    // The state changed (for QML; C++ listens through the scope).
    void stateChanged();

private:
    template <typename N>
    friend class detail::OwnedNotifier;

    void attach(detail::ElementBase& element) { ref_.emplace(element, false); }
    void beginBuild() { life_.invalidate(); }
    void detach() {
        disposed_ = true;
        life_.dispose();
    }

    std::optional<Ref> ref_;
    LifeGuard life_;
    bool disposed_ = false;
};

// The state part of Notifier<S> and AsyncNotifier<T>.
template <typename S>
class StatefulNotifier : public NotifierBase {
public:
    using State = S;
    using NotifierBase::NotifierBase;

    // The current state; throws before the first build has given one, when build() failed, or once disposed.
    const S& state() const {
        if (!element_) throw ProviderException(QStringLiteral("Notifier đã bị huỷ"));
        return element_->get();
    }
    // Replaces the state; watchers and listeners hear of it when it differs. Ignored once disposed.
    void setState(S next) {
        if (element_ && element_->setValue(std::move(next))) emit stateChanged();
    }

protected:
    template <typename N>
    friend class detail::OwnedNotifier;
    detail::Element<S>* element_ = nullptr;
};

// A notifier holding a state of type S; watchers of its provider see every new state (unequal by ==).
//
//     class SessionController : public Notifier<SessionState> {
//         Q_OBJECT
//     public:
//         SessionState build(Ref& ref) override { ...; return SessionState::loading(); }
//         Q_INVOKABLE void signOut() { setState(SessionState::signedOut()); }
//     };
//     inline const auto sessionControllerProvider = NotifierProvider<SessionController>("sessionControllerProvider");
template <typename S>
class Notifier : public StatefulNotifier<S> {
public:
    using StatefulNotifier<S>::StatefulNotifier;

    // Gives the state of each (re)build.
    virtual S build(Ref& ref) = 0;
};

namespace detail {

// The notifier an element owns: created once, attached to the element, detached and deleted at disposal.
template <typename N>
class OwnedNotifier {
public:
    N* get() const { return notifier_; }
    // Starts a (re)build: the notifier's tickets of earlier builds go stale.
    N* beginBuild() {
        notifier_->beginBuild();
        return notifier_;
    }
    // The notifier, or the failure that kept it from being created.
    N* require(const std::exception_ptr& failure) const {
        if (!notifier_) std::rethrow_exception(failure);
        return notifier_;
    }
    void adopt(N* notifier, Element<typename N::State>& element) {
        notifier_ = notifier;
        owned_ = OwnedObject(std::unique_ptr<N>(notifier));
        notifier_->attach(element);
        notifier_->element_ = &element;
    }
    void release(bool now) {
        if (!notifier_) return;
        notifier_->detach();
        notifier_->element_ = nullptr;
        notifier_ = nullptr;
        owned_.reset(now);
    }

private:
    N* notifier_ = nullptr;
    OwnedObject owned_;
};

}  // namespace detail
}  // namespace tavirelo
