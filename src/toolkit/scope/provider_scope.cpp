/*
 * Keeps a graph of provider elements current. Reading goes through obtain(), which creates an
 * element or brings a stale one up to date; rebuild() then reruns its body while dependencies are
 * tracked anew. Invalidations and disposal checks only fill two pending queues, which flush()
 * drains later from the event loop, so several changes are handled in one pass. Handles given out
 * earlier learn that their element has moved on from its shared life record (alive flag and
 * generation) or from a Subscription whose source became null.
 */
#include "toolkit/scope/provider_scope.h"

#include "toolkit/scope/notifier.h"

#include <QtCore/QDebug>
#include <QtQml/QQmlEngine>

#include <algorithm>

namespace tavirelo {

namespace {

const char* const kEngineScopeProperty = "_tavirelo_providerScope";

// Removes every entry equal to value. The value must not be a reference into the container itself,
// because entries are shifted while it is still being compared.
template <typename Container, typename Value>
void eraseValue(Container& container, const Value& value) {
    container.erase(std::remove(container.begin(), container.end(), value), container.end());
}

// Call it only inside a catch block, since the message comes from std::current_exception().
void logFailure(const char* what, const QString& name) {
    qWarning().noquote() << "provider" << name << what << describeError(std::current_exception());
}

}  // namespace

namespace detail {

void throwMustOverride(const QString& name) {
    throw ProviderException(name + QStringLiteral(" phải được ghi đè trong main"));
}

void throwNoValueYet(const QString& name) {
    throw ProviderException(name + QStringLiteral(" chưa có giá trị"));
}

QString ProviderKey::describe() const {
    if (!identity) return {};
    if (!arg) return identity->name;
    return identity->name + u'(' + arg->describe() + u')';
}

void ElementBase::notifyListeners(const void* prev, const void* next) {
    const std::exception_ptr error = failure();
    // A callback may add or close subscriptions, so the loop runs over a copy; an entry closed
    // meanwhile has lost its source and is skipped.
    const auto snapshot = listeners;
    for (const auto& subscription : snapshot) {
        if (subscription->source != this || !subscription->changed) continue;
        try {
            subscription->changed(prev, next, error);
        } catch (...) {
            logFailure("- một bộ lắng nghe lỗi:", name());
        }
    }
}

}  // namespace detail

// ---- Subscriptions, links, refs ---------------------------------------------------------------------

ProviderSubscription::ProviderSubscription(ProviderScope* scope, std::shared_ptr<detail::Subscription> subscription)
    : scope_(scope), subscription_(std::move(subscription)) {}

// Closes the subscription held so far before taking the other one. Without the self-check, a
// self-move would close the very subscription it should keep.
ProviderSubscription& ProviderSubscription::operator=(ProviderSubscription&& other) noexcept {
    if (this != &other) {
        close();
        scope_ = other.scope_;
        subscription_ = std::move(other.subscription_);
    }
    return *this;
}

// Moving the pointer out first makes a second close() do nothing. A null source means the element
// is already disposed or the subscription already removed.
void ProviderSubscription::close() {
    auto subscription = std::move(subscription_);
    if (subscription && subscription->source && scope_) scope_->removeSubscription(subscription);
}

// A rebuild sets the link count to zero and raises the generation, so a link from generation 3
// closed in generation 4 must not lower the new count. The life record is checked before element_
// is touched, because the element may be gone.
void KeepAliveLink::close() {
    auto life = std::move(life_);
    if (!life || !scope_ || !life->alive || life->generation != generation_) return;
    scope_->releaseKeepAlive(*element_);
}

Ref::Ref(detail::ElementBase& element, bool forBuild)
    : element_(&element), life_(element.life), generation_(element.life->generation), forBuild_(forBuild) {}

// A Ref made for a build expires with the next rebuild; another Ref lasts as long as the element.
bool Ref::mounted() const { return life_->alive && (!forBuild_ || life_->generation == generation_); }

void Ref::requireMounted() const {
    if (!mounted()) throw ProviderException(QStringLiteral("Provider đã được dựng lại hoặc đã bị huỷ"));
}

QString Ref::providerName() const {
    requireMounted();
    return element_->name();
}

ProviderScope& Ref::scope() const {
    requireMounted();
    return element_->scope();
}

// Only marks the element; the body reruns at a later flush or read, even when this is called
// during its own build.
void Ref::invalidateSelf() const {
    requireMounted();
    element_->scope().markDirty(*element_);
}

void Ref::onDispose(std::function<void()> fn) const {
    requireMounted();
    element_->disposers.push_back(std::move(fn));
}

KeepAliveLink Ref::keepAlive() const {
    requireMounted();
    ++element_->keepAliveLinks;
    KeepAliveLink link;
    link.scope_ = &element_->scope();
    link.element_ = element_;
    link.life_ = life_;
    // Takes the current generation, not the Ref's own: a Ref not made for a build may have
    // outlived several rebuilds, and the link must match the count it just raised.
    link.generation_ = life_->generation;
    return link;
}

Ref& NotifierBase::ref() {
    if (!ref_ || disposed_) throw ProviderException(QStringLiteral("Notifier đã bị huỷ"));
    return *ref_;
}

// ---- The scope ------------------------------------------------------------------------------------

ProviderScope::ProviderScope(std::vector<ProviderOverride> overrides, QObject* parent) : QObject(parent) {
    // When two overrides share a key, the later one wins.
    for (auto& item : overrides) {
        if (item.wholeFamily) {
            familyOverrides_.insert_or_assign(item.key.identity, std::move(item));
        } else {
            overrides_.insert_or_assign(item.key, std::move(item));
        }
    }
}

ProviderScope::~ProviderScope() {
    // Set first, so that nothing disposed below schedules more work and owned QObjects are deleted
    // at once instead of through deleteLater().
    tearingDown_ = true;
    for (const auto& engine : std::as_const(engines_)) {
        // Another scope may have been attached to this engine since; its entry must stay.
        if (engine && engine->property(kEngineScopeProperty).value<QObject*>() == this) {
            engine->setProperty(kEngineScopeProperty, QVariant());
        }
    }
    // Watchers go before what they watch.
    while (!elements_.empty()) {
        // Collected before disposing, as dispose() erases from elements_. If B watches A, the
        // first round takes B, which drops its subscription to A, and the next round takes A.
        std::vector<detail::ElementBase*> unwatched;
        for (const auto& [key, element] : elements_) {
            const bool watched = std::any_of(element->listeners.begin(), element->listeners.end(),
                                             [](const auto& s) { return s->owner != nullptr; });
            if (!watched) unwatched.push_back(element.get());
        }
        // Guarantees progress when every remaining element still has an owned listener.
        if (unwatched.empty()) unwatched.push_back(elements_.begin()->second.get());
        for (auto* element : unwatched) {
            if (elements_.count(element->key())) dispose(*element);
        }
    }
}

void ProviderScope::attachTo(QQmlEngine* engine) {
    engine->setProperty(kEngineScopeProperty, QVariant::fromValue<QObject*>(this));
    engines_.append(engine);
}

ProviderScope* ProviderScope::of(QQmlEngine* engine) {
    if (!engine) return nullptr;
    return qobject_cast<ProviderScope*>(engine->property(kEngineScopeProperty).value<QObject*>());
}

ProviderScope* ProviderScope::ofQmlObject(const QObject* object) {
    return object ? of(qmlEngine(object)) : nullptr;
}

detail::ElementBase& ProviderScope::obtain(const detail::ProviderKey& key,
                                           const std::function<std::unique_ptr<detail::ElementBase>()>& create) {
    if (auto found = elements_.find(key); found != elements_.end()) {
        detail::ElementBase& element = *found->second;
        // Reading an element that is still building means it depends on itself. If A reads B and B
        // reads A, the build stack is A, B and the message shows A → B → A.
        if (element.building) {
            QStringList chain;
            auto from = std::find(buildStack_.begin(), buildStack_.end(), &element);
            for (auto it = from; it != buildStack_.end(); ++it) chain << (*it)->name();
            chain << element.name();
            throw ProviderException(QStringLiteral("Phụ thuộc vòng giữa các provider: ") +
                                    chain.join(QStringLiteral(" → ")));
        }
        ensureFresh(element);
        return element;
    }
    std::unique_ptr<detail::ElementBase> created;
    // A key's own override comes before its family's, and the provider's own body is last. The
    // family case needs key.arg, which its create function binds into the body.
    if (auto item = overrides_.find(key); item != overrides_.end()) {
        created = item->second.create(*this, key);
    } else if (auto family = familyOverrides_.find(key.identity); key.arg && family != familyOverrides_.end()) {
        created = family->second.create(*this, key);
    } else {
        created = create();
    }
    detail::ElementBase& element = *created;
    // Stored before the build so that a body reading its own provider finds the building element
    // and gets the cycle error instead of creating another one.
    elements_.emplace(key, std::move(created));
    rebuild(element);
    return element;
}

void ProviderScope::addSubscription(detail::ElementBase& source,
                                    const std::shared_ptr<detail::Subscription>& subscription) {
    subscription->source = &source;
    source.listeners.push_back(subscription);
    if (subscription->owner) subscription->owner->subscriptions.push_back(subscription);
}

// Clearing source first marks the subscription closed, so repeated calls return early and a
// notification in progress skips it. The caller must pass a pointer held outside both lists.
void ProviderScope::removeSubscription(const std::shared_ptr<detail::Subscription>& subscription) {
    detail::ElementBase* source = std::exchange(subscription->source, nullptr);
    if (!source) return;
    eraseValue(source->listeners, subscription);
    if (subscription->owner) eraseValue(subscription->owner->subscriptions, subscription);
    if (source->listeners.empty()) scheduleDisposeCheck(*source);
}

void ProviderScope::rebuild(detail::ElementBase& element) {
    // Cleared before the body runs, so an invalidation during the build sets dirty again and leads
    // to another rebuild.
    element.dirty = false;
    element.mayBeStale = false;
    // Runs before the generation rises, while the previous build's Ref is still mounted for the
    // callbacks.
    runDisposers(element);
    element.keepAliveLinks = 0;
    ++element.life->generation;
    // Dependencies are tracked anew: the old ones go now; losing its last listener disposes a provider only
    // at the next flush, by which time this build has watched it again if it still needs it.
    const auto previous = std::move(element.subscriptions);
    element.subscriptions.clear();
    for (const auto& subscription : previous) removeSubscription(subscription);

    element.building = true;
    buildStack_.push_back(&element);
    Ref ref(element, true);
    try {
        element.build(ref);
    } catch (...) {
        logFailure("- dựng lỗi:", element.name());
    }
    buildStack_.pop_back();
    element.building = false;
    // An auto-dispose provider that was merely read never loses a listener, so this check is what
    // lets it go.
    scheduleDisposeCheck(element);
}

// Refreshes what the element watches before deciding: if no dependency marks it dirty on the way,
// it keeps its value without a rebuild. The list is copied because those refreshes can change it.
void ProviderScope::ensureFresh(detail::ElementBase& element) {
    if (element.building) return;
    if (element.mayBeStale) {
        element.mayBeStale = false;
        const auto dependencies = element.subscriptions;
        for (const auto& subscription : dependencies) {
            if (subscription->watch && subscription->source) ensureFresh(*subscription->source);
        }
    }
    if (element.dirty) rebuild(element);
}

void ProviderScope::markDirty(detail::ElementBase& element) {
    if (tearingDown_) return;
    if (!element.dirty) {
        element.dirty = true;
        markWatchersStale(element);
    }
    // Repeated entries do no harm: ensureFresh() does nothing for an element already rebuilt, and
    // dispose() removes all of them.
    pendingRebuilds_.push_back(&element);
    scheduleFlush();
}

// Sets flags without queueing anything. With C watching B and B watching A, a dirty A flags B and
// C. Stopping at a watcher already flagged avoids walking shared branches twice.
void ProviderScope::markWatchersStale(detail::ElementBase& element) {
    for (const auto& subscription : element.listeners) {
        detail::ElementBase* watcher = subscription->watch ? subscription->owner : nullptr;
        if (!watcher || watcher->mayBeStale) continue;
        watcher->mayBeStale = true;
        markWatchersStale(*watcher);
    }
}

void ProviderScope::invalidateKey(const detail::ProviderKey& key) {
    if (auto found = elements_.find(key); found != elements_.end()) markDirty(*found->second);
}

void ProviderScope::invalidateFamily(const detail::ProviderIdentity* identity) {
    for (const auto& [key, element] : elements_) {
        if (key.identity == identity) markDirty(*element);
    }
}

void ProviderScope::scheduleDisposeCheck(detail::ElementBase& element) {
    if (tearingDown_ || !element.autoDispose()) return;
    pendingDisposeChecks_.push_back(&element);
    scheduleFlush();
}

void ProviderScope::scheduleFlush() {
    if (flushPosted_ || tearingDown_) return;
    flushPosted_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Reset before flushing so that work added from now on can post again.
            flushPosted_ = false;
            flush();
        },
        Qt::QueuedConnection);
}

