#pragma once

// The state of the Windows player screen: the engine's status as the views read it, the controls and their
// hide timer, the panels, full screen, leaving, the network reading, the volume flash and the cultivation
// badge's count. The screen's QML binds its layers to it; the host hands it its inputs once at construction
// and again on every rebuild:
//
//     auto* model = screen->property("model").value<WinPlayerScreenModel*>();
//     model->setInputs({.engine = engine, .request = request, .onClose = [this] { leave(); }});
//
// The first inputs start the screen; later ones may carry another engine, whose status the screen then follows.
// The screen never disposes the engine: its owner does.

#include "core/netquality/net_quality.h"
#include "core/player/desktop_player_engine.h"
#include "core/player/session_clock.h"
#include "core/player/thumbnail_track.h"
#include "core/player/video_output.h"
#include "features/player/shared/player_overlay_feed.h"
#include "features/player/shared/up_next_controller.h"
#include "features/player/windows/player_key_target.h"
#include "features/player/windows/pre_buffer_wait.h"
#include "toolkit/async/life_guard.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tavirelo::player {

class PlayerKeyFilter;
class PlayerKeyboard;

struct WinPlayerScreenInputs {
    QPointer<DesktopPlayerEngine> engine;
    // Shown until the engine reports its own request; opened at start when openOnStart.
    PlaybackRequest request;
    bool openOnStart = false;
    // Nominal bitrate of the playing source; 0 or less: the status's own estimate.
    double sourceKbps = 0;
    QList<PlayerVariantOption> variants;
    std::optional<QString> variantId;  // none: the first option
    std::function<void(const PlayerVariantOption&)> onSelectVariant;
    std::optional<QString> nextEpisodeTitle;
    std::function<void()> onNextEpisode;
    // A downloaded file on this machine: no network badge or panel.
    bool offline = false;
    netquality::NetKind networkKind = netquality::NetKind::other;
    QString serverLabel;
    std::function<void()> onSpeedTest;
    std::function<void()> onDownload;
    std::function<void()> onLighterVariant;
    // Loads the seek thumbnails once per WebVTT address of the current request; none: the seek bar shows no
    // preview.
    std::shared_ptr<const ThumbnailTrackLoader> thumbnailLoader;
    // Present: the subtitle menu button shows; true: the subtitle keys work and the panel offers styling.
    std::optional<bool> canStyleSubtitles;
    // Run after the subtitle panel closes: the host re-applies the stored style to the playing stream.
    std::function<void()> onSubtitlePanelClosed;
    // Run once the engine is closed on leaving; none: the screen asks its page to pop.
    std::function<void()> onClose;
    // None: the window stays as it is.
    WindowFullscreen* fullscreen = nullptr;
    std::chrono::milliseconds hideAfter{3000};
    // Stamps the network samples and runs the screen's timers; taken at start.
    SessionClock clock = SessionClock::system();
    // Present in the full-screen form of the in-page player: back, Esc and the full-screen button minimise.
    std::function<void()> onMinimize;
    bool startFullscreen = false;
    QList<PlayerEpisodeItem> episodes;
    std::optional<QString> currentEpisodeId;
    std::function<void(const QString&)> onSelectEpisode;
    // The countdown to the next episode whose card the screen shows; its owner keeps it.
    QPointer<UpNextController> upNext;
    std::function<void()> onSwitchAfterError;
    std::optional<QString> mirrorLabel;
    std::optional<QString> nextMirrorLabel;
    std::function<void()> onSwitchMirror;
};

