#pragma once

// A full-screen page that an engine presents above the app, and the navigator that shows it. The page
// ("PresentedPlayerPage") is the player screen inside a MobileLandscapeScope; it hands its screen's model to
// its route, which gives it the inputs the engine set.
//
//     PlayerNavigator* navigator = scope.read(rootNavigatorGetterProvider)();   // none unless the host set one
//     navigator->push(route, [route] { /* left the stack: popped, removed, or by the system's back */ });

#include "features/player/windows/win_player_screen_model.h"
#include "toolkit/scope/provider.h"

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace tavirelo::player {

class PresentedPlayerRoute : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Tạo bởi engine trình chiếu")

public:
    static inline const QString kScreen = QStringLiteral("PresentedPlayerPage");
    // The full-window location of the page in the app's router.
    static inline const QString kPath = QStringLiteral("/trinh-phat");

    explicit PresentedPlayerRoute(WinPlayerScreenInputs inputs, QObject* parent = nullptr);

    const WinPlayerScreenInputs& inputs() const { return inputs_; }
    // Starts the page's player screen with the inputs.
    Q_INVOKABLE void attach(tavirelo::player::WinPlayerScreenModel* model) const;

private:
    WinPlayerScreenInputs inputs_;
};

// The app's root page stack as an engine that presents its own page needs it.
class PlayerNavigator {
public:
    virtual ~PlayerNavigator() = default;
    // Shows the route's page on top; onFinished runs once, when the route has left the stack by any means.
    virtual void push(std::shared_ptr<PresentedPlayerRoute> route, std::function<void()> onFinished) = 0;
    // The route is still in the stack.
    virtual bool isActive(const PresentedPlayerRoute& route) const = 0;
    // The route is the top page.
    virtual bool isCurrent(const PresentedPlayerRoute& route) const = 0;
    virtual void pop() = 0;
    // Takes the route out from under the pages above it.
    virtual void removeRoute(const PresentedPlayerRoute& route) = 0;
};

// The root navigator, or none.
using NavigatorGetter = std::function<PlayerNavigator*()>;

// A host whose players present their own page sets the getter of its root navigator; none by default.
inline const auto rootNavigatorGetterProvider = Provider<NavigatorGetter>(
    "rootNavigatorGetterProvider", [](Ref&) { return NavigatorGetter([]() -> PlayerNavigator* { return nullptr; }); });

}  // namespace tavirelo::player