void ProviderScope::flush() {
    // An event loop run inside a build could deliver the flush early; disposing then might delete
    // an element whose build is on the stack.
    if (flushing_ || tearingDown_ || !buildStack_.empty()) return;
    flushing_ = true;
    while (!pendingRebuilds_.empty() || !pendingDisposeChecks_.empty()) {
        // Rebuilds go first, giving them the chance to watch a provider again before its disposal
        // check.
        if (!pendingRebuilds_.empty()) {
            detail::ElementBase* element = pendingRebuilds_.front();
            pendingRebuilds_.pop_front();
            // Unlistened providers rebuild lazily, when next read.
            if (!element->listeners.empty()) ensureFresh(*element);
            continue;
        }
        detail::ElementBase* element = pendingDisposeChecks_.front();
        pendingDisposeChecks_.pop_front();
        // Conditions are tested here, not when queued, since a listener or link may have arrived
        // meanwhile.
        if (element->listeners.empty() && element->keepAliveLinks == 0 && !element->building) dispose(*element);
    }
    flushing_ = false;
}

void ProviderScope::runDisposers(detail::ElementBase& element) {
    // Taken out of the element first, so a callback that registers another one does not alter the
    // list being walked.
    const auto disposers = std::move(element.disposers);
    element.disposers.clear();
    for (const auto& fn : disposers) {
        try {
            fn();
        } catch (...) {
            logFailure("- onDispose lỗi:", element.name());
        }
    }
}