class WinPlayerScreenModel : public QObject, public PlayerKeyTarget {
    Q_OBJECT
    QML_ELEMENT
    // The screen's root item: where the route test looks for a page or a question on top.
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY changed)
    Q_PROPERTY(QVariantMap status READ status NOTIFY changed)  // see playerStatusForView
    Q_PROPERTY(bool controlsShown READ controlsShown NOTIFY changed)
    Q_PROPERTY(bool networkPanelOpen READ networkPanelOpen NOTIFY changed)
    Q_PROPERTY(bool subPanelOpen READ subPanelOpen NOTIFY changed)
    Q_PROPERTY(bool episodePanelOpen READ episodePanelOpen NOTIFY changed)
    Q_PROPERTY(bool fullscreen READ fullscreen NOTIFY changed)
    Q_PROPERTY(QVariantMap overlay READ overlay NOTIFY changed)  // see statusOverlayFor
    Q_PROPERTY(bool canSwitchAfterError READ canSwitchAfterError NOTIFY changed)
    Q_PROPERTY(bool centerButtonShown READ centerButtonShown NOTIFY changed)
    Q_PROPERTY(bool skipIntroShown READ skipIntroShown NOTIFY changed)
    Q_PROPERTY(QVariant volumeFlash READ volumeFlash NOTIFY changed)  // null, or the volume just set (0..100)
    // readingForView of the last network reading; empty before the first statistics of the episode.
    Q_PROPERTY(QVariantMap networkReading READ networkReading NOTIFY changed)
    Q_PROPERTY(int seekStepSec READ seekStepSec NOTIFY changed)  // the gesture seek step, for the shortcut hint
    Q_PROPERTY(QVariant resumeNoticeSec READ resumeNoticeSec NOTIFY changed)  // null, or the second announced
    Q_PROPERTY(UpNextController* upNext READ upNext NOTIFY changed)
    // What the bars and panels show of the inputs: {variants: [{id, label}], variantId, canStyleSubtitles (null
    // when absent), episodes: [{id, title}], currentEpisodeId, canSelectEpisode, nextEpisodeTitle (null when
    // absent), minimisable, offline, networkKind (its key), serverLabel, canLighter, canDownload, canSpeedTest,
    // mirrorLabel, nextMirrorLabel (null when absent), canSwitchMirror}.
    Q_PROPERTY(QVariantMap host READ host NOTIFY changed)
    Q_PROPERTY(QObject* engine READ engineObject NOTIFY changed)  // for the data chip
    Q_PROPERTY(PreBufferWait* preBuffer READ preBuffer NOTIFY changed)  // null without an engine
    Q_PROPERTY(QVariant subtitleFlash READ subtitleFlash NOTIFY changed)  // null, or the text of the last subtitle key
    // The cultivation badge's count while the badge is shown (no stop card, no error but an expired link);
    // null otherwise, and a badge shown again counts from zero.
    Q_PROPERTY(TuLuyenBar* tuLuyen READ tuLuyen NOTIFY changed)
    // The current track has cues: the seek bar shows a preview while hovered or dragged.
    Q_PROPERTY(bool hasThumbnails READ hasThumbnails NOTIFY changed)
    // The current request's headers, with which the preview fetches its sprite.
    Q_PROPERTY(QVariantMap mediaHeaders READ mediaHeaders NOTIFY changed)
    // The screen tells whether a drop-down list of its bars is open; closeListRequested asks it to close it.
    Q_PROPERTY(bool listOpen READ isListOpen WRITE setListOpen NOTIFY listOpenChanged)

