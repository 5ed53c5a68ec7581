#pragma once

// The full-window page that plays one downloaded episode on Windows: an engine of its own shown through the
// Windows player screen in offline mode, the external subtitle restyled in the viewer's style (and again
// when the subtitle panel closes), the last position reported once, and, when the page goes, the engine
// shut down and then the opened episode released. The downloads page pushes it with its inputs:
//
//     auto* args = new WinOfflinePlayerArgs({.request = request, .close = session.close, .onPosition = save});
//     co_await router->push(kWinOfflinePlayerPath, {{"args", QVariant::fromValue<QObject*>(args)}});
//
// Opens and subtitle reloads are numbered: one that finishes after a newer one started goes no further.

#include "core/player/desktop_player_engine.h"
#include "core/player/subtitle_style.h"
#include "core/player/video_output.h"
#include "features/player/windows/win_player_screen_model.h"
#include "toolkit/async/life_guard.h"
#include "toolkit/scope/scope.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace tavirelo::downloads::win {

inline const QString kWinOfflinePlayerPath = QStringLiteral("/xem-tap-da-tai");

using WinOfflineEngineFactory = std::function<std::unique_ptr<player::DesktopPlayerEngine>()>;
// A new libmpv engine a call, playing this machine's files only.
WinOfflineEngineFactory buildWinOfflineEngineFactory(Ref& ref);
inline const auto winOfflineEngineFactoryProvider =
    Provider<WinOfflineEngineFactory>("winOfflineEngineFactoryProvider", buildWinOfflineEngineFactory);

struct WinOfflinePlayerInputs {
    player::PlaybackRequest request;
    // Releases the opened episode; called once, after the engine is shut down.
    std::function<QCoro::Task<>()> close;
    // The last position and duration in seconds; called at most once, never with a position of 0.
    std::function<void(double positionSec, double durationSec)> onPosition;
};

// The inputs as the router hands them to the page.
class WinOfflinePlayerArgs : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Tạo bởi trang Đã tải")
public:
    explicit WinOfflinePlayerArgs(WinOfflinePlayerInputs inputs, QObject* parent = nullptr)
        : QObject(parent), inputs(std::move(inputs)) {}
    WinOfflinePlayerInputs inputs;
    // A page started with them and releases the episode itself; until then whoever pushed it does.
    bool taken = false;
};

class WinOfflinePlayerPageState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QObject* args MEMBER args_)
    // Nothing to play: the page was opened without inputs (an old address).
    Q_PROPERTY(bool empty READ empty NOTIFY changed)

public:
    using QObject::QObject;
    ~WinOfflinePlayerPageState() override;

    // Starts with this scope and these inputs instead of the page's (tests).
    void start(ProviderScope& scope, WinOfflinePlayerInputs inputs);
    void classBegin() override {}
    void componentComplete() override;

    bool empty() const { return empty_; }
    // The page's engine, none once the page is gone.
    player::DesktopPlayerEngine* engine() const { return engine_.get(); }

    // The page's player screen, which shows the engine.
    Q_INVOKABLE void attach(tavirelo::player::WinPlayerScreenModel* screen);
    // The page was removed: the position is reported, and the engine is shut down, then the episode released,
    // without waiting. Once.
    Q_INVOKABLE void leave();

    // What the player screen calls when its subtitle panel closed; tests await it.
    QCoro::Task<> onSubtitlePanelClosed();

signals:
    void changed();
    // The player screen's back or close control was used: the page goes.
    void leaveRequested();

private:
    bool hasExternalSubtitle() const;
    QCoro::Task<> open(player::PlaybackRequest request);
    void reopen();
    QCoro::Task<std::optional<player::SubtitleStyle>> currentStyle();
    void onEvent(const player::PlayerEvent& event);
    void report();
    void pushInputs();

    QPointer<QObject> args_;
    ProviderScope* scope_ = nullptr;
    WinOfflinePlayerInputs inputs_;
    std::unique_ptr<player::DesktopPlayerEngine> engine_;
    QMetaObject::Connection events_;
    QPointer<player::WinPlayerScreenModel> screen_;
    std::unique_ptr<player::NativeWindowFullscreen> fullscreen_;
    double lastPositionSec_ = 0;
    double lastDurationSec_ = 0;
    bool empty_ = false;
    bool reported_ = false;
    bool opened_ = false;  // an open reached the engine
    std::optional<player::SubtitleStyle> applied_;
    // next() numbers the opens and reloads; disposed when the page goes.
    LifeGuard life_;
};

}  // namespace tavirelo::downloads::win
