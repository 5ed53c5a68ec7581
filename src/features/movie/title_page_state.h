#pragma once

// The state behind the title page ("/phim/:alias"): it follows the title record, the viewer, the switches,
// the viewer's progress, favourite and VIP price and the shared player, builds the layouts' view data on
// every change, and runs every action of the page. The layouts get it as their `actions`.
//
//     MovieDetailPageState { id: titleState; alias: root.titleAlias; view: root; router: root.router }
//     MovieDetailDesktopView { data: titleState.viewData; actions: titleState }   // once viewData !== null
//     titleState.refresh().then(() => pull.done())
//
// Every action may be called at any time and checks what it needs itself (sign-in, VIP, busy flags); what
// an action does after waiting (snack bars, pages, page-local values) happens only while the page is shown.

#include "features/auth/view_context.h"
#include "features/movie/title_view_data.h"
#include "toolkit/async/life_guard.h"
#include "toolkit/router/router.h"
#include "toolkit/scope/scope.h"

#include <QCoro/QCoroQmlTask>
#include <QtCore/QPointer>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

namespace tavirelo::movie {

// What the error view says of a record that failed to load: { kind: "notFound", "network" or "general",
// title, detail, message (the service's message, empty for other failures), canRetry }.
QVariantMap titleFailureView(const std::exception_ptr& error);

class MovieDetailPageState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString alias READ alias WRITE setAlias NOTIFY aliasChanged)
    // The page's item (dialogs, sheets and snack bars show over its window) and the router it navigates with.
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY changed)
    Q_PROPERTY(QObject* router READ router WRITE setRouter NOTIFY changed)
    // MovieDetailViewData::toVariant() of the loaded record (also while it reloads or after a failed
    // reload); null before the first record.
    Q_PROPERTY(QVariant viewData READ viewData NOTIFY changed)
    // "loading" (first load), "error" (the last load failed, also after a record) or "ready".
    Q_PROPERTY(QString status READ status NOTIFY changed)
    // titleFailureView of the failure while the status is "error", else null.
    Q_PROPERTY(QVariant failure READ failure NOTIFY changed)
    // The error view's retry runs.
    Q_PROPERTY(bool retrying READ retrying NOTIFY changed)
    Q_PROPERTY(bool canPop READ canPop NOTIFY changed)

public:
    using QObject::QObject;

    // Starts with this scope instead of the page's (tests without a view).
    void attach(ProviderScope& scope);
    void classBegin() override {}
    void componentComplete() override;

    QString alias() const { return alias_; }
    void setAlias(const QString& alias);
    QQuickItem* view() const { return view_; }
    void setView(QQuickItem* view);
    QObject* router() const { return router_; }
    void setRouter(QObject* router);
    QVariant viewData() const { return viewData_; }
    QString status() const { return status_; }
    QVariant failure() const { return failure_; }
    bool retrying() const { return retrying_; }
    bool canPop() const { return router_ && router_->canPop(); }

    // Play: sign-in, the VIP prompt, or the shared player (the watch page where it is not used).
    Q_INVOKABLE void watchEpisode(const QString& episodeId);
    Q_INVOKABLE void watchTarget();
    // One episode through the download handler, or the outside-player sheet; both need VIP.
    Q_INVOKABLE void downloadEpisode(const QString& episodeId);
    Q_INVOKABLE void openExternal(const QString& episodeId);
    // The episodes not watched to the end that can be downloaded.
    Q_INVOKABLE void downloadUnwatched();
    Q_INVOKABLE void buyVip();
    Q_INVOKABLE void toggleFavorite();
    Q_INVOKABLE void toggleLike();
    Q_INVOKABLE void openImage(int index);
    Q_INVOKABLE void openGallery();
    Q_INVOKABLE void openComments();
    Q_INVOKABLE void openStory();
    Q_INVOKABLE void selectRange(int index);
    Q_INVOKABLE void back();
    // Loads the record, the progress and the favourite flag again; resolves once the record has settled
    // (a failure shows on the page, never here).
    Q_INVOKABLE QCoro::QmlTask refresh();
    // The error view's retry: the record alone.
    Q_INVOKABLE QCoro::QmlTask retry();

signals:
    void aliasChanged();
    void changed();
    // On the TV layout a viewer without VIP played: the page shows its VIP dialog (viewData's vipLabel and
    // paymentsEnabled) in place of the question other layouts ask here.
    void vipDialogRequested();

private:
    void start();
    // Follows the record of the alias, asking again for one kept from an earlier visit.
    void followRecord();
    // Follows what depends on the title and the viewer, then builds the view data: now, or on the next turn.
    void update();
    void scheduleUpdate();
    void followTitle();
    // Drops what the listener followed; when on, follows the provider: each value is taken, then shown.
    template <typename P, typename Take>
    void follow(ProviderSubscription& listener, bool on, const P& provider, Take take) {
        listener.close();
        if (!on) return;
        listener = scope_->listen(
            provider,
            [this, take](const auto& value) {
                take(value);
                scheduleUpdate();
            },
            true);
    }
    void show();
    void onPlayer(const std::optional<player::SharedPlayerState>& previous,
                  const std::optional<player::SharedPlayerState>& next);

    std::optional<Episode> episodeOf(const QString& episodeId) const;
    QString movieId() const { return record_.hasValue() ? record_.value().card.id : QString(); }
    bool signedIn() const { return viewer_.has_value(); }
    std::shared_ptr<ViewContext> context() const;
    bool onTv() const;
    void snack(const QString& text) const;
    void signIn() const;
    void push(const QString& location) const;

    bool mayDownload();
    QCoro::Task<> play(Episode episode);
    QCoro::Task<> askForVip();
    QCoro::Task<> like();
    QCoro::Task<> favourite();
    QCoro::Task<> progressAfterPlayer();

    ProviderScope* scope_ = nullptr;
    QString alias_;
    QPointer<QQuickItem> view_;
    QPointer<router::Router> router_;
    QMetaObject::Connection routerPages_;

    AsyncValue<MovieDetail> record_;
    std::optional<auth::SignedIn> viewer_;
    config::ConfigFeatures features_;
    ProgressMap progress_;
    bool favorite_ = false;
    std::optional<qint64> vipPrice_;
    bool playerSupported_ = false;
    std::optional<player::SharedPlayerState> player_;

    std::optional<bool> likedOverride_;
    std::optional<qint64> likeCountOverride_;
    bool likeBusy_ = false;
    bool favoriteBusy_ = false;
    std::optional<int> chosenRange_;

    std::optional<MovieDetailViewData> data_;
    QVariant viewData_;
    QString status_ = QStringLiteral("loading");
    QVariant failure_;
    bool retrying_ = false;
    bool canPop_ = false;  // as last announced
    bool updatePosted_ = false;

    // What followTitle follows: the title's id for the progress and the favourite, whether the price.
    std::optional<QString> progressOf_;
    std::optional<QString> favoriteOf_;
    bool followsPrice_ = false;

    ProviderSubscription recordListener_;
    ProviderSubscription viewerListener_;
    ProviderSubscription featuresListener_;
    ProviderSubscription supportedListener_;
    ProviderSubscription playerListener_;
    ProviderSubscription progressListener_;
    ProviderSubscription favoriteListener_;
    ProviderSubscription priceListener_;
    LifeGuard life_;
};

}  // namespace tavirelo::movie