public:
    explicit WinPlayerScreenModel(QObject* parent = nullptr);
    ~WinPlayerScreenModel() override;

    void setInputs(WinPlayerScreenInputs inputs);
    const WinPlayerScreenInputs& inputs() const { return inputs_; }
    // The engine's status, a neutral one without an engine.
    const DesktopPlayerStatus& engineStatus() const;
    // The status's request, else the request of the inputs.
    PlaybackRequest currentRequest() const;
    const std::optional<netquality::NetQualityReading>& reading() const { return reading_; }
    // Started and not yet disposed.
    bool mounted() const { return started_ && !life_.isDisposed(); }
    // The viewer's gesture settings from the screen's scope; without one, those of the current request.
    PlayerGestureSettings gestures() const;

    QQuickItem* view() const { return view_; }
    void setView(QQuickItem* view);
    QVariantMap status() const { return status_; }
    bool controlsShown() const;
    bool networkPanelOpen() const { return networkPanelOpen_; }
    bool subPanelOpen() const { return subPanelOpen_; }
    bool episodePanelOpen() const { return episodePanelOpen_; }
    bool fullscreen() const { return fullscreen_; }
    QVariantMap overlay() const;
    bool canSwitchAfterError() const { return bool(inputs_.onSwitchAfterError); }
    bool centerButtonShown() const;
    bool skipIntroShown() const;
    QVariant volumeFlash() const;
    QVariantMap networkReading() const;
    int seekStepSec() const { return gestures().seekStepSec(); }
    QVariant resumeNoticeSec() const { return feed_ ? feed_->resumeNoticeSec() : QVariant::fromValue(nullptr); }
    UpNextController* upNext() const { return inputs_.upNext; }
    QVariantMap host() const;
    QObject* engineObject() const { return inputs_.engine; }
    PreBufferWait* preBuffer() const { return preBuffer_; }
    QVariant subtitleFlash() const;
    TuLuyenBar* tuLuyen() const { return feed_ ? feed_->tuLuyen() : nullptr; }
    bool hasThumbnails() const { return feed_ && feed_->hasThumbnails(); }
    QVariantMap mediaHeaders() const;
    // The cue to show at the time as {image, x, y, w, h}; null without cues.
    Q_INVOKABLE QVariant thumbnailAt(double ms) const;

    // The keyboard's view of the screen.
    bool isMounted() const override { return mounted() && inputs_.engine; }
    // No page and no question lies over the screen.
    bool isRouteCurrent() const override;
    ProviderScope* providerScope() const override;
    DesktopPlayerEngine& engine() const override { return *inputs_.engine; }
    int gestureSeekStepSec() const override { return seekStepSec(); }
    bool isUpNextPending() const override { return inputs_.upNext && inputs_.upNext->isPending(); }
    void upNextPlayNow() override;
    void upNextCancel() override;
    bool hasNextEpisode() const override { return inputs_.nextEpisodeTitle && inputs_.onNextEpisode; }
    Q_INVOKABLE void playNextEpisode() override;
    bool canSelectEpisode() const override { return bool(inputs_.onSelectEpisode); }
    QList<PlayerEpisodeItem> episodes() const override { return inputs_.episodes; }
    std::optional<QString> currentEpisodeId() const override { return inputs_.currentEpisodeId; }
    void selectEpisode(const QString& episodeId) override;
    bool isListOpen() const override { return listOpen_; }
    void setListOpen(bool open);
    void closeList() override { emit closeListRequested(); }
    bool isEpisodePanelOpen() const override { return episodePanelOpen_; }
    bool isSubtitlePanelOpen() const override { return subPanelOpen_; }
    void closeSubtitlePanel() override { closeSubPanel(); }
    bool canMinimize() const override { return bool(inputs_.onMinimize); }
    bool isFullscreen() const override { return fullscreen_; }
    bool isNetworkPanelOpen() const override { return networkPanelOpen_; }
    bool canStyleSubtitles() const override { return inputs_.canStyleSubtitles.value_or(false); }
    void setSubtitleFlash(const std::optional<QString>& text) override;
    void runSubtitlePanelClosed() override;

    // Shows the controls and restarts the hide timer.
    Q_INVOKABLE void poke() override;
    Q_INVOKABLE void scheduleHide();
    // Whole steps of 5; unmutes first when muted, and flashes the new level.
    Q_INVOKABLE void stepVolume(int steps) override;
    Q_INVOKABLE void toggleFullscreen() override;
    Q_INVOKABLE void exitFullscreen() override;
    Q_INVOKABLE void minimize() override;
    // Closes the engine, leaves full screen and hands over to the host; once, however often it is asked.
    Q_INVOKABLE void exit();
    Q_INVOKABLE void toggleSubPanel();
    Q_INVOKABLE void closeSubPanel();
    // The network badge: flips the panel and shows the controls.
    Q_INVOKABLE void toggleNetworkPanel();
    Q_INVOKABLE void closeNetworkPanel() override;
    Q_INVOKABLE void openEpisodePanel();
    // A row of the episode panel other than the playing one (the panel has closed itself).
    Q_INVOKABLE void chooseEpisode(const QString& episodeId) { selectEpisode(episodeId); }
    Q_INVOKABLE void closeEpisodePanel() override;

    // The top bar's back button: minimises the in-page player's full-screen form, else leaves.
    Q_INVOKABLE void back();
    // The bars' controls that drive the engine.
    Q_INVOKABLE void seekBy(double seconds);
    Q_INVOKABLE void seekTo(double seconds);
    Q_INVOKABLE void setVolume(double volume);
    Q_INVOKABLE void setRate(double rate);
    Q_INVOKABLE void selectAudioTrack(const QString& id);
    Q_INVOKABLE void setSubtitlesEnabled(bool enabled);
    // The quality select: the first option with the id.
    Q_INVOKABLE void selectVariant(const QString& id);
    // The network panel's remedies; the lighter variant and the mirror switch close the panel first.
    Q_INVOKABLE void startBufferWait();
    Q_INVOKABLE void lighterVariant();
    Q_INVOKABLE void download();
    Q_INVOKABLE void speedTest();
    Q_INVOKABLE void switchMirror();

    // The pointer moved over the screen.
    Q_INVOKABLE void hoverAt(qreal x, qreal y);
    // A tap on the video: closes the network panel when open, else plays or pauses.
    Q_INVOKABLE void tapVideo();
    // The wheel over the video, by Qt's vertical angle (positive: away from the viewer, louder).
    Q_INVOKABLE void wheelOverVideo(int angleDeltaY);
    // The centre button.
    Q_INVOKABLE void playOrPause();
    Q_INVOKABLE void skipIntro();
    // "Xem từ đầu" on the resume notice.
    Q_INVOKABLE void resumeFromStart();
    // "Thử lại" on the error card: the same address at the current position, without a new session.
    Q_INVOKABLE void retryAfterError();
    Q_INVOKABLE void switchAfterError();
    // The engine's video view as a child of `parent`, in place of the one built for an earlier engine.
    Q_INVOKABLE QQuickItem* buildVideo(QQuickItem* parent);

    // Stops the timers, the status listening and full screen; the engine stays with its owner.
    Q_INVOKABLE void dispose();