// The order matters: callbacks run while Refs still work, then Refs and links expire, then both
// sides of each subscription are cut, and only then are owned objects released. Dropping its own
// subscriptions may queue checks for the providers it watched, so a chain unwinds within one
// flush.
void ProviderScope::dispose(detail::ElementBase& element) {
    runDisposers(element);
    element.life->alive = false;
    ++element.life->generation;
    const auto own = std::move(element.subscriptions);
    element.subscriptions.clear();
    for (const auto& subscription : own) removeSubscription(subscription);
    const auto listeners = std::move(element.listeners);
    element.listeners.clear();
    for (const auto& subscription : listeners) {
        subscription->source = nullptr;
        if (subscription->owner) eraseValue(subscription->owner->subscriptions, subscription);
        if (subscription->sourceDisposed) subscription->sourceDisposed();
    }
    element.release(tearingDown_);
    // The queues hold raw pointers, which must be gone before the element is destroyed.
    eraseValue(pendingRebuilds_, &element);
    eraseValue(pendingDisposeChecks_, &element);
    // Copied because erasing destroys the element that holds the key; the reference passed in is
    // dangling afterwards.
    const detail::ProviderKey key = element.key();
    elements_.erase(key);
}

void ProviderScope::releaseKeepAlive(detail::ElementBase& element) {
    element.keepAliveLinks = std::max(0, element.keepAliveLinks - 1);
    if (element.keepAliveLinks == 0) scheduleDisposeCheck(element);
}

}  // namespace tavirelo
