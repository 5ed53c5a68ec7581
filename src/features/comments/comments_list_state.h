#pragma once

// What a view of a title's comments shows and does: the shared comments state of the title as properties
// and rows, the reply box of the rows, and the comment actions (failures become toasts, shown only while
// this element lives).
//
//     Watch { id: routerWatch; provider: "routerProvider" }
//     CommentsListState { id: comments; titleId: root.movieId; view: root; router: routerWatch.value }
//     ListView { model: comments.rows }
//     comments.refresh().then(() => pull.done())

#include "features/comments/comment_rows_model.h"
#include "features/comments/comments_state.h"
#include "toolkit/async/life_guard.h"

#include <QCoro/QCoroQmlTask>
#include <QtCore/QPointer>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

namespace tavirelo::comments {

class CommentsListState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString titleId READ titleId WRITE setTitleId NOTIFY titleIdChanged)
    // The item over whose window toasts show, and the router that sign-in goes through.
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)
    Q_PROPERTY(QObject* router READ router WRITE setRouter NOTIFY routerChanged)

    Q_PROPERTY(bool initialLoading READ initialLoading NOTIFY changed)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY changed)
    Q_PROPERTY(bool hasItems READ hasItems NOTIFY changed)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    Q_PROPERTY(bool errorIsNetwork READ errorIsNetwork NOTIFY changed)
    Q_PROPERTY(bool canLoadMore READ canLoadMore NOTIFY changed)
    Q_PROPERTY(int total READ total NOTIFY changed)
    Q_PROPERTY(QString headerLabel READ headerLabel NOTIFY changed)
    Q_PROPERTY(bool supportsLikes READ supportsLikes NOTIFY changed)
    Q_PROPERTY(QString sort READ sort NOTIFY changed)
    Q_PROPERTY(QString sortLabel READ sortLabel NOTIFY changed)
    Q_PROPERTY(QVariantList sortOptions READ sortOptions CONSTANT)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    Q_PROPERTY(QString highlightId READ highlightId NOTIFY changed)
    Q_PROPERTY(int highlightRow READ highlightRow NOTIFY changed)
    Q_PROPERTY(QString replyTargetId READ replyTargetId NOTIFY changed)
    Q_PROPERTY(QString replyStartText READ replyStartText NOTIFY changed)
    Q_PROPERTY(tavirelo::comments::CommentRowsModel* rows READ rows CONSTANT)

public:
    explicit CommentsListState(QObject* parent = nullptr);

    // Starts with this scope instead of the view's (tests without QML).
    void attach(ProviderScope& scope);
    void classBegin() override {}
    void componentComplete() override;

    QString titleId() const { return titleId_; }
    void setTitleId(const QString& titleId);
    QQuickItem* view() const { return view_; }
    void setView(QQuickItem* view);
    QObject* router() const { return router_; }
    void setRouter(QObject* router);

    bool initialLoading() const { return state_.roots.loading && state_.roots.items.isEmpty(); }
    bool loadingMore() const { return state_.roots.loadingMore; }
    bool hasItems() const { return !state_.roots.items.isEmpty(); }
    bool hasError() const { return bool(state_.roots.error); }
    bool errorIsNetwork() const;
    bool canLoadMore() const;
    int total() const { return int(state_.roots.total); }
    QString headerLabel() const;
    bool supportsLikes() const { return state_.supportsLikes; }
    QString sort() const;
    QString sortLabel() const;
    QVariantList sortOptions() const;
    bool signedIn() const { return viewerId_.has_value(); }
    QString highlightId() const { return state_.highlightId.value_or(QString()); }
    int highlightRow() const;
    QString replyTargetId() const { return replyTargetId_; }
    QString replyStartText() const { return replyStartText_; }
    CommentRowsModel* rows() const { return rows_; }

    Q_INVOKABLE void loadMore();
    Q_INVOKABLE void retry();
    // "newest" or "likes".
    Q_INVOKABLE void setSort(const QString& value);
    Q_INVOKABLE void toggleReplies(const QString& rootId);
    Q_INVOKABLE void loadMoreReplies(const QString& rootId);
    // Either may be "" or null.
    Q_INVOKABLE void openThreadWhenLoaded(const QVariant& thread, const QVariant& highlight);
    // Closes every thread and loads page 1 again; resolves when it has answered.
    Q_INVOKABLE QCoro::QmlTask refresh();

    // True when a viewer is signed in; otherwise opens the sign-in page and gives false.
    Q_INVOKABLE bool requireLogin();
    // The reply box under the root, starting with the text; opens the thread. Signed out: sign-in instead.
    Q_INVOKABLE void openReply(const QString& rootId, const QString& startText);
    Q_INVOKABLE void closeReply();
    // "" for a root comment, "@" + the author's name + " " for a reply.
    Q_INVOKABLE QString replyStartFor(const QString& commentId) const;

    // Signed out: sign-in instead. A failure shows as a toast.
    Q_INVOKABLE void like(const QString& commentId);
    // After the view's own confirmation; parentId "" for a root. The outcome shows as a toast.
    Q_INVOKABLE void remove(const QString& commentId, const QString& parentId);
    // The outcome shows as a toast.
    Q_INVOKABLE void report(const QString& commentId, const QString& reason);

signals:
    void titleIdChanged();
    void viewChanged();
    void routerChanged();
    void changed();

private:
    void follow();
    void show();
    CommentsNotifier* notifier() const;
    // Runs an action; its failure, or its success text when given, shows as a toast while this lives.
    void act(QCoro::Task<> action, const QString& done, const QString& fallback);

    ProviderScope* scope_ = nullptr;
    QString titleId_;
    QPointer<QQuickItem> view_;
    QPointer<QObject> router_;
    CommentRowsModel* rows_;

    CommentsState state_;
    std::optional<QString> viewerId_;
    QString replyTargetId_;
    QString replyStartText_;

    ProviderSubscription stateListener_;
    ProviderSubscription viewerListener_;
    LifeGuard life_;
};

}  // namespace tavirelo::comments
