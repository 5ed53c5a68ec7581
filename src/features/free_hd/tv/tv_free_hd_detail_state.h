#pragma once

// The TV title view's state: the title, the server and range chosen with the remote, and the episode column
// they give: the episodes of the chosen server among those with episodes (the main list without any), in
// ranges of 50 labelled a–b, the last range (the newest episodes) unless one was chosen.
//
//     TvFreeHdDetailState { id: state; slug: root.slug; watchBase: Routes.freeHdWatch(root.slug) }
//     router.push(state.watchPath(tile.key), null)

#include "features/free_hd/free_hd_title_state.h"

#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tavirelo {

class TvFreeHdDetailState : public FreeHdTitleState {
    Q_OBJECT
    QML_ELEMENT
    // { name, image, meta, genres, description, app4kAlias }, or null before the title is known.
    Q_PROPERTY(QVariant title READ title NOTIFY changed)
    // The newest episode of the shown list: { key, label }, or null for an empty list.
    Q_PROPERTY(QVariant newest READ newest NOTIFY changed)
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    Q_PROPERTY(bool episodesError READ episodesError NOTIFY changed)
    Q_PROPERTY(QStringList servers READ servers NOTIFY changed)  // those with episodes
    Q_PROPERTY(int serverIndex READ serverIndex NOTIFY changed)  // -1 without servers
    Q_PROPERTY(QStringList ranges READ ranges NOTIFY changed)
    Q_PROPERTY(int rangeIndex READ rangeIndex NOTIFY changed)    // -1 without ranges
    // The episodes of the shown range: { key, name, label, newest }.
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY changed)

public:
    using FreeHdTitleState::FreeHdTitleState;

    QVariant title() const;
    QVariant newest() const;
    QString countText() const;
    bool episodesError() const { return loaded() && detail().episodesError; }
    QStringList servers() const;
    int serverIndex() const;
    QStringList ranges() const;
    int rangeIndex() const;
    QVariantList tiles() const;

    // Another server shows its newest range again.
    Q_INVOKABLE void chooseServer(int index);
    Q_INVOKABLE void chooseRange(int index);
    // The TV watch page of the episode: never a server.
    Q_INVOKABLE QString watchPath(const QString& key) const;

private:
    QList<FreeHdServer> filledServers() const;
    QList<FreeHdEpisode> shownEpisodes() const;

    int chosenServer_ = 0;
    std::optional<int> chosenRange_;
};

}  // namespace tavirelo
