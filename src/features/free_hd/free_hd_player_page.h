#pragma once

// The state of the free catalogue's full-screen player page: the episode it took from the hand-off, the
// source playing, and the engine whose failures move it to the next source. The page's QML makes it and
// hands it its player screen:
//
//     FreeHdPlayerPageState { id: state; onLeaveRequested: router.pop() }
//     WinPlayerScreen { id: player; Component.onCompleted: state.attach(player.model) }
//
// Sources only move forward, in answer order; a failed one is not tried again on the same page. Engine
// events after the page has left are ignored.

#include "core/player/desktop_player_engine.h"
#include "core/player/video_output.h"
#include "features/free_hd/free_hd_player.h"
#include "features/player/windows/win_player_screen_model.h"
#include "toolkit/scope/scope.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace tavirelo {

class FreeHdPlayerPageState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // Nothing to play once started: no episode was handed over, or it has no source.
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY changed)  // -1 when empty
    Q_PROPERTY(QString sourceLabel READ sourceLabel NOTIFY changed)
    // The page is the one on top of its stack (not leaving, nothing over it): only then do failures count.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY changed)

public:
    using QObject::QObject;
    ~FreeHdPlayerPageState() override;

    // Starts with this scope and these args instead of the page's (tests without a hand-off).
    void start(ProviderScope& scope, std::optional<FreeHdPlayerArgs> args);

    void classBegin() override {}
    void componentComplete() override;

    bool empty() const { return scope_ && !index_; }
    int currentIndex() const { return index_.value_or(-1); }
    QString sourceLabel() const;
    bool shown() const { return shown_ && !left_; }
    void setShown(bool shown);
    const std::optional<FreeHdPlayerArgs>& args() const { return args_; }

    // The page's player screen: it opens the current source when it starts.
    Q_INVOKABLE void attach(tavirelo::player::WinPlayerScreenModel* screen);
    // The page has left (closed, popped or replaced): no event counts any more, nothing opens.
    Q_INVOKABLE void leave();

signals:
    void changed();
    void leaveRequested();

private:
    void follow(player::DesktopPlayerEngine* engine);
    void onEvent(const player::PlayerEvent& event);
    void pushInputs();

    ProviderScope* scope_ = nullptr;
    std::optional<FreeHdPlayerArgs> args_;
    std::optional<int> index_;
    bool shown_ = true;
    bool left_ = false;
    QPointer<player::DesktopPlayerEngine> engine_;
    QMetaObject::Connection events_;
    ProviderSubscription engineListener_;
    QPointer<player::WinPlayerScreenModel> screen_;
    std::unique_ptr<player::NativeWindowFullscreen> fullscreen_;
};

}  // namespace tavirelo
