#pragma once

// The shared player host's state: where the in-page player shows (from the controller's state and whether
// the current page is the title page of the playing title), the mini window's size and offset, its drag
// (pulled 48 px below its lowest position in one drag, it closes the player), the check that closes a mini
// window showing a VIP prompt, a failure or a take-over, and the end of shared playback when the viewer
// changes.
//
//     SharedPlayerHostModel {
//         id: host
//         atTitlePage: Routes.isMoviePageOf(path, host.alias)
//         area: Qt.size(width, height)
//         onSnackBarRequested: message => KxDialogs.showSnackBar(root, message)
//     }
//     Loader { active: host.placement === "mini"; ... DragHandler { onActiveChanged: ... host.dragBy(dx, dy) } }

#include "core/layout/app_layout.h"
#include "data/session/session_state.h"
#include "features/player/shared_player/shared_playback_view.h"
#include "features/player/shared_player/shared_player_state.h"
#include "toolkit/scope/provider_scope.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace tavirelo::player {

class SharedPlayerController;

// Whether shared playback goes on across a change of the signed-in value: the same user, still VIP or
// super-administrator, or with those flags as they were (a refresh of points or of the VIP expiry).
bool keepsSharedPlayback(const std::optional<auth::SignedIn>& previous, const std::optional<auth::SignedIn>& next);

// The mini window's size: 360 × 202.5 on desktops, 300 × 168.75 on tablets, 200 × 112.5 elsewhere.
QSizeF sharedMiniSize(layout::DeviceKind kind, bool tablet);

class SharedPlayerHostModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // False on hosts without the shared player: there is never a state, and the account is not followed.
    Q_PROPERTY(bool supported READ supported NOTIFY playbackChanged)
    Q_PROPERTY(bool active READ active NOTIFY playbackChanged)
    // What the embedded watch page plays: the last playback's, kept while the page goes after a close (new
    // inputs would make it start again on its way out).
    Q_PROPERTY(QString alias READ alias NOTIFY playbackChanged)
    Q_PROPERTY(QString episodeId READ episodeId NOTIFY playbackChanged)
    Q_PROPERTY(int serial READ serial NOTIFY playbackChanged)
    // The current page is the title page of `alias` (the view decides: the route grammar is the app's).
    Q_PROPERTY(bool atTitlePage READ atTitlePage WRITE setAtTitlePage NOTIFY inputsChanged)
    // The room for the mini window (window size less the right inset) and the height it keeps clear.
    Q_PROPERTY(QSizeF area READ area WRITE setArea NOTIFY inputsChanged)
    Q_PROPERTY(double bottomInset READ bottomInset WRITE setBottomInset NOTIFY inputsChanged)
    // "hidden", "inline", "mini" or "fullscreen".
    Q_PROPERTY(QString placement READ placementName NOTIFY changed)
    Q_PROPERTY(QSizeF miniSize READ miniSize NOTIFY changed)
    // The mini window's shown offset from its home at the bottom right (x leftwards, y upwards).
    Q_PROPERTY(QPointF miniOffset READ shownOffset NOTIFY changed)

public:
    explicit SharedPlayerHostModel(QObject* parent = nullptr);

    void classBegin() override {}
    void componentComplete() override;
    // Follows the shared player of `scope`. The view attaches itself to its engine's scope when complete.
    void attach(ProviderScope& scope);

    bool supported() const { return supported_; }
    bool active() const { return state().has_value(); }
    QString alias() const { return played_.alias; }
    QString episodeId() const { return played_.episodeId; }
    int serial() const { return played_.serial; }
    bool atTitlePage() const { return atTitlePage_; }
    void setAtTitlePage(bool atTitlePage);
    QSizeF area() const { return area_; }
    void setArea(QSizeF area);
    double bottomInset() const { return bottomInset_; }
    void setBottomInset(double inset);
    SharedPlacement placement() const;
    QString placementName() const { return toString(placement()); }
    QSizeF miniSize() const { return miniSize_; }
    QPointF shownOffset() const;
    double pullDown() const { return pullDown_; }

    // One drag of the mini window, by the pointer's movement since the last call (right and down positive).
    Q_INVOKABLE void startDrag();
    Q_INVOKABLE void dragBy(double dx, double dy);
    Q_INVOKABLE void endDrag();
    // Leaves the shared watch: through the published view when there is one (it stops the engine and the
    // session first), else straight through the controller.
    Q_INVOKABLE void close();

signals:
    // Whether the shared player is used, and what it plays.
    void playbackChanged();
    // Where it shows.
    void changed();
    void inputsChanged();
    // The mini window closed on a view with this message.
    void snackBarRequested(const QString& message);

private:
    // The controller's state; none where the shared player is not supported.
    const std::optional<SharedPlayerState>& state() const;
    void setSupported(bool supported);
    void followPlayback();
    void resizeMini(layout::DeviceKind kind, bool tablet);
    void followAccount();
    void update();
    void scheduleCheck();
    void check();

    ProviderScope* scope_ = nullptr;
    QPointer<SharedPlayerController> controller_;
    QPointer<SharedPlaybackViews> views_;
    ProviderSubscription supportedSubscription_;
    ProviderSubscription accountSubscription_;
    ProviderSubscription kindSubscription_;
    ProviderSubscription tabletSubscription_;
    bool supported_ = false;
    bool atTitlePage_ = false;
    QSizeF area_;
    double bottomInset_ = 0;
    layout::DeviceKind kind_ = layout::DeviceKind::desktop;
    bool tablet_ = false;
    QSizeF miniSize_ = sharedMiniSize(layout::DeviceKind::desktop, false);
    QPointF miniOffset_;
    double pullDown_ = 0;
    SharedPlacement placement_ = SharedPlacement::hidden;
    SharedPlayerState played_;
    bool checkScheduled_ = false;
};

}  // namespace tavirelo::player
