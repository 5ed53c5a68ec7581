#pragma once

// The free watch page's state: the episode and server it started from (the address's "tap" and "may-chu",
// read once), the range of the episode list, the title and the episode's answer. The page's QML makes it; episode changes give the address to put in place of the
// page's own.
//
//     FreeHdWatchState { id: state; slug: root.slug; tap: query.tap; server: query["may-chu"]; watchBase: ... }
//     const path = state.goTo(key); if (path) router.replace(path)
//
// Playable sources: m3u8, and embeds whose address is allowed, in answer order. An m3u8 source plays in the
// desktop player page (which moves on by itself through the episode's m3u8 sources); an embed opens the
// service's own page of the episode in the browser.

#include "data/free_hd/free_hd_providers.h"
#include "features/free_hd/free_hd_page_data.h"
#include "features/free_hd/free_hd_player.h"
#include "features/stories/story_screen_state.h"
#include "toolkit/async/life_guard.h"

#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tavirelo::router {
class Router;
}

namespace tavirelo {

// The web origin (scheme, host and port) of the configuration's API base, else of the build's API origin.
QString freeHdWebOrigin(const std::optional<QString>& apiBase);

class FreeHdWatchState : public StoryScreenState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString slug MEMBER slug_ NOTIFY changed)
    // The address's parameters, read when the page is complete; null or undefined for none.
    Q_PROPERTY(QVariant tap MEMBER tap_ NOTIFY changed)
    Q_PROPERTY(QVariant server MEMBER serverParam_ NOTIFY changed)
    // The watch page's path of this title (Routes.freeHdWatch(slug)).
    Q_PROPERTY(QString watchBase MEMBER watchBase_ NOTIFY changed)
    // The title failed while no episode is known: { code, message, isNetwork }, else null.
    Q_PROPERTY(QVariant pageError READ pageError NOTIFY changed)
    // "loading", "error", "none" (no playable source), "browser" (an embed) or "play" (an m3u8 source).
    Q_PROPERTY(QString frame READ frame NOTIFY changed)
    Q_PROPERTY(QString frameMessage READ frameMessage NOTIFY changed)
    Q_PROPERTY(bool hasRequest READ hasRequest NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString episodeLabel READ episodeLabel NOTIFY changed)
    Q_PROPERTY(QString qualityLabel READ qualityLabel NOTIFY changed)
    Q_PROPERTY(QString currentServer READ currentServer NOTIFY changed)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY changed)
    // The servers of the playable sources in order; empty without any.
    Q_PROPERTY(QStringList servers READ servers NOTIFY changed)
    Q_PROPERTY(QVariant prevKey READ prevKey NOTIFY changed)  // null without one
    Q_PROPERTY(QVariant nextKey READ nextKey NOTIFY changed)
    // The same title in the main catalogue; empty without one.
    Q_PROPERTY(QString appAlias READ appAlias NOTIFY changed)
    // The episode section: always the title's main list.
    Q_PROPERTY(bool hasEpisodes READ hasEpisodes NOTIFY changed)
    Q_PROPERTY(QStringList ranges READ ranges NOTIFY changed)
    Q_PROPERTY(int rangeIndex READ rangeIndex NOTIFY changed)
    Q_PROPERTY(QVariantList cells READ cells NOTIFY changed)
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    // The phone heading's right side: the shown range, with "Tập " unless the list is one episode.
    Q_PROPERTY(QString rangeHeading READ rangeHeading NOTIFY changed)

public:
    using StoryScreenState::StoryScreenState;

    QVariant pageError() const;
    QString frame() const;
    QString frameMessage() const;
    bool hasRequest() const { return currentKey().has_value(); }
    QString title() const;
    QString episodeLabel() const;
    QString qualityLabel() const;
    QString currentServer() const;
    int currentIndex() const;
    QStringList servers() const;
    QVariant prevKey() const;
    QVariant nextKey() const;
    QString appAlias() const;
    bool hasEpisodes() const { return !mainEpisodes().isEmpty(); }
    QStringList ranges() const;
    int rangeIndex() const;
    QVariantList cells() const;
    QString countText() const;
    QString rangeHeading() const;

    // The episode that shows; none before the title has loaded when the address named none.
    std::optional<QString> currentKey() const;
    QList<FreeHdSource> playableSources() const;

    // Shows another episode; gives the address to put in place of the page's, empty when nothing changed.
    Q_INVOKABLE QString goTo(const QString& key);
    Q_INVOKABLE void chooseServer(const QString& name);
    Q_INVOKABLE void chooseRange(int index);
    // Fetches the episode again (the reload buttons, and "Thử lại" after the episode failed).
    Q_INVOKABLE void reload();
    Q_INVOKABLE void retryTitle();
    // Hands the episode's m3u8 sources to the player page on the router; the current one first.
    Q_INVOKABLE void play(QObject* router);
    // Opens the service's page of the episode in the browser; failed() tells when it could not.
    Q_INVOKABLE void openInBrowser();

signals:
    void changed();
    void failed(const QString& message);

protected:
    void start() override;

private:
    QList<FreeHdEpisode> mainEpisodes() const;
    std::optional<FreeHdSource> currentSource() const;
    void followEpisode();
    QCoro::Task<> launchBrowser(QString url, QStringList hosts);
    QCoro::Task<> launchPlayer(FreeHdPlayerLauncher launch, router::Router* router, FreeHdPlayerArgs args);

    QString slug_;
    QVariant tap_;
    QVariant serverParam_;
    QString watchBase_;
    std::optional<QString> episodeKey_;
    std::optional<QString> server_;
    std::optional<int> range_;
    AsyncValue<FreeHdDetail> detail_ = AsyncValue<FreeHdDetail>::loading();
    FreeHdEpisodeFollow episode_;
    ProviderSubscription detailListener_;
    LifeGuard life_;
};

}  // namespace tavirelo
