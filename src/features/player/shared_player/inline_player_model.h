#pragma once

// The state of the in-page player on the title page: the engine's status as its layers read it, the controls
// and their hide timer, the double tap's seek flash, the seek-bar drag, and what the status brings beyond
// itself (thumbnails, the resume notice, the cultivation badge's count). The view binds `engine` to the
// published view's engine; the timers run on the scope's session clock.
//
//     InlinePlayerModel { id: player; engine: shared.engine; view: root }
//     TapHandler { onSingleTapped: player.tapVideo() }

#include "core/player/desktop_player_engine.h"
#include "core/player/session_clock.h"
#include "features/player/shared/player_overlay_feed.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantMap>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include <chrono>
#include <optional>

namespace tavirelo::player {

class InlinePlayerModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(DesktopPlayerEngine* engine READ engine WRITE setEngine NOTIFY engineSet)
    // The view's root item: where the route test looks for a question on top.
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY changed)
    Q_PROPERTY(QVariantMap status READ status NOTIFY changed)  // see playerStatusForView
    // What covers the video: {kind, text}, see statusOverlayFor.
    Q_PROPERTY(QVariantMap overlay READ overlay NOTIFY changed)
    Q_PROPERTY(bool controlsShown READ controlsShown NOTIFY changed)
    // Opening, buffering, or renewing an expired link.
    Q_PROPERTY(bool spinner READ spinner NOTIFY changed)
    Q_PROPERTY(bool skipIntroShown READ skipIntroShown NOTIFY changed)
    Q_PROPERTY(QVariant flashText READ flashText NOTIFY changed)  // null, or "+10 giây" and the like
    Q_PROPERTY(bool flashOnLeft READ flashOnLeft NOTIFY changed)
    Q_PROPERTY(QVariant dragFraction READ dragFraction NOTIFY changed)  // null while no drag runs
    Q_PROPERTY(QVariant resumeNoticeSec READ resumeNoticeSec NOTIFY changed)
    Q_PROPERTY(TuLuyenBar* tuLuyen READ tuLuyen NOTIFY changed)
    Q_PROPERTY(bool hasThumbnails READ hasThumbnails NOTIFY changed)
    Q_PROPERTY(QVariantMap mediaHeaders READ mediaHeaders NOTIFY changed)

public:
    static constexpr std::chrono::milliseconds kHideAfter{3000};
    static constexpr std::chrono::milliseconds kFlashTime{700};

    explicit InlinePlayerModel(QObject* parent = nullptr);
    ~InlinePlayerModel() override;

    void classBegin() override {}
    void componentComplete() override;
    // Starts on the clock (the scope's session clock when the view is made from QML); once.
    void start(SessionClock clock, std::shared_ptr<const ThumbnailTrackLoader> loader);

    DesktopPlayerEngine* engine() const { return engine_; }
    void setEngine(DesktopPlayerEngine* engine);
    QQuickItem* view() const { return view_; }
    void setView(QQuickItem* view);
    const DesktopPlayerStatus& engineStatus() const;
    QVariantMap status() const { return status_; }
    QVariantMap overlay() const;
    bool controlsShown() const;
    bool spinner() const;
    bool skipIntroShown() const;
    QVariant flashText() const;
    bool flashOnLeft() const { return flashOnLeft_; }
    QVariant dragFraction() const;
    QVariant resumeNoticeSec() const;
    TuLuyenBar* tuLuyen() const;
    bool hasThumbnails() const;
    QVariantMap mediaHeaders() const;
    Q_INVOKABLE QVariant thumbnailAt(double ms) const;

    // Shows the controls and restarts the hide timer.
    Q_INVOKABLE void poke();
    Q_INVOKABLE void scheduleHide();
    // A single tap on the video: hides the playing controls at once, else pokes. It waits out the double-tap
    // time first, so that the first tap of a double tap does nothing.
    Q_INVOKABLE void tapVideo();
    // A double tap at x on a view `width` wide: seeks by the gesture step and flashes it; the controls stay
    // as they are.
    Q_INVOKABLE void doubleTapVideo(double x, double width);
    Q_INVOKABLE void playOrPause();
    Q_INVOKABLE void skipIntro();
    Q_INVOKABLE void resumeFromStart();
    Q_INVOKABLE void toggleSubtitles();
    // A tap on the seek bar at the fraction; seeks only with a known duration.
    Q_INVOKABLE void tapSeekBar(double fraction);
    Q_INVOKABLE void startDrag(double fraction);
    Q_INVOKABLE void moveDrag(double fraction);
    Q_INVOKABLE void endDrag();
    Q_INVOKABLE void cancelDrag();
    // The quality menu holds the controls while it is open.
    Q_INVOKABLE void menuOpened();
    Q_INVOKABLE void menuClosed() { poke(); }
    // "Thử lại": the same address at the current position, without a new session.
    Q_INVOKABLE void retryAfterError();
    // The engine's video view as a child of `parent`, in place of the one built before.
    Q_INVOKABLE QQuickItem* buildVideo(QQuickItem* parent);

    // Stops the timers and the status listening; the engine stays with its owner.
    Q_INVOKABLE void dispose();

signals:
    void changed();
    // Another engine: its video view replaces the earlier one.
    void engineSet();

private:
    bool mounted() const { return feed_ && !disposed_; }
    void onStatus();
    void onHideTimer();
    int seekStepSec() const;

    QPointer<DesktopPlayerEngine> engine_;
    QPointer<QQuickItem> view_;
    QPointer<QQuickItem> video_;
    QMetaObject::Connection statusConnection_;
    QVariantMap status_;
    std::shared_ptr<const ThumbnailTrackLoader> loader_;

    bool controlsVisible_ = true;
    std::optional<QString> flashText_;
    bool flashOnLeft_ = false;
    std::optional<double> dragFraction_;

    PlayerOverlayFeed* feed_ = nullptr;  // from the start on
    Timer* hideTimer_ = nullptr;
    Timer* flashTimer_ = nullptr;
    Timer* tapTimer_ = nullptr;
    bool disposed_ = false;
};

}  // namespace tavirelo::player
