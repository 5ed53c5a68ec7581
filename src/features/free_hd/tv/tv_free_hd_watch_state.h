#pragma once

// The TV watch view's state: the episode shown (the address's "tap", else the newest of the list), the
// server picked with the remote, the answer of the episode and what the view draws of it. An episode's HLS
// source opens by itself in place, once for each pair of episode and source address, after the metered
// question; the next episode follows when one ends. Web-player sources cannot play here.
//
//     TvFreeHdWatchState { id: state; slug: root.slug; tap: query.tap; view: root }
//     Keys.onRightPressed: state.next()

#include "data/free_hd/free_hd_providers.h"
#include "features/free_hd/free_hd_page_data.h"
#include "features/free_hd/free_hd_player.h"
#include "features/free_hd/free_hd_rules.h"
#include "features/stories/story_screen_state.h"
#include "toolkit/async/life_guard.h"

#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include <optional>

namespace tavirelo {

// The request of the TV view: the desktop player page's, keyed the same way ("hoat-hinh/" + slug), without
// a variant label, titled with the title's name and the TV label of the episode.
player::PlaybackRequest tvFreeHdPlaybackRequest(const QString& slug, const QString& title, const FreeHdEpisode& episode,
                                                const FreeHdSource& source);

class TvFreeHdWatchState : public StoryScreenState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString slug MEMBER slug_ NOTIFY changed)
    Q_PROPERTY(QVariant tap MEMBER tap_ NOTIFY changed)  // null or undefined for none
    // The item the metered question is shown over.
    Q_PROPERTY(QQuickItem* view MEMBER view_ NOTIFY changed)
    // "loading", "error" (the title failed), "none" (no episode to show) or "ready".
    Q_PROPERTY(QString page READ page NOTIFY changed)
    Q_PROPERTY(QVariant pageError READ pageError NOTIFY changed)  // { code, message, isNetwork } or null
    Q_PROPERTY(QString currentKey READ currentKey NOTIFY changed)
    Q_PROPERTY(QString titleLine READ titleLine NOTIFY changed)
    Q_PROPERTY(QString sourceLine READ sourceLine NOTIFY changed)  // empty without a server in use
    Q_PROPERTY(QString poster READ poster NOTIFY changed)
    Q_PROPERTY(bool hasAnswer READ answered NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool playing READ playing NOTIFY changed)
    Q_PROPERTY(QString frameText READ frameText NOTIFY changed)
    Q_PROPERTY(bool frameActive READ frameActive NOTIFY changed)
    Q_PROPERTY(QString prevLabel READ prevLabel NOTIFY changed)
    Q_PROPERTY(bool hasPrev READ hasPrev NOTIFY changed)
    Q_PROPERTY(bool hasNext READ hasNext NOTIFY changed)
    Q_PROPERTY(QString serverLabel READ serverLabel NOTIFY changed)
    Q_PROPERTY(bool canChangeServer READ canChangeServer NOTIFY changed)
    Q_PROPERTY(bool canReload READ canReload NOTIFY changed)
    Q_PROPERTY(QString hint READ hint NOTIFY changed)
    Q_PROPERTY(QString appAlias READ appAlias NOTIFY changed)  // empty without a link to the main catalogue
    Q_PROPERTY(QString rangeLabel READ rangeLabel NOTIFY changed)
    // The shown range, newest first: { key, label, tag ("đang phát", "tập trước" or ""), current }.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)

public:
    explicit TvFreeHdWatchState(QObject* parent = nullptr);
    ~TvFreeHdWatchState() override;

    QString page() const;
    QVariant pageError() const;
    QString currentKey() const { return currentKey_.value_or(QString()); }
    QString titleLine() const;
    QString sourceLine() const;
    QString poster() const;
    bool loading() const;
    bool playing() const { return playing_; }
    QString frameText() const;
    bool frameActive() const;
    QString prevLabel() const;
    bool hasPrev() const { return prevKey().has_value(); }
    bool hasNext() const { return nextKey().has_value(); }
    QString serverLabel() const;
    bool canChangeServer() const { return servers().size() >= 2; }
    // With a key the answer is there, failed or on its way.
    bool canReload() const { return currentKey_.has_value(); }
    QString hint() const;
    QString appAlias() const;
    QString rangeLabel() const;
    QVariantList rows() const;

    // The frame's OK: reload after a failed answer, open an HLS source, reload after a message; else nothing.
    Q_INVOKABLE void activateFrame();
    Q_INVOKABLE void previous();
    Q_INVOKABLE void next();
    Q_INVOKABLE void nextServer();
    Q_INVOKABLE void select(const QString& key);
    // Fetches the answer again; its source then opens again by itself.
    Q_INVOKABLE void reload();
    Q_INVOKABLE void retryTitle();
    // The engine's video as a child of `parent`; null before an engine is held.
    Q_INVOKABLE QQuickItem* buildVideo(QQuickItem* parent);

    // The engine held, for tests; null before the first open.
    player::DesktopPlayerEngine* engine() const { return engine_; }
    QString message() const { return message_.value_or(QString()); }

signals:
    void changed();
    void engineSet();

protected:
    void start() override;

private:
    bool detailLoaded() const { return !detail_.isLoading() && detail_.hasValue(); }
    bool answered() const { return !episode_.answer().isLoading() && episode_.answer().hasValue(); }
    bool answerFailed() const {
        return !episode_.answer().isLoading() && !episode_.answer().hasValue() && episode_.answer().hasError();
    }
    QList<FreeHdEpisode> episodesFor(const std::optional<QString>& server) const;
    QList<FreeHdSource> sources() const;
    QStringList servers() const;
    std::optional<QString> serverInUse() const;
    std::optional<FreeHdSource> source() const;
    QList<FreeHdEpisode> shownList() const;
    std::optional<TvEpRange> shownRange(const QList<FreeHdEpisode>& list) const;
    std::optional<QString> prevKey() const;
    std::optional<QString> nextKey() const;
    QString episodeName() const;
    void onDetail();
    void followEpisode();
    void refresh();
    void scheduleAutoOpen();
    QCoro::Task<> open();
    void stopPlayback();
    void onEvent(const player::PlayerEvent& event);
    void resetOpening();

    QString slug_;
    QVariant tap_;
    QPointer<QQuickItem> view_;
    std::optional<QString> currentKey_;
    std::optional<QString> chosenServer_;
    std::optional<QString> autoOpenKey_;
    std::optional<QString> message_;
    bool playing_ = false;
    AsyncValue<FreeHdDetail> detail_ = AsyncValue<FreeHdDetail>::loading();
    FreeHdEpisodeFollow episode_;
    ProviderSubscription detailListener_;
    ProviderSubscription engineListener_;
    QPointer<player::DesktopPlayerEngine> engine_;
    QMetaObject::Connection eventConnection_;
    QQuickItem* video_ = nullptr;
    LifeGuard life_;
};

}  // namespace tavirelo
