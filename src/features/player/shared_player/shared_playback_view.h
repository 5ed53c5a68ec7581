#pragma once

// What the in-page player's watch page publishes for the frames that show it (the title page's frame and
// the mini window): the phase, the texts, the playing engine and the actions. The watch page publishes a
// new view only when it differs from the last one; actions other than buying VIP and switching after an
// error take no part in that comparison, because the page makes them anew on every build.
//
//     views->set(SharedPlaybackView{.phase = SharedPhase::loading, .title = title, .canRetry = true, ...});
//     connect(views, &SharedPlaybackViews::changed, this, [views] { show(views->value()); });

#include "core/player/desktop_player_engine.h"
#include "core/player/player_contract.h"
#include "features/player/shared/up_next_controller.h"
#include "toolkit/scope/scope.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>
#include <optional>

namespace tavirelo::player {

enum class SharedPhase { loading, playing, stopped, failed, vip };

QString toString(SharedPhase phase);

struct SharedPlaybackView {
    SharedPhase phase = SharedPhase::loading;
    QString title;  // title and episode joined by " · "
    QPointer<DesktopPlayerEngine> engine;  // playing only
    std::optional<QString> message;        // vip, failed, stopped
    bool canRetry = false;
    std::function<void()> onRetry;
    std::function<void()> onClose;  // stop, close the session, clear the shared state
    std::function<void()> onBuyVip;  // vip with payments enabled only
    QList<PlayerVariantOption> variants;  // empty outside playing
    std::optional<QString> variantId;     // "auto" for the automatic choice
    std::function<void(const PlayerVariantOption&)> onSelectVariant;
    std::function<void()> onSwitchAfterError;  // none when no other variant is left to try
    QPointer<UpNextController> upNext;

    bool operator==(const SharedPlaybackView& other) const;
};

// "Đang mở phim…" and the texts the frames fall back on when a view carries no message.
QString sharedFallbackMessage(SharedPhase phase);

// The run's one holder of the published view; none until the watch page publishes, and again after it goes.
class SharedPlaybackViews : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    const std::optional<SharedPlaybackView>& value() const { return value_; }
    // Announces only a value that differs from the current one.
    void set(std::optional<SharedPlaybackView> view);

signals:
    void changed();

private:
    std::optional<SharedPlaybackView> value_;
};

}  // namespace tavirelo::player