signals:
    void changed();
    // An engine was handed over (at start, or another one on a rebuild): its video view replaces any earlier one.
    void engineSet();
    // Leaving without onClose: the screen's page should go.
    void popRequested();
    void listOpenChanged();
    void closeListRequested();

private:
    void start();
    void listenTo(DesktopPlayerEngine* engine);
    void onStatus();
    void refreshStatus();
    void feedTracker();
    void loadThumbnails();
    void checkResumeNotice();
    void makePreBufferWait();
    void syncTuLuyen();
    void onHideTimer();
    QCoro::Task<> exitFullscreenTask();
    QCoro::Task<> leave();

    WinPlayerScreenInputs inputs_;
    QPointer<QQuickItem> view_;
    QPointer<QQuickItem> video_;
    QMetaObject::Connection statusConnection_;
    bool started_ = false;
    QVariantMap status_;

    bool controlsFlag_ = true;
    bool networkPanelOpen_ = false;
    bool subPanelOpen_ = false;
    bool episodePanelOpen_ = false;
    bool listOpen_ = false;
    bool fullscreen_ = false;
    bool leaving_ = false;
    std::optional<QPointF> lastHover_;

    std::optional<netquality::NetworkQualityTracker> tracker_;
    QString trackerKey_;
    std::optional<PlayerStats> lastStats_;
    std::optional<netquality::NetQualityReading> reading_;

    std::optional<double> volumeFlash_;
    std::optional<QString> subtitleFlash_;
    PreBufferWait* preBuffer_ = nullptr;
    PlayerOverlayFeed* feed_ = nullptr;  // from the start on
    PlayerKeyboard* keyboard_ = nullptr;
    std::unique_ptr<PlayerKeyFilter> keyFilter_;

    Timer* hideTimer_ = nullptr;
    Timer* volumeFlashTimer_ = nullptr;
    LifeGuard life_;
};

}  // namespace tavirelo::player
