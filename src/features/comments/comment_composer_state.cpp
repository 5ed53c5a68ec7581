/*
 * Runs one comment box: it follows the comments switch and the signed-in user through provider
 * listeners, and posts text through the CommentsNotifier of the current title. submit() checks the
 * input and marks the box busy, then send() runs detached and ends with an error line or with
 * sent(). Nothing is sent before attach() has stored a scope, which componentComplete() does for a
 * box made in QML.
 */
#include "features/comments/comment_composer_state.h"

#include "core/config/app_config_provider.h"
#include "data/session/signed_in_provider.h"
#include "features/comments/comment_toast.h"
#include "features/comments/comments_logic.h"
#include "features/comments/comments_state.h"
#include "toolkit/async/clock_providers.h"
#include "toolkit/async/detached.h"
#include "toolkit/router/router.h"

#include <QtCore/QDebug>

namespace tavirelo::comments {

using namespace Qt::StringLiterals;

bool commentsEnabledOf(Ref& ref) {
    const AsyncValue<config::LoadedConfig> loaded = ref.watch(config::appConfigProvider);
    return loaded.hasValue() && loaded.value().config.features.comments;
}

void CommentComposerState::attach(ProviderScope& scope) {
    // The first scope stays for good; a repeated call adds no second pair of listeners.
    if (scope_) return;
    scope_ = &scope;
    enabledListener_ = scope_->listen(
        commentsEnabledProvider,
        [this](bool enabled) {
            enabled_ = enabled;
            emit changed();
        },
        true);
    viewerListener_ = scope_->listen(
        auth::signedInProvider,
        [this](const std::optional<auth::SignedIn>& viewer) {
            signedIn_ = viewer.has_value();
            emit changed();
        },
        true);
}

void CommentComposerState::componentComplete() {
    if (ProviderScope* scope = ProviderScope::ofQmlObject(this)) attach(*scope);
    else qWarning().noquote() << "comments: giao diện chưa được gắn với phạm vi provider";
}

void CommentComposerState::setTitleId(const QString& titleId) {
    if (titleId == titleId_) return;
    titleId_ = titleId;
    emit inputsChanged();
}

void CommentComposerState::setParentId(const QString& parentId) {
    if (parentId == parentId_) return;
    parentId_ = parentId;
    emit inputsChanged();
}

void CommentComposerState::setView(QQuickItem* view) {
    if (view == view_) return;
    view_ = view;
    emit inputsChanged();
}

void CommentComposerState::setRouter(QObject* router) {
    if (router == router_) return;
    router_ = router;
    emit inputsChanged();
}

// The switch is tested first, so a signed-in user also gets "hidden" while comments are off.
QString CommentComposerState::areaMode() const {
    if (!enabled_) return u"hidden"_s;
    return signedIn_ ? u"composer"_s : u"signIn"_s;
}

int CommentComposerState::maxLength() const { return int(kLongestComment); }

bool CommentComposerState::canSend(const QString& text) const { return canSendComment(text); }

void CommentComposerState::signIn() {
    // A router that is unset, destroyed or of another type casts to null, and nothing happens.
    if (auto* router = qobject_cast<router::Router*>(router_.data())) router->push(u"/dang-nhap"_s, QJSValue());
}

void CommentComposerState::setBusy(bool busy, const QString& error) {
    busy_ = busy;
    error_ = error;
    emit changed();
}

void CommentComposerState::submit(const QString& text) {
    const QString trimmed = text.trimmed();
    if (!scope_ || busy_ || titleId_.isEmpty() || !canSendComment(trimmed)) return;
    // The ban ends by itself: each attempt compares the current UTC time with its end, and from
    // that moment on the text is sent again.
    if (bannedUntil_ && scope_->read(clockProvider)->nowUtc() < *bannedUntil_) {
        setBusy(false, banMessage_);
        return;
    }
    // Set before the task starts, so a second submit() during the post stops at the busy_ test
    // above.
    setBusy(true, QString());
    runDetached(send(trimmed));
}

QCoro::Task<> CommentComposerState::send(QString text) {
    // The box or the scope may be gone when the post returns. The token and the QPointer are taken
    // before the await, and members are touched after it only while alive holds.
    const AliveToken alive = life_.alive();
    const QPointer<ProviderScope> scope = scope_;
    const std::optional<auth::SignedIn> viewer = scope->read(auth::signedInProvider);
    CommentUser author;
    if (viewer) {
        author.id = viewer->user.id;
        author.name = viewer->user.name;
    }
    CommentsNotifier* comments = scope->notifier(commentsProvider(titleId_));
    const std::optional<QString> parentId = parentId_.isEmpty() ? std::nullopt : std::optional(parentId_);
    std::optional<CommentPostResult> answer;
    std::exception_ptr failure;
    try {
        answer = co_await comments->post(text, author, parentId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (!alive) co_return;
        const QString message = commentErrorMessage(failure);
        // The end and the message of a ban are kept so that submit() can repeat the message
        // without another request. Other failures leave a stored ban as it was.
        if (const std::optional<QDateTime> until = bannedUntilOf(failure)) {
            bannedUntil_ = until;
            banMessage_ = message;
        }
        setBusy(false, message);
        co_return;
    }
    // The points go to the session even if the box is gone; only the toast needs the box, for its
    // view.
    if (answer->tuviGained > 0 && scope) {
        runDetached(scope->notifier(auth::sessionControllerProvider)->addTuvi(answer->tuviGained));
        if (alive) showCommentToast(view_, u"+"_s + QString::number(answer->tuviGained) + u" tu vi"_s);
    }
    if (!alive) co_return;
    setBusy(false, QString());
    emit sent();
}

}  // namespace tavirelo::comments
