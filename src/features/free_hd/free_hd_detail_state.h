#pragma once

// The free title page's state: the title, the server and range picked on the page, and the episode section
// they give: that server's episodes (the main list without one), in ranges of 50, the range of the newest
// episode unless one was picked.
//
//     FreeHdDetailState { id: state; slug: root.slug; watchBase: Routes.freeHdWatch(root.slug) }
//     router.push(state.watchPath(cell.key), null)

#include "features/free_hd/free_hd_title_state.h"

#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tavirelo {

class FreeHdDetailState : public FreeHdTitleState {
    Q_OBJECT
    QML_ELEMENT
    // The title: { name, originName, thumb, poster, description (trimmed), genres, facts, app4kAlias }, or null.
    Q_PROPERTY(QVariant title READ title NOTIFY changed)
    // The newest episode's button: { key, label }, or null for an empty main list.
    Q_PROPERTY(QVariant newest READ newest NOTIFY changed)
    // The first episode's button on the desktop: { key, label } when the main list has more than one.
    Q_PROPERTY(QVariant first READ first NOTIFY changed)
    Q_PROPERTY(bool episodesError READ episodesError NOTIFY changed)
    Q_PROPERTY(QStringList servers READ servers NOTIFY changed)
    Q_PROPERTY(QString currentServer READ currentServer NOTIFY changed)
    Q_PROPERTY(QStringList ranges READ ranges NOTIFY changed)
    Q_PROPERTY(int rangeIndex READ rangeIndex NOTIFY changed)
    // The episodes of the shown range: { key, name, marked }, marked for the newest episode.
    Q_PROPERTY(QVariantList cells READ cells NOTIFY changed)
    Q_PROPERTY(QString countText READ countText NOTIFY changed)

public:
    using FreeHdTitleState::FreeHdTitleState;

    QVariant title() const;
    QVariant newest() const;
    QVariant first() const;
    bool episodesError() const { return loaded() && detail().episodesError; }
    QStringList servers() const;
    QString currentServer() const;
    QStringList ranges() const;
    int rangeIndex() const;
    QVariantList cells() const;
    QString countText() const;

    // A server of the title picks its list and shows the range of the newest episode again.
    Q_INVOKABLE void pickServer(const QString& name);
    Q_INVOKABLE void pickRange(int index);
    // The watch page of the episode, with the server when one was picked here.
    Q_INVOKABLE QString watchPath(const QString& key) const;

private:
    std::optional<QString> serverOf() const;
    QList<FreeHdEpisode> shownEpisodes() const;
    std::optional<QString> newestKey() const;

    std::optional<QString> pickedServer_;
    std::optional<int> pickedRange_;
};

}  // namespace tavirelo
